/*
 * Checks how world coordinates in degrees become pixels: rounding, pinning of points far outside,
 * and when the scales change. The tests start from a window of one pixel per degree, so expected
 * pixels can be worked out by hand.
 */
#include "graphics/world_window.h"

#include <limits>

#include <gtest/gtest.h>

namespace graphics {
namespace {

WorldWindow WholeEarthAtOnePixelPerDegree() {
  WorldWindow w;
  w.SetViewport(0, 360, 0, 180);
  w.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  return w;
}

// X is world + 180 and y is 90 - world, as y grows downwards. So 0.5 gives 180.5 and 89.5, rounded
// to the even 180 and 90, and 1.5 gives 181.5 and 88.5, rounded to 182 and 88.
TEST(WorldWindow, MapsDegreesToPixelsWithHalvesToEven) {
  const WorldWindow w = WholeEarthAtOnePixelPerDegree();
  EXPECT_EQ(w.ScaleX, 1.0L);
  EXPECT_EQ(w.ScaleY, 1.0L);
  struct Case {
    long double world;
    std::int32_t x;
    std::int32_t y;
  };
  const Case cases[] = {{0.5L, 180, 90},  {1.5L, 182, 88},  {90.0L, 270, 0}, {-90.0L, 90, 180},
                        {45.0L, 225, 45}, {-0.5L, 180, 90}, {2.5L, 182, 88}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.world));
    EXPECT_EQ(w.WorldToPixelX(c.world), c.x);
    EXPECT_EQ(w.WorldToPixelY(c.world), c.y);
  }
}

TEST(WorldWindow, FarOffPointsArePinnedToTheLargestPixel) {
  const WorldWindow w = WholeEarthAtOnePixelPerDegree();
  // Points far to the negative side, infinity and NaN land on the same largest value, not on the
  // smallest.
  for (long double far : {3e9L, -3e9L, 2147483647.0L, std::numeric_limits<long double>::infinity(),
                          std::numeric_limits<long double>::quiet_NaN()}) {
    EXPECT_EQ(w.WorldToPixelX(far), 2147483647);
    EXPECT_EQ(w.WorldToPixelY(-far), 2147483647);
  }
  EXPECT_EQ(w.WorldToPixelX(2147483466.0L - 180.0L + 0.4L), 2147483466);
}

TEST(WorldWindow, ViewportAloneKeepsTheOldScales) {
  WorldWindow w = WholeEarthAtOnePixelPerDegree();
  w.SetViewport(100, 200, 50, 60);
  EXPECT_EQ(w.ScaleX, 1.0L);
  EXPECT_EQ(w.WorldToPixelX(-180.0L), 100);  // new offset, old scale
  EXPECT_EQ(w.WorldToPixelY(90.0L), 50);
  // SetWorld works out the scales from the current viewport: 100 pixels / 10 = 10 and 10 pixels /
  // 5 = 2.
  w.SetWorld(0.0L, 10.0L, 0.0L, 5.0L);
  EXPECT_EQ(w.ScaleX, 10.0L);
  EXPECT_EQ(w.ScaleY, 2.0L);
}

}  // namespace
}  // namespace graphics
