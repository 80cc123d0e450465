/*
 * Checks the conversions between numbers and text: RealToStr and ShortestRealText write reals,
 * ParseReal and ParseInteger read them. Most tests run a table of rows through one call and
 * compare text, value or error position. Two further tests build random extended reals from raw
 * bits with FromBits; one compares RealToStr with std::to_chars, the other sends its text back
 * through ParseReal. The bit-level helpers need a long double in the 80-bit extended format,
 * stored low byte first.
 */
#include "base/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace base {
namespace {

constexpr long double LargestExtended = std::numeric_limits<long double>::max();
// About 3.6E-4951, far below any decimal place asked for here, so it shows whether the sign
// outlives rounding to zero.
constexpr long double SmallestDenormal = std::numeric_limits<long double>::denorm_min();

// ---------------------------------------------------------------------------
// RealToStr

struct FormatCase {
  const char* name;
  long double value;
  // The whole part w is the width; the first decimal gives the number of decimals d. With d = 0
  // the field has w characters, otherwise w + d + 2: code 3.2 gives 3 + 2 + 2 = 7, so 7.5 becomes
  // three blanks and "7.50".
  long double code;
  const char* expected;
};

TEST(RealToStr, FixedPointFieldsAndRounding) {
  const FormatCase cases[] = {
      {"zero, 3.2", 0.0L, 3.2L, "   0.00"},
      {"3.2 pads to seven", 7.5L, 3.2L, "   7.50"},
      {"2.2 exactly six", -12.3L, 2.2L, "-12.30"},
      {"4.1 pads to seven", 123.44L, 4.1L, "  123.4"},
      {"5.1 pads to eight", 42.56L, 5.1L, "    42.6"},
      {"field grows for the sign", -123.4L, 2.2L, "-123.40"},
      {"negative inside the field", -33.92L, 3.2L, " -33.92"},
      {"whole number, 4.1", 60.0L, 4.1L, "   60.0"},
      {"field grows, nothing cut", 123456.789L, 2.2L, "123456.79"},
      {"exact half rounds away from zero", 0.125L, 3.2L, "   0.13"},
      {"negative exact half rounds away from zero", -0.125L, 3.2L, "  -0.13"},
      {"binary just below the half", 2.675L, 3.2L, "   2.68"},
      {"carry into a new digit", 9.996L, 1.2L, "10.00"},
      {"negative rounding to zero keeps its sign", -0.001L, 3.2L, "  -0.00"},
      {"negative denormal keeps its sign", -SmallestDenormal, 3.2L, "  -0.00"},
      {"negative zero is plain zero", -0.0L, 3.2L, "   0.00"},
      {"tiny positive", SmallestDenormal, 3.2L, "   0.00"},
      {"more decimals than significant digits", 123456789012345.678L, 0.96L, "123456789012345.6780000000"},
      {"just below 1e18 stays fixed", 999999999999999999.0L, 0.1L, "999999999999999999.0"},
  };
  for (const FormatCase& c : cases) {
    // The rows share one expectation, so the trace is what names the failing row; EXPECT rather
    // than ASSERT lets the remaining rows run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RealToStr(c.value, c.code), c.expected);
  }
}

// Codes without decimals follow other rules than the fixed-point ones: halves go to the even
// neighbour, a result of zero loses its sign, and the exact binary value is rounded. The value
// just under 3.5 shows the last point: cut to 18 digits first it would read 3.5 and give 4, but
// the exact value gives 3.
TEST(RealToStr, IntegerCodesRoundHalvesToEven) {
  const FormatCase cases[] = {
      {"2.5 to 2", 2.5L, 3.0L, "  2"},
      {"3.5 to 4", 3.5L, 3.0L, "  4"},
      {"0.5 to 0", 0.5L, 3.0L, "  0"},
      {"-2.5 to -2", -2.5L, 3.0L, " -2"},
      {"-3.5 to -4", -3.5L, 3.0L, " -4"},
      {"zero has no sign", -0.4L, 3.0L, "  0"},
      {"exact value rounds, not 18 digits", std::nextafter(3.5L, 0.0L), 3.0L, "  3"},
      {"field grows", 123456.0L, 3.0L, "123456"},
      {"width 0", 7.6L, 0.0L, "8"},
      {"negative code: no field", 7.6L, -3.2L, "8"},
      {"NaN code counts as 0.0", 7.6L, std::numeric_limits<long double>::quiet_NaN(), "8"},
      {"infinite code counts as 0.0", 7.6L, std::numeric_limits<long double>::infinity(), "8"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RealToStr(c.value, c.code), c.expected);
  }
}

TEST(RealToStr, DecimalsDigitOfTheCode) {
  // (code − w) × 10 rounds to the nearest integer; 3.96 asks for ten decimals.
  EXPECT_EQ(RealToStr(1.0L, 3.96L), "   1.0000000000");
  // 0.04 × 10 = 0.4 rounds to no decimals, so the integer form applies and the field is 3 wide.
  EXPECT_EQ(RealToStr(1.0L, 3.04L), "  1");
  // 0.06 × 10 = 0.6 rounds to one decimal, which makes the field 3 + 1 + 2 = 6 wide.
  EXPECT_EQ(RealToStr(1.0L, 3.06L), "   1.0");
  // Widths are held at the longest screen text.
  EXPECT_EQ(RealToStr(7.0L, 1e30L), std::string(254, ' ') + "7");
  // The code asks for 253 + 2 + 2 = 257 characters; the text is held at 255, that is 251 blanks
  // and the four of "7.00".
  EXPECT_EQ(RealToStr(7.0L, 253.2L), std::string(251, ' ') + "7.00");
}

// The total time of a walk is the step count times the step's hours, summed in
// extended precision; its decimal form lies a few units of the 19th digit beside
// 7.95 and must still show as 8.0.
TEST(RealToStr, RoundsFromEighteenSignificantDigits) {
  const long double stepHours = 0.75L / 5.0L;  // km per step / km per hour
  // Repeated addition rounds at each step and a single product only once, so the sums and products
  // can end on different neighbours of 7.95. All of them must show the same text.
  long double summedLiteral = 0.0L;
  long double summedQuotient = 0.0L;
  // 53 steps of 0.15 make 7.95, exactly the half between 7.9 and 8.0 at one decimal, where the
  // smallest error would tip the result.
  for (int step = 0; step < 53; ++step) {
    summedLiteral += 0.15L;
    summedQuotient += stepHours;
  }
  // Neighbouring extended values here lie 2^-61, about 4.3E-19, apart. At 18 significant digits
  // the last place is 1E-17, so this value becomes 7.95000000000000000 and then 8.0. The table's
  // last row differs from 7.95 within those 18 digits and must stay 7.9.
  const long double justBelow = std::nextafter(7.95L, 0.0L);
  // Without a value truly below 7.95 the rows built on it would prove nothing, so the test stops
  // here.
  ASSERT_LT(justBelow, 7.95L);
  const FormatCase cases[] = {
      {"product with literal", 53 * 0.15L, 4.1L, "    8.0"},
      {"sum of literals", summedLiteral, 4.1L, "    8.0"},
      {"product with quotient", 53 * stepHours, 4.1L, "    8.0"},
      {"sum of quotients", summedQuotient, 4.1L, "    8.0"},
      {"one unit below 7.95", justBelow, 4.1L, "    8.0"},
      {"negative one unit below", -justBelow, 4.1L, "   -8.0"},
      {"below 7.95 within 18 digits", 7.9499999999999999L, 4.1L, "    7.9"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RealToStr(c.value, c.code), c.expected);
  }
}

TEST(RealToStr, LargeValuesInExponentForm) {
  const FormatCase cases[] = {
      {"1e18 exactly", 1e18L, 3.2L, "1.00000000000000000E+0018"},
      {"negative", -1e20L, 3.2L, "-1.00000000000000000E+0020"},
      {"integer code too", 2.5e18L, 3.0L, "2.50000000000000000E+0018"},
      {"rounded to 18 digits", 123456789012345678901.0L, 3.2L, "1.23456789012345679E+0020"},
      {"largest extended", LargestExtended, 3.2L, "1.18973149535723177E+4932"},
      {"padded in a wide field", 1e18L, 30.0L, "     1.00000000000000000E+0018"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RealToStr(c.value, c.code), c.expected);
  }
}

// Assembles an extended real byte by byte, because arithmetic cannot produce the invalid patterns
// the tests need. Bytes 0 to 7 take the significand, 8 and 9 the sign and exponent; padding beyond
// them stays zero from the initialisation.
long double FromBits(std::uint64_t significand, std::uint16_t signAndExponent) {
  std::array<unsigned char, sizeof(long double)> bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
  // The cast keeps the low byte: 0x3FFF puts 0xFF here and 0x3F in the next byte, whose top bit is
  // the sign.
  bytes[8] = static_cast<unsigned char>(signAndExponent);
  bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
  long double value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

// The 80-bit format stores the leading 1 of the significand explicitly. FromBits(IntegerBit,
// 0x3FFF) is 1.0; a nonzero exponent without this bit is an invalid pattern.
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// Invalid patterns print like a NaN, without a sign even when the sign bit is set, and the word is
// padded to the field of the code like a number.
TEST(RealToStr, NonFiniteAndInvalidBitPatterns) {
  const FormatCase cases[] = {
      {"NaN", std::numeric_limits<long double>::quiet_NaN(), 3.2L, "    Nan"},
      {"signalling NaN", std::numeric_limits<long double>::signaling_NaN(), 3.0L, "Nan"},
      {"+Inf", std::numeric_limits<long double>::infinity(), 3.2L, "   +Inf"},
      {"-Inf", -std::numeric_limits<long double>::infinity(), 3.2L, "   -Inf"},
      {"pseudo-infinity", FromBits(0, 0x7FFF), 3.2L, "    Nan"},
      {"pseudo-NaN", FromBits(1, 0xFFFF), 3.2L, "    Nan"},
      {"unnormal", FromBits(IntegerBit >> 1, 0x3FFF), 3.2L, "    Nan"},
      {"unnormal zero", FromBits(0, 0x4000), 3.2L, "    Nan"},
      // Exponent field 0 with the integer bit set: the value 2^-16382, tiny.
      {"pseudo-denormal", FromBits(IntegerBit, 0x0000), 3.2L, "   0.00"},
      {"negative pseudo-denormal", FromBits(IntegerBit, 0x8000), 3.2L, "  -0.00"},
      {"NaN bits as code", 7.6L, FromBits(IntegerBit >> 1, 0x3FFF), "8"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RealToStr(c.value, c.code), c.expected);
  }
}

// std::to_chars gives the correctly rounded decimal form independently of the
// expansion RealToStr does itself.
std::string ToChars(long double value, std::chars_format format, int precision) {
  // Room for the largest extended value even in fixed form: 4933 digits before the point, plus the
  // at most 30 decimals asked for in this test.
  std::array<char, 6000> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  // std::to_chars writes no terminating zero, so the end comes from the returned pointer.
  return std::string(buffer.data(), result.ptr);
}

// "1.23e+20" in the program's exponent form "1.23E+0020".
std::string ProgramExponentForm(const std::string& scientific) {
  const std::size_t e = scientific.find('e');
  // std::stoi accepts the leading sign, so "+20" gives 20 and "-05" gives -5.
  const int exponent = std::stoi(scientific.substr(e + 1));
  std::array<char, 16> power{};
  // The sign is printed on its own and the number as its absolute value; "%04d" on a negative
  // number would count the minus among the four characters.
  std::snprintf(power.data(), power.size(), "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return scientific.substr(0, e) + power.data();
}

// Random positive value with a random significand and a biased exponent in [low, high].
long double RandomValue(std::mt19937_64& random, std::uint16_t low, std::uint16_t high) {
  std::uniform_int_distribution<std::uint16_t> exponent(low, high);
  // Setting the integer bit makes each pattern a valid normal number. The bounds must stay below
  // 0x7FFF: that exponent means infinity or NaN, and higher ones set the sign bit.
  return FromBits(random() | IntegerBit, exponent(random));
}

TEST(RealToStr, AgreesWithCorrectlyRoundedConversion) {
  // The fixed seed brings the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(20240321);
  for (int i = 0; i < 3000; ++i) {
    // Exponent form over the whole range above 1e18 (2^59 < 1e18 < 2^60).
    const long double huge = RandomValue(random, 0x3FFF + 59, 0x7FFE);
    // The lowest exponent starts at 2^59, about 5.76E17; draws under 1e18 would print in fixed
    // form and are left out.
    if (huge >= 1e18L) {
      SCOPED_TRACE(ToChars(huge, std::chars_format::scientific, 25));
      // A precision of 17 counts the digits after the point; with the one before it that makes 18.
      EXPECT_EQ(RealToStr(huge, 3.2L), ProgramExponentForm(ToChars(huge, std::chars_format::scientific, 17)));
    }
    // Between 2^57 and 2^59 the 18 significant digits end at the units, so the fixed
    // text is the exactly rounded integer.
    const long double integral = RandomValue(random, 0x3FFF + 57, 0x3FFF + 58);
    {
      SCOPED_TRACE(ToChars(integral, std::chars_format::fixed, 10));
      EXPECT_EQ(RealToStr(integral, 0.1L), ToChars(integral, std::chars_format::fixed, 0) + ".0");
    }
    // Between 2^24 and 2^26 (within 1e7 … 1e8) they end at the tenth decimal.
    const long double decimal = RandomValue(random, 0x3FFF + 24, 0x3FFF + 25);
    {
      SCOPED_TRACE(ToChars(decimal, std::chars_format::fixed, 30));
      // Eight digits before the point and the ten decimals of code 0.96 are together the 18
      // significant digits, so both sides round at the same place.
      EXPECT_EQ(RealToStr(decimal, 0.96L), ToChars(decimal, std::chars_format::fixed, 10));
    }
    // Integer codes round the exact value, halves to even, like to_chars.
    const long double fraction = RandomValue(random, 0x3FFF - 2, 0x3FFF + 58);
    SCOPED_TRACE(ToChars(fraction, std::chars_format::fixed, 30));
    EXPECT_EQ(RealToStr(fraction, 0.0L), ToChars(fraction, std::chars_format::fixed, 0));
  }
}

// Any 80-bit pattern gives a well-formed text that reads back as its value.
TEST(RealToStr, ArbitraryBitPatternsReadBack) {
  const std::regex fixedForm(R"( *-?[0-9]+\.[0-9]{2})");
  // No leading blanks are allowed here: code 3.2 has a field of 7, which the exponent form always
  // exceeds.
  const std::regex exponentForm(R"(-?[0-9]\.[0-9]{17}E[+-][0-9]{4})");
  std::mt19937_64 random(77);
  std::uniform_int_distribution<std::uint16_t> anyExponent(0, 0xFFFF);
  // Spans 2^-70 to just under 2^63, so that values rounding to zero, ordinary ones and both sides
  // of 1e18 occur.
  std::uniform_int_distribution<std::uint16_t> nearOne(0x3FFF - 70, 0x3FFF + 62);
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t significand = random();
    std::uint16_t signAndExponent = anyExponent(random);
    // Drawn from all exponents, few values would show fixed-point digits other than zero. Each
    // even pass therefore keeps only the random sign and takes an exponent near that of 1.0.
    if (i % 2 == 0) signAndExponent = static_cast<std::uint16_t>((signAndExponent & 0x8000) | nearOne(random));
    const long double value = FromBits(significand, signAndExponent);
    const std::uint16_t exponent = signAndExponent & 0x7FFF;
    // Exponent 0 is exempt from the integer bit rule: zero, denormals and pseudo-denormals are
    // numbers.
    const bool fpuRefuses = exponent == 0x7FFF || (exponent != 0 && (significand & IntegerBit) == 0);

    const std::string text = RealToStr(value, 3.2L);
    SCOPED_TRACE(::testing::Message() << std::hex << signAndExponent << ' ' << significand << " -> " << text);
    if (fpuRefuses) {
      const bool infinite = exponent == 0x7FFF && significand == IntegerBit;
      EXPECT_EQ(text, infinite ? (signAndExponent & 0x8000 ? "   -Inf" : "   +Inf") : "    Nan");
      continue;
    }
    const bool large = std::fabs(value) >= 1e18L;
    EXPECT_TRUE(std::regex_match(text, large ? exponentForm : fixedForm));
    const RealParse back = ParseReal(text.substr(text.find_first_not_of(' ')));
    // A finite value can give a text out of range: the largest one prints as
    // 1.18973149535723177E+4932, which is above it, and ParseReal reports overflow.
    if (back.errorPosition != 0) {
      // Only the largest values round up past the extended range.
      EXPECT_GT(std::fabs(value), LargestExtended * (1.0L - 1e-17L));
      continue;
    }
    // Two decimals allow an error of half a hundredth. The relative part covers the cut to 18
    // digits, at most 5E-18 of the value, and the rounding when reading back.
    const long double tolerance = large ? std::fabs(value) * 1e-17L : 0.005L + std::fabs(value) * 1e-17L;
    EXPECT_LE(std::fabs(back.value - value), tolerance);
  }
}

// ---------------------------------------------------------------------------
// ShortestRealText

TEST(ShortestRealText, ReadsBackAsTheSameExtendedReal) {
  const long double values[] = {
      0.1L,  -2.5L,           1.0L / 3.0L,      2451545.0L,       51.45L,
      1e30L, LargestExtended, -LargestExtended, SmallestDenormal, std::numeric_limits<long double>::min()};
  for (const long double value : values) {
    const std::string text = ShortestRealText(value);
    SCOPED_TRACE(text);
    // Exact equality, no tolerance: the text must lead to the very same extended value, here
    // through the C library's reader instead of ParseReal.
    EXPECT_EQ(std::strtold(text.c_str(), nullptr), value);
    EXPECT_LE(text.size(), 29u);  // a sign, 21 digits, the point and "e+4932"
  }
}

TEST(ShortestRealText, PlainWhereShortestAndExponentOtherwise) {
  EXPECT_EQ(ShortestRealText(9.0L), "9");
  EXPECT_EQ(ShortestRealText(3.5L), "3.5");
  // The sign of zero is kept, unlike in RealToStr, since the text must stand for the same value.
  EXPECT_EQ(ShortestRealText(-0.0L), "-0");
  EXPECT_EQ(ShortestRealText(1e30L), "1e+30");
  EXPECT_EQ(ShortestRealText(0.1L), "0.1");  // not the 21 digits of the nearest extended value
  EXPECT_EQ(ShortestRealText(std::numeric_limits<long double>::infinity()), "inf");
}

// ---------------------------------------------------------------------------
// ParseInteger

struct IntegerCase {
  const char* name;
  const char* text;
  std::int32_t value;
  // Counted from 1, leading spaces included; 0 means success. A text that ends too early is
  // reported one past its end, so "" gives 1 and "-" gives 2.
  std::int32_t errorPosition;
};

// The limit depends on the sign: 2147483648 is refused but -2147483648 taken. Hexadecimal follows
// the same limits and is not read as a bit pattern, so $FFFFFFFF is an error at its eighth digit,
// position 9, and not -1.
TEST(ParseInteger, ValuesAndErrorPositions) {
  const IntegerCase cases[] = {
      {"leading space skipped", " 42", 42, 0},
      {"trailing space", "42 ", 0, 3},
      {"empty", "", 0, 1},
      {"only spaces", "   ", 0, 4},
      {"tab is not a space", "\t5", 0, 1},
      {"plus sign", "+7", 7, 0},
      {"minus sign", "-7", -7, 0},
      {"leading zeros", "007", 7, 0},
      {"sign alone", "-", 0, 2},
      {"two signs", "--5", 0, 2},
      {"space inside", "4 2", 0, 2},
      {"letter after digits", "12a", 0, 3},
      {"no exponent", "1e3", 0, 2},
      {"no point", "1.0", 0, 2},
      {"dollar hex", "$1F", 31, 0},
      {"x hex", "x1a", 26, 0},
      {"X hex", "X1A", 26, 0},
      {"0x hex", "0x10", 16, 0},
      {"0X hex", "-0X10", -16, 0},
      {"prefix without digits", "0x", 0, 3},
      {"dollar without digits", "$", 0, 2},
      {"bad hex digit", "0x1G", 0, 4},
      {"sign after prefix", "$-1", 0, 2},
      {"largest", "2147483647", 2147483647, 0},
      {"smallest", "-2147483648", std::numeric_limits<std::int32_t>::min(), 0},
      {"one above largest", "2147483648", 0, 10},
      {"one below smallest", "-2147483649", 0, 11},
      {"overflow at the digit that leaves the range", "99999999999", 0, 10},
      {"largest hex", "$7FFFFFFF", 2147483647, 0},
      {"hex beyond the range", "$FFFFFFFF", 0, 9},
      {"smallest hex", "-$80000000", std::numeric_limits<std::int32_t>::min(), 0},
      {"long run of zeros", "0000000000000000000000000001", 1, 0},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const IntegerParse result = ParseInteger(c.text);
    EXPECT_EQ(result.errorPosition, c.errorPosition);
    // Error rows carry 0 only as a filler; the value returned with an error is not checked.
    if (c.errorPosition == 0) {
      EXPECT_EQ(result.value, c.value);
    }
  }
}

// ---------------------------------------------------------------------------
// ParseReal

struct RealCase {
  const char* name;
  const char* text;
  long double value;
  std::int32_t errorPosition;
};

// Digits on one side of the point are enough. Overflow is known only once the exponent is
// complete, so its position is the last character, unlike in ParseInteger; underflow is no error
// and gives zero.
TEST(ParseReal, ValuesAndErrorPositions) {
  const RealCase cases[] = {
      {"comma is no separator", "51,45", 0, 3},
      {"point", "51.45", 51.45L, 0},
      {"exponent", "-2e2", -200.0L, 0},
      {"leading spaces", "  1.5", 1.5L, 0},
      {"empty fraction", "5.", 5.0L, 0},
      {"empty integer part", ".5", 0.5L, 0},
      {"sign and empty integer part", "+.5e1", 5.0L, 0},
      {"capital E, negative exponent", "1E-3", 0.001L, 0},
      {"one tenth rounds correctly", "0.1", 0.1L, 0},
      {"point alone", ".", 0, 2},
      {"empty", "", 0, 1},
      {"sign alone", "-", 0, 2},
      {"sign and point", "-.", 0, 3},
      {"trailing space", "1.5 ", 0, 4},
      {"second point", "1.2.3", 0, 4},
      {"exponent without digits", "1e", 0, 3},
      {"exponent sign without digits", "1e+", 0, 4},
      {"exponent without mantissa", "e5", 0, 1},
      {"point then exponent", ".e5", 0, 2},
      {"letter after exponent", "1.2e3x", 0, 6},
      {"no hex", "0x10", 0, 2},
      {"no nan", "nan", 0, 1},
      {"no inf", "-inf", 0, 2},
      {"two signs", "+-1", 0, 2},
      {"overflow at the last character", "1e5000", 0, 6},
      {"negative overflow", "  -1e5000", 0, 9},
      {"just beyond the largest", "1.18973149535723177e4932", 0, 24},
      {"largest", "1.18973149535723176502e4932", LargestExtended, 0},
      {"underflow to zero", "1e-5000", 0.0L, 0},
      {"smallest denormal", "3.6451995318824746e-4951", SmallestDenormal, 0},
      {"denormal", "1e-4940", 1e-4940L, 0},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RealParse result = ParseReal(c.text);
    EXPECT_EQ(result.errorPosition, c.errorPosition);
    if (c.errorPosition == 0) {
      // Compared exactly with the compiler's own literal, so a result one unit off in the last
      // place fails.
      EXPECT_EQ(result.value, c.value);
    }
  }
}

TEST(ParseReal, LongTexts) {
  std::string power(300, '0');  // 1e299 written out: 300 characters
  power.front() = '1';
  const RealParse large = ParseReal(power);
  EXPECT_EQ(large.errorPosition, 0);
  EXPECT_EQ(large.value, 1e299L);

  // The 296 threes fall short of 10/3 by far less than an extended real can resolve, so the
  // nearest value is the same as that of the quotient.
  const std::string fraction = "0." + std::string(296, '3') + "e1";  // 300 characters
  const RealParse third = ParseReal(fraction);
  EXPECT_EQ(third.errorPosition, 0);
  EXPECT_EQ(third.value, 10.0L / 3.0L);

  // All 299 digits are valid and in range, so the error must be at the letter itself, position
  // 300.
  const RealParse badEnd = ParseReal(std::string(299, '7') + "x");
  EXPECT_EQ(badEnd.errorPosition, 300);
}

}  // namespace
}  // namespace base
