#include "earthmap/detail_drawing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include "base/colors.h"
#include "graphics/drawing_window.h"
#include "graphics/kernel.h"
#include "graphics/screen.h"
#include "graphics/world_window.h"
#include "mapfiles/detail_map.h"

namespace earthmap {
namespace {

using mapfiles::DetailTile;

constexpr int Width = 400, Height = 240;  // the map's square is 0 … 239, the strip right of it the texts'
constexpr QRgb White = qRgb(255, 255, 255);

class DetailDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics::RegisterFontSubstitutions();
    image.fill(White);
    graphics::DrawingKernel& kernel = screen.kernel;
    kernel.Bind(&image, Width, Height, graphics::WindowDefaultFont());
    kernel.InitPalette();
    kernel.SetFont("Courier", 12, 0);
    // 9.9° … 10.7° E by 50.1° … 50.9° N in the square viewport: the tile edge at 10° E
    // lies inside it.
    screen.world.SetViewport(0, Height - 1, 0, Height - 1);
    screen.world.SetWorld(9.9L, 10.7L, 50.1L, 50.9L);
  }

  QRgb Colour(base::ColorIndex index) const { return screen.kernel.Colors()[static_cast<std::size_t>(index)]; }
  int X(double lon) const { return screen.world.WorldToPixelX(lon); }
  int Y(double lat) const { return screen.world.WorldToPixelY(lat); }
  QRgb At(double lon, double lat) const { return image.pixel(X(lon), Y(lat)); }
  // Pixels of colour in the column of lon between the rows of the two latitudes.
  int InColumn(double lon, double latFrom, double latTo, QRgb colour) const {
    int count = 0;
    for (int y = Y(latTo); y <= Y(latFrom); ++y) count += image.pixel(X(lon), y) == colour;
    return count;
  }

  QImage image{Width, Height, QImage::Format_RGB32};
  graphics::Screen screen;
};

// Two tiles: 9° E all land; 10° E water with land west of 10.5° E (its ring cut by the
// tile's edges), a lake in that land, a river and a border that run far beyond the
// viewport, and two towns, one whose name would cross the viewport's right edge.
std::vector<DetailTile> TwoTiles() {
  DetailTile land{.west = 9, .south = 50, .ground = mapfiles::Surface::Land, .shores = {}, .lines = {}, .towns = {}};
  DetailTile coast{.west = 10, .south = 50, .ground = mapfiles::Surface::Water, .shores = {}, .lines = {}, .towns = {}};
  coast.shores.push_back({1, {{10.0f, 50.0f}, {10.5f, 50.0f}, {10.5f, 51.0f}, {10.0f, 51.0f}}});
  coast.shores.push_back({2, {{10.1f, 50.4f}, {10.2f, 50.4f}, {10.2f, 50.5f}, {10.1f, 50.5f}}});
  coast.lines.push_back({mapfiles::LineKind::River, 1, {{9.5f, 50.25f}, {12.0f, 50.25f}}});
  coast.lines.push_back({mapfiles::LineKind::Border, 1, {{10.3f, 49.0f}, {10.3f, 52.0f}}});
  coast.towns.push_back({"Innenstadt", {10.15f, 50.75f}, 50000});
  coast.towns.push_back({"Randstadt", {10.66f, 50.6f}, 90000});
  return {land, coast};
}

TEST_F(DetailDrawing, TintsShoresLinesAndTownsStayInsideTheSquare) {
  DrawDetailMap(screen, TwoTiles());

  const QRgb land = Colour(LandTint), water = Colour(WaterTint), shore = Colour(base::ColorDarkGray);
  EXPECT_NE(land, water);
  EXPECT_NE(land, White);
  EXPECT_NE(water, White);
  EXPECT_EQ(At(9.95, 50.6), land) << "the land tile's ground";
  EXPECT_EQ(At(10.05, 50.6), land) << "the land ring";
  EXPECT_EQ(At(10.6, 50.8), water) << "the water tile's ground east of the shore";
  EXPECT_EQ(At(10.15, 50.45), water) << "the lake on the land";
  EXPECT_GE(InColumn(10.5, 50.3, 50.9, shore), 50) << "the shore at 10.5° E";
  EXPECT_GE(InColumn(10.1, 50.41, 50.49, shore), 10) << "the lake's shore";
  EXPECT_EQ(InColumn(10.0, 50.3, 50.9, shore), 0) << "the tile's edge that closes the land ring is no shore";
  EXPECT_EQ(At(10.6, 50.25), Colour(base::ColorCyan)) << "the river";
  EXPECT_EQ(At(10.3, 50.8), Colour(base::ColorLightRed)) << "the border";
  EXPECT_EQ(At(10.15, 50.75), Colour(base::ColorBlack)) << "the town's dot";
  EXPECT_NE(At(10.66, 50.6), Colour(base::ColorBlack)) << "the town whose name would leave the square";

  int ink = 0;
  for (int y = Y(50.75) - 6; y <= Y(50.75) + 6; ++y)
    for (int x = X(10.15) + 6; x < X(10.15) + 60; ++x) ink += image.pixel(x, y) != land;
  EXPECT_GT(ink, 20) << "the town's name right of its dot";
  int outside = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = Height; x < Width; ++x) outside += image.pixel(x, y) != White;
  EXPECT_EQ(outside, 0) << "pixels drawn right of the square";
}

// A crowd of towns on a small square: the names placed never touch one another or a
// dot, all lie in the area, the largest town always gets its name and a lone town
// its own.
TEST_F(DetailDrawing, TownNamesNeverOverlap) {
  DetailTile tile{.west = 10, .south = 50, .ground = mapfiles::Surface::Land, .shores = {}, .lines = {}, .towns = {}};
  std::uint32_t population = 1000;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      population = population * 7919 % 100003;  // a jumbled order of sizes
      tile.towns.push_back({"Ort" + std::to_string(i * 12 + j),
                            {10.0f + 0.04f * static_cast<float>(i), 50.3f + 0.04f * static_cast<float>(j)},
                            population});
    }
  tile.towns.push_back({"Riesenstadt", {10.25f, 50.35f}, 200000});
  tile.towns.push_back({"Einsam", {9.92f, 50.2f}, 1});
  const QRect area(0, 0, Height, Height);

  const std::vector<TownLabel> labels = PlaceTownLabels({tile}, screen.world, screen.kernel, area);

  ASSERT_GE(labels.size(), 8u);
  EXPECT_LT(labels.size(), tile.towns.size() / 2) << "a crowd keeps only the names that fit";
  EXPECT_EQ(labels.front().name, "Riesenstadt");
  EXPECT_EQ(labels.back().name, "Einsam");
  for (std::size_t a = 0; a < labels.size(); ++a) {
    const QRect dotA(labels[a].dot.x - 1, labels[a].dot.y - 1, 3, 3);
    EXPECT_TRUE(area.contains(labels[a].nameBox) && area.contains(dotA)) << labels[a].name;
    EXPECT_GT(labels[a].nameBox.width(), 20) << labels[a].name;
    for (std::size_t b = a + 1; b < labels.size(); ++b) {
      const QRect dotB(labels[b].dot.x - 1, labels[b].dot.y - 1, 3, 3);
      for (const QRect& boxA : {labels[a].nameBox, dotA})
        for (const QRect& boxB : {labels[b].nameBox, dotB})
          EXPECT_FALSE(boxA.intersects(boxB)) << labels[a].name << " and " << labels[b].name;
    }
  }
}

}  // namespace
}  // namespace earthmap
