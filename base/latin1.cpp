#include "base/latin1.h"

#include <cstdint>

namespace base {
namespace {

constexpr char Replacement = '?';

// The next character of a UTF-8 text: its code point (or -1 when malformed) and
// the number of bytes it takes (at least 1).
struct Utf8Character {
  std::int32_t codePoint;
  std::size_t length;
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts (0: the byte cannot start one) and
// its payload bits.
struct LeadByte {
  std::size_t length;
  std::int32_t bits;
};

LeadByte ReadLeadByte(unsigned char byte) {
  if (byte < 0x80) return {1, byte};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1F};
  if (byte >= 0xE0 && byte <= 0xEF) return {3, byte & 0x0F};
  if (byte >= 0xF0 && byte <= 0xF4) return {4, byte & 0x07};
  return {0, 0};  // continuation byte, overlong lead C0/C1, or beyond U+10FFFF
}

// Allowed range of the second byte, which rules out overlong forms, surrogates
// (U+D800 … U+DFFF) and code points above U+10FFFF at the earliest byte.
bool SecondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return IsContinuation(second);
  }
}

Utf8Character NextCharacter(std::string_view text, std::size_t start) {
  const auto lead = static_cast<unsigned char>(text[start]);
  const LeadByte head = ReadLeadByte(lead);
  if (head.length == 0) return {-1, 1};
  std::int32_t codePoint = head.bits;
  for (std::size_t k = 1; k < head.length; ++k) {
    const std::size_t i = start + k;
    if (i >= text.size()) return {-1, k};
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool fits = k == 1 ? SecondByteFits(lead, byte) : IsContinuation(byte);
    if (!fits) return {-1, k};
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  return {codePoint, head.length};
}

}  // namespace

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string latin1;
  latin1.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Character character = NextCharacter(utf8, i);
    const bool inLatin1 = character.codePoint >= 0 && character.codePoint <= 0xFF;
    latin1 += inLatin1 ? static_cast<char>(character.codePoint) : Replacement;
    i += character.length;
  }
  return latin1;
}

}  // namespace base
