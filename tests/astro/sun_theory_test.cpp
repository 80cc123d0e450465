#include "astro/sun_theory.h"

#include <cmath>

#include <gtest/gtest.h>

#include "astro/maths.h"

namespace astro {
namespace {

constexpr long double ArcsecondInRadians = DegreeFactor / 3600.0L;

// Independent reference: the textbook low-accuracy solar coordinates (mean longitude
// plus equation of the centre, Meeus, Astronomical Algorithms, ch. 25), good to about
// 0.01° in longitude. It ignores the planets and the Moon, which move the distance by
// up to about 1e-4 AU.
struct ReferenceSun {
  long double longitudeDeg;
  long double distanceAu;
};

ReferenceSun LowAccuracySun(long double t) {
  const long double meanLongitude = 280.46646L + 36000.76983L * t + 0.0003032L * t * t;
  const long double anomaly = (357.52911L + 35999.05029L * t - 0.0001537L * t * t) * DegreeFactor;
  const long double centre = (1.914602L - 0.004817L * t - 0.000014L * t * t) * std::sin(anomaly) +
                             (0.019993L - 0.000101L * t) * std::sin(2.0L * anomaly) +
                             0.000289L * std::sin(3.0L * anomaly);
  const long double e = 0.016708634L - 0.000042037L * t - 0.0000001267L * t * t;
  const long double trueAnomaly = anomaly + centre * DegreeFactor;
  return {meanLongitude + centre, 1.000001018L * (1.0L - e * e) / (1.0L + e * std::cos(trueAnomaly))};
}

// Difference of two directions in degrees, in (-180, 180].
double DirectionDifferenceDeg(long double aRad, long double bDeg) {
  const long double d = std::remainder(aRad / DegreeFactor - bDeg, 360.0L);
  return static_cast<double>(d);
}

TEST(SunPosition, AtJ2000SunIsNearPerihelionAtLongitude280) {
  const EclipticSun sun = SunPosition(0.0L);
  EXPECT_NEAR(static_cast<double>(sun.longitude / DegreeFactor), 280.38, 0.02);
  EXPECT_LT(std::fabs(sun.latitude), ArcsecondInRadians);
  EXPECT_LT(sun.distance, 1.0L);
  EXPECT_NEAR(static_cast<double>(sun.distance), 0.98333, 5e-5);
}

TEST(SunPosition, AgreesWithTextbookSunFrom1600To2400) {
  for (long double t = -4.0L; t <= 4.0L; t += 0.0137L) {
    SCOPED_TRACE(static_cast<double>(t));
    const EclipticSun sun = SunPosition(t);
    const ReferenceSun reference = LowAccuracySun(t);
    EXPECT_NEAR(DirectionDifferenceDeg(sun.longitude, reference.longitudeDeg), 0.0, 0.02);
    EXPECT_NEAR(static_cast<double>(sun.distance), static_cast<double>(reference.distanceAu), 1.2e-4);
    EXPECT_LT(std::fabs(sun.latitude), 1.2L * ArcsecondInRadians);
  }
}

TEST(SunPosition, NegativeLongitudesBefore2000PointTheTrueWay) {
  int negatives = 0;
  for (long double t = -1.0L; t < 0.0L; t += 0.0003L) {
    const EclipticSun sun = SunPosition(t);
    ASSERT_GT(sun.longitude, -TwoPi);
    ASSERT_LT(sun.longitude, TwoPi);
    if (sun.longitude < 0.0L) {
      ++negatives;
      SCOPED_TRACE(static_cast<double>(t));
      EXPECT_NEAR(DirectionDifferenceDeg(sun.longitude, LowAccuracySun(t).longitudeDeg), 0.0, 0.02);
    }
  }
  EXPECT_GT(negatives, 0) << "the scan should meet instants whose signed fraction is negative";
}

TEST(SunPosition, WorkedExampleOf1992October13) {
  // Meeus, example 25.b (full theory): 1992 October 13.0 TD, JD 2448908.5; geometric
  // longitude 199.9060°, distance 0.99760775 AU (TD and UT differ by a minute here).
  const EclipticSun sun = SunPosition((2448908.5L - 2451545.0L) / 36525.0L);
  EXPECT_NEAR(DirectionDifferenceDeg(sun.longitude, 199.9060L), 0.0, 0.01);
  EXPECT_NEAR(static_cast<double>(sun.distance), 0.99760775, 1e-5);
}

}  // namespace
}  // namespace astro
