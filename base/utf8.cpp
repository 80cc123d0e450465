#include "base/utf8.h"

namespace base {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts (0: the byte cannot start one) and
// its payload bits.
struct LeadByte {
  std::size_t length;
  char32_t bits;
};

LeadByte ReadLeadByte(unsigned char byte) {
  if (byte < 0x80) return {1, byte};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1Fu};
  if (byte >= 0xE0 && byte <= 0xEF) return {3, byte & 0x0Fu};
  if (byte >= 0xF0 && byte <= 0xF4) return {4, byte & 0x07u};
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

}  // namespace

Utf8Character NextUtf8Character(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const LeadByte head = ReadLeadByte(lead);
  if (head.length == 0) return {0, 1, false};
  char32_t codePoint = head.bits;
  for (std::size_t k = 1; k < head.length; ++k) {
    if (k >= utf8.size()) return {0, k, false};
    const auto byte = static_cast<unsigned char>(utf8[k]);
    const bool fits = k == 1 ? SecondByteFits(lead, byte) : IsContinuation(byte);
    if (!fits) return {0, k, false};
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  return {codePoint, head.length, true};
}

}  // namespace base
