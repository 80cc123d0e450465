/*
 * Checks how a map point's rectangular part, the radius in rect[0] and x, y, z in rect[1] to
 * rect[3], corresponds to its longitude and latitude in radians. Known directions and a grid of
 * points go through RectToSphere, the grid starting from MapPointAt. The rotation test shows that
 * the two parts can disagree: RotatePoint changes the rectangular one, and RectToSphere must run
 * afterwards to renew the angles.
 */
#include "earthmap/sphere_geometry.h"

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "mapfiles/map_point.h"

namespace earthmap {
namespace {

using astro::HalfPi;
using astro::Pi;
using astro::TwoPi;
using mapfiles::MapPoint;
using mapfiles::MapPointAt;

double D(long double x) { return static_cast<double>(x); }

MapPoint FromRect(float x, float y, float z) {
  MapPoint p;
  p.rect = {1.0f, x, y, z};
  RectToSphere(p);
  return p;
}

TEST(RectToSphereTest, QuadrantsPolesAndTheRangeOfLongitude) {
  struct Case {
    const char* name;
    float x, y, z;
    long double lon, lat;
  };
  // Longitude is expected in [0, 2·pi), so y = -1 gives 3/2·pi, not -pi/2. In the last row x = y =
  // -0.5 lies 45° past 180°, hence 225° = 1.25·pi.
  const Case cases[] = {
      {"north pole", 0.0f, 0.0f, 1.0f, 0.0, HalfPi},
      {"south pole", 0.0f, 0.0f, -1.0f, 0.0, -HalfPi},
      {"longitude 0 on the equator", 1.0f, 0.0f, 0.0f, 0.0, 0.0},
      {"x = -1, y = 0", -1.0f, 0.0f, 0.0f, Pi, 0.0},
      {"x = -1, y = -0 counts as y = 0", -1.0f, -0.0f, 0.0f, Pi, 0.0},
      {"x = 0, y = 1", 0.0f, 1.0f, 0.0f, HalfPi, 0.0},
      {"x = 0, y = -1", 0.0f, -1.0f, 0.0f, 3.0L * HalfPi, 0.0},
      {"south-west, 45° south", -0.5f, -0.5f, -0.70710678f, 1.25L * Pi, -0.25L * Pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapPoint p = FromRect(c.x, c.y, c.z);
    EXPECT_NEAR(p.lon, D(c.lon), 1e-6);
    EXPECT_NEAR(p.lat, D(c.lat), 1e-6);
    EXPECT_EQ(p.radius, 1.0f);
  }
}

TEST(MapPointAtTest, RoundTripThroughRectToSphere) {
  // Longitudes over the whole circle and latitudes short of the poles, where the
  // longitude is lost; RectToSphere gives the longitude back in [0, 2·pi).
  for (int i = 0; i < 36; ++i) {
    for (int j = -8; j <= 8; ++j) {
      // The 0.3 keeps the grid off the wrap at longitude 0, where rounding could flip the result
      // by a full turn: i = 0 gives -177°, i = 18 gives 3°.
      const long double lon = -Pi + (i + 0.3L) * TwoPi / 36;
      const long double lat = j * 0.19L;
      MapPoint p = MapPointAt(lon, lat);
      EXPECT_FLOAT_EQ(p.rect[0], 1.0f);
      EXPECT_NEAR(p.rect[1] * p.rect[1] + p.rect[2] * p.rect[2] + p.rect[3] * p.rect[3], 1.0, 1e-6);
      MapPoint back = p;
      // -7 is outside the range of all three fields, so one that RectToSphere failed to write
      // would show up.
      back.lon = back.lat = back.radius = -7.0f;
      RectToSphere(back);
      SCOPED_TRACE(testing::Message() << "lon " << static_cast<double>(lon) << " lat " << static_cast<double>(lat));
      EXPECT_NEAR(back.lon, D(lon < 0 ? lon + TwoPi : lon), 2e-6);
      EXPECT_NEAR(back.lat, p.lat, 2e-6);
      EXPECT_EQ(back.radius, 1.0f);
    }
  }
}

TEST(RotatePointTest, TurnsTheRectangularPartOnly) {
  astro::Matrix3 m;
  astro::RotationMatrixZ(m, HalfPi);
  MapPoint p = MapPointAt(0.3L, 0.4L);
  const MapPoint before = p;
  RotatePoint(m, p);
  // A quarter turn about the polar axis: x' = -y, y' = x, z' = z.
  EXPECT_NEAR(p.rect[1], -before.rect[2], 1e-7);
  EXPECT_NEAR(p.rect[2], before.rect[1], 1e-7);
  EXPECT_EQ(p.rect[3], before.rect[3]);
  EXPECT_EQ(p.rect[0], before.rect[0]);
  EXPECT_EQ(p.lon, before.lon);
  EXPECT_EQ(p.lat, before.lat);
  RectToSphere(p);
  EXPECT_NEAR(p.lon, D(0.3L + HalfPi), 1e-6);
  EXPECT_NEAR(p.lat, 0.4, 1e-6);
}

}  // namespace
}  // namespace earthmap
