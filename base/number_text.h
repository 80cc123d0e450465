#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Screen text of a number, laid out by a compact format code w.d.
//   value       any extended real, including every bit pattern of the 80-bit format
//   formatCode  w.d: w = the code truncated toward zero (the integer places),
//               d = (code − w) × 10 rounded to the nearest integer, halves to even
//               (3.2, 2.2, 4.1 and 5.1 give d = 2, 2, 1, 1). w is taken within
//               ±255; a NaN or infinite code counts as 0.0.
// d >= 1: fixed point with exactly d decimals, right-aligned in a field of w + d + 2
//   characters (integer places, point and sign), padded on the left with spaces.
//   The value is first taken to 18 significant decimal digits (halves to even), and
//   that decimal is rounded to d decimals with halves away from zero, so 7.95 that
//   the binary sum of a walk missed by a few units of the 19th digit still gives 8.0
//   with d = 1. A negative value keeps its "-" even when it rounds to zero
//   ("-0.00"); a zero of negative sign is written as plain zero.
// d <= 0: the value rounded to the nearest integer, halves to even, right-aligned in
//   w characters; a result of zero is written without a sign.
// |value| >= 1e18 (more integer digits than 18 significant digits can fill), either
//   kind of code: exponent form with 18 significant digits, the first before the
//   point, and a signed four-digit power of ten, e.g. "1.00000000000000000E+0020",
//   "-2.50000000000000000E+0018", right-aligned in the same field.
// NaN gives "Nan", infinities "+Inf" and "-Inf", right-aligned in the field. Bit
//   patterns the FPU refuses as operands (unnormals, pseudo-NaNs, pseudo-infinities)
//   count as NaN; pseudo-denormals count by their value.
// The decimal separator is always "." whatever the locale. A field narrower than
// the text grows; nothing is cut. The result has at most 255 characters (field
// widths beyond 255 are taken as 255).
std::string RealToStr(long double value, long double formatCode);

// The shortest text that reads back as the same extended real: at most 21
// significant digits, "." as the point, the exponent form ("1e+30") where it is the
// shorter one; "inf", "-inf" and "nan" for the values that are no numbers. For
// numbers that leave the program for other software, which reads them with strtold
// or the like; texts on the screen go through RealToStr.
std::string ShortestRealText(long double value);

// Result of an integer conversion. errorPosition is 0 when the whole text was a
// valid number, otherwise the 1-based position of the first character that does
// not fit (one past the end when a digit is missing, so an empty text gives 1);
// value is then 0 and not to be used.
struct IntegerParse {
  std::int32_t value;
  std::int32_t errorPosition;
};

// Integer typed by the user. Leading spaces are skipped, one sign "+" or "-" may
// follow, then hexadecimal digits (either case) after a prefix "$", "x", "X", "0x"
// or "0X", otherwise decimal digits; the text must end right after the last digit.
// The value must lie in the signed 32-bit range, sign included: "-2147483648" and
// "-$80000000" are valid, "2147483648" and "$FFFFFFFF" are errors at the digit that
// leaves the range.
// Examples: " 42" → 42; "42 " → error 3; "" → error 1; "0x" → error 3; "--5" → error 2.
IntegerParse ParseInteger(std::string_view text);

// Result of a real conversion; errorPosition as for IntegerParse, value then 0.
struct RealParse {
  long double value;
  std::int32_t errorPosition;
};

// Real number typed by the user, correctly rounded to extended precision.
// Leading spaces are skipped, one sign may follow, then decimal digits with an
// optional "." and further digits (either part may be empty, "5." and ".5" are
// valid, "." is not), then an optional exponent "E" or "e" with an optional sign
// and at least one digit; the text must end there. There is no hexadecimal form,
// no "nan" or "inf", and a comma is no decimal separator ("51,45" → error 3).
// A value beyond the extended range (about 1.19e4932, e.g. "1e5000") is an error at
// the text's last character; a value below the smallest denormal becomes zero of
// the text's sign, denormals are kept. Independent of the locale.
RealParse ParseReal(std::string_view text);

}  // namespace base
