/*
 * Runs NextUtf8Character over short byte sequences, valid ones at the limits of each length and
 * broken ones, and checks the verdict, the code point and the number of bytes taken.
 */
#include "base/utf8.h"

#include <string_view>

#include <gtest/gtest.h>

namespace base {
namespace {

// The first character of each text: the bounds of every sequence length, and the
// pieces that Unicode counts as one ill-formed unit.
TEST(NextUtf8Character, CodePointsAndIllFormedPieces) {
  struct Case {
    const char* name;
    // A view with its own length, since the NUL row holds a zero byte at which a plain literal
    // would end.
    std::string_view text;
    bool wellFormed;
    char32_t codePoint;
    // For an ill-formed piece, the bytes that could still begin a character: F0 9F 98 before "("
    // counts 3, but E0 80 only 1, because 80 may not follow E0.
    std::size_t length;
  };
  const Case cases[] = {
      {"NUL", std::string_view("\0x", 2), true, 0x00, 1},
      {"last one-byte", "\x7F", true, 0x7F, 1},
      {"first two-byte", "\xC2\x80", true, 0x80, 2},
      {"last two-byte", "\xDF\xBF", true, 0x7FF, 2},
      {"first three-byte", "\xE0\xA0\x80", true, 0x800, 3},
      {"last before the surrogates", "\xED\x9F\xBF", true, 0xD7FF, 3},
      {"last three-byte", "\xEF\xBF\xBF", true, 0xFFFF, 3},
      {"first four-byte", "\xF0\x90\x80\x80", true, 0x10000, 4},
      {"last code point", "\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      {"only the first character is read", "\xC3\xB6\xC3\xA4", true, 0xF6, 2},
      {"stray continuation byte", "\x80\x80", false, 0, 1},
      {"overlong lead C0", "\xC0\x80", false, 0, 1},
      {"lead beyond U+10FFFF", "\xF5\x80\x80\x80", false, 0, 1},
      {"overlong three-byte form", "\xE0\x80\x80", false, 0, 1},
      {"surrogate", "\xED\xA0\x80", false, 0, 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, 0, 1},
      {"truncated at the end", "\xE2\x82", false, 0, 2},
      {"cut short by ASCII", "\xF0\x9F\x98(", false, 0, 3},
      {"cut short by a new lead", "\xE2\xC3\xB6", false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Utf8Character character = NextUtf8Character(c.text);
    EXPECT_EQ(character.wellFormed, c.wellFormed);
    // Ill-formed pieces give code point 0, as NUL does; only wellFormed tells them apart.
    EXPECT_EQ(character.codePoint, c.codePoint);
    EXPECT_EQ(character.length, c.length);
  }
}

}  // namespace
}  // namespace base
