#include "base/replacing_file.h"

#include <algorithm>
#include <barrier>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/io_error.h"
#include "base/message_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/permission_override.h"
#include "tests/support/temporary_directory.h"

namespace base {
namespace {

namespace fs = std::filesystem;
using test_support::FileSizeLimit;
using test_support::ReadText;
using test_support::WriteText;

class ReplacingFileTest : public test_support::InTemporaryFolder {
 protected:
  // The names in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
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

// As many files as a signal removes at once.
constexpr int ParallelFiles = 8;

// The names "weg0.csv" … "weg7.csv", sorted as Entries sorts them.
std::vector<std::string> ParallelNames() {
  std::vector<std::string> names;
  for (int i = 0; i < ParallelFiles; ++i) names.push_back("weg" + std::to_string(i) + ".csv");
  return names;
}

// The handling of SIGTERM is the program's own (the default) again.
bool SigtermIsTheDefault() {
  struct sigaction action {};
  ::sigaction(SIGTERM, nullptr, &action);
  return action.sa_handler == SIG_DFL;
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

void Replace(const std::string& target, const std::string& text) {
  ReplacingFile file(target);
  std::fputs(text.c_str(), file.File());
  file.Commit();
}

// The reason of the IoError that action throws for target; empty when it throws none.
std::string RefusalOf(const std::function<void()>& action, const std::string& target) {
  try {
    action();
  } catch (const IoError& error) {
    EXPECT_EQ(error.fileName(), target);
    EXPECT_EQ(error.operation(), "geschrieben");
    return error.detail();
  }
  return "";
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
    EXPECT_EQ(fs::exists(target), existing);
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

// The permission bits the user gave the old file stay; a new file gets what any new
// file gets, 0666 less the umask.
TEST_F(ReplacingFileTest, TheNewFileKeepsTheOldOnesPermissions) {
  for (const mode_t mode : {0600, 0640, 0755}) {
    const std::string target = File("weg.csv");
    WriteText(target, "alt");
    fs::permissions(target, static_cast<fs::perms>(mode));
    Replace(target, "neu");
    EXPECT_EQ(ModeOf(target), mode);
    EXPECT_EQ(ReadText(target), "neu");
  }
  const mode_t umask = ::umask(022);
  Replace(File("neu.csv"), "neu");
  ::umask(umask);
  EXPECT_EQ(ModeOf(File("neu.csv")), 0644u);
}

// A link is followed: the file it leads to is replaced beside itself, the link stays
// a link, and a link to a file not yet there makes that file.
TEST_F(ReplacingFileTest, ASymbolicLinkIsFollowedToTheFileItLeadsTo) {
  fs::create_directory(folder_ / "daten");
  WriteText(File("daten/weg.csv"), "alt");
  fs::permissions(File("daten/weg.csv"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("daten/weg.csv", folder_ / "relativ.csv");
  fs::create_symlink(folder_ / "relativ.csv", folder_ / "kette.csv");  // a link to the link
  fs::create_symlink("daten/neu.csv", folder_ / "offen.csv");          // leads to no file yet

  Replace(File("kette.csv"), "neu");
  EXPECT_TRUE(fs::is_symlink(folder_ / "kette.csv") && fs::is_symlink(folder_ / "relativ.csv"));
  EXPECT_EQ(ReadText(File("daten/weg.csv")), "neu");
  EXPECT_EQ(ModeOf(File("daten/weg.csv")), 0600u);
  Replace(File("offen.csv"), "neu");
  EXPECT_TRUE(fs::is_symlink(folder_ / "offen.csv"));
  EXPECT_EQ(ReadText(File("daten/neu.csv")), "neu");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"daten", "kette.csv", "offen.csv", "relativ.csv"}));

  fs::create_symlink("schleife.csv", folder_ / "schleife.csv");
  EXPECT_EQ(RefusalOf([&] { Replace(File("schleife.csv"), "neu"); }, File("schleife.csv")), SystemReason(ELOOP));
}

// What is no regular file is refused at once, before anything is written, and stays
// as it was: a folder, a FIFO (which a reader would block on), a device behind a link.
TEST_F(ReplacingFileTest, ATargetThatIsNoRegularFileIsRefused) {
  fs::create_directory(folder_ / "ordner.csv");
  ASSERT_EQ(::mkfifo(File("fifo.csv").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", folder_ / "geraet.csv");
  for (const char* name : {"ordner.csv", "fifo.csv", "geraet.csv"}) {
    SCOPED_TRACE(name);
    const std::string target = File(name);
    EXPECT_EQ(RefusalOf([&] { ReplacingFile file(target); }, target), NotRegularFileReason);
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "ordner.csv"));
  EXPECT_TRUE(fs::is_fifo(folder_ / "fifo.csv"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "geraet.csv"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"fifo.csv", "geraet.csv", "ordner.csv"}));
}

// A folder that takes the temporary file does not make a write-protected file in
// it writable; a missing folder is named as such.
TEST_F(ReplacingFileTest, AFileThatMayNotBeWrittenIsNotReplaced) {
  const std::string locked = File("gesperrt.csv");
  WriteText(locked, "alt");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
  {
    const test_support::WithoutPermissionOverride unprivileged;
    if (!unprivileged.PermissionsApply()) GTEST_SKIP() << "root, and CAP_DAC_OVERRIDE could not be dropped";
    EXPECT_EQ(RefusalOf([&] { Replace(locked, "neu"); }, locked), SystemReason(EACCES));
  }
  EXPECT_EQ(ReadText(locked), "alt");
  const std::string missingFolder = File("fehlt/weg.csv");
  EXPECT_EQ(RefusalOf([&] { Replace(missingFolder, "neu"); }, missingFolder), SystemReason(ENOENT));
  EXPECT_EQ(Entries(), std::vector<std::string>{"gesperrt.csv"});
}

// Any name the file system takes is a target, up to its 255 bytes: the temporary
// name is shortened to fit, and still lies beside it.
TEST_F(ReplacingFileTest, ANameUpToTheFileSystemsLimitIsATarget) {
  for (const std::size_t length : {242u, 243u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'w') + ".csv";
    WriteText(File(name), "alt");
    Replace(File(name), "neu");
    EXPECT_EQ(ReadText(File(name)), "neu") << length;
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
    fs::remove(File(name));
  }
  // The cut falls between UTF-8 characters, so that the temporary name reads as text.
  const std::string umlauts = std::string(241, 'w') + "äääää.csv";  // 255 bytes
  ReplacingFile file(File(umlauts));
  const std::string temporary = Entries().at(0);
  EXPECT_TRUE(std::regex_match(temporary, std::regex(std::string(241, 'w') + R"(\.[0-9a-f]{8}\.tmp)"))) << temporary;
}

// Beyond a file size limit a write fails with EFBIG where SIGXFSZ is ignored, as
// both programs do: CheckWrites reports it at once, mid-way, and nothing is left.
TEST_F(ReplacingFileTest, AWriteThatFailsOnTheWayIsReportedWithItsReason) {
  const std::string target = File("weg.csv");
  WriteText(target, "alt");
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  {
    const FileSizeLimit limit(4096);
    for (const bool checkOnTheWay : {true, false}) {
      SCOPED_TRACE(checkOnTheWay ? "CheckWrites" : "Commit");
      ReplacingFile file(target);
      std::fputs(LongText().c_str(), file.File());
      EXPECT_EQ(RefusalOf([&] { checkOnTheWay ? file.CheckWrites() : file.Commit(); }, target), SystemReason(EFBIG));
      EXPECT_EQ(Entries(), std::vector<std::string>{"weg.csv"}) << "the temporary file goes at once";
    }
  }
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(ReadText(target), "alt");
}

// A signal that ends the program while a file is written removes the temporary file
// first; the program still ends by the signal, and the old file stays.
TEST_F(ReplacingFileTest, ASignalThatEndsTheProgramTakesTheTemporaryFileWithIt) {
  const std::string target = File("weg.csv");
  WriteText(target, "alt");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(signal, SIG_DFL);  // as in a program started without nohup
      ReplacingFile file(target);
      std::fputs(LongText().c_str(), file.File());
      ::raise(signal);
      ::_exit(0);  // not reached: the signal ends the child
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Entries(), std::vector<std::string>{"weg.csv"});
    EXPECT_EQ(ReadText(target), "alt");
  }
  // Outside a write the signals are the program's own again.
  EXPECT_TRUE(SigtermIsTheDefault());
}

// Threads that each replace their own file, over and over, every one of them with a
// temporary file at the same moment: each target ends as its last commit left it,
// no temporary file stays, and the signals are the program's own again at the end.
TEST_F(ReplacingFileTest, FilesReplacedOnSeveralThreadsAtOnceEachEndAsTheirCommitLeftThem) {
  constexpr int Rounds = 30;  // the last one, 29, drops its file: 28 is the last commit
  const std::vector<std::string> names = ParallelNames();
  std::barrier allWriting(ParallelFiles);
  std::vector<std::thread> threads;
  for (int t = 0; t < ParallelFiles; ++t) {
    threads.emplace_back([&, t] {
      try {
        for (int round = 0; round < Rounds; ++round) {
          ReplacingFile file(File(names[t]));
          std::fprintf(file.File(), "%d,%d\n", t, round);
          allWriting.arrive_and_wait();
          if (round % 3 != 2) file.Commit();
        }
      } catch (const IoError& error) {
        ADD_FAILURE() << error.what();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(Entries(), names);
  for (int t = 0; t < ParallelFiles; ++t) EXPECT_EQ(ReadText(File(names[t])), std::to_string(t) + ",28\n");
  EXPECT_TRUE(SigtermIsTheDefault());
}

// A signal that ends the program while several threads write removes every one of
// their temporary files.
TEST_F(ReplacingFileTest, ASignalTakesTheTemporaryFilesOfEveryThreadWithIt) {
  const std::vector<std::string> names = ParallelNames();
  for (const std::string& name : names) WriteText(File(name), "alt");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGTERM, SIG_DFL);
    std::barrier allWriting(ParallelFiles + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < ParallelFiles; ++t) {
      threads.emplace_back([&, t] {
        ReplacingFile file(File(names[t]));  // a failure here ends the child by SIGABRT
        std::fputs(LongText().c_str(), file.File());
        allWriting.arrive_and_wait();
        for (;;) ::pause();  // until the signal ends the program
      });
    }
    allWriting.arrive_and_wait();
    ::raise(SIGTERM);
    ::_exit(0);  // not reached: the signal ends the child
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(Entries(), names);
  for (const std::string& name : names) EXPECT_EQ(ReadText(File(name)), "alt") << name;
}

}  // namespace
}  // namespace base
