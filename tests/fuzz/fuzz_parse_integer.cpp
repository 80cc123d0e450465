// Whole numbers typed at the prompts, against an independent reading of the same
// grammar with std::from_chars.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/number_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The value the text stands for, or nothing when it is no valid 32-bit integer:
// spaces, one sign, a hexadecimal prefix ("$", "x", "X", "0x", "0X") or none, digits.
std::optional<std::int32_t> ReferenceValue(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int base = 10;
  const std::string_view rest = text.substr(i);
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    base = 16;
    i += 2;
  } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    base = 16;
    i += 1;
  }
  const std::string_view digits = text.substr(i);
  if (digits.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (magnitude > (std::uint64_t{1} << 31)) return std::nullopt;
  const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz_support::AsText(data, size);
  const base::IntegerParse parsed = base::ParseInteger(text);
  const std::optional<std::int32_t> expected = ReferenceValue(text);
  if (parsed.errorPosition == 0) {
    if (!expected || *expected != parsed.value) std::abort();
  } else {
    if (expected || parsed.value != 0) std::abort();
    if (parsed.errorPosition < 1 || static_cast<std::size_t>(parsed.errorPosition) > size + 1) std::abort();
  }
  return 0;
}
