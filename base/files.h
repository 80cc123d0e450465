#pragma once

#include <string>

namespace base {

// Whether a file can be opened for reading: true when fileName names an existing
// file that opens read-only and is not a directory; false for an empty name, a
// missing file or directory on the way, missing permission, a directory, a name
// with an embedded NUL byte, or any other failure. The file is opened read-only and
// closed again at once, its content is not read. The name goes to the operating
// system byte for byte, relative names from the working directory. Opens without
// blocking, so a named pipe without a writer does not hang the caller. Never fails
// otherwise and reports nothing.
bool FileReadable(const std::string& fileName);

}  // namespace base
