#pragma once

#include <string>
#include <string_view>

namespace base {

// The names the program takes from its own executable.
struct ProgramPaths {
  // The executable's file name without directory and without extension; the whole
  // file name where it has no extension.
  std::string programName;
  // The text file that belongs to the executable: its full path with the extension
  // replaced by "txt", or with ".txt" appended where there is none.
  std::string helpTextFile;
  // The folder where an installed program finds its shipped data: the data folder of
  // the installation, reached from the executable's folder (bin/../share/sonnenpfad
  // for the usual layout), so that a moved installation keeps finding it. Files that
  // the program only reads, and that are too large to copy to every user's working
  // folder, are looked up here after the working folder.
  std::string installedDataFolder;
};

// Derives both names from a POSIX path of the executable ("/" separates folders).
// The extension is the part after the last "." of the file name itself: a dot in a
// folder name does not count, and neither does a leading dot of a hidden file
// (".prog" has no extension). Bytes are taken as they are; no folder is resolved.
//   /usr/bin/sonnenpfad  ->  sonnenpfad, /usr/bin/sonnenpfad.txt, /usr/bin/../share/sonnenpfad
//   /opt/x.y/prog.bin    ->  prog,       /opt/x.y/prog.txt,        /opt/x.y/../share/sonnenpfad
ProgramPaths DeriveProgramPaths(std::string_view executablePath);

// Full path of the running executable as the kernel reports it (/proc/self/exe);
// empty when it cannot be read.
std::string RunningExecutablePath();

}  // namespace base
