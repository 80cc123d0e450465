#include "base/replacing_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/io_error.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temporary_directory.h"

namespace base {
namespace {

using test_support::FileSizeLimit;
using test_support::ReadText;
using test_support::WriteText;

class ReplacingFileTest : public test_support::InTemporaryFolder {
 protected:
  // The names in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// More than the stream buffers, so that it reaches the file in several writes.
std::string LongText() {
  std::string text;
  for (int i = 0; text.size() < 100000; ++i) text += std::to_string(i) + ",";
  return text;
}

TEST_F(ReplacingFileTest, CommitPutsTheWholeTextInTheTargetsPlace) {
  const std::string text = LongText();
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "replacing a file" : "a new file");
    const std::string target = File("weg.csv");
    if (existing) WriteText(target, "alt");
    ReplacingFile file(target);
    std::fputs(text.c_str(), file.File());
    std::fflush(file.File());
    EXPECT_EQ(std::filesystem::exists(target), existing);
    if (existing) {
      EXPECT_EQ(ReadText(target), "alt") << "the target is untouched until the commit";
    }
    file.Commit();
    EXPECT_EQ(ReadText(target), text);
    EXPECT_EQ(Entries(), std::vector<std::string>{"weg.csv"});
  }
}

TEST_F(ReplacingFileTest, WithoutCommitTheOldFileStaysAndTheTemporaryGoes) {
  const std::string target = File("weg.gpx");
  WriteText(target, "alt");
  {
    ReplacingFile file(target);
    std::fputs(LongText().c_str(), file.File());
    const std::vector<std::string> writing = Entries();
    ASSERT_EQ(writing.size(), 2u);
    EXPECT_TRUE(std::regex_match(writing[1], std::regex(R"(weg\.gpx\.[0-9a-f]{8}\.tmp)"))) << writing[1];
  }
  EXPECT_EQ(ReadText(target), "alt");
  EXPECT_EQ(Entries(), std::vector<std::string>{"weg.gpx"});
}

TEST_F(ReplacingFileTest, FailuresAreIoErrorsWithTheSystemsReasonAndLeaveNothing) {
  const std::string missingFolder = File("fehlt/weg.csv");
  try {
    ReplacingFile file(missingFolder);
    ADD_FAILURE() << "created";
  } catch (const IoError& error) {
    EXPECT_EQ(error.fileName(), missingFolder);
    EXPECT_EQ(error.operation(), "geschrieben");
    EXPECT_EQ(error.detail(), std::strerror(ENOENT));
    EXPECT_EQ(std::string(error.what()),
              "Datei \"" + missingFolder + "\" konnte nicht geschrieben werden: " + std::strerror(ENOENT));
  }

  // A folder in the target's place cannot be replaced by a file: the rename fails.
  const std::string occupied = File("weg.geojson");
  std::filesystem::create_directory(occupied);
  ReplacingFile file(occupied);
  std::fputs("{}", file.File());
  try {
    file.Commit();
    ADD_FAILURE() << "committed";
  } catch (const IoError& error) {
    EXPECT_EQ(error.fileName(), occupied);
    EXPECT_EQ(error.detail(), std::strerror(EISDIR));
  }
  EXPECT_TRUE(std::filesystem::is_directory(occupied));
  EXPECT_EQ(Entries(), std::vector<std::string>{"weg.geojson"});
}

TEST_F(ReplacingFileTest, AWriteThatFailsOnTheWayIsReportedWithItsReason) {
  const std::string target = File("weg.csv");
  WriteText(target, "alt");
  const FileSizeLimit limit(4096);
  ReplacingFile file(target);
  std::fputs(LongText().c_str(), file.File());
  try {
    file.Commit();
    ADD_FAILURE() << "committed";
  } catch (const IoError& error) {
    EXPECT_EQ(error.fileName(), target);
    EXPECT_EQ(error.detail(), std::strerror(EFBIG));
  }
  EXPECT_EQ(ReadText(target), "alt");
  EXPECT_EQ(Entries(), std::vector<std::string>{"weg.csv"});
}

}  // namespace
}  // namespace base
