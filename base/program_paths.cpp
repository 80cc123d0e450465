/*
 * Cuts an executable's path into program name, help text file and data folder by string search
 * alone; only the lookup of the running executable touches the file system.
 */
#include "base/program_paths.h"

#include <filesystem>
#include <system_error>

namespace base {

ProgramPaths DeriveProgramPaths(std::string_view executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view fileName = executablePath.substr(nameStart);

  // A dot at position 0 of the file name starts a hidden name, not an extension.
  const std::size_t dot = fileName.rfind('.');
  const bool hasExtension = dot != std::string_view::npos && dot > 0;

  ProgramPaths paths;
  if (hasExtension) {
    paths.programName = std::string(fileName.substr(0, dot));
    // dot counts from nameStart: for /opt/x.y/prog.bin, 9 + 4 + 1 keeps "/opt/x.y/prog." with its
    // dot.
    paths.helpTextFile = std::string(executablePath.substr(0, nameStart + dot + 1)) + "txt";
  } else {
    paths.programName = std::string(fileName);
    paths.helpTextFile = std::string(executablePath) + ".txt";
  }
  // The folder part keeps its final "/"; for a bare name it is empty, leaving a path without the
  // executable's folder.
  paths.installedDataFolder = std::string(executablePath.substr(0, nameStart)) + SONNENPFAD_DATA_FROM_BIN;
  return paths;
}

std::string RunningExecutablePath() {
  std::error_code error;
  // With the error_code overload a failed read sets error instead of throwing filesystem_error.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace base
