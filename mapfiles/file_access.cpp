/*
 * Turns a failed open or read into a thrown base::IoError, so a caller gets either a usable stream
 * or all the bytes read, not a partial buffer.
 */
#include "mapfiles/file_access.h"

#include <cerrno>
#include <cstdio>

#include "base/io_error.h"
#include "base/message_text.h"

namespace mapfiles::detail {

std::string SystemReason() { return base::SystemReason(errno); }

File OpenForReading(const std::string& fileName) {
  base::OpenedFile opened = base::OpenRegularFile(fileName);
  if (!opened.stream) throw base::IoError(fileName, "gelesen", opened.reason);
  return std::move(opened.stream);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName) {
  const File file = OpenForReading(fileName);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got;
  // Cleared first, since fread need not set errno when it fails and a stale value would be
  // reported as the reason.
  errno = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(file.get())) throw base::IoError(fileName, "gelesen", SystemReason());
  return bytes;
}

}  // namespace mapfiles::detail
