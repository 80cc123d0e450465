/*
 * Checks the conversion between Latin-1 and UTF-8. Every Latin-1 byte has to survive the way there
 * and back, while UTF-8 that is malformed or lies beyond U+00FF turns into question marks.
 */
#include "base/latin1.h"

#include <string>

#include <gtest/gtest.h>

namespace base {
namespace {

struct TextPair {
  const char* name;
  std::string latin1;
  std::string utf8;
};

TEST(Latin1, ConvertsBothWays) {
  // Some literals are split because a hex escape takes in all hex digits that follow: in "\xFC"
  // "d" the letter d would otherwise join the escape.
  const TextPair pairs[] = {
      {"plain ASCII", "Breite", "Breite"},
      {"o umlaut", "n\xF6rdl.", "n\xC3\xB6rdl."},
      {"u umlaut",
       "s\xFC"
       "dl.",
       "s\xC3\xBC"
       "dl."},
      {"degree sign", "\xB0", "\xC2\xB0"},
      {"sharp s and capital umlaut",
       "Stra\xDF"
       "e \xC4",
       "Stra\xC3\x9F"
       "e \xC3\x84"},
      {"last Latin-1 letter", "\xFF", "\xC3\xBF"},
      {"embedded NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"empty", "", ""},
  };
  for (const TextPair& p : pairs) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Latin1ToUtf8(p.latin1), p.utf8);
    EXPECT_EQ(Utf8ToLatin1(p.utf8), p.latin1);
  }
}

TEST(Latin1, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string utf8 = Latin1ToUtf8(all);
  // The 128 ASCII bytes stay single and the upper 128 take two bytes each, 384 in total.
  EXPECT_EQ(utf8.size(), 128u + 2u * 128u);
  EXPECT_EQ(Utf8ToLatin1(utf8), all);
}

TEST(Latin1, OtherAndMalformedCharactersBecomeQuestionMarks) {
  // These run from UTF-8 to Latin-1 only. A valid beginning that breaks off counts as one mark, so
  // E2 82 E2 82 gives two. Bytes that can form no valid beginning count singly: after ED, A0 is
  // not allowed, so ED A0 80 gives three.
  const TextPair cases[] = {
      {"euro sign", "5 ?", "5 \xE2\x82\xAC"},
      {"first code point beyond Latin-1", "?", "\xC4\x80"},
      {"four-byte character", "a?b",
       "a\xF0\x9F\x8C\x9E"
       "b"},
      {"stray continuation byte", "?x", "\x80x"},
      {"truncated at the end", "n?", "n\xC3"},
      {"truncated before ASCII", "?(", "\xC3("},
      {"truncated three-byte sequence", "??", "\xE2\x82\xE2\x82"},
      {"overlong two-byte form", "??", "\xC0\x80"},
      {"overlong three-byte form", "???", "\xE0\x80\xB0"},
      {"surrogate", "???", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "????", "\xF4\x90\x80\x80"},
      {"invalid lead byte", "?", "\xFF"},
  };
  for (const TextPair& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1);
  }
}

}  // namespace
}  // namespace base
