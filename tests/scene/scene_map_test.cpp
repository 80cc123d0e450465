#include "scene/scene_map.h"

#include <cstdint>
#include <fstream>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "graphics/world_window.h"
#include "mapfiles/map_point.h"
#include "tests/support/map_test_support.h"

namespace scene {
namespace {

using astro::DegreeFactor;

journey::GeoPosition Deg(long double lonDeg, long double latDeg) {
  return {lonDeg * DegreeFactor, latDeg * DegreeFactor};
}

journey::PathExtremes Box(long double westDeg, long double eastDeg, long double southDeg, long double northDeg) {
  // Each extreme on the box's edge, at its middle on the other axis.
  const long double midLon = (westDeg + eastDeg) / 2, midLat = (southDeg + northDeg) / 2;
  return {Deg(westDeg, midLat), Deg(eastDeg, midLat), Deg(midLon, southDeg), Deg(midLon, northDeg)};
}

TEST(SetMapWindow, SizesTheWorldToThePathAndTheScreen) {
  struct Case {
    const char* name;
    journey::PathExtremes extremes;
    std::int32_t viewportX2, viewportY2;
    long double west, east, south, north;  // degrees
  };
  // A screen of 800 × 600 pixels: maxX 799, maxY 599.
  const long double wide = 799.0L / 599.0L;
  const Case cases[] = {
      {"wider than the screen: all longitudes, latitudes from the south up", Box(0, 10, 0, 1), 599, 599, 0, 10, 0,
       10 / wide},
      {"taller than the screen: all latitudes, longitudes from the west on", Box(0, 1, 0, 10), 599, 599, 0, 10 * wide,
       0, 10},
      {"due south: no longitude extent, no fault", Box(7, 7, 51, 51.3L), 599, 599, 7, 7 + 0.3L * wide, 51, 51.3L},
      {"due east: half a degree above and below the start", Box(7, 7.2L, 51, 51), 599, 599, 7, 7 + wide, 50.5L, 51.5L},
      {"no extent at all", Box(7, 7, 51, 51), 599, 599, 7, 7 + wide, 50.5L, 51.5L},
      {"across 180 degrees: the whole world at 2 : 1", Box(-179.9L, 179.9L, 10, 20), 799, 399, -180, 180, -90, 90},
      {"across 180 degrees and flat", Box(-179.9L, 179.9L, 10, 10), 799, 399, -180, 180, -90, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graphics::WorldWindow world;
    SetMapWindow(world, c.extremes, 799, 599);
    EXPECT_EQ(world.PixelX1, 0);
    EXPECT_EQ(world.PixelX2, c.viewportX2);
    EXPECT_EQ(world.PixelY1, 0);
    EXPECT_EQ(world.PixelY2, c.viewportY2);
    EXPECT_NEAR(static_cast<double>(world.WorldX1), static_cast<double>(c.west), 1e-12);
    EXPECT_NEAR(static_cast<double>(world.WorldX2), static_cast<double>(c.east), 1e-12);
    EXPECT_NEAR(static_cast<double>(world.WorldY1), static_cast<double>(c.south), 1e-12);
    EXPECT_NEAR(static_cast<double>(world.WorldY2), static_cast<double>(c.north), 1e-12);
  }
}

TEST(SetMapWindow, ThePathLandsInsideTheSquareViewport) {
  // The path's own corners map onto the square: wide or tall, one axis fills it.
  for (const journey::PathExtremes& box : {Box(6.9L, 7.3L, 51.1L, 51.2L), Box(6.9L, 7.0L, 50.0L, 51.45L)}) {
    graphics::WorldWindow world;
    SetMapWindow(world, box, 799, 599);
    const std::int32_t left = world.WorldToPixelX(box.West.Longitude / DegreeFactor);
    const std::int32_t right = world.WorldToPixelX(box.East.Longitude / DegreeFactor);
    const std::int32_t bottom = world.WorldToPixelY(box.South.Latitude / DegreeFactor);
    const std::int32_t top = world.WorldToPixelY(box.North.Latitude / DegreeFactor);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(bottom, 599);
    EXPECT_LE(right, 599);
    EXPECT_GE(top, 0);
    EXPECT_TRUE(right == 599 || top == 0);
  }
}

class PictureFit : public mapfiles::testing::InTemporaryDirectory {};

TEST_F(PictureFit, ThePathMustStayInsideTheBoxOfTheTestWindow) {
  // Longitude and latitude of a pixel column or row of PictureTestWindow.
  auto lonAt = [](long double column) { return 7.0L + (column - 260) / 526.0L; };
  auto latAt = [](long double row) { return 51.5L - (row - 204) / 858.0L; };
  struct Case {
    const char* name;
    long double west, east, south, north;  // degrees
    bool fits;
  };
  // The default walk's planned path: 7.0° … 7.15° E, 51.14° … 51.45° N.
  const Case cases[] = {
      {"default walk", 7.0L, 7.15L, 51.14L, 51.45L, true},
      {"west at column 1", lonAt(1), 7.15L, 51.14L, 51.45L, true},
      {"west at column 0", lonAt(0), 7.15L, 51.14L, 51.45L, false},
      {"east at column 669", 7.0L, lonAt(669), 51.14L, 51.45L, true},
      {"east at column 670", 7.0L, lonAt(670), 51.14L, 51.45L, false},
      {"south at row 763", 7.0L, 7.15L, latAt(763), 51.45L, true},
      {"south at row 764", 7.0L, 7.15L, latAt(764), 51.45L, false},
      {"north at row 1", 7.0L, 7.15L, 51.14L, latAt(1), true},
      {"north at row 0", 7.0L, 7.15L, 51.14L, latAt(0), false},
  };
  std::ofstream("map.jpg") << "only opened, never read here";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graphics::WorldWindow world;
    EXPECT_EQ(PathFitsPicture(world, Box(c.west, c.east, c.south, c.north), "map.jpg"), c.fits);
    EXPECT_EQ(world.PixelX1, PictureTestWindow.pixelX1);
    EXPECT_EQ(world.WorldY2, PictureTestWindow.latDeg2);
  }
  graphics::WorldWindow world;
  EXPECT_FALSE(PathFitsPicture(world, Box(7.0L, 7.15L, 51.14L, 51.45L), "missing.jpg"));
}

TEST(ProjectMapPoint, LongitudesAbovePiCountFromMinusPi) {
  graphics::WorldWindow world;
  world.SetViewport(0, 360, 0, 180);
  world.SetWorld(-180, 180, -90, 90);  // one pixel per degree
  struct Case {
    long double lonDeg, latDeg;
    std::int32_t x, y;
  };
  const Case cases[] = {
      {90, 45, 270, 45}, {270, -45, 90, 135}, {-90, 0, 90, 90}, {179, 10, 359, 80}, {181, 10, 1, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lonDeg);
    const mapfiles::MapPoint point = mapfiles::MapPointAt(c.lonDeg * DegreeFactor, c.latDeg * DegreeFactor);
    std::int32_t x = -1, y = -1;
    ProjectMapPoint(world, point, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace
}  // namespace scene
