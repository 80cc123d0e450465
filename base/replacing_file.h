#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include <sys/types.h>

namespace base {

// A file that is written in full or not at all. Everything goes to a new temporary
// file beside the target, named target + "." + 8 random hex digits + ".tmp" (the same
// folder, so that the final rename stays on one file system and is atomic); only
// Commit puts it in the target's place. Until then, and whenever anything fails, a
// file already at the target stays as it was and the temporary file is removed.
// The new file gets the permissions of any file the C library creates (0666 less the
// umask). Every failure is an IoError with the target's name, "geschrieben" and the
// system's reason.
class ReplacingFile {
 public:
  // Creates the temporary file; throws IoError when it cannot.
  explicit ReplacingFile(std::string targetPath);
  ~ReplacingFile();  // removes the temporary file unless Commit succeeded
  // The stream refers to this object, which therefore stays where it is.
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The buffered stream to write to, until Commit. Writes need no check of their
  // own: one that fails marks the stream, and Commit reports it with its reason.
  std::FILE* File() const { return stream_; }

  // Flushes the data, has it put on the disk, closes the file and renames it over
  // the target. A write that failed on the way, or a failure of these steps, throws
  // IoError; the temporary file is then removed. Once only: afterwards the file is
  // closed, committed or not, and File() is null.
  void Commit();

 private:
  // The stream's output to descriptor_, for fopencookie: they note the system's
  // reason of the first failure, which the stream itself does not keep.
  static ssize_t WriteOut(void* self, const char* data, std::size_t size);
  static int CloseOut(void* self);

  [[noreturn]] void Fail(int error);
  void Discard();

  std::string targetPath_;
  std::string temporaryPath_;    // empty once renamed over the target or removed
  int descriptor_ = -1;          // of the temporary file, closed with the stream
  std::FILE* stream_ = nullptr;  // buffered, writes through WriteOut
  int firstError_ = 0;           // errno of the first failed write or close
};

}  // namespace base
