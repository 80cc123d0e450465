#pragma once

#include <unistd.h>

namespace test_support {

// Ends the test program with SIGALRM when the scope outlives its seconds, so that a
// reader that blocks again on a named pipe fails its test instead of hanging the
// suite. Nothing in the program handles SIGALRM, so its default action applies.
class Deadline {
 public:
  explicit Deadline(unsigned seconds) { ::alarm(seconds); }
  ~Deadline() { ::alarm(0); }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
};

}  // namespace test_support
