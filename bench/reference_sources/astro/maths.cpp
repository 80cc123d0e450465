#include "astro/maths.h"

#include <cmath>

#include "astro/extended_trig.h"

namespace astro {

namespace {

// Below this |x| the inverse sine equals its argument to extended precision.
constexpr long double SmallSineBound = 1e-7L;

}  // namespace

long double ArcSin(long double x) {
  if (x >= 1.0L) return HalfPi;
  if (x <= -1.0L) return -HalfPi;
  if (std::fabs(x) <= SmallSineBound) return x;
  return std::atan(x / std::sqrt(1.0L - x * x));
}

long double ArcCos(long double x) {
  if (x >= 1.0L) return 0.0L;
  if (x <= -1.0L) return Pi;
  const long double square = x * x;
  if (square == 0.0L) return HalfPi;  // x = ±0, or so small that its square underflows
  const long double angle = std::atan(std::sqrt(1.0L / square - 1.0L));
  return x > 0.0L ? angle : Pi - angle;
}

long double ArcTan2(long double y, long double x) {
  if (x == 0.0L && y == 0.0L) return 0.0L;
  const long double ax = std::fabs(x);
  const long double ay = std::fabs(y);
  long double phi = ay < ax ? std::atan(ay / ax) : HalfPi - std::atan(ax / ay);
  if (x < 0.0L) phi = Pi - phi;
  if (y < 0.0L) phi = -phi;
  return phi;
}

void RotationMatrixZ(Matrix3& m, long double a) {
  m = {};
  m[2][2] = 1.0L;
  m[0][0] = Cos(a);
  m[0][1] = -Sin(a);
  m[1][0] = Sin(a);
  m[1][1] = Cos(a);
}

}  // namespace astro
