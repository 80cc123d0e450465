#include "base/latin1.h"

#include "base/utf8.h"

namespace base {
namespace {

constexpr char Replacement = '?';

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
    const Utf8Character character = NextUtf8Character(utf8.substr(i));
    const bool inLatin1 = character.wellFormed && character.codePoint <= 0xFF;
    latin1 += inLatin1 ? static_cast<char>(character.codePoint) : Replacement;
    i += character.length;
  }
  return latin1;
}

}  // namespace base
