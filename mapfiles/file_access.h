#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Reading shared by the map file routines. Every failure is thrown as base::IoError
// with the file's name and "gelesen"; the files they write are replaced whole
// through base::ReplacingFile.

namespace mapfiles::detail {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens fileName read-only in binary mode.
File OpenForReading(const std::string& fileName);

// The next line of a text file without its line end ("\n", or "\r\n"), or nothing
// once the file is at its end. A last line without a line end still counts.
std::optional<std::string> ReadTextLine(std::FILE* file, const std::string& fileName);

// The whole content of a file.
std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName);

// The system's reason for the last failure (errno), for an IoError.
std::string SystemReason();

}  // namespace mapfiles::detail
