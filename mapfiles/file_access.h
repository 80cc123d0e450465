#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/files.h"

// Reading shared by the map file routines. Every failure is thrown as base::IoError
// with the file's name and "gelesen"; the files they write are replaced whole
// through base::ReplacingFile.

namespace mapfiles::detail {

using File = base::InputFile;

// Opens fileName read-only in binary mode, when it is a regular file
// (base::OpenRegularFile). Anything else is refused like a damaged map file: a named
// pipe or a device throws instead of hanging the map or feeding it without end.
File OpenForReading(const std::string& fileName);

// The whole content of a file, as large as the file was when it was opened.
std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName);

// The system's reason for the last failure (errno), for an IoError.
std::string SystemReason();

}  // namespace mapfiles::detail
