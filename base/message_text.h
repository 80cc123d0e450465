#pragma once

#include <string>
#include <string_view>

namespace base {

// Outside bytes (a path, a typed value) made fit to stand inside a one-line UTF-8
// message. Well-formed UTF-8 characters stay as they are, except the control
// characters, which a terminal may act on (a line break, an escape sequence):
// U+0000 … U+001F and U+007F become \xHH, U+0080 … U+009F become \u00HH. Every byte
// that is no part of a well-formed character becomes \xHH, and "\" itself "\\", so
// that the escaped text names the bytes unambiguously.
std::string EscapedText(std::string_view bytes);

// A text for a Latin-1 message, such as the window's error box, with the control
// bytes that break or end a line (0x00 … 0x1F, 0x7F) written as \xHH and "\" as "\\".
// Other bytes stay, so that a name whose bytes are Latin-1 characters shows as itself.
std::string EscapedLatin1(std::string_view bytes);

// The program's own German words (Latin-1) for the reason of a failed system call,
// errno: for the common ones (no space, no permission, file too large, no such file,
// read-only file system, …) a phrase; for any other its symbolic name and number,
// so that no English text of the C library ends up in a German sentence.
std::string SystemReason(int error);

// The reason for a file that exists but is no regular file (a folder, a FIFO, a
// device): the program neither reads from nor writes to such a thing.
inline constexpr std::string_view NotRegularFileReason = "keine regul\xE4re Datei";

}  // namespace base
