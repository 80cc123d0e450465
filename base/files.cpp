#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

bool FileReadable(const std::string& fileName) {
  // c_str() would silently test a shorter name.
  if (fileName.empty() || fileName.find('\0') != std::string::npos) return false;
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Linux opens a directory read-only without complaint; it is no readable file.
  struct stat status {};
  const bool isFile = ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode);
  ::close(fd);
  return isFile;
}

}  // namespace base
