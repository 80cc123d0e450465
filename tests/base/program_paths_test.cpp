#include "base/program_paths.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace base {
namespace {

struct PathCase {
  const char* name;
  const char* executable;
  const char* programName;
  const char* helpTextFile;
};

TEST(ProgramPaths, NameAndTextFileFollowTheExecutable) {
  const PathCase cases[] = {
      {"no extension", "/usr/bin/sonnenpfad", "sonnenpfad", "/usr/bin/sonnenpfad.txt"},
      {"extension, dotted folder", "/opt/x.y/prog.bin", "prog", "/opt/x.y/prog.txt"},
      {"dotted folder, no extension", "/opt/x.y/prog", "prog", "/opt/x.y/prog.txt"},
      {"only the last dot counts", "/home/a/sonnen.pfad.exe", "sonnen.pfad", "/home/a/sonnen.pfad.txt"},
      {"extension of any length", "/a/prog.x", "prog", "/a/prog.txt"},
      {"hidden file without extension", "/a/.prog", ".prog", "/a/.prog.txt"},
      {"trailing dot", "/a/prog.", "prog", "/a/prog.txt"},
      {"relative path", "build/bin/prog.run", "prog", "build/bin/prog.txt"},
      {"bare name", "prog", "prog", "prog.txt"},
      {"Latin-1 name",
       "/a/S\xFC"
       "d.bin",
       "S\xFC"
       "d",
       "/a/S\xFC"
       "d.txt"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramPaths paths = DeriveProgramPaths(c.executable);
    EXPECT_EQ(paths.programName, c.programName);
    EXPECT_EQ(paths.helpTextFile, c.helpTextFile);
  }
}

TEST(ProgramPaths, RunningExecutableIsThisTestProgram) {
  const std::string path = RunningExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  // The C library's record of the name this program was started by (glibc).
  EXPECT_EQ(std::filesystem::path(path).filename().string(), program_invocation_short_name);
}

}  // namespace
}  // namespace base
