/*
 * Checks the inverse trigonometric functions and the z rotation matrix against known values, with
 * most weight on domain edges, axes and signed zeros. Tables of cases pin single points, and
 * sweeps then test identities between them. Results are narrowed to double for EXPECT_NEAR, so for
 * values near 1 a tolerance of 1e-17 demands that both sides round to the same double. Properties
 * that a tolerance would hide, such as the sign of a zero, get checks of their own.
 */
#include "astro/maths.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace astro {
namespace {

struct UnaryCase {
  const char* name;
  long double (*function)(long double);
  long double argument;
  long double expected;
};

TEST(InverseTrigonometry, KnownValuesAndDomainEdges) {
  // With an 80-bit long double, 1 + 1e-18 lies about nine representable steps above 1, where the
  // library's asin and acos give NaN; here such arguments must yield the value at the edge.
  const UnaryCase cases[] = {
      {"asin(1) exact", ArcSin, 1.0L, HalfPi},
      {"asin(-1) exact", ArcSin, -1.0L, -HalfPi},
      {"asin(0)", ArcSin, 0.0L, 0.0L},
      {"asin small returns argument", ArcSin, 5e-8L, 5e-8L},
      {"asin(0.5)", ArcSin, 0.5L, Pi / 6.0L},
      {"asin a hair above 1", ArcSin, 1.0L + 1e-18L, HalfPi},
      {"asin a hair below -1", ArcSin, -1.0L - 1e-18L, -HalfPi},
      {"acos(0)", ArcCos, 0.0L, HalfPi},
      {"acos(-0)", ArcCos, -0.0L, HalfPi},
      {"acos(1)", ArcCos, 1.0L, 0.0L},
      {"acos(-1)", ArcCos, -1.0L, Pi},
      {"acos(-0.5)", ArcCos, -0.5L, 2.0L * Pi / 3.0L},
      {"acos(0.5)", ArcCos, 0.5L, Pi / 3.0L},
      {"acos a hair above 1", ArcCos, 1.0L + 1e-18L, 0.0L},
      {"acos a hair below -1", ArcCos, -1.0L - 1e-18L, Pi},
      {"acos of a denormal", ArcCos, std::numeric_limits<long double>::denorm_min(), HalfPi},
      {"acos of a tiny negative", ArcCos, -1e-3000L, HalfPi},
  };
  for (const UnaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const long double result = c.function(c.argument);
    EXPECT_FALSE(std::isnan(result));
    EXPECT_NEAR(static_cast<double>(result), static_cast<double>(c.expected), 1e-15);
  }
  // The true arcsine of 5e-8 is larger by x³/6, about 2e-23: only an exact comparison shows that
  // the argument itself comes back.
  EXPECT_EQ(ArcSin(1.0L), HalfPi);
  EXPECT_EQ(ArcSin(5e-8L), 5e-8L);
}

TEST(InverseTrigonometry, ArcSinAndArcCosAreComplementary) {
  for (long double x = -0.999L; x < 1.0L; x += 0.037L) {
    SCOPED_TRACE(static_cast<double>(x));
    EXPECT_NEAR(static_cast<double>(ArcSin(x) + ArcCos(x)), static_cast<double>(HalfPi), 1e-15);
    // The sum alone would miss equal and opposite errors in the two functions.
    EXPECT_NEAR(static_cast<double>(std::sin(ArcSin(x))), static_cast<double>(x), 1e-15);
  }
}

struct Atan2Case {
  const char* name;
  long double y, x, expected;
};

TEST(ArcTan2, QuadrantsAxesAndSignedZeros) {
  // With y = -0 on the negative x axis std::atan2 gives -Pi; here +Pi is expected.
  const Atan2Case cases[] = {
      {"origin", 0.0L, 0.0L, 0.0L},
      {"negative origin", -0.0L, -0.0L, 0.0L},
      {"negative x axis", 0.0L, -1.0L, Pi},
      {"negative x axis, y = -0", -0.0L, -1.0L, Pi},
      {"positive x axis, y = -0", -0.0L, 1.0L, 0.0L},
      {"positive y axis", 1.0L, 0.0L, HalfPi},
      {"positive y axis, x = -0", 1.0L, -0.0L, HalfPi},
      {"negative y axis", -1.0L, 0.0L, -HalfPi},
      {"first quadrant diagonal", 1.0L, 1.0L, Pi / 4.0L},
      {"third quadrant diagonal", -1.0L, -1.0L, -3.0L * Pi / 4.0L},
      {"second quadrant, steep", 2.0L, -1.0L, Pi - std::atan(2.0L)},
      {"fourth quadrant, flat", -1.0L, 3.0L, -std::atan(1.0L / 3.0L)},
  };
  for (const Atan2Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long double result = ArcTan2(c.y, c.x);
    EXPECT_NEAR(static_cast<double>(result), static_cast<double>(c.expected), 1e-17);
    // -0 equals 0 in the comparison above, so the sign needs its own look.
    EXPECT_FALSE(std::signbit(result) && c.expected == 0.0L) << "negative zero leaked into the result";
  }
}

TEST(ArcTan2, AgreesWithTheLibraryAroundTheCircle) {
  // Runs from -179 to 178 and misses the axes, which the table covers.
  for (int degrees = -179; degrees <= 180; degrees += 7) {
    const long double angle = degrees * DegreeFactor;
    SCOPED_TRACE(degrees);
    EXPECT_NEAR(static_cast<double>(ArcTan2(3.0L * std::sin(angle), 3.0L * std::cos(angle))),
                static_cast<double>(angle), 1e-17);
  }
}

TEST(RotationMatrixZ, IdentityAndQuarterTurn) {
  Matrix3 m;
  m[0][2] = 7.0L;  // stale content must be overwritten
  RotationMatrixZ(m, 0.0L);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m[r][c], r == c ? 1.0L : 0.0L) << r << "," << c;

  RotationMatrixZ(m, HalfPi);
  // The x unit vector must turn to +y; a transposed matrix would send it to -y.
  const long double v[3] = {1.0L, 0.0L, 0.0L};
  long double image[3] = {};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) image[r] += m[r][c] * v[c];
  EXPECT_NEAR(static_cast<double>(image[0]), 0.0, 1e-18);
  EXPECT_NEAR(static_cast<double>(image[1]), 1.0, 1e-18);
  EXPECT_EQ(image[2], 0.0L);
}

}  // namespace
}  // namespace astro
