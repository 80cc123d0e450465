#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace graphics {

// Asks for a real number through the input dialog until the answer parses. text is
// the proposal on entry and what the user typed on return (Latin-1); a decimal comma
// is accepted by parsing a copy in which every "," is replaced by ".". Each answer
// that does not parse is met by the bell: the character 7 in the flowing text and an
// audible beep, and the same prompt again with the typed text proposed.
void InputReal(std::string_view prompt, std::string& text, long double& value);

// The same for a signed 32-bit integer, parsed as it was typed (no comma rule).
void InputInteger(std::string_view prompt, std::string& text, std::int32_t& value);

}  // namespace graphics
