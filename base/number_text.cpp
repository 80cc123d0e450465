#include "base/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <locale.h>

namespace base {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the number text decodes the 80-bit x87 extended format");

constexpr int MaxTextLength = 255;     // characters of a screen text
constexpr int SignificantDigits = 18;  // decimal digits an extended real carries reliably
constexpr int ExponentDigits = 4;      // the largest extended value is about 1.19e4932

// ---------------------------------------------------------------------------
// The 80-bit format taken apart: 64-bit significand with an explicit integer bit,
// 15-bit biased exponent, sign.

enum class Kind { Finite, Infinite, NotANumber };

// A finite value is significand × 2^binaryExponent.
struct BinaryValue {
  Kind kind;
  bool negative;
  std::uint64_t significand;
  std::int32_t binaryExponent;
};

constexpr std::int32_t ExponentBias = 16383;
constexpr std::int32_t SignificandBits = 63;  // fraction bits below the integer bit
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// Reads the bit pattern itself, so that no pattern reaches an FPU operation here.
// Unnormals (integer bit clear with a non-zero exponent), pseudo-infinities and
// pseudo-NaNs are refused by the FPU as operands and count as NaN. Denormals and
// pseudo-denormals (exponent 0, integer bit set) both have the value
// significand × 2^(1 − bias − 63).
BinaryValue Decode(long double value) {
  std::array<unsigned char, sizeof(long double)> bytes{};
  std::memcpy(bytes.data(), &value, sizeof value);
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  const bool negative = (bytes[9] & 0x80) != 0;
  const std::int32_t exponentField = ((bytes[9] & 0x7F) << 8) | bytes[8];

  if (exponentField == 0x7FFF) {
    const Kind kind = significand == IntegerBit ? Kind::Infinite : Kind::NotANumber;
    return {kind, negative, 0, 0};
  }
  if (exponentField == 0) {
    return {Kind::Finite, negative, significand, 1 - ExponentBias - SignificandBits};
  }
  if ((significand & IntegerBit) == 0) return {Kind::NotANumber, negative, 0, 0};
  return {Kind::Finite, negative, significand, exponentField - ExponentBias - SignificandBits};
}

// ---------------------------------------------------------------------------
// Exact decimal expansion. Every finite binary value has a finite decimal
// expansion: m × 2^k is an integer for k >= 0 and m × 5^−k / 10^−k for k < 0.

// Non-negative decimal 0.d1 d2 d3 … × 10^pointPosition: no leading zeros and no
// trailing zeros in digits; an empty digit string is zero.
struct Decimal {
  std::string digits;
  std::int32_t pointPosition = 0;
};

// Unsigned big integer in base 10^9, least significant limb first.
using BigInteger = std::vector<std::uint32_t>;
constexpr std::uint32_t LimbBase = 1'000'000'000;
constexpr int LimbDigits = 9;

BigInteger ToBigInteger(std::uint64_t value) {
  BigInteger limbs;
  for (; value != 0; value /= LimbBase) limbs.push_back(static_cast<std::uint32_t>(value % LimbBase));
  return limbs;
}

void MultiplyBy(BigInteger& limbs, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % LimbBase);
    carry = product / LimbBase;
  }
  for (; carry != 0; carry /= LimbBase) limbs.push_back(static_cast<std::uint32_t>(carry % LimbBase));
}

// Multiplies by base^count in steps of base^stepPower (the largest power below 2^32).
void MultiplyByPower(BigInteger& limbs, std::uint32_t base, std::int32_t count, std::int32_t stepPower) {
  std::uint32_t step = 1;
  for (std::int32_t i = 0; i < stepPower; ++i) step *= base;
  for (; count >= stepPower; count -= stepPower) MultiplyBy(limbs, step);
  std::uint32_t rest = 1;
  for (std::int32_t i = 0; i < count; ++i) rest *= base;
  MultiplyBy(limbs, rest);
}

std::string ToDigits(const BigInteger& limbs) {
  std::string digits = std::to_string(limbs.back());
  for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
    const std::string part = std::to_string(*limb);
    digits.append(static_cast<std::size_t>(LimbDigits) - part.size(), '0');
    digits += part;
  }
  return digits;
}

void StripTrailingZeros(Decimal& decimal) {
  const std::size_t last = decimal.digits.find_last_not_of('0');
  decimal.digits.erase(last == std::string::npos ? 0 : last + 1);
  if (decimal.digits.empty()) decimal.pointPosition = 0;
}

