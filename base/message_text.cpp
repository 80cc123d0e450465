/*
 * Turns outside bytes and errno values into pieces of a one-line message. EscapedText asks
 * CharacterAt for one UTF-8 character at a time and consumes its length, or a single byte where
 * none is well formed; EscapedLatin1 judges each byte alone. Both double the backslash, so an
 * escape written here differs from the same characters in the input. SystemReason yields Latin-1,
 * which needs converting before it joins UTF-8 text.
 */
#include "base/message_text.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace base {

namespace {

// "\xHH" for one byte.
std::string ByteEscape(unsigned char byte) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

// The length of the well-formed UTF-8 character at the start of bytes, with its code
// point; 0 where the first byte starts none (a stray continuation byte, a truncated
// sequence, an overlong form, a surrogate, a code point beyond U+10FFFF).
std::size_t CharacterAt(std::string_view bytes, char32_t& codePoint) {
  // The caller must pass at least one byte. On a return of 0, codePoint may hold a partial value.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t lowest = 0;  // the least code point of this length: smaller ones are overlong
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    lowest = 0x80;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    lowest = 0x800;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    lowest = 0x10000;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A4 gives 0x03, then 0x03 << 6 | 0x24 = 0xE4.
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // E0 80 AF passes the loop but decodes to 0x2F, below 0x800, and is refused here as overlong.
  if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

bool IsControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

}  // namespace

std::string EscapedText(std::string_view bytes) {
  std::string escaped;
  escaped.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = CharacterAt(bytes, codePoint);
    if (length == 0) {
      escaped += ByteEscape(static_cast<unsigned char>(bytes[0]));
      // Dropping just one byte keeps what follows a broken sequence: C3 41 becomes \xC3 and then
      // A.
      bytes.remove_prefix(1);
      continue;
    }
    if (codePoint == '\\') {
      escaped += "\\\\";
    } else if (codePoint < 0x80 && IsControl(codePoint)) {
      escaped += ByteEscape(static_cast<unsigned char>(codePoint));
    } else if (IsControl(codePoint)) {
      char text[7];
      std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(codePoint));
      escaped += text;
    } else {
      escaped.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return escaped;
}

std::string EscapedLatin1(std::string_view bytes) {
  std::string escaped;
  escaped.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += ByteEscape(byte);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string SystemReason(int error) {
  switch (error) {
    // A hex escape swallows every hex digit after it, so a phrase with a to f right behind the
    // umlaut needs a split literal.
    case ENOSPC: return "kein Platz mehr auf dem Datentr\xE4ger";
    case EDQUOT: return "das Speicherkontingent ist ersch\xF6pft";
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case EFBIG: return "Datei zu gro\xDF";
    case ENOENT: return "Datei oder Ordner nicht gefunden";
    case ENOTDIR: return "ein Teil des Pfades ist kein Ordner";
    case EISDIR: return "ist ein Ordner";
    case EROFS: return "das Dateisystem ist schreibgesch\xFCtzt";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case ELOOP: return "zu viele symbolische Verkn\xFCpfungen";
    case EIO: return "Ein-/Ausgabefehler des Datentr\xE4gers";
    case ENOMEM: return "kein Speicher";
    default: break;
  }
  // Null for a number the C library does not know; the number in parentheses then identifies the
  // error. EBADF gives "Systemfehler EBADF (9)".
  const char* name = ::strerrorname_np(error);
  return "Systemfehler " + std::string(name != nullptr ? name : "") + " (" + std::to_string(error) + ")";
}

}  // namespace base
