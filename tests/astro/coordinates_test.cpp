#include "astro/coordinates.h"

#include <cmath>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "astro/sun.h"

namespace astro {
namespace {

double D(long double x) { return static_cast<double>(x); }

TEST(CartesianToPolar, OriginQuadrantsAndRoundTrip) {
  const Spherical origin = CartesianToPolar(0.0L, 0.0L, 0.0L);
  EXPECT_EQ(origin.radius, 0.0L);
  EXPECT_EQ(origin.longitude, 0.0L);
  EXPECT_EQ(origin.latitude, 0.0L);

  const Spherical below = CartesianToPolar(-1.0L, -1.0L, 0.0L);
  EXPECT_GT(below.longitude, Pi);
  EXPECT_LT(below.longitude, TwoPi);
  EXPECT_NEAR(D(below.longitude), D(1.25L * Pi), 1e-17);

  for (long double lon = 0.05L; lon < TwoPi; lon += 0.7L)
    for (long double lat = -1.5L; lat < 1.6L; lat += 0.5L) {
      const Cartesian p = PolarToCartesian(2.5L, lon, lat);
      const Spherical back = CartesianToPolar(p.x, p.y, p.z);
      EXPECT_NEAR(D(back.radius), 2.5, 1e-17);
      EXPECT_NEAR(D(back.longitude), D(lon), 1e-17);
      EXPECT_NEAR(D(back.latitude), D(lat), 1e-17);
    }
}

TEST(Rotate2D, TurnsByThePositiveAngle) {
  long double x = 1.0L, y = 0.0L;
  Rotate2D(x, y, std::sin(0.3L), std::cos(0.3L));
  EXPECT_NEAR(D(ArcTan2(y, x)), 0.3, 1e-18);
  EXPECT_NEAR(D(std::hypot(x, y)), 1.0, 1e-18);
}

struct HorizonCase {
  const char* name;
  long double hourAngle, declination, latitude;
  long double azimuth, altitude;
};

TEST(EquatorialToHorizontal, MeridianSidesAndTextbookExample) {
  const long double deg = DegreeFactor;
  const HorizonCase cases[] = {
      // On the meridian with the Sun south of the observer: due south, 90° − (φ − δ) high.
      {"upper culmination", 0.0L, -23.44L * deg, 51.45L * deg, 0.0L, HalfPi - (51.45L + 23.44L) * deg},
      // Meeus example 13.b: Venus at Washington, H = 64.352133°, δ = -6.719892°,
      // φ = 38.921389°: azimuth 68.0337° west of south, altitude 15.1249°.
      {"afternoon, textbook", 64.352133L * deg, -6.719892L * deg, 38.921389L * deg, 68.0337L * deg, 15.1249L * deg},
      {"morning mirror image", -64.352133L * deg, -6.719892L * deg, 38.921389L * deg, -68.0337L * deg, 15.1249L * deg},
  };
  for (const HorizonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A right ascension of 1 and a sidereal time of 1 + H give the hour angle H.
    const Horizontal sky =
        EquatorialToHorizontal(1.0L, c.declination, std::sin(c.latitude), std::cos(c.latitude), 1.0L + c.hourAngle);
    EXPECT_NEAR(D(sky.azimuth), D(c.azimuth), 2e-6);
    EXPECT_NEAR(D(sky.altitude), D(c.altitude), 2e-6);
  }
}

TEST(EquatorialToHorizontal, DueNorthAndZenithGiveNorthNotNaN) {
  const long double latitude = 70.0L * DegreeFactor;
  // Lower culmination of a circumpolar Sun: exactly due north.
  const Horizontal north =
      EquatorialToHorizontal(0.0L, 30.0L * DegreeFactor, std::sin(latitude), std::cos(latitude), Pi);
  EXPECT_NEAR(std::fabs(D(north.azimuth)), D(Pi), 1e-15);
  EXPECT_NEAR(D(north.altitude), D(10.0L * DegreeFactor), 1e-15);

  // The Sun in the zenith of an observer on the equator.
  const Horizontal zenith = EquatorialToHorizontal(2.0L, 0.0L, 0.0L, 1.0L, 2.0L);
  EXPECT_FALSE(std::isnan(zenith.azimuth));
  EXPECT_NEAR(D(zenith.altitude), D(HalfPi), 1e-15);
}

TEST(AngularDistance, EqualSymmetricAndKnownDistances) {
  EXPECT_EQ(AngularDistance(0.3L, 0.9L, 0.3L, 0.9L), 0.0L);
  EXPECT_NEAR(D(AngularDistance(0.0L, 0.0L, HalfPi, 0.0L)), D(HalfPi), 1e-18);
  EXPECT_NEAR(D(AngularDistance(1.0L, HalfPi, -2.0L, -HalfPi)), D(Pi), 1e-9);
  const long double ab = AngularDistance(0.1L, 0.2L, -1.3L, 0.7L);
  EXPECT_EQ(ab, AngularDistance(-1.3L, 0.7L, 0.1L, 0.2L));
}

TEST(SunEquatorial, EarlyJanuarySunAtJ2000) {
  constexpr long double obliquity = 0.4101523742186674506L;  // the program's fixed 23.5°
  const EquatorialSun sun = SunEquatorial(2451545.0L, {1, 1, 2000}, 0.0L, std::sin(obliquity), std::cos(obliquity));
  EXPECT_NEAR(D(sun.rightAscension / Pi * 12.0L), 18.75, 0.02);
  // The true declination is -23.03°; the fixed obliquity of 23.5° adds 0.06°.
  EXPECT_NEAR(D(sun.declination / DegreeFactor), -23.09, 0.01);
  EXPECT_EQ(sun.noonSiderealTime, LocalSiderealTime({1, 1, 2000}, 12.00L, 0.0L));
}

}  // namespace
}  // namespace astro
