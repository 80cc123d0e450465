#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include <sys/types.h>

namespace base {

// A file that is written in full or not at all. Everything goes to a new temporary
// file beside the file to replace, named after it + "." + 8 random hex digits +
// ".tmp" (the same folder, so that the final rename stays on one file system and is
// atomic; a name too long for that is shortened to leave room for the suffix); only
// Commit puts it in that file's place. Until then, and whenever anything fails, a
// file already there stays as it was and the temporary file is removed, also when
// SIGTERM, SIGINT or SIGHUP ends the program meanwhile.
// What the user set stays: a symbolic link as target is followed, and the file it
// leads to is replaced (the link stays); the new file gets the permission bits of
// the file it replaces, or those of any new file (0666 less the umask). A target
// that exists but is no regular file (a folder, a FIFO, a device) is refused, and so
// is a file that may not be written.
// Every failure is an IoError with the target's name as given, "geschrieben" and
// the reason in the program's words.
// Threads: several files may be replaced at once, on one thread or on several; each
// object is used by one thread at a time. While any temporary file exists, the
// ending signals are caught for the whole process (their handling is restored when
// the last one is gone), so the program does not change their handling meanwhile.
// Up to 8 temporary files at once are removed by a signal; a ninth is written and
// committed as well, but a signal leaves it behind.
class ReplacingFile {
 public:
  // Creates the temporary file; throws IoError when it cannot or may not.
  explicit ReplacingFile(std::string targetPath);
  ~ReplacingFile();  // removes the temporary file unless Commit succeeded
  // The stream refers to this object, which therefore stays where it is.
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The buffered stream to write to, until Commit. Writes need no check of their
  // own: one that fails marks the stream, and CheckWrites or Commit reports it.
  std::FILE* File() const { return stream_; }

  // For a long writer, between its writes: a write that has failed so far (a full
  // disk, a file size limit) throws IoError at once, and the temporary file is then
  // removed, as by Commit. Data still in the stream's buffer is not checked yet.
  void CheckWrites();

  // Flushes the data, has it put on the disk, closes the file and renames it over
  // the file it replaces. A write that failed on the way, or a failure of these
  // steps, throws IoError; the temporary file is then removed. Once only:
  // afterwards the file is closed, committed or not, and File() is null.
  void Commit();

 private:
  // The stream's output to descriptor_, for fopencookie: they note the system's
  // reason of the first failure, which the stream itself does not keep.
  static ssize_t WriteOut(void* self, const char* data, std::size_t size);
  static int CloseOut(void* self);

  void CreateTemporary(mode_t keptMode, bool keepMode);
  [[noreturn]] void Fail(int error);
  void Discard();

  std::string targetPath_;       // as given, for the messages
  std::string replacedPath_;     // the file to replace: the target, its links followed
  std::string temporaryPath_;    // empty once renamed over the target or removed
  int removalSlot_ = -1;         // where the signal handler finds temporaryPath_
  int descriptor_ = -1;          // of the temporary file, closed with the stream
  std::FILE* stream_ = nullptr;  // buffered, writes through WriteOut
  int firstError_ = 0;           // errno of the first failed write or close
};

}  // namespace base
