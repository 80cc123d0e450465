/*
 * Checks that MakePolyline builds lines whose count and point array agree, that Points exposes
 * them as a range, and that ReleasePolylines resets a list and its lines once the list is marked
 * loaded.
 */
#include "mapfiles/map_point.h"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace mapfiles {
namespace {

TEST(PolylineTest, OwnsAnArrayOfExactlyItsPoints) {
  const Polyline empty = MakePolyline({});
  EXPECT_EQ(empty.count, 0);
  EXPECT_EQ(empty.points, nullptr);
  EXPECT_TRUE(Points(empty).empty());

  const std::vector<MapPoint> source = {MapPointAt(0.1L, 0.2L), MapPointAt(0.3L, 0.4L), MapPointAt(0.5L, 0.6L)};
  const Polyline line = MakePolyline(source);
  ASSERT_EQ(line.count, 3);
  ASSERT_EQ(Points(line).size(), 3u);
  for (std::size_t i = 0; i < source.size(); ++i) {
    EXPECT_EQ(line.points[i].lon, source[i].lon);
    EXPECT_EQ(line.points[i].rect, source[i].rect);
  }

  PolylineList list;
  list.lines[0] = MakePolyline(source);
  list.lines[1] = MakePolyline(source);
  list.count = 2;
  ReleasePolylines(list);  // not loaded: nothing happens
  EXPECT_EQ(list.lines[1].count, 3);
  list.loaded = true;
  ReleasePolylines(list);
  EXPECT_FALSE(list.loaded);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.lines[0].count, 0);
  EXPECT_EQ(list.lines[1].points, nullptr);
}

}  // namespace
}  // namespace mapfiles
