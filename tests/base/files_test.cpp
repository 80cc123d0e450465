#include "base/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/permission_override.h"
#include "tests/support/temporary_directory.h"

namespace base {
namespace {

namespace fs = std::filesystem;

class FileReadableTest : public test_support::InTemporaryFolder {
 protected:
  // Creates a file with a little content and the given permission bits.
  std::string MakeFile(const std::string& name, fs::perms permissions) const {
    const fs::path path = folder_ / name;
    std::ofstream(path) << "ERDE\n";
    fs::permissions(path, permissions);
    return path.string();
  }
};

TEST_F(FileReadableTest, ExistingFilesAndFailures) {
  const std::string plain = MakeFile("CITY.DAT", fs::perms::owner_read | fs::perms::owner_write);
  const std::string readOnly = MakeFile("ERDE.BIN", fs::perms::owner_read);
  const std::string missing = (folder_ / "ERDE_9.BIN").string();
  const std::string inMissingDirectory = (folder_ / "nirgends" / "ERDE.BIN").string();
  const std::string throughAFile = plain + "/ERDE.BIN";

  struct Case {
    const char* name;
    std::string fileName;
    bool expected;
  };
  const Case cases[] = {
      {"existing file", plain, true},
      {"read-only file", readOnly, true},
      {"empty name", "", false},
      {"missing file", missing, false},
      {"missing directory", inMissingDirectory, false},
      {"file used as a directory", throughAFile, false},
      {"directory", folder_.string(), false},
      {"directory with a trailing slash", folder_.string() + "/", false},
      {"NUL cuts off an existing prefix", plain + std::string(1, '\0') + "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileReadable(c.fileName), c.expected);
  }
}

TEST_F(FileReadableTest, RelativeNameFromTheWorkingDirectory) {
  MakeFile("lake_1.bin", fs::perms::owner_read);
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  const bool found = FileReadable("lake_1.bin");
  const bool other = FileReadable("lake_2.bin");
  fs::current_path(previous);
  EXPECT_TRUE(found);
  EXPECT_FALSE(other);
}

TEST_F(FileReadableTest, FileWithoutReadPermission) {
  const std::string file = MakeFile("grenze_1.bin", fs::perms::owner_write);
  const test_support::WithoutPermissionOverride unprivileged;
  if (!unprivileged.PermissionsApply()) GTEST_SKIP() << "running as root, and CAP_DAC_OVERRIDE could not be dropped";
  EXPECT_FALSE(FileReadable(file));
}

TEST_F(FileReadableTest, NamedPipeWithoutWriterDoesNotBlock) {
  const std::string pipe = (folder_ / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(FileReadable(pipe));
}

}  // namespace
}  // namespace base