Decimal ExactDecimal(std::uint64_t significand, std::int32_t binaryExponent) {
  if (significand == 0) return {};
  const int trailingZeroBits = std::countr_zero(significand);
  significand >>= trailingZeroBits;
  binaryExponent += trailingZeroBits;

  BigInteger limbs = ToBigInteger(significand);
  if (binaryExponent >= 0) {
    MultiplyByPower(limbs, 2, binaryExponent, 31);
  } else {
    MultiplyByPower(limbs, 5, -binaryExponent, 13);
  }
  Decimal decimal{ToDigits(limbs), 0};
  const auto digitCount = static_cast<std::int32_t>(decimal.digits.size());
  decimal.pointPosition = binaryExponent >= 0 ? digitCount : digitCount + binaryExponent;
  StripTrailingZeros(decimal);
  return decimal;
}

// ---------------------------------------------------------------------------
// Decimal rounding.

enum class Halves { ToEven, AwayFromZero };

// Adds one unit in the last place of digits, carrying into a new leading "1"
// (zero, an empty digit string, becomes "1" in the place of the first dropped digit).
void IncrementLastDigit(Decimal& decimal) {
  std::string& digits = decimal.digits;
  std::size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits.insert(digits.begin(), '1');
    ++decimal.pointPosition;
  } else {
    ++digits[i - 1];
  }
}

// Keeps the first keptDigits digits (counted from the first significant digit; zero
// or negative keeps none) and rounds by the digits dropped.
Decimal RoundDecimal(Decimal decimal, std::int32_t keptDigits, Halves halves) {
  const auto digitCount = static_cast<std::int32_t>(decimal.digits.size());
  if (keptDigits >= digitCount) return decimal;
  if (keptDigits < 0) return {};

  const auto kept = static_cast<std::size_t>(keptDigits);
  const char firstDropped = decimal.digits[kept];
  const bool moreDropped = kept + 1 < decimal.digits.size();  // non-zero: no trailing zeros
  const bool lastKeptOdd = kept > 0 && (decimal.digits[kept - 1] - '0') % 2 == 1;
  bool roundUp = firstDropped > '5';
  if (firstDropped == '5') roundUp = halves == Halves::AwayFromZero || moreDropped || lastKeptOdd;

  decimal.digits.erase(kept);
  if (roundUp) IncrementLastDigit(decimal);
  StripTrailingZeros(decimal);
  return decimal;
}

// ---------------------------------------------------------------------------
// Texts.

// Digit at position index counted from the first significant digit, 0 outside.
char DigitAt(const Decimal& decimal, std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(decimal.digits.size())) return '0';
  return decimal.digits[static_cast<std::size_t>(index)];
}

// Integer digits, then "." and exactly decimals digits when decimals >= 1.
std::string FixedText(const Decimal& decimal, std::int32_t decimals) {
  std::string text;
  if (decimal.pointPosition <= 0) text = "0";
  for (std::int32_t i = 0; i < decimal.pointPosition; ++i) text += DigitAt(decimal, i);
  if (decimals >= 1) {
    text += '.';
    for (std::int32_t i = 0; i < decimals; ++i) text += DigitAt(decimal, decimal.pointPosition + i);
  }
  return text;
}

// d.ddddddddddddddddd E ±dddd of a non-zero decimal with at most 18 digits.
std::string ExponentText(const Decimal& decimal) {
  std::string text(1, DigitAt(decimal, 0));
  text += '.';
  for (std::int32_t i = 1; i < SignificantDigits; ++i) text += DigitAt(decimal, i);
  const std::int32_t exponent = decimal.pointPosition - 1;
  text += exponent < 0 ? "E-" : "E+";
  const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
  if (power.size() < ExponentDigits) text.append(ExponentDigits - power.size(), '0');
  return text + power;
}

