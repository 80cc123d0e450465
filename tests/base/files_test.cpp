/*
 * Exercises the file helpers on real files, links, pipes and directories made inside a temporary
 * folder. FileReadable answers yes or no. OpenRegularFile returns either a stream or a reason and
 * fixes the end of the file at opening, and ReadTextLine takes length-limited lines from such a
 * stream. Several cases could block or never end if handled carelessly, namely a pipe without a
 * writer and a link to /dev/zero.
 */
#include "base/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "base/message_text.h"
#include "tests/support/deadline.h"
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
    // The temporary stream closes at the end of this statement. The content is thus on file before
    // the next line may take away the right to write.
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
  // Uses a regular file as if it were a folder, so the path cannot be resolved although its first
  // part exists.
  const std::string throughAFile = plain + "/ERDE.BIN";

  struct Case {
    const char* name;
    std::string fileName;
    bool expected;
  };
  // In the NUL case a C string would end after the existing name and the file would be found; the
  // whole name has to be judged, so the answer is no.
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
  // The working directory belongs to the whole process. Both answers are stored and the old
  // directory restored before anything is checked, so the folder is no longer in use when the test
  // ends.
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
  // Root may read a file whatever its permission bits say. The file is created first and the
  // privilege given up only for the check; where that is impossible, the test is skipped because
  // its result would mean nothing.
  const test_support::WithoutPermissionOverride unprivileged;
  if (!unprivileged.PermissionsApply()) GTEST_SKIP() << "running as root, and CAP_DAC_OVERRIDE could not be dropped";
  EXPECT_FALSE(FileReadable(file));
}

TEST_F(FileReadableTest, NamedPipeWithoutWriterDoesNotBlock) {
  const std::string pipe = (folder_ / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe for reading normally waits until someone opens it for writing. FileReadable
  // accepts the pipe, whereas OpenRegularFile in the next test refuses it.
  EXPECT_TRUE(FileReadable(pipe));
}

// What the readers open: only regular files, found or refused at once.
TEST_F(FileReadableTest, OnlyRegularFilesOpenForReading) {
  const std::string plain = MakeFile("CITY.DAT", fs::perms::owner_read);
  const std::string pipe = (folder_ / "ERDE_1.BIN").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // its writer side is opened nowhere
  const std::string zero = (folder_ / "grenze_1.bin").string();
  // /dev/zero delivers bytes without end, so reading it to its end would never finish. The link's
  // name looks like a data file's, which shows that the target's type decides.
  fs::create_symlink("/dev/zero", zero);
  const std::string linked = (folder_ / "lake_1.bin").string();
  fs::create_symlink(plain, linked);

  struct Case {
    const char* name;
    std::string fileName;
    std::string reason;  // empty when it opens
  };
  const Case cases[] = {
      {"regular file", plain, ""},
      {"link to a regular file", linked, ""},
      {"named pipe without a writer", pipe, std::string(NotRegularFileReason)},
      {"link to a device", zero, std::string(NotRegularFileReason)},
      {"directory", folder_.string(), std::string(NotRegularFileReason)},
      {"missing file", (folder_ / "ERDE_9.BIN").string(), SystemReason(ENOENT)},
      {"empty name", "", SystemReason(ENOENT)},
  };
  // Lives until the end of the test and so spans the whole loop.
  const test_support::Deadline deadline(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenedFile opened = OpenRegularFile(c.fileName);
    EXPECT_EQ(opened.reason, c.reason);
    if (opened.stream) {
      // Eight zeroed bytes for five bytes of content keep the text terminated for the string
      // comparison.
      char text[8] = {};
      EXPECT_EQ(std::fread(text, 1, sizeof text, opened.stream.get()), 5u);
      EXPECT_STREQ(text, "ERDE\n");
    }
    // Stream and reason exclude each other: a stream comes with an empty reason, and a missing
    // stream with a filled one.
    EXPECT_EQ(opened.stream == nullptr, !c.reason.empty());
  }
}

TEST_F(FileReadableTest, AFileEndsAtTheSizeItHadWhenOpened) {
  const std::string file = MakeFile("ERDE.BIN", fs::perms::owner_read | fs::perms::owner_write);
  const OpenedFile opened = OpenRegularFile(file);
  ASSERT_NE(opened.stream, nullptr);
  // Appends through a second handle after opening. The reader must still see five bytes, not the
  // longer file.
  std::ofstream(file, std::ios::app) << "mehr, immer mehr\n";  // grows while it is read
  std::string text;
  // The int keeps EOF apart from every byte value.
  for (int c; (c = std::getc(opened.stream.get())) != EOF;) text += static_cast<char>(c);
  EXPECT_EQ(text, "ERDE\n");
  // The fixed end has to look like an ordinary end of file, not like a read error.
  EXPECT_FALSE(std::ferror(opened.stream.get()));
  // A seek moves within the same bounds: the end is where it was.
  ASSERT_EQ(std::fseek(opened.stream.get(), 0, SEEK_END), 0);
  EXPECT_EQ(std::ftell(opened.stream.get()), 5);
  ASSERT_EQ(std::fseek(opened.stream.get(), 2, SEEK_SET), 0);
  char tail[8] = {};
  // From offset 2 of 5, three bytes remain although eight are asked for.
  EXPECT_EQ(std::fread(tail, 1, sizeof tail, opened.stream.get()), 3u);
  EXPECT_STREQ(tail, "DE\n");
  // A position before the start is refused instead of being moved to 0.
  EXPECT_NE(std::fseek(opened.stream.get(), -1, SEEK_SET), 0);
}

TEST_F(FileReadableTest, LinesAreCutAtTheirMaximumAndReadToTheirEnd) {
  const std::string file = (folder_ / "text").string();
  // Binary mode keeps the "\r\n" pairs as written. The text mixes both line endings, an empty
  // line, one of 100000 characters and a last line without an ending.
  std::ofstream(file, std::ios::binary) << "abcd\r\nabcde\r\nabcdef\n\n" << std::string(100'000, 'x') << "\nende";
  const OpenedFile opened = OpenRegularFile(file);
  ASSERT_NE(opened.stream, nullptr);
  struct Line {
    const char* text;
    bool cut;
  };
  // Four bytes at most: a line of exactly four before its "\r\n" is whole.
  for (const Line& expected : {Line{"abcd", false}, Line{"abcd", true}, Line{"abcd", true}, Line{"", false},
                               Line{"xxxx", true}, Line{"ende", false}}) {
    // A cut line is still consumed up to its ending: after "abcde" yields "abcd", the next call
    // starts at "abcdef" and not at the leftover "e".
    const std::optional<TextLine> line = ReadTextLine(opened.stream.get(), file, 4);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->text, expected.text);
    EXPECT_EQ(line->cut, expected.cut);
  }
  // The end of the file gives no value, which distinguishes it from the empty line above.
  EXPECT_FALSE(ReadTextLine(opened.stream.get(), file, 4).has_value());
}

}  // namespace
}  // namespace base
