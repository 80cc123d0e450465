#include "mapfiles/file_access.h"

#include <cerrno>
#include <cstring>

#include "base/io_error.h"

namespace mapfiles::detail {

std::string SystemReason() {
  const int error = errno;
  return error != 0 ? std::strerror(error) : "unbekannter Fehler";
}

File OpenForReading(const std::string& fileName) {
  errno = 0;
  File file(std::fopen(fileName.c_str(), "rb"));
  if (!file) throw base::IoError(fileName, "gelesen", SystemReason());
  return file;
}

std::optional<std::string> ReadTextLine(std::FILE* file, const std::string& fileName) {
  std::string line;
  int c;
  errno = 0;
  while ((c = std::getc(file)) != EOF && c != '\n') line += static_cast<char>(c);
  if (std::ferror(file)) throw base::IoError(fileName, "gelesen", SystemReason());
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName) {
  const File file = OpenForReading(fileName);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got;
  errno = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(file.get())) throw base::IoError(fileName, "gelesen", SystemReason());
  return bytes;
}

}  // namespace mapfiles::detail
