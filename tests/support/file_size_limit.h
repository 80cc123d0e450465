#pragma once

#include <sys/resource.h>

namespace test_support {

// A limit on the size of the files this process writes (RLIMIT_FSIZE), for as long
// as it exists. A write beyond it raises SIGXFSZ, which ends the process unless it
// ignores the signal as both programs do at start (std::signal(SIGXFSZ, SIG_IGN));
// the write then fails with EFBIG. The limit leaves the signal as it is, so that a
// program that does not ignore it is seen to die.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace test_support
