/*
 * Checks how foreign text and system errors are made fit for messages. EscapedText works on UTF-8,
 * EscapedLatin1 on single bytes, and SystemReason turns an errno value into Latin-1 text.
 */
#include "base/message_text.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(EscapedText, KeepsTextAndEscapesWhatATerminalWouldActOn) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string escaped;
  };
  const Case cases[] = {
      {"plain and umlauts", "Süd/weg 1.csv", "Süd/weg 1.csv"},
      {"four-byte character", "\xF0\x9F\x8C\x9E", "\xF0\x9F\x8C\x9E"},
      {"line break and tab", "a\nb\tc", "a\\x0Ab\\x09c"},
      {"terminal escape sequence", "\x1B[2Jweg", "\\x1B[2Jweg"},
      {"NUL and DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
      {"C1 control as UTF-8 (CSI)",
       "a\xC2\x9B"
       "2J",
       "a\\u009B2J"},
      {"backslash", "a\\x0A", "a\\\\x0A"},
      {"Latin-1 byte",
       "S\xFC"
       "d",
       "S\\xFCd"},
      {"cut sequence at the end", "51\xE2\x82", "51\\xE2\\x82"},
      {"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscapedText(c.bytes), c.escaped);
  }
}

TEST(EscapedLatin1, EscapesOnlyTheBytesThatBreakALine) {
  EXPECT_EQ(EscapedLatin1("S\xFC"
                          "d\r\n01.bmp\\"),
            "S\xFC"
            "d\\x0D\\x0A01.bmp\\\\");
  // Bytes from 0x80 up pass unchanged here, even 0x85, and a UTF-8 pair is not recognised as one
  // character.
  EXPECT_EQ(EscapedLatin1("\xC3\xA4\x85"), "\xC3\xA4\x85");
}

// The common reasons are the program's own German words, each its own; any other
// names the error without the C library's English text.
TEST(SystemReason, WordsTheCommonErrorsInGerman) {
  std::set<std::string> reasons;
  for (const int error : {ENOSPC, EACCES, EFBIG, ENOENT, EROFS, EISDIR, EIO}) {
    const std::string reason = SystemReason(error);
    EXPECT_NE(reason, std::strerror(error));
    // Inserting fails for a text already in the set, so two errors sharing one wording are
    // noticed.
    EXPECT_TRUE(reasons.insert(reason).second) << reason;
  }
  // Both errors mean a refused permission and deliberately share their wording.
  EXPECT_EQ(SystemReason(EPERM), SystemReason(EACCES));
  EXPECT_EQ(SystemReason(ENOSPC), "kein Platz mehr auf dem Datentr\xE4ger");
  EXPECT_EQ(SystemReason(EFBIG), "Datei zu gro\xDF");
  // An error without wording of its own shows its symbolic name and number; 18 is the Linux value
  // of EXDEV.
  EXPECT_EQ(SystemReason(EXDEV), "Systemfehler EXDEV (18)");
}

}  // namespace
}  // namespace base
