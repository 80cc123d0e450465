#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/split_constant.h"

// Sine and cosine in 80-bit extended precision for the arithmetic of every walk step
// and of the map points.
//
// The C library's sinl and cosl reduce every argument beyond pi/4 with a
// multi-precision reduction built for arguments up to 1e4932, and then run kernels
// with table look-ups; together about 250 ns per call on our machines, and a live step
// makes over twenty such calls. The walk's angles are seldom beyond a few hundred
// radians, so here the reduction by pi/2 takes a few extended operations (Cody–Waite,
// with pi/2 split into pieces whose products with the quadrant number are exact, and
// the rounding error of the last subtraction carried along), and the kernels are
// Taylor polynomials on [-pi/4, pi/4].
//
// Accuracy: within 0.76 ulp of the true value on a sweep of 60000 arguments up to
// 1e4 rad (sinl and cosl: up to 1.13 ulp there), also next to the zeros, where the
// reduced angle is tiny. Arguments of magnitude above ReducedRangeLimit, infinities and
// NaNs go to the C library unchanged and give exactly what sinl and cosl give.
//
// The functions expect the FPU's default state: round to nearest and 64-bit
// significands, which the program never changes.

namespace base {

static_assert(sizeof(long double) >= 10, "long double must be the x87 80-bit format");

struct SineCosine {
  long double sine;
  long double cosine;
};

// Up to this magnitude (radians, about 1.07e9) the quadrant number fits in 31 bits
// and the reduction below is exact; beyond it the C library reduces.
inline constexpr long double ReducedRangeLimit = 1073741824.0L;  // 2^30

namespace detail {

// pi/2 = HalfPi1 + HalfPi2 + HalfPi3 + HalfPi4 + 2.2e-51. HalfPi1 has 32 significant
// bits and an ulp of 2^-31, HalfPi2 31 bits and an ulp of 2^-64, HalfPi3 32 bits: for
// a quadrant number below 2^32 each product n·HalfPi1..3 is an exact extended value,
// and x − n·HalfPi1 − n·HalfPi2 is exact because it is a multiple of 2^-64 below 1.
inline constexpr long double HalfPi1 = 0xc90fdaa2p-31L;
inline constexpr long double HalfPi2 = 0x42d1846ap-64L;
inline constexpr long double HalfPi3 = -0xece675d2p-97L;
inline constexpr long double HalfPi4 = 0xdc1cd129024e088ap-167L;
inline constexpr long double TwoOverPi = 0.63661977236758134307553505349005745L;
// Adding and subtracting 1.5·2^63 rounds any value below 2^62 in magnitude to the
// nearest integer: between 2^63 and 2^64 the extended ulp is exactly 1. The sum's
// 64-bit significand is then that integer plus 1.5·2^63, a multiple of 4, so its two
// lowest bits are the quadrant, read without a conversion (which would switch the
// FPU's rounding mode).
inline constexpr long double RoundingShift = 13835058055282163712.0L;  // 1.5·2^63
// Below this magnitude sin x = x and cos x = 1 to extended precision (x²/6 < 2^-66).
inline constexpr long double TinyAngle = 0x1p-32L;

// The kernels' Taylor coefficients, ±1/n! to 25 digits, from the r^3 term of the sine
// and the r^4 term of the cosine on; the kernels read them split (see split_constant.h).
inline constexpr std::array<long double, 9> SineTaylorCoefficients = {
    -0.1666666666666666666666667L,     0.008333333333333333333333333L,  -0.0001984126984126984126984127L,
    0.000002755731922398589065255732L, -2.505210838544171877505211e-8L, 1.605904383682161459939238e-10L,
    -7.647163731819816475901132e-13L,  2.811457254345520763198946e-15L, -8.220635246624329716955981e-18L};
inline constexpr std::array<long double, 9> CosineTaylorCoefficients = {
    0.04166666666666666666666667L,       -0.001388888888888888888888889L,  0.00002480158730158730158730159L,
    -0.0000002755731922398589065255732L, 2.087675698786809897921009e-9L,   -1.14707455977297247138517e-11L,
    4.779477332387385297438207e-14L,     -1.561920696858622646221636e-16L, 4.110317623312164858477991e-19L};
extern const std::array<SplitConstant, 9> SineTaylor;    // extended_trig.cpp
extern const std::array<SplitConstant, 9> CosineTaylor;  // extended_trig.cpp
// TwoOverPi, split (HalfPi4's low part would be below the float's range).
extern const SplitConstant TwoOverPiSplit;  // extended_trig.cpp

// An angle reduced to [-pi/4, pi/4] (a hair beyond at the ends) as the unevaluated
// sum high + low, and the number of quarter turns taken off, modulo 4.
struct Reduced {
  long double high;
  long double low;
  unsigned quadrant;  // 0 … 3
};

// Requires |x| <= ReducedRangeLimit.
inline Reduced ReduceByHalfPi(long double x) {
  // Keeps the compiler from interleaving the kernels of neighbouring calls, which with
  // the FPU's eight registers only parks their values in memory.
  asm volatile("" ::: "memory");
  const long double shifted = x * Joined(TwoOverPiSplit) + RoundingShift;
  std::uint64_t significand;  // the first 8 bytes of the x87 format, little-endian
  std::memcpy(&significand, &shifted, sizeof significand);
  const long double n = shifted - RoundingShift;
  const long double exactPart = (x - n * HalfPi1) - n * HalfPi2;  // exact, see above
  // high + error = exactPart − n·HalfPi3 exactly (Knuth's two-sum).
  const long double product3 = n * HalfPi3;
  const long double high = exactPart - product3;
  const long double back = high - exactPart;
  const long double error = (exactPart - (high - back)) - (product3 + back);
  return {high, error - n * HalfPi4, static_cast<unsigned>(significand & 3u)};
}

// The nine Taylor coefficients c[0] … c[8] in z = r², by Horner's rule from the
// highest: c[0] + z·(c[1] + z·(… + z·c[8])). Both kernels take their tail from it.
inline long double TaylorTail(long double z, const SplitConstant* c) {
  return Joined(c[0]) +
         z * (Joined(c[1]) +
              z * (Joined(c[2]) +
                   z * (Joined(c[3]) +
                        z * (Joined(c[4]) +
                             z * (Joined(c[5]) + z * (Joined(c[6]) + z * (Joined(c[7]) + z * Joined(c[8]))))))));
}

// sin(high + low) for |high| <= pi/4 + a hair, |low| below an ulp of high. Taylor
// series to r^19: the first term left out,
// r^21/21!, is below 2e-22 of the result.
inline long double SineKernel(long double high, long double low) {
  const long double z = high * high;
  const long double tail = TaylorTail(z, SineTaylor.data());
  // cos(high) ≈ 1 − z/2 carries the low part to first order.
  return high + (high * z * tail + low * (1.0L - 0.5L * z));
}

// cos(high + low) under the same conditions; Taylor series to r^20, the first term
// left out below 1e-23 of the result. 1 − z/2 is split off and its rounding error
// added back, so that the large leading part loses nothing.
inline long double CosineKernel(long double high, long double low) {
  const long double z = high * high;
  const long double tail = TaylorTail(z, CosineTaylor.data());
  const long double halfZ = 0.5L * z;
  const long double lead = 1.0L - halfZ;
  return lead + (((1.0L - lead) - halfZ) + (z * z * tail - high * low));
}

}  // namespace detail

// Sine and cosine of x (radians), both from one reduction.
inline SineCosine SinCos(long double x) {
  const long double magnitude = std::fabs(x);
  if (magnitude < detail::TinyAngle) return {x, 1.0L};  // keeps the sign of -0
  if (!(magnitude <= ReducedRangeLimit)) return {std::sin(x), std::cos(x)};
  const detail::Reduced r = detail::ReduceByHalfPi(x);
  const long double s = detail::SineKernel(r.high, r.low);
  const long double c = detail::CosineKernel(r.high, r.low);
  switch (r.quadrant) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
  }
}

// Sine of x (radians).
inline long double Sin(long double x) {
  const long double magnitude = std::fabs(x);
  if (magnitude < detail::TinyAngle) return x;
  if (!(magnitude <= ReducedRangeLimit)) return std::sin(x);
  const detail::Reduced r = detail::ReduceByHalfPi(x);
  const long double v = (r.quadrant & 1) == 0 ? detail::SineKernel(r.high, r.low) : detail::CosineKernel(r.high, r.low);
  return (r.quadrant & 2) == 0 ? v : -v;
}

// Cosine of x (radians).
inline long double Cos(long double x) {
  const long double magnitude = std::fabs(x);
  if (magnitude < detail::TinyAngle) return 1.0L;
  if (!(magnitude <= ReducedRangeLimit)) return std::cos(x);
  const detail::Reduced r = detail::ReduceByHalfPi(x);
  const long double v = (r.quadrant & 1) == 0 ? detail::CosineKernel(r.high, r.low) : detail::SineKernel(r.high, r.low);
  return ((r.quadrant + 1) & 2) == 0 ? v : -v;
}

}  // namespace base
