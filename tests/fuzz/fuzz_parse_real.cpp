// Reals typed at the prompts, against the C library's correctly rounded strtold on
// the texts that the decimal grammar admits.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Spaces, one sign, digits with an optional point and further digits (at least one
// digit in all), an optional exponent with an optional sign and at least one digit.
bool FitsDecimalGrammar(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - from;
  };
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz_support::AsText(data, size);
  const base::RealParse parsed = base::ParseReal(text);
  if (parsed.errorPosition != 0) {
    if (parsed.value != 0.0L) std::abort();
    if (parsed.errorPosition < 1 || static_cast<std::size_t>(parsed.errorPosition) > size + 1) std::abort();
  }
  if (!FitsDecimalGrammar(text)) {
    if (parsed.errorPosition == 0) std::abort();  // accepted a text outside the grammar
    return 0;
  }
  const std::string terminated(text);
  errno = 0;
  const long double expected = std::strtold(terminated.c_str(), nullptr);
  if (std::isinf(expected)) {
    if (parsed.errorPosition != static_cast<std::int32_t>(size)) std::abort();  // overflow: at the last character
    return 0;
  }
  if (parsed.errorPosition != 0 || !SameBits(parsed.value, expected)) std::abort();
  return 0;
}
