// The shipped picture map against the scene's georeference: known towns lie where
// PictureDrawWindow puts them, and the picture holds every path that passes the
// picture test, with room to spare.
#include <cstdlib>
#include <string>

#include <QImage>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "graphics/world_window.h"
#include "journey/journey_state.h"
#include "scene/jpeg_file.h"
#include "scene/scene_map.h"

namespace scene {
namespace {

const std::string ShippedPicture = SONNENPFAD_DATA_DIR "/UmgebungEssenk.jpg";

// The town dots are amber, (255, 178, 40) as drawn; the JPEG keeps them within a few
// steps, far from the dark ground, the blue water and the light names.
bool IsTownDot(QRgb c) {
  return std::abs(qRed(c) - 255) <= 40 && std::abs(qGreen(c) - 178) <= 40 && std::abs(qBlue(c) - 40) <= 40;
}

TEST(ShippedPictureMap, TownDotsLieWhereTheDrawingWindowPutsTheTowns) {
  const QImage picture = ReadJpegFile(ShippedPicture);
  graphics::WorldWindow world;
  SetFixedWindow(world, PictureDrawWindow);
  struct Town {
    const char* name;
    long double latDeg, lonDeg;  // GeoNames
  };
  const Town towns[] = {
      {"Essen", 51.45657L, 7.01228L},
      {"Bochum", 51.48165L, 7.21648L},
      {"Düsseldorf", 51.22172L, 6.77616L},
      {"Wuppertal", 51.25627L, 7.14816L},
  };
  // The centre of the dot-coloured pixels around the town's pixel, which no other
  // town's dot comes near: within a pixel of it, so a georeference off by a pixel
  // and a half or a picture of another scale fails.
  constexpr int Reach = 8;  // pixels, more than the largest dot's radius
  for (const Town& town : towns) {
    SCOPED_TRACE(town.name);
    const int x = world.WorldToPixelX(town.lonDeg);
    const int y = world.WorldToPixelY(town.latDeg);
    ASSERT_TRUE(picture.rect().adjusted(Reach, Reach, -Reach, -Reach).contains(x, y));
    int count = 0;
    double sumX = 0, sumY = 0;
    for (int dy = -Reach; dy <= Reach; ++dy) {
      for (int dx = -Reach; dx <= Reach; ++dx) {
        if (!IsTownDot(picture.pixel(x + dx, y + dy))) continue;
        ++count;
        sumX += x + dx;
        sumY += y + dy;
      }
    }
    ASSERT_GE(count, 30) << "no town dot at pixel " << x << ", " << y;
    EXPECT_NEAR(sumX / count, x, 1.0);
    EXPECT_NEAR(sumY / count, y, 1.0);
  }
}

TEST(ShippedPictureMap, HoldsEveryPathThatPassesThePictureTest) {
  // The outermost path the test lets through, in degrees: where PictureTestWindow
  // puts column 0 and PictureFitRight, row 0 and PictureFitBottom.
  graphics::WorldWindow test;
  SetFixedWindow(test, PictureTestWindow);
  const long double west = test.WorldX1 + (0 - test.PixelX1) / test.ScaleX;
  const long double east = test.WorldX1 + (PictureFitRight - test.PixelX1) / test.ScaleX;
  const long double north = test.WorldY2 - (0 - test.PixelY1) / test.ScaleY;
  const long double south = test.WorldY2 - (PictureFitBottom - test.PixelY1) / test.ScaleY;
  // A path a hundredth of a degree inside those bounds fits; one that leaves them by
  // as much on any one side does not: the bounds are the test's own.
  const auto fits = [&](int outside) {  // the side that the path leaves: 0 … 3 W, E, S, N, or -1
    const auto inset = [&](int side) { return side == outside ? -0.01L : 0.01L; };
    const auto at = [](long double lonDeg, long double latDeg) {
      return journey::GeoPosition{lonDeg * astro::DegreeFactor, latDeg * astro::DegreeFactor};
    };
    const journey::PathExtremes extremes{at(west + inset(0), 51.3L), at(east - inset(1), 51.3L),
                                         at(7.2L, south + inset(2)), at(7.2L, north - inset(3))};
    graphics::WorldWindow world;
    return PathFitsPicture(world, extremes, ShippedPicture);
  };
  ASSERT_TRUE(fits(-1));
  for (int side = 0; side < 4; ++side) ASSERT_FALSE(fits(side)) << "side " << side;

  // In the drawing window that box lies inside the picture with a margin of this
  // many pixels (some 12 km) on every side.
  constexpr int Margin = 50;
  const QImage picture = ReadJpegFile(ShippedPicture);
  graphics::WorldWindow draw;
  SetFixedWindow(draw, PictureDrawWindow);
  EXPECT_GE(draw.WorldToPixelX(west), Margin);
  EXPECT_LE(draw.WorldToPixelX(east), picture.width() - 1 - Margin);
  EXPECT_GE(draw.WorldToPixelY(north), Margin);
  EXPECT_LE(draw.WorldToPixelY(south), picture.height() - 1 - Margin);
}

}  // namespace
}  // namespace scene
