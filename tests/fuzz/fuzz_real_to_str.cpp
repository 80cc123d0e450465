// Number texts of arbitrary 80-bit bit patterns, for value and format code alike.
// Finite values must read back through ParseReal to within the rounding the format
// code asks for; every other pattern gives its word.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::size_t ExtendedBytes = 10;  // significand (with its explicit integer bit), sign and exponent

struct Extended {
  long double value = 0.0L;
  bool operand = true;  // false for the patterns the FPU refuses: they print as NaN
};

// The pattern's own meaning, decoded from its fields rather than by the FPU.
Extended Decode(const std::uint8_t* bytes) {
  std::uint64_t significand = 0;
  std::memcpy(&significand, bytes, 8);
  const unsigned exponent = (bytes[8] | (bytes[9] << 8)) & 0x7FFFu;
  const bool negative = (bytes[9] & 0x80u) != 0;
  const bool integerBit = (significand >> 63) != 0;
  Extended result;
  if (exponent == 0) {  // zero, denormal or pseudo-denormal: the value of the bits
    result.value = std::ldexp(static_cast<long double>(significand), -16445);
  } else if (!integerBit) {  // unnormal, pseudo-infinity, pseudo-NaN
    result.operand = false;
    return result;
  } else if (exponent == 0x7FFFu) {
    result.value = (significand << 1) == 0 ? HUGE_VALL : NAN;
  } else {
    result.value = std::ldexp(static_cast<long double>(significand), static_cast<int>(exponent) - 16383 - 63);
  }
  if (negative) result.value = -result.value;
  return result;
}

long double FromBytes(const std::uint8_t* bytes) {
  long double value = 0.0L;
  std::memcpy(&value, bytes, ExtendedBytes);
  return value;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The decimals of a code w.d whose integer places lie well inside ±255; nothing else
// is checked against the reading back.
bool DecimalsOf(long double code, int& decimals) {
  if (!std::isfinite(code) || std::fabs(code) >= 250.0L) return false;
  decimals = static_cast<int>(std::nearbyint((code - std::trunc(code)) * 10.0L));
  return true;
}

void CheckReadBack(long double value, long double code, std::string_view text) {
  const base::RealParse back = base::ParseReal(Trimmed(text));
  if (back.errorPosition != 0) {
    // Only the exponent form of the very largest values may round past the range.
    if (std::fabs(value) < 1e4931L) std::abort();
    return;
  }
  int decimals = 0;
  if (!DecimalsOf(code, decimals)) return;
  const long double magnitude = std::fabs(value);
  long double tolerance = 1e-17L * magnitude;  // 18 significant digits
  if (magnitude < 1e18L)
    tolerance += 0.5L * std::pow(10.0L, -static_cast<long double>(std::max(decimals, 0))) * 1.000001L;
  if (!(std::fabs(back.value - value) <= tolerance)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 * ExtendedBytes) return 0;
  const long double value = FromBytes(data);
  const long double code = FromBytes(data + ExtendedBytes);
  const std::string text = base::RealToStr(value, code);
  if (text.empty() || text.size() > 255) std::abort();

  const Extended meaning = Decode(data);
  const std::string_view shown = Trimmed(text);
  if (!meaning.operand || std::isnan(meaning.value)) {
    if (shown != "Nan") std::abort();
  } else if (std::isinf(meaning.value)) {
    if (shown != (meaning.value > 0 ? "+Inf" : "-Inf")) std::abort();
  } else {
    CheckReadBack(meaning.value, Decode(data + ExtendedBytes).operand ? code : 0.0L, text);
  }
  return 0;
}
