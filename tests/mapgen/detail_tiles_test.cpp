/*
 * Checks how shores and lines given in degrees are cut into tiles one degree on a side. Pieces of
 * shore first pass through JoinShores, the resulting rings go into a TileBuilder one by one, and
 * Tiles() is called once everything is added. LandByTile then turns the tiles into land per
 * south-west corner, which the tests compare with areas worked out by hand. Area cannot show how a
 * cut ring or line runs, so two tests look at the points themselves.
 */
#include "tools/mapgen/detail_tiles/detail_tiles.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace mapgen::detail_tiles {
namespace {

using mapfiles::DetailPoint;
using mapfiles::DetailTile;
using mapfiles::Surface;
using Corner = std::pair<int, int>;  // west, south

// Square degrees that rounding the points to whole units (1/65536°) may change a
// ring's area by: half a unit along a perimeter of up to some ten degrees.
constexpr double Quantum = 1e-4;

// Shoelace formula: j trails i by one and starts at the last point, so the closing side is counted
// without repeating the first point. The absolute value makes the result independent of the ring's
// direction. An empty ring gives 0, as the loop never runs.
double RingArea(const std::vector<DetailPoint>& ring) {
  double twice = 0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    twice +=
        static_cast<double>(ring[j].lonDeg) * ring[i].latDeg - static_cast<double>(ring[i].lonDeg) * ring[j].latDeg;
  return std::fabs(twice / 2);
}

// The land that filling the tiles paints: the ground, then the rings by level, odd
// ones land and even ones water (square degrees, each tile's rings nested).
std::map<Corner, double> LandByTile(const std::vector<DetailTile>& tiles) {
  std::map<Corner, double> land;
  for (const DetailTile& tile : tiles) {
    double area = tile.ground == Surface::Land ? 1.0 : 0.0;
    for (const mapfiles::ShorePolygon& shore : tile.shores)
      area += (shore.level % 2 == 1 ? 1 : -1) * RingArea(shore.ring);
    // Assigned, not added: the sum is right only while the builder returns one tile per corner.
    land[{tile.west, tile.south}] = area;
  }
  return land;
}

double Total(const std::map<Corner, double>& land) {
  double total = 0;
  for (const auto& [corner, area] : land) total += area;
  return total;
}

std::vector<DetailTile> Tiled(const std::vector<LevelRing>& rings) {
  TileBuilder builder;
  for (const LevelRing& ring : rings) builder.AddRing(ring);
  return builder.Tiles();
}

TEST(DetailTiles, ClippedRingsPaintWhatTheRingsEnclose) {
  struct Case {
    const char* name;
    std::vector<LevelRing> rings;
    double land;                         // square degrees in all
    std::map<Corner, double> someTiles;  // land of some of the tiles
  };
  // The strip is 3 by 1, and tile 0/0 gets a 0.5 by 0.5 corner of it, 0.25. The C leaves 0.8 * 0.6
  // less the gap of 0.6 * 0.2, so 0.36, in tile 0/0 and two arms of 0.5 * 0.2 in the next. The
  // lake takes a 0.1 by 0.1 corner from tile 0/0, leaving 0.99. Land up to 180.5° must come out in
  // the tile with west -180.
  const Case cases[] = {
      {"an island inside one tile", {{1, {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}}}}, 0.36, {{{0, 0}, 0.36}}},
      {"a strip over eight tiles",
       {{1, {{0.5, 0.5}, {3.5, 0.5}, {3.5, 1.5}, {0.5, 1.5}}}},
       3.0,
       {{{0, 0}, 0.25}, {{1, 0}, 0.5}, {{3, 1}, 0.25}}},
      {"a C whose two arms reach into the next tile",
       {{1, {{0.2, 0.2}, {1.5, 0.2}, {1.5, 0.4}, {0.4, 0.4}, {0.4, 0.6}, {1.5, 0.6}, {1.5, 0.8}, {0.2, 0.8}}}},
       0.56,
       {{{0, 0}, 0.36}, {{1, 0}, 0.2}}},
      {"land that covers four tiles whole",
       {{1, {{-0.5, -0.5}, {2.5, -0.5}, {2.5, 2.5}, {-0.5, 2.5}}}},
       9.0,
       {{{0, 0}, 1.0}, {{1, 1}, 1.0}, {{-1, -1}, 0.25}}},
      {"a lake that covers a tile whole",
       {{1, {{-1.0, -1.0}, {3.0, -1.0}, {3.0, 3.0}, {-1.0, 3.0}}},
        {2, {{0.9, 0.9}, {2.1, 0.9}, {2.1, 2.1}, {0.9, 2.1}}}},
       16.0 - 1.44,
       {{{1, 1}, 0.0}, {{0, 0}, 0.99}, {{2, 2}, 0.99}}},
      {"an island across 180°",
       {{1, {{179.5, 10.2}, {180.5, 10.2}, {180.5, 10.8}, {179.5, 10.8}}}},
       0.6,
       {{{179, 10}, 0.3}, {{-180, 10}, 0.3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::map<Corner, double> land = LandByTile(Tiled(c.rings));
    // The total also catches land painted in a tile that someTiles does not name.
    EXPECT_NEAR(Total(land), c.land, Quantum);
    for (const auto& [corner, area] : c.someTiles) {
      ASSERT_TRUE(land.contains(corner)) << corner.first << "/" << corner.second;
      EXPECT_NEAR(land.at(corner), area, Quantum) << corner.first << "/" << corner.second;
    }
  }
}

TEST(DetailTiles, AClippedRingKeepsItsShoreAndClosesAlongTheTilesEdges) {
  // The C's two arms in the tile east of x = 1: three sides of shore each, joined along
  // the tile's west edge.
  const std::vector<DetailTile> tiles =
      Tiled({{1, {{0.2, 0.2}, {1.5, 0.2}, {1.5, 0.4}, {0.4, 0.4}, {0.4, 0.6}, {1.5, 0.6}, {1.5, 0.8}, {0.2, 0.8}}}});
  ASSERT_EQ(tiles.size(), 2u);
  const DetailTile& east = tiles[1];
  ASSERT_EQ(east.west, 1);
  // One ring, not one per arm: the arms are separate inside this tile, so only the sides along its
  // west edge connect them.
  ASSERT_EQ(east.shores.size(), 1u);
  const std::vector<DetailPoint>& ring = east.shores[0].ring;
  int shoreSides = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const DetailPoint& a = ring[i];
    // The modulo adds the side from the last point back to the first.
    const DetailPoint& b = ring[(i + 1) % ring.size()];
    if (mapfiles::AlongTileEdge(east, a, b)) {
      // Exact comparison works because the edge lies on a whole degree, which a float holds
      // exactly. A joining side on another edge would fail here.
      EXPECT_EQ(a.lonDeg, 1.0f);
    } else {
      ++shoreSides;
    }
  }
  EXPECT_EQ(shoreSides, 6);
}

TEST(DetailTiles, PiecesJoinIntoRingsAcrossTheSeamAndRoundThePole) {
  struct Case {
    const char* name;
    std::vector<GmtPiece> pieces;
    int aroundPole, unclosed;
    double land;
    std::map<Corner, double> someTiles;
  };
  // The first case needs one piece turned round, as both start at the south-west corner. In the
  // second, 180 and -180 must count as the same place. The polar coast encloses all longitudes
  // from -90 to -70, 360 * 20 square degrees, so its tiles are land throughout. In the last, each
  // piece closed by a straight side is a triangle of 0.18, added for level 1 and taken away for
  // level 2.
  const Case cases[] = {
      {"two halves of a square, one of them reversed",
       {{1, {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}}}, {1, {{0.2, 0.2}, {0.2, 0.8}, {0.8, 0.8}}}},
       0,
       0,
       0.36,
       {{{0, 0}, 0.36}}},
      {"an island cut at 180°",
       {{1, {{180.0, 10.2}, {179.5, 10.2}, {179.5, 10.8}, {180.0, 10.8}}},
        {1, {{-180.0, 10.8}, {-179.5, 10.8}, {-179.5, 10.2}, {-180.0, 10.2}}}},
       0,
       0,
       0.6,
       {{{179, 10}, 0.3}, {{-180, 10}, 0.3}}},
      {"a coast round the earth, closed along the South Pole",
       {{1, {{-180.0, -70.0}, {0.0, -70.0}}}, {1, {{0.0, -70.0}, {180.0, -70.0}}}},
       1,
       0,
       360.0 * 20.0,
       {{{0, -90}, 1.0}, {{-180, -71}, 1.0}}},
      {"pieces of different levels do not join",
       {{1, {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}}}, {2, {{0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}}}},
       0,
       2,
       0.18 - 0.18,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JoinedShores joined = JoinShores(c.pieces);
    EXPECT_EQ(joined.aroundPole, c.aroundPole);
    EXPECT_EQ(joined.unclosed, c.unclosed);
    // The joined rings go through the same tiling, so a wrong join shows as a wrong area even
    // where both counters agree.
    const std::map<Corner, double> land = LandByTile(Tiled(joined.rings));
    EXPECT_NEAR(Total(land), c.land, Quantum);
    for (const auto& [corner, area] : c.someTiles) {
      ASSERT_TRUE(land.contains(corner)) << corner.first << "/" << corner.second;
      EXPECT_NEAR(land.at(corner), area, Quantum) << corner.first << "/" << corner.second;
    }
  }
}

TEST(DetailTiles, LinesAreCutAtTheTilesEdges) {
  TileBuilder builder;
  // From the middle of tile 0/0 diagonally through the corner (1, 1) into tile 1/1,
  // then east into tile 2/1.
  builder.AddLine(mapfiles::LineKind::River, 2, {{0.5, 0.5}, {1.5, 1.5}, {2.5, 1.5}});
  std::map<Corner, std::vector<std::pair<float, float>>> pieces;
  for (const DetailTile& tile : builder.Tiles()) {
    ASSERT_EQ(tile.lines.size(), 1u) << tile.west << "/" << tile.south;
    EXPECT_EQ(tile.lines[0].rank, 2);
    for (const DetailPoint& p : tile.lines[0].points) pieces[{tile.west, tile.south}].emplace_back(p.lonDeg, p.latDeg);
  }
  using Points = std::vector<std::pair<float, float>>;
  // Comparing the whole map also proves that tiles 1/0 and 0/1, which the diagonal touches only at
  // their corner, get no line. A cut point belongs to both neighbours, as (1, 1) and (2, 1.5) do,
  // so the drawn line has no gap. These coordinates are exact in binary, so no tolerance is
  // needed.
  EXPECT_EQ(pieces, (std::map<Corner, Points>{{{0, 0}, Points{{0.5f, 0.5f}, {1.0f, 1.0f}}},
                                              {{1, 1}, Points{{1.0f, 1.0f}, {1.5f, 1.5f}, {2.0f, 1.5f}}},
                                              {{2, 1}, Points{{2.0f, 1.5f}, {2.5f, 1.5f}}}}));
}

}  // namespace
}  // namespace mapgen::detail_tiles
