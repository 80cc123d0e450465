#pragma once

#include <array>
#include <cmath>

#include "base/angles.h"

namespace astro {

// The angle constants (radians) are base's, shared with the map files; astronomy
// names them as its own.
using base::DegreeFactor;
using base::HalfPi;
using base::Pi;
using base::TwoPi;

// 3 × 3 matrix acting on column vectors: the image of v is M·v.
// Element M(r, c) of row r and column c (counted from 1) is m[r - 1][c - 1].
using Matrix3 = std::array<std::array<long double, 3>, 3>;

// Below this |x| the inverse sine equals its argument to extended precision.
inline constexpr long double SmallSineBound = 1e-7L;

// Arctangent of x, in (-pi/2, pi/2): the FPU's fpatan of x and 1, which is what the C
// library's atanl runs on x86-64, inline. The call, with its argument handed over in
// memory, took longer than the instruction's own dozens of cycles.
inline long double ArcTan(long double x) {
  long double angle;
  asm("fld1\n\tfpatan" : "=t"(angle) : "0"(x));
  return angle;
}

// Inverse sine, in [-pi/2, pi/2], built on the one-argument arctangent.
// |x| = 1 gives ±pi/2 exactly and |x| <= 1e-7 gives x itself, so nothing divides by
// zero. Arguments that rounding pushed beyond ±1 give the nearer bound ±pi/2.
inline long double ArcSin(long double x) {
  if (x >= 1.0L) return HalfPi;
  if (x <= -1.0L) return -HalfPi;
  if (std::fabs(x) <= SmallSineBound) return x;
  return ArcTan(x / std::sqrt(1.0L - x * x));
}

// Inverse cosine, in [0, pi]. x = 0 of either sign gives pi/2 without a division;
// arguments beyond ±1 give the nearer bound (0 or pi), and an x so small that 1/x²
// leaves the extended range gives the limit pi/2.
inline long double ArcCos(long double x) {
  if (x >= 1.0L) return 0.0L;
  if (x <= -1.0L) return Pi;
  const long double square = x * x;
  if (square == 0.0L) return HalfPi;  // x = ±0, or so small that its square underflows
  const long double angle = ArcTan(std::sqrt(1.0L / square - 1.0L));
  return x > 0.0L ? angle : Pi - angle;
}

// Direction of the point (x, y) seen from the origin, in [-pi, pi], counted from the
// positive x axis towards the positive y axis. The ordinate comes first. (0, 0) gives
// 0, and a zero of either sign counts as zero, so -0 never flips the result's sign.
inline long double ArcTan2(long double y, long double x) {
  if (x == 0.0L && y == 0.0L) return 0.0L;
  const long double ax = std::fabs(x);
  const long double ay = std::fabs(y);
  long double phi = ay < ax ? ArcTan(ay / ax) : HalfPi - ArcTan(ax / ay);
  if (x < 0.0L) phi = Pi - phi;
  if (y < 0.0L) phi = -phi;
  return phi;
}

// Fills m with the rotation by angle a (radians) about the z axis:
// x' = cos a·x − sin a·y, y' = sin a·x + cos a·y, z' = z.
void RotationMatrixZ(Matrix3& m, long double a);

}  // namespace astro
