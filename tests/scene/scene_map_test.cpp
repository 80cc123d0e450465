/*
 * Checks how a path's extremes become a map window, whether a path fits the picture's test window,
 * and how map points become pixels. Positions are in radians while WorldWindow counts in degrees,
 * so the tests multiply by DegreeFactor on the way in and divide by it to compare. SetMapWindow is
 * judged by the edges it leaves in the WorldWindow, PathFitsPicture by its result and the window
 * it sets, ProjectMapPoint by the pixel it returns.
 */
#include "scene/scene_map.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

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

TEST(SetMapWindow, ShowsThePathInTrueProportionsCentredInTheSquare) {
  struct Case {
    const char* name;
    journey::PathExtremes extremes;
    // At 60° north the box of 10° by 2° counts as 10 · 0.5 = 5° wide, still more than its height,
    // so the window is 5 / PathShare high. The box along the equator gives 0.9 / PathShare, which
    // is 1.0 for a PathShare of 0.9. With no extent at all, MapMinSide sets the height.
    long double heightDeg;  // of the world window: the larger side of the box over PathShare
  };
  const long double atSixty = 0.5L;  // cos 60°: a degree east is half a degree north
  const Case cases[] = {
      {"wide", Box(0, 10, -1, 1), 10 / PathShare},
      {"tall", Box(0, 1, -5, 5), 10 / PathShare},
      {"wide in the north, where degrees east are short", Box(0, 10, 59, 61), 10 * atSixty / PathShare},
      {"due south: no longitude extent, no fault", Box(7, 7, 51, 53), 2 / PathShare},
      {"due east along the equator: as high as it is wide", Box(7, 7.9L, 0, 0), 1.0L},
      {"no extent at all", Box(7, 7, 51, 51), MapMinSide},
  };
  // The smaller maximum is 599 on each screen, so landscape, portrait and very wide screens must
  // give the same square.
  const struct Screen {
    std::int32_t maxX, maxY, side;
  } screens[] = {{799, 599, 599}, {599, 799, 599}, {1599, 599, 599}};
  for (const Screen& screen : screens) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(screen.maxX) + "x" + std::to_string(screen.maxY));
      graphics::WorldWindow world;
      SetMapWindow(world, c.extremes, screen.maxX, screen.maxY);
      EXPECT_EQ(world.PixelX1, 0);
      EXPECT_EQ(world.PixelX2, screen.side) << "the square of the smaller side";
      EXPECT_EQ(world.PixelY1, 0);
      EXPECT_EQ(world.PixelY2, screen.side);
      const double middleLat = static_cast<double>((c.extremes.South.Latitude + c.extremes.North.Latitude) / 2);
      const double height = static_cast<double>(world.WorldY2 - world.WorldY1);
      const double width = static_cast<double>(world.WorldX2 - world.WorldX1);
      EXPECT_NEAR(height, static_cast<double>(c.heightDeg), 1e-9);
      EXPECT_NEAR(width * std::cos(middleLat), height, 1e-9) << "a kilometre east as long as one north";
      EXPECT_NEAR(static_cast<double>(world.WorldX1 + world.WorldX2) / 2,
                  static_cast<double>((c.extremes.West.Longitude + c.extremes.East.Longitude) / 2 / DegreeFactor),
                  1e-9);
      EXPECT_NEAR(static_cast<double>(world.WorldY1 + world.WorldY2) / 2, static_cast<double>(middleLat / DegreeFactor),
                  1e-9);
    }
  }
}

TEST(SetMapWindow, APathAcross180DegreesShowsTheWholeWorldAcrossTheWidth) {
  for (const journey::PathExtremes& box : {Box(-179.9L, 179.9L, 10, 20), Box(-179.9L, 179.9L, 10, 10)}) {
    graphics::WorldWindow world;
    SetMapWindow(world, box, 799, 599);
    // The world is 360° by 180°, so 800 columns take 400 rows, 0 to 399.
    EXPECT_EQ(world.PixelX2, 799);
    EXPECT_EQ(world.PixelY2, 399);
    EXPECT_EQ(world.WorldX1, -180.0L);
    EXPECT_EQ(world.WorldX2, 180.0L);
    EXPECT_EQ(world.WorldY1, -90.0L);
    EXPECT_EQ(world.WorldY2, 90.0L);
  }
}

TEST(SetMapWindow, ThePathLandsInsideTheSquareWithAMargin) {
  // The path's own edges map into the square, a twentieth of it from the edges on the
  // path's larger side and further on the other.
  for (const journey::PathExtremes& box : {Box(5, 9, 50, 51), Box(6.9L, 7.4L, 49, 52)}) {
    graphics::WorldWindow world;
    SetMapWindow(world, box, 799, 599);
    const std::int32_t left = world.WorldToPixelX(box.West.Longitude / DegreeFactor);
    const std::int32_t right = world.WorldToPixelX(box.East.Longitude / DegreeFactor);
    const std::int32_t bottom = world.WorldToPixelY(box.South.Latitude / DegreeFactor);
    const std::int32_t top = world.WorldToPixelY(box.North.Latitude / DegreeFactor);
    // 599 / 20 is 29 in whole numbers, against an exact twentieth of 29.95; the pixel of slack
    // below takes up that and the rounding of the edges.
    const std::int32_t margin = 599 / 20;
    EXPECT_GE(left, margin - 1);
    EXPECT_LE(right, 599 - margin + 1);
    EXPECT_GE(top, margin - 1);
    EXPECT_LE(bottom, 599 - margin + 1);
    // The first box counts as about 4 · 0.64 = 2.5° wide against 1° of height, so its left edge
    // sits on the margin; the second is taller than wide, so there the top does.
    EXPECT_TRUE(left <= margin + 1 || top <= margin + 1) << "the larger side fills its share";
  }
}

class PictureFit : public mapfiles::testing::InTemporaryDirectory {};

TEST_F(PictureFit, ThePathMustStayInsideTheBoxOfTheTestWindow) {
  // Longitude and latitude of a pixel column or row of PictureTestWindow.
  auto lonAt = [](long double column) { return 7.0L + (column - 260) / 526.0L; };
  // Rows count downwards, so latitude falls as they grow: row 204 is 51.5° N, and row 763 lies 559
  // / 858 of a degree further south, at about 50.85°.
  auto latAt = [](long double row) { return 51.5L - (row - 204) / 858.0L; };
  // Each case after the first moves a single edge of the default walk. Columns 1 to 669 and rows 1
  // to 763 still fit; one pixel further out on any side does not.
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
    // The window is set to the test window even when the path does not fit.
    EXPECT_EQ(world.PixelX1, PictureTestWindow.pixelX1);
    EXPECT_EQ(world.WorldY2, PictureTestWindow.latDeg2);
  }
  graphics::WorldWindow world;
  // The same path fits in the first case above, so only the missing file can make this false.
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
  // Here x is longitude + 180 and y is 90 − latitude. 270° counts as −90° and lands on x = 90;
  // 181° counts as −179° and lands on x = 1.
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
