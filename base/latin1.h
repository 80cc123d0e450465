#pragma once

#include <string>
#include <string_view>

namespace base {

// Texts inside the program are byte strings of its 8-bit code page, Latin-1
// (ISO 8859-1): byte value = Unicode code point, 0 … 255. The toolkit and the
// source files speak UTF-8; these two convert at that border.

// UTF-8 form of a Latin-1 text. Bytes below 0x80 stay as they are, every other byte
// becomes two bytes. Never fails; embedded NUL bytes are kept.
std::string Latin1ToUtf8(std::string_view latin1);

// Latin-1 form of a UTF-8 text. Code points up to U+00FF become their byte; every
// other character (e.g. "€") becomes one "?". Malformed input — stray continuation
// bytes, truncated sequences, overlong forms, surrogates, code points beyond
// U+10FFFF — gives one "?" for each maximal ill-formed piece, as Unicode recommends
// for replacement characters, and decoding resumes at the next byte that can start
// a character.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace base
