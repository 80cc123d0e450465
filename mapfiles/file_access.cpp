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

void WriteFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes) {
  const std::string temporary = fileName + ".tmp";
  const auto fail = [&](const std::string& reason) {
    std::remove(temporary.c_str());
    throw base::IoError(fileName, "geschrieben", reason);
  };
  errno = 0;
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) throw base::IoError(fileName, "geschrieben", SystemReason());
  const bool written =
      (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) && std::fflush(file) == 0;
  std::string reason = written ? std::string() : SystemReason();
  // fclose reports what the buffer could not write out, e.g. a full disk.
  if (std::fclose(file) != 0 && written) reason = SystemReason();
  if (!reason.empty()) fail(reason);
  if (std::rename(temporary.c_str(), fileName.c_str()) != 0) fail(SystemReason());
}

}  // namespace mapfiles::detail
