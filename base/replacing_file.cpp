#include "base/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/io_error.h"

namespace base {

namespace {

// Attempts at a fresh temporary name before giving up; a clash needs another
// process to pick the same 32 random bits for the same target.
constexpr int NameAttempts = 16;

// Permission bits of the new file before the umask takes its share: read and write
// for everyone, as for any file the C library creates.
constexpr mode_t NewFileMode = 0666;

[[noreturn]] void ThrowFor(const std::string& targetPath, int error) {
  throw IoError(targetPath, "geschrieben", std::strerror(error));
}

}  // namespace

ReplacingFile::ReplacingFile(std::string targetPath) : targetPath_(std::move(targetPath)) {
  std::random_device entropy;
  std::mt19937 random(entropy());
  int error = 0;
  for (int attempt = 0; attempt < NameAttempts && descriptor_ < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temporaryPath_ = targetPath_ + suffix;
    // O_EXCL: never write into a file that exists, another writer's included.
    descriptor_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL, NewFileMode);
    error = errno;
    if (descriptor_ < 0 && error != EEXIST) break;
  }
  if (descriptor_ < 0) ThrowFor(targetPath_, error);
  stream_ = ::fopencookie(this, "w", {nullptr, WriteOut, nullptr, CloseOut});
  if (stream_ == nullptr) {
    error = errno;
    ::close(descriptor_);
    ::unlink(temporaryPath_.c_str());
    ThrowFor(targetPath_, error);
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

void ReplacingFile::Commit() {
  if (stream_ == nullptr) throw std::logic_error("ReplacingFile::Commit called twice");
  if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) Fail(firstError_);
  // The data must be on the disk before the rename makes it the target, or a crash
  // in between could leave an empty file in place of the old one.
  if (::fsync(descriptor_) != 0) Fail(errno);
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0) Fail(firstError_);
  if (std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) Fail(errno);
  temporaryPath_.clear();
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
}

}  // namespace base