std::string PadLeft(std::string text, std::int32_t fieldWidth) {
  const auto width = static_cast<std::size_t>(std::clamp(fieldWidth, 0, MaxTextLength));
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

struct FormatCode {
  std::int32_t width;     // integer places
  std::int32_t decimals;  // digits after the point when >= 1
};

// Rounds x, |x| <= 10, to the nearest integer with halves to the even neighbour,
// independently of the FPU's rounding mode.
std::int32_t RoundHalfEven(long double x) {
  const long double whole = std::trunc(x);
  const long double excess = std::fabs(x - whole);
  auto result = static_cast<std::int32_t>(whole);
  const std::int32_t away = x < 0 ? -1 : 1;
  if (excess > 0.5L || (excess == 0.5L && result % 2 != 0)) result += away;
  return result;
}

FormatCode ReadFormatCode(long double code) {
  if (Decode(code).kind != Kind::Finite) return {0, 0};
  const long double whole = std::trunc(code);
  const long double limit = MaxTextLength;
  const auto width = static_cast<std::int32_t>(std::clamp(whole, -limit, limit));
  return {width, RoundHalfEven((code - whole) * 10.0L)};
}

std::string NonFiniteText(const BinaryValue& binary) {
  if (binary.kind == Kind::NotANumber) return "Nan";
  return binary.negative ? "-Inf" : "+Inf";
}

// The sign, digits and point of a finite value, before padding.
std::string FiniteText(const BinaryValue& binary, std::int32_t decimals) {
  const Decimal exact = ExactDecimal(binary.significand, binary.binaryExponent);
  const std::string sign = binary.negative ? "-" : "";
  // At least 19 integer digits, i.e. |value| >= 1e18.
  if (exact.pointPosition > SignificantDigits) {
    return sign + ExponentText(RoundDecimal(exact, SignificantDigits, Halves::ToEven));
  }
  if (decimals >= 1) {
    const Decimal significant = RoundDecimal(exact, SignificantDigits, Halves::ToEven);
    const Decimal rounded = RoundDecimal(significant, significant.pointPosition + decimals, Halves::AwayFromZero);
    // A negative value keeps its sign even where it rounds to zero; -0 is zero.
    return (exact.digits.empty() ? "" : sign) + FixedText(rounded, decimals);
  }
  const Decimal rounded = RoundDecimal(exact, exact.pointPosition, Halves::ToEven);
  return (rounded.digits.empty() ? "" : sign) + FixedText(rounded, 0);
}

// ---------------------------------------------------------------------------
// Parsing.

// 1-based position of the character at index, held within the result type.
std::int32_t PositionOf(std::size_t index) {
  constexpr auto last = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(std::min(index + 1, last));
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Value of c as a digit of the given base (10 or 16), or -1.
std::int32_t DigitValue(char c, std::int32_t base) {
  if (IsDecimalDigit(c)) return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t SkipSpaces(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

std::size_t SkipSign(std::string_view text, std::size_t i) {
  return i < text.size() && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
}

std::size_t SkipDecimalDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDecimalDigit(text[i])) ++i;
  return i;
}

// Index after a hexadecimal prefix at i, or i when there is none.
std::size_t SkipHexPrefix(std::string_view text, std::size_t i) {
  const std::string_view rest = text.substr(i);
  if (rest.starts_with("0x") || rest.starts_with("0X")) return i + 2;
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) return i + 1;
  return i;
}

// The "C" locale, so that the point is the decimal separator whatever the
// program's locale. glibc hands out its built-in C locale object here.
locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
  return classic;
}

}  // namespace

std::string RealToStr(long double value, long double formatCode) {
  const FormatCode code = ReadFormatCode(formatCode);
  const std::int32_t fieldWidth = code.decimals >= 1 ? code.width + code.decimals + 2 : code.width;
  const BinaryValue binary = Decode(value);
  if (binary.kind != Kind::Finite) return PadLeft(NonFiniteText(binary), fieldWidth);
  return PadLeft(FiniteText(binary, code.decimals), fieldWidth);
}

std::string ShortestRealText(long double value) {
  char text[64];  // the longest such text, "-1.18973149535723176502e+4932", has 29 characters
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

IntegerParse ParseInteger(std::string_view text) {
  std::size_t i = SkipSpaces(text, 0);
  const bool negative = i < text.size() && text[i] == '-';
  i = SkipSign(text, i);
  const std::size_t digitsStart = SkipHexPrefix(text, i);
  const std::int32_t base = digitsStart == i ? 10 : 16;
  // The magnitude of the most negative value is one more than that of the most positive.
  const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);

  std::int64_t magnitude = 0;
  for (i = digitsStart; i < text.size(); ++i) {
    const std::int32_t digit = DigitValue(text[i], base);
    if (digit < 0) break;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return {0, PositionOf(i)};
  }
  if (i == digitsStart || i != text.size()) return {0, PositionOf(i)};
  return {static_cast<std::int32_t>(negative ? -magnitude : magnitude), 0};
}

RealParse ParseReal(std::string_view text) {
  const std::size_t numberStart = SkipSpaces(text, 0);
  std::size_t i = SkipSign(text, numberStart);
  const std::size_t mantissaStart = i;
  i = SkipDecimalDigits(text, i);
  std::size_t mantissaDigits = i - mantissaStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionStart = ++i;
    i = SkipDecimalDigits(text, i);
    mantissaDigits += i - fractionStart;
  }
  if (mantissaDigits == 0) return {0.0L, PositionOf(i)};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    const std::size_t exponentStart = SkipSign(text, i + 1);
    i = SkipDecimalDigits(text, exponentStart);
    if (i == exponentStart) return {0.0L, PositionOf(i)};
  }
  if (i != text.size()) return {0.0L, PositionOf(i)};

  // The syntax is checked; the conversion itself only has to round correctly.
  const std::string number(text.substr(numberStart));
  const long double value = strtold_l(number.c_str(), nullptr, ClassicLocale());
  if (std::isinf(value)) return {0.0L, PositionOf(text.size() - 1)};
  return {value, 0};
}

}  // namespace base
