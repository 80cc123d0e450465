#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// One character read from the front of a UTF-8 text.
struct Utf8Character {
  char32_t codePoint;  // U+0000 … U+10FFFF, never a surrogate; 0 when not wellFormed
  std::size_t length;  // bytes taken from the text, 1 … 4
  bool wellFormed;
};

// The character at the front of utf8, which must not be empty. A well-formed
// character (no overlong form, no surrogate U+D800 … U+DFFF, nothing beyond
// U+10FFFF) takes its one to four bytes. Anything else is the maximal ill-formed
// piece at the front, as Unicode counts it for one replacement character: a byte that
// can start no character alone ("\x80", "\xC0", "\xFF"), or a lead byte with those
// continuation bytes that still fitted it when the text ended or a byte did not fit
// ("\xE2\x82" before "x": two bytes; "\xED\xA0", the start of a surrogate: one). The
// next character starts right after the piece.
Utf8Character NextUtf8Character(std::string_view utf8);

}  // namespace base
