// The atlas's picture: every path on the world map in the colour of its distance, in
// a working directory of its own with the shipped map files.
#include "cli/pictures/atlas_picture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "cli/run.h"
#include "tests/support/map_test_support.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr int Width = 2000;  // the map 2000 × 1000 pixels, paths 2 pixels wide
constexpr int Height = 1100;

class AtlasPictures : public mapfiles::testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    for (const char* name : {"ERDE_1.BIN", "grenze_1.bin"})
      fs::copy_file(fs::path(SONNENPFAD_MAP_DATA) / name, name, fs::copy_options::overwrite_existing);
  }

  static PictureOptions Png() {
    PictureOptions options;
    options.pngPath = "atlas.png";
    options.width = Width;
    options.height = Height;
    return options;
  }
};

// Whether the pixels around a place of the map, the whole world at 2 : 1 across the
// width, include one of the colour.
bool ColourNear(const QImage& image, double latDeg, double lonDeg, QRgb colour) {
  const int x = static_cast<int>(std::lround((lonDeg + 180.0) / 360.0 * (Width - 1)));
  const int y = static_cast<int>(std::lround((90.0 - latDeg) / 180.0 * ((Width - 2) / 2.0)));
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (image.valid(x + dx, y + dy) && (image.pixel(x + dx, y + dy) & 0xFFFFFF) == colour) return true;
  return false;
}

// Published samples of the viridis scale at 0, 0.5 and 1.
constexpr QRgb ViridisStart = 0x440154;
constexpr QRgb ViridisMiddle = 0x21918c;
constexpr QRgb ViridisEnd = 0xfde725;

// A path along a circle of latitude in ten steps; longitudes beyond 180° come round
// from -180°.
AtlasPath Line(float latDeg, float lonFrom, float lonTo, float distanceKm) {
  AtlasPath path;
  for (int i = 0; i <= 10; ++i) {
    const float lon = lonFrom + (lonTo - lonFrom) * static_cast<float>(i) / 10.0F;
    path.points.push_back({latDeg, lon > 180.0F ? lon - 360.0F : lon});
  }
  path.distanceKm = distanceKm;
  return path;
}

TEST_F(AtlasPictures, EachPathTakesTheColourOfItsDistanceOnTheScale) {
  AtlasPicture atlas;
  atlas.title = "Sonnenpfad-Atlas";
  // The longest path, 500 km, is a round number: the scale runs from 0 to 500 km.
  atlas.paths = {Line(-40.0F, -120.0F, -80.0F, 0.0F), Line(10.0F, -40.0F, 0.0F, 250.0F),
                 Line(40.0F, 60.0F, 100.0F, 500.0F), Line(70.0F, 170.0F, 190.0F, 250.0F)};
  std::ostringstream standardOutput;
  MakeAtlasPicture(Png())->Write(atlas, standardOutput);
  const QImage image("atlas.png");
  ASSERT_EQ(image.size(), QSize(Width, Height));
  EXPECT_TRUE(ColourNear(image, -40.0, -100.0, ViridisStart));
  EXPECT_TRUE(ColourNear(image, 10.0, -20.0, ViridisMiddle));
  EXPECT_FALSE(ColourNear(image, 10.0, -20.0, ViridisEnd));
  EXPECT_TRUE(ColourNear(image, 40.0, 80.0, ViridisEnd));
  // A path across ±180° reaches both edges and does not cross the map.
  EXPECT_TRUE(ColourNear(image, 70.0, 179.5, ViridisMiddle));
  EXPECT_TRUE(ColourNear(image, 70.0, -179.5, ViridisMiddle));
  EXPECT_FALSE(ColourNear(image, 70.0, 0.0, ViridisMiddle));
  EXPECT_EQ(standardOutput.str(), "");
}

TEST_F(AtlasPictures, AComputedAtlasColoursItsLongestWalksAtTheScalesEnd) {
  // On midsummer's day the sun does not set at 75° and 85° N: each walk is stopped
  // after 10 h, 50 km, the longest of the atlas and the end of its scale.
  const std::vector<std::string_view> arguments = {
      "atlas",  "--lat-range", "70:90",       "--lat-step", "10",    "--lon-range", "0:40",   "--lon-step", "20",
      "--date", "21.6.2005",   "--max-hours", "10",         "--png", "atlas.png",   "--size", "2000x1100"};
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run(arguments, out, err, {.walkScreen = {}, .atlas = MakeAtlasPicture}), ExitOk) << err.str();
  const QImage image("atlas.png");
  ASSERT_EQ(image.size(), QSize(Width, Height));
  std::istringstream csv(out.str());
  const auto cellsOf = [](const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
  };
  std::string line;
  std::getline(csv, line);
  const std::vector<std::string> header = cellsOf(line);
  const auto column = [&header](std::string_view name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  int walks = 0;
  while (std::getline(csv, line)) {
    ++walks;
    const std::vector<std::string> cells = cellsOf(line);
    ASSERT_EQ(cells.size(), header.size() - 1) << line;  // the last cell, error, is empty
    EXPECT_EQ(cells[column("distance_km")], "50.0") << line;
    // The path ends where the walk ended.
    EXPECT_TRUE(
        ColourNear(image, std::stod(cells[column("end_lat_deg")]), std::stod(cells[column("end_lon_deg")]), ViridisEnd))
        << line;
  }
  EXPECT_EQ(walks, 4);
}

TEST_F(AtlasPictures, AMissingMapFileStopsTheAtlasBeforeItsWalks) {
  fs::remove("grenze_1.bin");
  const std::vector<std::string_view> arguments = {"atlas", "--png", "atlas.png", "--size", "2000x1100"};
  std::ostringstream out, err;
  EXPECT_EQ(cli::Run(arguments, out, err, {.walkScreen = {}, .atlas = MakeAtlasPicture}), ExitMapFile);
  EXPECT_EQ(err.str(), "sonnenpfad-cli: \"grenze_1.bin\" nicht gefunden !\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(fs::exists("atlas.png"));
}

}  // namespace
}  // namespace cli
