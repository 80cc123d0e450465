#include "base/replacing_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/io_error.h"
#include "base/message_text.h"

namespace base {

namespace {

// Attempts at a fresh temporary name before giving up; a clash needs another
// process to pick the same 32 random bits for the same target.
constexpr int NameAttempts = 16;

// Permission bits of a new file before the umask takes its share: read and write
// for everyone, as for any file the C library creates.
constexpr mode_t NewFileMode = 0666;

// The permission bits a replaced file hands on: read, write and execute of owner,
// group and others, set-user-ID, set-group-ID and sticky.
constexpr mode_t PermissionBits = 07777;

// Links followed before the target counts as a loop, as the kernel's own limit.
constexpr int MaxLinks = 40;

// The suffix ".XXXXXXXX.tmp" of a temporary name.
constexpr std::size_t SuffixLength = 13;

[[noreturn]] void ThrowFor(const std::string& targetPath, int error) {
  throw IoError(targetPath, "geschrieben", error);
}

// --- Removal of the temporary files when a signal ends the program --------------
//
// The one piece of state a signal handler needs: the names of the temporary files
// being written, in fixed buffers it can read without allocating or locking. Each
// slot's state is a lock-free atomic, and whoever moves it on by a compare-exchange
// owns the slot's name for that step: a writer claims a free slot, fills in the name
// and arms it; the handler takes an armed slot before it reads the name, and a
// writer can free only a slot still armed, so no one rewrites a name the handler is
// reading. Which threads write files does not matter.
//
// The handlers themselves are installed while at least one slot is armed; counting
// the armed slots and installing or restoring the handlers is one step under a
// mutex, which the signal handler never touches.

enum class SlotState : std::uint8_t {
  Free,      // the name is no one's
  Claimed,   // a writer fills in the name
  Armed,     // the handler removes the file named
  Removing,  // the handler has taken the name: the program is ending
};
static_assert(std::atomic<SlotState>::is_always_lock_free, "a signal handler may use lock-free atomics only");

struct RemovalSlot {
  std::array<char, PATH_MAX> path{};
  std::atomic<SlotState> state{SlotState::Free};
};

// More temporary files than the program ever writes at once (a track and a picture,
// an atlas table and its picture).
constexpr std::size_t RemovalSlots = 8;

// The signals that end a program by request; SIGKILL cannot be caught.
constexpr std::array<int, 3> EndingSignals = {SIGTERM, SIGINT, SIGHUP};

struct Removals {
  std::array<RemovalSlot, RemovalSlots> slots;
  std::mutex handlers;    // guards armed, previous and installed
  std::size_t armed = 0;  // slots armed or about to be
  std::array<struct sigaction, EndingSignals.size()> previous{};
  std::array<bool, EndingSignals.size()> installed{};
};

Removals removals;  // the program's one: the signal handler reads it

// Compare-exchange of a slot's state from `from` to `to`; false when it was not `from`.
bool MoveSlot(RemovalSlot& slot, SlotState from, SlotState to, std::memory_order order) {
  return slot.state.compare_exchange_strong(from, to, order, std::memory_order_relaxed);
}

// Removes every temporary file being written, then ends the program with the
// signal's default action, so that its status is the signal's. Async-signal-safe:
// lock-free atomics, unlink, sigaction and raise only.
void RemoveTemporariesAndEnd(int signal) {
  for (RemovalSlot& slot : removals.slots)
    if (MoveSlot(slot, SlotState::Armed, SlotState::Removing, std::memory_order_acquire)) ::unlink(slot.path.data());
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  ::sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signal, &defaultAction, nullptr);
  // Blocked while its handler runs, the signal ends the program once this returns.
  ::raise(signal);
}

// Catches the ending signals for as long as a temporary file is written; a signal
// that the program ignores (SIGHUP under nohup) or handles itself is left alone.
// Called with removals.handlers held.
void CatchEndingSignals() {
  for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
    struct sigaction current {};
    if (::sigaction(EndingSignals[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction removing {};
    removing.sa_handler = RemoveTemporariesAndEnd;
    ::sigemptyset(&removing.sa_mask);
    for (const int other : EndingSignals) ::sigaddset(&removing.sa_mask, other);
    removals.installed[i] = ::sigaction(EndingSignals[i], &removing, &removals.previous[i]) == 0;
  }
}

// Called with removals.handlers held.
void RestoreEndingSignals() {
  for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
    if (removals.installed[i]) ::sigaction(EndingSignals[i], &removals.previous[i], nullptr);
    removals.installed[i] = false;
  }
}

// The slot now holding path, or -1 where none is free or the name does not fit
// (the system then could not open it either).
int RegisterForRemoval(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (std::size_t i = 0; i < RemovalSlots; ++i) {
    RemovalSlot& slot = removals.slots[i];
    if (!MoveSlot(slot, SlotState::Free, SlotState::Claimed, std::memory_order_acquire)) continue;
    std::memcpy(slot.path.data(), path.c_str(), path.size() + 1);
    {
      const std::lock_guard lock(removals.handlers);
      if (removals.armed++ == 0) CatchEndingSignals();
    }
    slot.state.store(SlotState::Armed, std::memory_order_release);
    return static_cast<int>(i);
  }
  return -1;
}

void Unregister(int slot) {
  if (slot < 0) return;
  // Fails only when the signal handler has taken the slot: the program is ending,
  // and the slot stays the handler's.
  if (!MoveSlot(removals.slots[static_cast<std::size_t>(slot)], SlotState::Armed, SlotState::Free,
                std::memory_order_release))
    return;
  const std::lock_guard lock(removals.handlers);
  if (--removals.armed == 0) RestoreEndingSignals();
}

// --- The file to replace -------------------------------------------------------

// The folder part of path with its last "/", or nothing for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that path names once its symbolic links are followed, which may not
// exist yet (a link to a new file): its path, and whether it exists with its
// status. A relative link leads on from the folder of the link itself.
struct Resolved {
  std::string path;
  bool exists = false;
  struct stat status {};
};

Resolved FollowLinks(const std::string& targetPath) {
  Resolved resolved{targetPath};
  for (int links = 0;; ++links) {
    if (::lstat(resolved.path.c_str(), &resolved.status) != 0) {
      if (errno == ENOENT) return resolved;
      ThrowFor(targetPath, errno);
    }
    if (!S_ISLNK(resolved.status.st_mode)) {
      resolved.exists = true;
      return resolved;
    }
    if (links == MaxLinks) ThrowFor(targetPath, ELOOP);
    std::array<char, PATH_MAX> link{};
    const ssize_t length = ::readlink(resolved.path.c_str(), link.data(), link.size());
    if (length < 0) ThrowFor(targetPath, errno);
    if (static_cast<std::size_t>(length) >= link.size()) ThrowFor(targetPath, ENAMETOOLONG);
    const std::string leadsTo(link.data(), static_cast<std::size_t>(length));
    resolved.path = leadsTo.starts_with('/') ? leadsTo : FolderOf(resolved.path) + leadsTo;
  }
}

// A temporary name beside path, with random's suffix. A file name that leaves no
// room for the suffix within the file system's limit is cut (never inside a UTF-8
// character, so that the name still reads as text).
std::string TemporaryName(const std::string& path, unsigned random) {
  const std::string folder = FolderOf(path);
  std::string name = path.substr(folder.size());
  if (name.size() + SuffixLength > NAME_MAX) {
    std::size_t length = NAME_MAX - SuffixLength;
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    name.resize(length);
  }
  char suffix[SuffixLength + 1];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random);
  return folder + name + suffix;
}

// May this process write the existing file? Its own ids and capabilities decide,
// as they would for opening it for writing.
int WriteRefusal(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string targetPath) : targetPath_(std::move(targetPath)) {
  const Resolved replaced = FollowLinks(targetPath_);
  replacedPath_ = replaced.path;
  if (replaced.exists) {
    if (!S_ISREG(replaced.status.st_mode)) throw IoError(targetPath_, "geschrieben", std::string(NotRegularFileReason));
    // The rename would replace a file that may not be written: refused as the
    // writing itself would be.
    if (const int refusal = WriteRefusal(replacedPath_)) ThrowFor(targetPath_, refusal);
  }
  CreateTemporary(replaced.status.st_mode & PermissionBits, replaced.exists);
}

void ReplacingFile::CreateTemporary(mode_t keptMode, bool keepMode) {
  std::random_device entropy;
  std::mt19937 random(entropy());
  int error = 0;
  for (int attempt = 0; attempt < NameAttempts && descriptor_ < 0; ++attempt) {
    temporaryPath_ = TemporaryName(replacedPath_, static_cast<unsigned>(random()));
    // O_EXCL: never write into a file that exists, another writer's included. A file
    // that keeps another's permissions starts private, so no one else reads it
    // before it has them.
    descriptor_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         keepMode ? S_IRUSR | S_IWUSR : NewFileMode);
    error = errno;
    if (descriptor_ < 0 && error != EEXIST) break;
  }
  if (descriptor_ < 0) {
    temporaryPath_.clear();
    ThrowFor(targetPath_, error);
  }
  removalSlot_ = RegisterForRemoval(temporaryPath_);
  if (keepMode && ::fchmod(descriptor_, keptMode) != 0) {
    error = errno;
    ::close(descriptor_);
    descriptor_ = -1;
    Fail(error);
  }
  stream_ = ::fopencookie(this, "w", {nullptr, WriteOut, nullptr, CloseOut});
  if (stream_ == nullptr) {
    error = errno;
    ::close(descriptor_);
    descriptor_ = -1;
    Fail(error);
  }
}

