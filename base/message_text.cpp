#include "base/message_text.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/utf8.h"

namespace base {

namespace {

// "\xHH" for one byte.
std::string ByteEscape(unsigned char byte) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

bool IsControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

}  // namespace

std::string EscapedText(std::string_view bytes) {
  std::string escaped;
  escaped.reserve(bytes.size());
  while (!bytes.empty()) {
    const Utf8Character character = NextUtf8Character(bytes);
    const char32_t codePoint = character.codePoint;
    if (!character.wellFormed) {
      for (std::size_t i = 0; i < character.length; ++i) escaped += ByteEscape(static_cast<unsigned char>(bytes[i]));
    } else if (codePoint == '\\') {
      escaped += "\\\\";
    } else if (codePoint < 0x80 && IsControl(codePoint)) {
      escaped += ByteEscape(static_cast<unsigned char>(codePoint));
    } else if (IsControl(codePoint)) {
      char text[7];
      std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(codePoint));
      escaped += text;
    } else {
      escaped.append(bytes.substr(0, character.length));
    }
    bytes.remove_prefix(character.length);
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
