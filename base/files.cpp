#include "base/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "base/io_error.h"
#include "base/message_text.h"

namespace base {

namespace {

// Opens read-only without blocking: a named pipe without a writer or a device that
// waits for a carrier must not hold the program. O_NOCTTY keeps a terminal device
// from becoming the program's controlling terminal. -1 with errno on failure.
int OpenWithoutBlocking(const std::string& fileName) {
  // c_str() would silently open a shorter name.
  if (fileName.empty() || fileName.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  return ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// The source of a stream of OpenRegularFile: its descriptor, the size the file had
// when opened (the stream's end) and the offset of the next byte to read. Reads go
// through pread at that offset, so a seek only moves the offset.
struct BoundedSource {
  int descriptor;
  std::uint64_t size;
  std::uint64_t position;
};

ssize_t ReadIn(void* cookie, char* data, std::size_t size) {
  BoundedSource& source = *static_cast<BoundedSource*>(cookie);
  const std::uint64_t remaining = source.position < source.size ? source.size - source.position : 0;
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, remaining));
  if (wanted == 0) return 0;  // the end of the file as it was
  ssize_t got = 0;
  do {
    got = ::pread(source.descriptor, data, wanted, static_cast<off_t>(source.position));
  } while (got < 0 && errno == EINTR);
  if (got > 0) source.position += static_cast<std::uint64_t>(got);
  return got;  // −1 marks the stream as failed, with errno
}

// fseek's part: the new offset from the start, the end or the current offset; one
// before the start is refused (EINVAL), one beyond the end reads nothing.
int SeekIn(void* cookie, off64_t* offset, int whence) {
  BoundedSource& source = *static_cast<BoundedSource*>(cookie);
  off64_t from = 0;
  if (whence == SEEK_CUR) {
    from = static_cast<off64_t>(source.position);
  } else if (whence == SEEK_END) {
    from = static_cast<off64_t>(source.size);
  } else if (whence != SEEK_SET) {
    errno = EINVAL;
    return -1;
  }
  off64_t target = 0;
  if (__builtin_add_overflow(from, *offset, &target) || target < 0) {
    errno = EINVAL;
    return -1;
  }
  source.position = static_cast<std::uint64_t>(target);
  *offset = target;
  return 0;
}

int CloseIn(void* cookie) {
  const std::unique_ptr<BoundedSource> source(static_cast<BoundedSource*>(cookie));
  return ::close(source->descriptor);
}

}  // namespace

bool FileReadable(const std::string& fileName) {
  const int fd = OpenWithoutBlocking(fileName);
  if (fd < 0) return false;
  // Linux opens a directory read-only without complaint; it is no readable file.
  struct stat status {};
  const bool isFile = ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode);
  ::close(fd);
  return isFile;
}

OpenedFile OpenRegularFile(const std::string& fileName) {
  const int fd = OpenWithoutBlocking(fileName);
  if (fd < 0) return {nullptr, SystemReason(errno)};
  const auto refuse = [fd](std::string reason) {
    ::close(fd);
    return OpenedFile{nullptr, std::move(reason)};
  };
  struct stat status {};
  if (::fstat(fd, &status) != 0) return refuse(SystemReason(errno));
  if (!S_ISREG(status.st_mode)) return refuse(std::string(NotRegularFileReason));
  // A regular file never blocks; the flag only guarded the open.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return refuse(SystemReason(errno));

  auto source = std::make_unique<BoundedSource>(BoundedSource{fd, static_cast<std::uint64_t>(status.st_size), 0});
  std::FILE* stream = ::fopencookie(source.get(), "rb", {ReadIn, nullptr, SeekIn, CloseIn});
  if (stream == nullptr) return refuse(SystemReason(errno));
  static_cast<void>(source.release());  // the stream owns it now; CloseIn frees it
  // One owner reads the stream from one thread. The lock that the C library would
  // take for every byte makes a byte-wise reader several times slower.
  ::__fsetlocking(stream, FSETLOCKING_BYCALLER);
  return {InputFile(stream), {}};
}

std::optional<TextLine> ReadTextLine(std::FILE* file, const std::string& fileName, std::size_t maxLength) {
  TextLine line;
  // One byte beyond maxLength is kept: it may be the "\r" of a line of exactly
  // maxLength bytes.
  bool dropped = false;
  int c = 0;
  errno = 0;
  while ((c = std::getc(file)) != EOF && c != '\n') {
    if (line.text.size() <= maxLength) {
      line.text += static_cast<char>(c);
    } else {
      dropped = true;
    }
  }
  if (std::ferror(file)) throw IoError(fileName, "gelesen", SystemReason(errno));
  if (c == EOF && line.text.empty()) return std::nullopt;
  if (!dropped && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  if (line.text.size() > maxLength) {
    line.text.resize(maxLength);
    line.cut = true;
  }
  return line;
}

}  // namespace base