ReplacingFile::~ReplacingFile() { Discard(); }

ssize_t ReplacingFile::WriteOut(void* self, const char* data, std::size_t size) {
  ReplacingFile& file = *static_cast<ReplacingFile*>(self);
  std::size_t written = 0;
  while (written < size) {
    const ssize_t result = ::write(file.descriptor_, data + written, size - written);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) {
      // Fewer bytes than asked for mark the stream as failed.
      if (file.firstError_ == 0) file.firstError_ = result < 0 ? errno : EIO;
      break;
    }
    written += static_cast<std::size_t>(result);
  }
  return static_cast<ssize_t>(written);
}

int ReplacingFile::CloseOut(void* self) {
  ReplacingFile& file = *static_cast<ReplacingFile*>(self);
  // Some file systems only report a failed write when the file is closed.
  const int result = ::close(file.descriptor_);
  if (result != 0 && file.firstError_ == 0) file.firstError_ = errno;
  file.descriptor_ = -1;
  return result;
}

void ReplacingFile::CheckWrites() {
  if (stream_ != nullptr && (firstError_ != 0 || std::ferror(stream_) != 0)) Fail(firstError_);
}

void ReplacingFile::Commit() {
  if (stream_ == nullptr) throw std::logic_error("ReplacingFile::Commit called twice");
  if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) Fail(firstError_);
  // The data must be on the disk before the rename makes it the target, or a crash
  // in between could leave an empty file in place of the old one.
  if (::fsync(descriptor_) != 0) Fail(errno);
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0) Fail(firstError_);
  // Something else may have taken the target's place while the file was written.
  struct stat now {};
  if (::lstat(replacedPath_.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    Discard();
    throw IoError(targetPath_, "geschrieben", std::string(NotRegularFileReason));
  }
  if (std::rename(temporaryPath_.c_str(), replacedPath_.c_str()) != 0) Fail(errno);
  temporaryPath_.clear();
  Unregister(std::exchange(removalSlot_, -1));
}

void ReplacingFile::Fail(int error) {
  Discard();
  // A stream that failed without a write or close failing here keeps no reason.
  ThrowFor(targetPath_, error != 0 ? error : EIO);
}

void ReplacingFile::Discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temporaryPath_.empty()) {
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
  Unregister(std::exchange(removalSlot_, -1));
}

}  // namespace base
