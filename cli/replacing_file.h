#pragma once

#include <cstdio>
#include <string>

namespace cli {

// A file that is written in full or not at all. Everything goes to a new temporary
// file beside the target (same folder, so that the final rename stays on one file
// system and is atomic); only Commit puts it in the target's place. Until then, and
// whenever anything fails, a file already at the target stays as it was and the
// temporary file is removed.
class ReplacingFile {
 public:
  // Creates the temporary file. On failure File() is null and Error() says why.
  explicit ReplacingFile(std::string targetPath);
  ~ReplacingFile();  // removes the temporary file unless Commit succeeded
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The stream to write to; null when the temporary file could not be created.
  std::FILE* File() const { return file_; }

  // Flushes the data to the disk, closes the file and renames it over the target.
  // Any write that failed on the way, or a failure of these steps, gives false
  // with Error() set; the temporary file is then removed.
  bool Commit();

  // Why the file could not be written (the system's reason), empty while all is well.
  const std::string& Error() const { return error_; }

 private:
  void Discard();

  std::string targetPath_;
  std::string temporaryPath_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace cli
