#include "cli/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define SONNENPFAD_HAVE_FSYNC 1
#endif

namespace cli {

namespace {

// Attempts at a fresh temporary name before giving up; a clash needs another
// process to pick the same 32 random bits for the same target.
constexpr int NameAttempts = 16;

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace

ReplacingFile::ReplacingFile(std::string targetPath) : targetPath_(std::move(targetPath)) {
  std::random_device entropy;
  std::mt19937 random(entropy());
  for (int attempt = 0; attempt < NameAttempts && file_ == nullptr; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temporaryPath_ = targetPath_ + suffix;
    errno = 0;
    file_ = std::fopen(temporaryPath_.c_str(), "wbx");  // "x": never open a file that exists
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) {
    error_ = SystemReason(errno);
    temporaryPath_.clear();
  }
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporaryPath_.empty()) {
    std::remove(temporaryPath_.c_str());
    temporaryPath_.clear();
  }
}

bool ReplacingFile::Commit() {
  if (file_ == nullptr) return false;
  int reason = 0;
  if (std::ferror(file_) != 0) {
    reason = EIO;  // a write on the way failed; the stream keeps no reason
  } else if (std::fflush(file_) != 0) {
    reason = errno;
#ifdef SONNENPFAD_HAVE_FSYNC
  } else if (fsync(fileno(file_)) != 0) {
    // The data must be on the disk before the rename makes it the target, or a
    // crash in between could leave an empty file in place of the old one.
    reason = errno;
#endif
  }
  if (std::fclose(file_) != 0 && reason == 0) reason = errno;
  file_ = nullptr;
  if (reason != 0) {
    error_ = SystemReason(reason);
    Discard();
    return false;
  }
  std::error_code renameError;
  std::filesystem::rename(temporaryPath_, targetPath_, renameError);
  if (renameError) {
    error_ = renameError.message();
    Discard();
    return false;
  }
  temporaryPath_.clear();
  return true;
}

}  // namespace cli
