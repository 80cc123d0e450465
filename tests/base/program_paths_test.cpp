/*
 * Derives a program's name, help text path and installed data folder from the path of its
 * executable, and checks each against a table of paths written as plain strings. The last test
 * leaves the table and asks for the path of the running process, comparing its file name with
 * glibc's own record.
 */
#include "base/program_paths.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace base {
namespace {

// The first field labels the case in a failure message, the second is the input, the rest are
// expected results.
struct PathCase {
  const char* name;
  const char* executable;
  const char* programName;
  const char* helpTextFile;
  // Compared as text, so the ".." must stay: /usr/share/sonnenpfad would not match
  // /usr/bin/../share/sonnenpfad.
  const char* installedDataFolder;
};

TEST(ProgramPaths, NameAndTextFileFollowTheExecutable) {
  const PathCase cases[] = {
      {"no extension", "/usr/bin/sonnenpfad", "sonnenpfad", "/usr/bin/sonnenpfad.txt", "/usr/bin/../share/sonnenpfad"},
      {"extension, dotted folder", "/opt/x.y/prog.bin", "prog", "/opt/x.y/prog.txt", "/opt/x.y/../share/sonnenpfad"},
      {"dotted folder, no extension", "/opt/x.y/prog", "prog", "/opt/x.y/prog.txt", "/opt/x.y/../share/sonnenpfad"},
      {"only the last dot counts", "/home/a/sonnen.pfad.exe", "sonnen.pfad", "/home/a/sonnen.pfad.txt",
       "/home/a/../share/sonnenpfad"},
      {"extension of any length", "/a/prog.x", "prog", "/a/prog.txt", "/a/../share/sonnenpfad"},
      {"hidden file without extension", "/a/.prog", ".prog", "/a/.prog.txt", "/a/../share/sonnenpfad"},
      {"trailing dot", "/a/prog.", "prog", "/a/prog.txt", "/a/../share/sonnenpfad"},
      {"relative path", "build/bin/prog.run", "prog", "build/bin/prog.txt", "build/bin/../share/sonnenpfad"},
      {"bare name", "prog", "prog", "prog.txt", "../share/sonnenpfad"},
      {"Latin-1 name",
       "/a/S\xFC"
       "d.bin",
       "S\xFC"
       "d",
       "/a/S\xFC"
       "d.txt",
       "/a/../share/sonnenpfad"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramPaths paths = DeriveProgramPaths(c.executable);
    EXPECT_EQ(paths.programName, c.programName);
    EXPECT_EQ(paths.helpTextFile, c.helpTextFile);
    EXPECT_EQ(paths.installedDataFolder, c.installedDataFolder);
  }
}

TEST(ProgramPaths, RunningExecutableIsThisTestProgram) {
  const std::string path = RunningExecutablePath();
  // Has to stop the test, since front() on an empty string is undefined.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  // The C library's record of the name this program was started by (glibc).
  EXPECT_EQ(std::filesystem::path(path).filename().string(), program_invocation_short_name);
}

}  // namespace
}  // namespace base
