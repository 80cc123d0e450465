/*
 * Holds TruncateTowardZero to the results of std::trunc, first on chosen edge values, then on
 * pseudo-random numbers of many magnitudes, and last under each of the four rounding modes. The
 * one intended difference is the sign of a negative zero argument. SignedFraction, the part
 * truncation removes, is checked on two values.
 */
#include "astro/truncation.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace astro::detail {
namespace {

struct TruncCase {
  const char* name;
  long double argument;
  long double expected;
};

TEST(TruncateTowardZero, KnownValuesAndRangeEnds) {
  // The largest long double below one. Rounding to nearest turns it into 1, so it shows whether
  // the correction back to 0 takes place.
  const long double belowOne = std::nextafter(1.0L, 0.0L);
  // 9223372036854775807.5 is 2^63 - 0.5 and needs all 64 significand bits: 63 for the integer and
  // one for the half. From 2^63 on no fraction fits, so a value must come back unchanged.
  const TruncCase cases[] = {
      {"positive fraction", 2.7L, 2.0L},
      {"negative fraction", -2.7L, -2.0L},
      {"half rounds toward zero, not to even", 2.5L, 2.0L},
      {"negative half", -3.5L, -3.0L},
      {"just below one", belowOne, 0.0L},
      {"just above minus one", -belowOne, 0.0L},
      {"just below an integer", std::nextafter(5.0L, 0.0L), 4.0L},
      {"just above a negative integer", std::nextafter(-5.0L, 0.0L), -4.0L},
      {"integer", 3.0L, 3.0L},
      {"negative integer", -4.0L, -4.0L},
      {"largest value with a fraction", 9223372036854775807.5L, 9223372036854775807.0L},
      {"2^63 is an integer", TwoTo63, TwoTo63},
      {"far beyond 2^63", -1.0e30L, -1.0e30L},
      {"infinity", std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::infinity()},
  };
  for (const TruncCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TruncateTowardZero(c.argument), c.expected);
    // Equality treats 0.0 and -0.0 as the same, which is why the sign of zero is tested separately
    // after the loop.
    EXPECT_EQ(TruncateTowardZero(c.argument), std::trunc(c.argument));
  }
  EXPECT_TRUE(std::isnan(TruncateTowardZero(std::numeric_limits<long double>::quiet_NaN())));
  EXPECT_TRUE(std::signbit(TruncateTowardZero(-0.3L)));   // like std::trunc
  EXPECT_FALSE(std::signbit(TruncateTowardZero(-0.0L)));  // unlike std::trunc
  EXPECT_EQ(SignedFraction(-2.25L), -0.25L);
  EXPECT_EQ(SignedFraction(7.75L), 0.75L);
}

// Values of every magnitude from 2^-70 to 2^70, both signs, with fractions of all
// lengths, each compared with the C library.
TEST(TruncateTowardZero, EqualsTheLibraryOverAllMagnitudes) {
  // A fixed start value with wrapping unsigned arithmetic makes the sequence the same on each run.
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The upper 53 bits divided by 2^53.
    const long double mantissa = static_cast<long double>(state >> 11) / 9007199254740992.0L;  // [0, 1)
    // The remainder runs from 0 to 140, so the exponent runs from -70 to 70.
    const int exponent = static_cast<int>(state % 141) - 70;
    const long double x = std::ldexp(1.0L + mantissa, exponent) * ((state >> 8) % 2 == 0 ? 1.0L : -1.0L);
    // Stops at the first mismatch instead of printing up to 200000 of them.
    ASSERT_EQ(TruncateTowardZero(x), std::trunc(x)) << "x = " << static_cast<double>(x);
  }
}

// The rounding happens in whatever mode the FPU is in; the correction afterwards makes
// the result the same in all four.
TEST(TruncateTowardZero, IndependentOfTheRoundingMode) {
  // Rounding upward, 2.7 first becomes 3 and must be brought back to 2; rounding downward, -0.001
  // becomes -1 and must end at zero.
  const long double samples[] = {2.7L, -2.7L, 2.5L, -3.5L, 0.999L, -0.001L, 123456789.75L, -4.0L};
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    SCOPED_TRACE(mode);
    for (const long double sample : samples) {
      volatile long double argument = sample;  // read after the mode is set
      ASSERT_EQ(std::fesetround(mode), 0);
      volatile long double result = TruncateTowardZero(argument);  // stored before it is reset
      // The default mode returns before the comparison and its output, so neither runs under an
      // unusual rounding mode.
      std::fesetround(FE_TONEAREST);
      const long double truncated = result;
      EXPECT_EQ(truncated, std::trunc(sample)) << static_cast<double>(sample);
    }
  }
}

}  // namespace
}  // namespace astro::detail
