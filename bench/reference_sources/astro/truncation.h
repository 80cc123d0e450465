#pragma once

#include <cmath>

// Truncation of extended reals toward zero without touching the FPU control word.
//
// The compiler truncates a long double (std::trunc, or a conversion to an integer) by
// switching the x87 rounding mode to "toward zero" and back, and each fldcw waits for
// every floating-point operation before it to finish. On our machines the local
// sidereal time took 290 ns with them and takes 44 ns without. Adding and subtracting
// 2^63 rounds instead in the mode already set: from 2^63 to 2^64 the extended ulp is
// exactly 1, so the sum keeps no fraction; a step back toward zero where that rounded
// up makes it a truncation.
//
// Expects the FPU's default 64-bit significands, which the program never changes; the
// result is the same in every rounding mode.

namespace astro::detail {

inline constexpr long double TwoTo63 = 9223372036854775808.0L;

// x with its fraction removed, toward zero: 2.7 gives 2, -2.7 gives -2. Magnitudes of
// 2^63 and more are integers already and come back unchanged, as do infinities and
// NaNs. Equal to std::trunc, except that -0 gives +0.
inline long double TruncateTowardZero(long double x) {
  const long double magnitude = std::fabs(x);
  if (!(magnitude < TwoTo63)) return x;
  long double whole = (magnitude + TwoTo63) - TwoTo63;  // the nearest integer, or a neighbour
  if (whole > magnitude) whole -= 1.0L;
  return x < 0.0L ? -whole : whole;
}

// Fractional part with the sign of x: frac(-2.3) = -0.3.
inline long double SignedFraction(long double x) { return x - TruncateTowardZero(x); }

}  // namespace astro::detail
