#pragma once

#include <array>

namespace astro {

// Full extended-precision constants; every angle of the program is in radians.
inline constexpr long double Pi = 3.1415926535897932385L;
inline constexpr long double HalfPi = 1.5707963267948966193L;
inline constexpr long double TwoPi = 6.283185307179586477L;
// Radians per degree; degrees = radians / DegreeFactor.
inline constexpr long double DegreeFactor = 0.017453292519943295769L;

// 3 × 3 matrix acting on column vectors: the image of v is M·v.
// Element M(r, c) of row r and column c (counted from 1) is m[r - 1][c - 1].
using Matrix3 = std::array<std::array<long double, 3>, 3>;

// Inverse sine, in [-pi/2, pi/2], built on the one-argument arctangent.
// |x| = 1 gives ±pi/2 exactly and |x| <= 1e-7 gives x itself, so nothing divides by
// zero. Arguments that rounding pushed beyond ±1 give the nearer bound ±pi/2.
long double ArcSin(long double x);

// Inverse cosine, in [0, pi]. x = 0 of either sign gives pi/2 without a division;
// arguments beyond ±1 give the nearer bound (0 or pi), and an x so small that 1/x²
// leaves the extended range gives the limit pi/2.
long double ArcCos(long double x);

// Direction of the point (x, y) seen from the origin, in [-pi, pi], counted from the
// positive x axis towards the positive y axis. The ordinate comes first. (0, 0) gives
// 0, and a zero of either sign counts as zero, so -0 never flips the result's sign.
long double ArcTan2(long double y, long double x);

// Fills m with the rotation by angle a (radians) about the z axis:
// x' = cos a·x − sin a·y, y' = sin a·x + cos a·y, z' = z.
void RotationMatrixZ(Matrix3& m, long double a);

}  // namespace astro
