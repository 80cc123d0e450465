#pragma once

#include <cmath>
#include <limits>

namespace test_support {

// How far a lies from b, in units in the last place of b's magnitude (relative, so that
// it stays strict near zeros); 0 when they are equal.
inline long double UlpsApart(long double a, long double b) {
  if (a == b) return 0.0L;
  const long double magnitude = std::fabs(b);
  const long double ulp = std::nextafter(magnitude, std::numeric_limits<long double>::infinity()) - magnitude;
  return std::fabs(a - b) / ulp;
}

}  // namespace test_support
