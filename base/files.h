#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// The file test, and the one way the program opens a file of outside input: only a
// regular file, never blocking, and never read beyond the size it had when opened.

namespace base {

// Whether a file can be opened for reading: true when fileName names an existing
// file that opens read-only and is not a directory; false for an empty name, a
// missing file or directory on the way, missing permission, a directory, a name
// with an embedded NUL byte, or any other failure. The file is opened read-only and
// closed again at once, its content is not read. The name goes to the operating
// system byte for byte, relative names from the working directory. Opens without
// blocking, so a named pipe without a writer does not hang the caller; such a pipe
// or a device counts as readable here and is refused by OpenRegularFile, so that
// a reader reports it as a damaged file rather than a missing one. Never fails
// otherwise and reports nothing.
bool FileReadable(const std::string& fileName);

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

// A file opened by OpenRegularFile, or the reason it was refused.
struct OpenedFile {
  InputFile stream;    // null when refused
  std::string reason;  // why it was refused: SystemReason, or NotRegularFileReason
};

// Opens fileName (as FileReadable names it) for reading in binary mode, when it is a
// regular file; a symbolic link counts as the file it leads to. The file is opened
// without blocking and tested with fstat before a byte is read, so a named pipe
// without a writer or a device (a link to /dev/zero) is refused at once instead of
// hanging the reader or feeding it without end. The stream ends after the size the
// file had when it was opened, even when the file grows while it is read; it seeks
// (fseek), and beyond that size it reads nothing. Never throws.
OpenedFile OpenRegularFile(const std::string& fileName);

// One line of a text file, as ReadTextLine gives it.
struct TextLine {
  std::string text;  // without its line end, at most the maximum length asked for
  bool cut = false;  // the line was longer: the bytes beyond text were read past and dropped
};

// The next line of file without its line end ("\n", or "\r\n"), or nothing once the
// file is at its end; a last line without a line end still counts. A line longer
// than maxLength bytes gives its first maxLength bytes, with cut set, and the reading
// goes on after its end, so a line without end costs no memory. A failed read throws
// IoError ("gelesen", naming fileName, with the system's reason).
std::optional<TextLine> ReadTextLine(std::FILE* file, const std::string& fileName, std::size_t maxLength);

}  // namespace base
