#include "earthmap/map_drawing.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "base/colors.h"
#include "base/io_error.h"
#include "earthmap/map_layers.h"
#include "graphics/drawing_window.h"
#include "graphics/graphics_cursor.h"
#include "graphics/kernel.h"
#include "graphics/world_window.h"
#include "mapfiles/line_encoder.h"
#include "mapfiles/map_files.h"
#include "mapfiles/map_point.h"
#include "mapfiles/packed_records.h"
#include "tests/support/map_test_support.h"

namespace earthmap {
namespace {

using base::ColorIndex;
using graphics::PixelPoint;
using mapfiles::testing::FloatBytes;
using mapfiles::testing::WriteBytes;
using mapfiles::testing::WriteText;
namespace fs = std::filesystem;

constexpr int Width = 400;
constexpr int Height = 240;
constexpr QRgb White = qRgb(255, 255, 255);
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// What the throwing handler of the tests carries out of the drawing.
struct MissingFile {
  std::string message;
};

// The layers and their settings for one DrawEarthMap; everything off by default.
struct Layers {
  std::int32_t coastFiles = -1;
  bool borders = false;
  bool graticule = false;
  bool cities = false;
  long double graticuleStep = 5.0L;  // degrees
  bool seas = false;
  bool lake1 = false;
  bool lake2 = false;
};

// A projection whose answers are scripted in the order the points come: the n-th
// projected point gets positions[n], the n-th visibility test answers false when n is
// in hidden. Records every projected point.
struct Script {
  std::vector<PixelPoint> positions;
  std::set<std::size_t> hidden;
  std::size_t visibilityTests = 0;
  std::vector<mapfiles::MapPoint> projected;

  CopyPointProc Copy() const {
    return [](const mapfiles::MapPoint& source, mapfiles::MapPoint& destination) { destination = source; };
  }
  VisibleFunc Visible() {
    return [this](const mapfiles::MapPoint&) { return hidden.count(visibilityTests++) == 0; };
  }
  ProjectProc Project() {
    return [this](const mapfiles::MapPoint& point, std::int32_t& x, std::int32_t& y) {
      const std::size_t n = projected.size();
      projected.push_back(point);
      const PixelPoint at = n < positions.size() ? positions[n] : PixelPoint{-1000, -1000};
      x = at.x;
      y = at.y;
    };
  }
};

// A nibble block whose points lie somewhere mid-map; the scripted projection decides
// where they are drawn.
void AppendBlock(std::vector<std::uint8_t>& bytes, bool startFlag, std::int32_t n) {
  const auto start = mapfiles::PackStartRecord(startFlag, 4096, 4096, static_cast<std::uint32_t>(n));
  bytes.insert(bytes.end(), start.begin(), start.end());
  for (std::int32_t i = 0; i < n; ++i) bytes.push_back(mapfiles::PackNibbleDelta(9, 9));
}

// The pixels of row y from x = from up to but without x = to: '#' painted, '.' white.
std::string Row(const QImage& image, int y, int from, int to) {
  std::string row;
  for (int x = from; x < to; ++x) row += image.pixel(x, y) == White ? '.' : '#';
  return row;
}

// Bounding box of the pixels inside area that are not white.
QRect InkBox(const QImage& image, QRect area) {
  area &= image.rect();
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != White) box |= QRect(x, y, 1, 1);
  return box;
}

double D(long double value) { return static_cast<double>(value); }

int Count(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  return count;
}

// Every test draws into a white image bound to the program's kernel, in a working
// directory of its own, with a map drawing and map files of its own.
class MapDrawingTest : public mapfiles::testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    graphics::RegisterFontSubstitutions();
    image_ = QImage(Width, Height, QImage::Format_RGB32);
    image_.fill(White);
    screen_.kernel.Bind(&image_, Width, Height, graphics::WindowDefaultFont());
    screen_.kernel.InitPalette();  // also gives the named colours back their values
    screen_.kernel.SetDamageCallback(nullptr);
    map_->files.missingMapFile = [](const std::string& message) { throw MissingFile{message}; };
  }
  void TearDown() override {
    screen_.kernel.Bind(nullptr, 0, 0, QFont());
    InTemporaryDirectory::TearDown();
  }

  void Draw(const CopyPointProc& copy, const ProjectProc& project, const VisibleFunc& visible, const Layers& l) {
    DrawEarthMap(screen_, *map_, {copy, project, visible},
                 {.coastFileCount = l.coastFiles,
                  .coastColor = base::ColorBlack,
                  .seaFills = l.seas,
                  .lake1 = l.lake1,
                  .lake2 = l.lake2,
                  .borders = l.borders,
                  .borderColor = base::ColorLightRed,
                  .graticule = l.graticule,
                  .graticuleStepDeg = l.graticuleStep,
                  .graticuleColor = base::ColorLightGray,
                  .cities = l.cities,
                  .cityColor = base::ColorMagenta});
  }
  void Draw(Script& script, const Layers& layers) { Draw(script.Copy(), script.Project(), script.Visible(), layers); }

  QRgb Colour(base::ColorIndex index) const { return screen_.kernel.Colors()[static_cast<std::size_t>(index)]; }

  QImage image_;
  graphics::Screen screen_;
  std::unique_ptr<MapData> map_ = std::make_unique<MapData>();
};

TEST_F(MapDrawingTest, CoastFileCountChoosesTheCoastlineFilesInOrder) {
  // One point per file, at latitude code 500 · digit, so that each projected point
  // tells which file it came from.
  for (int digit = 0; digit <= 9; ++digit) {
    const auto start = mapfiles::PackStartRecord(true, 100, static_cast<std::uint32_t>(500 * digit), 0);
    WriteBytes("ERDE_" + std::to_string(digit) + ".BIN", {start.begin(), start.end()});
  }
  struct Case {
    const char* name;
    std::int32_t coastFiles;
    std::vector<int> digits;
  };
  const Case cases[] = {
      {"0: the packed file of digit 0", 0, {0}},
      {"1: the scene's choice", 1, {1}},
      {"3: digits 1 to 3", 3, {1, 2, 3}},
      {"9: all", 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"above 9: as 9", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"-1: none", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script;
    Layers layers;
    layers.coastFiles = c.coastFiles;
    Draw(script, layers);
    std::vector<int> digits;
    for (const mapfiles::MapPoint& p : script.projected)
      digits.push_back(static_cast<int>(std::lround((p.lat + astro::HalfPi) / astro::Pi * mapfiles::MaxCode / 500.0L)));
    EXPECT_EQ(digits, c.digits);
  }
}

TEST_F(MapDrawingTest, MissingPackedCoastlinesAreWrittenFromTheirSourceFirst) {
  // (lon, lat) in degrees, east positive.
  const std::vector<std::pair<long double, long double>> coast = {{10.0L, 50.0L}, {11.0L, 50.5L}, {12.0L, 51.0L}};
  struct Case {
    const char* name;
    const char* file;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<float> floats;
  for (const auto& [lon, lat] : coast) {
    floats.push_back(static_cast<float>(lon * astro::DegreeFactor));
    floats.push_back(static_cast<float>(lat * astro::DegreeFactor));
  }
  floats.insert(floats.end(), {static_cast<float>(900.0L * astro::DegreeFactor), 0.0f, mapfiles::EndPairValue,
                               mapfiles::EndPairValue});
  const std::string eclgraph = "350\n50\n349\n50.5\n348\n51\n900\n0\n999\n0\n";  // westward longitudes
  const Case cases[] = {
      {"from the float file", "ERDE.BIN", FloatBytes(floats)},
      {"from the text file", "ECLGRAPH.DAT", {eclgraph.begin(), eclgraph.end()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"ERDE_0.BIN", "ERDE.BIN", "ECLGRAPH.DAT"}) fs::remove(name);
    map_->files = mapfiles::MapFiles{};
    map_->files.missingMapFile = [](const std::string& message) { throw MissingFile{message}; };
    WriteBytes(c.file, c.bytes);
    Script script;
    Layers layers;
    layers.coastFiles = 0;
    Draw(script, layers);
    EXPECT_TRUE(fs::exists("ERDE_0.BIN"));
    EXPECT_TRUE(map_->files.CoastLines.loaded);
    ASSERT_EQ(script.projected.size(), coast.size());
    // The program's writer truncates its codes: each point comes back within two
    // AngleSteps.
    const double tolerance = D(2.0L * mapfiles::AngleStep) + 1e-6;
    for (std::size_t i = 0; i < coast.size(); ++i) {
      EXPECT_NEAR(script.projected[i].lon, D(coast[i].first * astro::DegreeFactor), tolerance) << i;
      EXPECT_NEAR(script.projected[i].lat, D(coast[i].second * astro::DegreeFactor), tolerance) << i;
    }
  }
}

TEST_F(MapDrawingTest, MissingMapFileReachesTheHandlerWithItsName) {
  struct Case {
    const char* name;
    Layers layers;
    std::string message;
  };
  const auto with = [](auto set) {
    Layers l;
    l.coastFiles = 1;
    set(l);
    return l;
  };
  const Case cases[] = {
      {"borders", with([](Layers& l) { l.borders = true; }), " \"grenze_1.bin\" nicht gefunden ! \a"},
      {"first lakes", with([](Layers& l) { l.lake1 = true; }), " \"lake_1.bin\" nicht gefunden ! \a"},
      {"second lakes", with([](Layers& l) { l.lake2 = true; }), " \"lake_2.bin\" nicht gefunden ! \a"},
      {"second coastline file", with([](Layers& l) { l.coastFiles = 2; }), " \"ERDE_2.BIN\" nicht gefunden ! \a"},
      {"no coastline source at all", with([](Layers& l) { l.coastFiles = 0; }),
       " Weder \"ECLGRAPH.DAT\" noch \"ERDE.BIN\" noch \"ERDE_0.BIN\" gefunden ! \a"},
  };
  WriteBytes("ERDE_1.BIN", {});  // an empty file has no blocks
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script;
    try {
      Draw(script, c.layers);
      ADD_FAILURE() << "the handler was not called";
    } catch (const MissingFile& missing) {
      EXPECT_EQ(missing.message, c.message);
    }
  }
  EXPECT_EQ(cases[4].message.size(), 68u);
}

// However long, a segment paints what the kernel's line between its ends paints, on
// the surface only; one that misses the surface paints nothing. Either way the pen
// ends at the segment's end.
TEST_F(MapDrawingTest, SegmentsOfAnyLengthAreDrawnAsFarAsTheyLieOnTheSurface) {
  struct Case {
    const char* name;
    std::vector<PixelPoint> points;  // one block
    int painted;                     // pixels; -1: some
    std::int32_t penWidth = 1;
    bool asTheKernelDrawsIt = true;  // as DrawLine between the points paints
  };
  const Case cases[] = {
      {"199 right", {{10, 10}, {209, 10}}, 199},
      {"200 right", {{10, 10}, {210, 10}}, 200},
      {"beyond the right edge", {{10, 10}, {5000, 10}}, Width - 10},
      {"up from far below", {{10, 5000}, {10, 10}}, Height - 11},
      {"along a row, from the far left to the far right", {{Min, 10}, {Max - 1, 10}}, Width},
      {"both ends far off, through the surface", {{-3000, -3000}, {3000, 3000}}, Height},
      {"both ends far off, past a corner", {{-3000, 100}, {100, -3000}}, 0},
      {"far off above the surface", {{-50000, -40}, {50000, -60}}, 0},
      {"missing the corner by a third of a pixel, yet painting it", {{-1, 1}, {1, -2}}, 1},
      {"a wide pen reaching in from above", {{-10, -2}, {500, -2}}, -1, 5},
      {"the next segment starts where the pen went", {{10, 10}, {10, -900}, {15, 10}}, 21},
      // The world window's mark of a point too far off to place.
      {"to or from an unplaced point", {{10, 10}, {Max, 10}, {20, 20}, {20, Max}, {-Max, 30}}, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image_.fill(White);
    screen_.kernel.SetLineWidth(c.penWidth);
    std::vector<std::uint8_t> bytes;
    AppendBlock(bytes, true, static_cast<std::int32_t>(c.points.size()) - 1);
    WriteBytes("grenze_1.bin", bytes);
    Script script;
    script.positions = c.points;
    Layers layers;
    layers.borders = true;
    Draw(script, layers);
    EXPECT_EQ(screen_.cursor.x, c.points.back().x);
    EXPECT_EQ(screen_.cursor.y, c.points.back().y);
    const int painted = Width * Height - Count(image_, White);
    if (c.painted >= 0) {
      EXPECT_EQ(painted, c.painted);
    } else {
      EXPECT_GT(painted, 0);
    }

    if (!c.asTheKernelDrawsIt) continue;
    QImage expected(Width, Height, QImage::Format_RGB32);
    expected.fill(White);
    graphics::DrawingKernel kernel;
    kernel.Bind(&expected, Width, Height, QFont());
    kernel.InitPalette();
    kernel.SetLineWidth(c.penWidth);
    for (std::size_t i = 1; i < c.points.size(); ++i)
      kernel.DrawLine(c.points[i - 1].x, c.points[i - 1].y, c.points[i].x, c.points[i].y, base::ColorLightRed);
    EXPECT_TRUE(image_ == expected);
  }
  screen_.kernel.SetLineWidth(1);
}

TEST_F(MapDrawingTest, BlockWithStartFlagZeroContinuesTheLineBefore) {
  // Two blocks of two points each, at x = 10, 20 and 30, 40 on row 10 unless moved.
  struct Case {
    const char* name;
    bool secondStartFlag;
    std::set<std::size_t> hidden;  // of the four points
    int thirdX;
    std::string row;  // x = 0 … 49
  };
  const Case cases[] = {
      {"joined", false, {}, 30, "..........##############################.........."},
      {"StartFlag 1: never joined", true, {}, 30, "..........##########..........##########.........."},
      {"end of the first block hidden", false, {1}, 30, "..............................##########.........."},
      {"start of the second block hidden", false, {2}, 30, "..........##########.............................."},
      {"second block far away", false, {}, 2000, "..........########################################"},
      {"second block far away, StartFlag 1", true, {}, 2000, "..........##########.............................."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image_.fill(White);
    std::vector<std::uint8_t> bytes;
    AppendBlock(bytes, true, 1);
    AppendBlock(bytes, c.secondStartFlag, 1);
    WriteBytes("grenze_1.bin", bytes);
    Script script;
    script.positions = {{10, 10}, {20, 10}, {c.thirdX, 10}, {c.thirdX + 10, 10}};
    script.hidden = c.hidden;
    Layers layers;
    layers.borders = true;
    Draw(script, layers);
    EXPECT_EQ(script.projected.size(), 4u);  // hidden points are projected too
    EXPECT_EQ(Row(image_, 10, 0, 50), c.row);
  }
}

// A line at 10° N on the whole earth at a degree to a pixel, longitudes east of 180°
// shown west of 0° as the scene shows them, its points 5° apart and stored as they
// run, beyond 180° or 360° or below 0° where the line goes on across them. Across
// ±180° the line breaks, in a packed file of either variant and in a polyline; across
// 0° it does not.
TEST_F(MapDrawingTest, LineBreaksWhereItCrossesThe180DegreeSeam) {
  enum class Source { NibbleFile, WordFile, Polylines };
  struct Case {
    const char* name;
    Source source;
    long double fromDeg, toDeg;
    bool acrossSeam;
  };
  const Case cases[] = {
      {"nibble file, east across 180°", Source::NibbleFile, 170.0L, 190.0L, true},
      {"word file, east across 180°", Source::WordFile, 170.0L, 190.0L, true},
      {"word file, west across 180°", Source::WordFile, 190.0L, 170.0L, true},
      {"polyline, east across 180°", Source::Polylines, 170.0L, 190.0L, true},
      {"nibble file, east across 0°", Source::NibbleFile, -10.0L, 10.0L, false},
      {"word file, east across 360°", Source::WordFile, 350.0L, 370.0L, false},
      {"word file, west across 0°", Source::WordFile, 10.0L, -10.0L, false},
      {"polyline, east across 360°", Source::Polylines, 350.0L, 370.0L, false},
  };
  screen_.world.SetViewport(0, 360, 0, 180);
  screen_.world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  const graphics::WorldWindow& world = screen_.world;
  const MapProjection lonLat{
      .copyPoint = [](const mapfiles::MapPoint& s, mapfiles::MapPoint& d) { d = s; },
      .project =
          [&world](const mapfiles::MapPoint& p, std::int32_t& x, std::int32_t& y) {
            const long double lon = p.lon > astro::Pi ? p.lon - astro::TwoPi : p.lon;
            x = world.WorldToPixelX(lon / astro::DegreeFactor);
            y = world.WorldToPixelY(p.lat / astro::DegreeFactor);
          },
      .isVisible = [](const mapfiles::MapPoint&) { return true; },
  };
  constexpr int Row10North = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image_.fill(White);
    std::vector<mapfiles::MapPoint> points;
    const long double step = c.toDeg > c.fromDeg ? 5.0L : -5.0L;
    for (int i = 0; i <= 4; ++i)
      points.push_back(mapfiles::MapPointAt((c.fromDeg + i * step) * astro::DegreeFactor, 10.0L * astro::DegreeFactor));
    if (c.source == Source::Polylines) {
      auto list = std::make_unique<mapfiles::PolylineList>();
      list->lines[0] = mapfiles::MakePolyline(points);
      list->count = 1;
      DrawPolylines(screen_, *list, list->count, lonLat, base::ColorBlack);
    } else {
      const bool word = c.source == Source::WordFile;
      std::vector<std::uint8_t> bytes;
      ASSERT_TRUE(mapfiles::EncodePackedLine(
          points, word ? mapfiles::PackedVariant::Word : mapfiles::PackedVariant::Nibble, true, bytes));
      WriteBytes(word ? "ERDE_0.BIN" : "grenze_1.bin", bytes);
      DrawEarthMap(screen_, *map_, lonLat, {.coastFileCount = word ? 0 : -1, .borders = !word});
    }
    if (c.acrossSeam) {
      // 170° E … 180° at x = 350 … 360, 180° … 170° W at x = 0 … 10, nothing between.
      EXPECT_NE(image_.pixel(352, Row10North), White);
      EXPECT_NE(image_.pixel(5, Row10North), White);
      EXPECT_EQ(InkBox(image_, QRect(12, 0, 337, Height)), QRect());
    } else {
      // 10° W … 10° E at x = 170 … 190.
      EXPECT_EQ(Row(image_, Row10North, 171, 190), std::string(19, '#'));
      EXPECT_EQ(InkBox(image_, QRect(0, 0, 168, Height)), QRect());
      EXPECT_EQ(InkBox(image_, QRect(193, 0, Width - 193, Height)), QRect());
    }
  }
}

TEST_F(MapDrawingTest, EveryFileBeginsWithThePenMoved) {
  // The border file's first block has StartFlag 0, yet is not joined to the last point
  // of the coastline file drawn before it.
  std::vector<std::uint8_t> coast;
  AppendBlock(coast, true, 1);
  WriteBytes("ERDE_1.BIN", coast);
  std::vector<std::uint8_t> borders;
  AppendBlock(borders, false, 1);
  WriteBytes("grenze_1.bin", borders);
  Script script;
  script.positions = {{10, 10}, {20, 10}, {30, 10}, {40, 10}};
  Layers layers;
  layers.coastFiles = 1;
  layers.borders = true;
  Draw(script, layers);
  EXPECT_EQ(Row(image_, 10, 0, 50), "..........##########..........##########..........");
  EXPECT_EQ(image_.pixel(10, 10), Colour(base::ColorBlack));
  EXPECT_EQ(image_.pixel(30, 10), Colour(base::ColorLightRed));
}

TEST_F(MapDrawingTest, FirstLakeFileFillsEachBlockWithoutItsLastPoint) {
  // A square whose block ends at a fifth point off to the right: were that point part
  // of the polygon, the fill would reach (45, 20).
  const std::vector<PixelPoint> square = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {60, 20}};
  struct Case {
    const char* name;
    bool lake1;
    std::int32_t deltas;
    bool filled;
  };
  const Case cases[] = {
      {"lake_1.bin", true, 4, true},
      {"lake_2.bin", false, 4, false},
      {"lake_1.bin, a block of one point", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image_.fill(White);
    std::vector<std::uint8_t> bytes;
    AppendBlock(bytes, true, c.deltas);
    WriteBytes(c.lake1 ? "lake_1.bin" : "lake_2.bin", bytes);
    Script script;
    script.positions = {square.begin(), square.begin() + c.deltas + 1};
    Layers layers;
    layers.lake1 = c.lake1;
    layers.lake2 = !c.lake1;
    Draw(script, layers);
    // The lake fill: light blue at intensity 16, scaled by 18/255.
    const QRgb fill = qRgb(0, 0, 18);
    EXPECT_EQ(screen_.kernel.FillColor(), fill);
    EXPECT_FALSE(screen_.kernel.OutlineOn());
    EXPECT_EQ(image_.pixel(20, 20) == fill, c.filled);
    EXPECT_EQ(image_.pixel(45, 20), White);
    // The line itself, on the right edge, which the fill leaves out.
    if (c.deltas > 0) {
      EXPECT_EQ(image_.pixel(30, 20), Colour(base::ColorLightBlue));
    }
  }
}

TEST_F(MapDrawingTest, FirstLakeFileClosesAHexagonAndATriangleFromBlockEnds) {
  const PixelPoint hexagon[] = {{80, 60}, {70, 77}, {50, 77}, {40, 60}, {50, 43}, {70, 43}};
  const PixelPoint triangle[] = {{150, 40}, {190, 40}, {170, 80}};
  // Blocks 18 … 23 and 79 … 81 have two points: a hidden start in the corner and the
  // corner of the lake at the end; the other blocks are single points in the corner.
  const auto writeLakes = [&](const std::string& name, int blocks, Script& script) {
    std::vector<std::uint8_t> bytes;
    for (int k = 1; k <= blocks; ++k) {
      const bool hex = k >= 18 && k <= 23;
      const bool tri = k >= 79 && k <= 81;
      AppendBlock(bytes, true, hex || tri ? 1 : 0);
      if (hex || tri) {
        script.hidden.insert(script.positions.size());
        script.positions.push_back({1, 1});
        script.positions.push_back(hex ? hexagon[k - 18] : triangle[k - 79]);
      } else {
        script.positions.push_back({2, 2});
      }
    }
    WriteBytes(name, bytes);
  };
  struct Case {
    const char* name;
    bool lake1;
    int blocks;
    bool hexagonFilled, triangleFilled;
  };
  const Case cases[] = {
      {"25 blocks", true, 25, false, false},
      {"26 blocks", true, 26, true, false},
      {"82 blocks", true, 82, true, false},
      {"83 blocks", true, 83, true, true},
      {"83 blocks of lake_2.bin", false, 83, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image_.fill(White);
    Script script;
    writeLakes(c.lake1 ? "lake_1.bin" : "lake_2.bin", c.blocks, script);
    Layers layers;
    layers.lake1 = c.lake1;
    layers.lake2 = !c.lake1;
    Draw(script, layers);
    EXPECT_EQ(script.projected.size(), script.positions.size());
    const QRgb fill = screen_.kernel.FillColor();
    EXPECT_EQ(image_.pixel(60, 60) == fill, c.hexagonFilled);
    EXPECT_EQ(image_.pixel(170, 53) == fill, c.triangleFilled);
    EXPECT_EQ(Count(image_, White) == Width * Height, !c.hexagonFilled);  // nothing else is drawn
  }
}

TEST_F(MapDrawingTest, DamagedFileRaisesIoErrorAndWhatWasDrawnStays) {
  std::vector<std::uint8_t> bytes;
  AppendBlock(bytes, true, 1);
  const auto cut = mapfiles::PackStartRecord(true, 4096, 4096, 5);  // five DeltaRecords announced, two there
  bytes.insert(bytes.end(), cut.begin(), cut.end());
  bytes.insert(bytes.end(), {0x88, 0x88});
  WriteBytes("grenze_1.bin", bytes);
  Script script;
  script.positions = {{10, 10}, {30, 10}, {50, 10}};
  Layers layers;
  layers.borders = true;
  EXPECT_THROW(Draw(script, layers), base::IoError);
  EXPECT_EQ(Row(image_, 10, 0, 40), "..........####################..........");
  EXPECT_EQ(script.projected.size(), 3u);
  EXPECT_FALSE(map_->files.Reader.file);  // closed again
}

// Polylines of points on row 10, x given in pixels; the projection reads x back from
// the longitude, and hides the points whose x is in hidden.
TEST_F(MapDrawingTest, HiddenPointBreaksAPolylineAndIsNotProjected) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> lines;
    std::set<int> hidden;
    int projections;
    int cursorX;
    std::string row;  // x = 0 … 59
  };
  const Case cases[] = {
      {"all visible",
       {{10, 20, 30, 40, 50}},
       {},
       5,
       50,
       "..........########################################.........."},
      {"hidden in the middle",
       {{10, 20, 30, 40, 50}},
       {30},
       4,
       50,
       "..........##########....................##########.........."},
      {"hidden start",
       {{10, 20, 30, 40, 50}},
       {10},
       5,
       50,
       "....................##############################.........."},
      {"hidden end: the pen stays",
       {{10, 20, 30, 40, 50}},
       {50},
       4,
       40,
       "..........##############################...................."},
      {"two lines are not joined",
       {{10, 20}, {30, 40}},
       {},
       4,
       40,
       "..........##########..........##########...................."},
      {"a long segment",
       {{10, 20, 2200, 2205}},
       {},
       4,
       2205,
       "..........##################################################"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image_.fill(White);
    auto list = std::make_unique<mapfiles::PolylineList>();
    for (const std::vector<int>& xs : c.lines) {
      std::vector<mapfiles::MapPoint> points;
      for (int x : xs) points.push_back(mapfiles::MapPointAt(x / 1000.0L, 0.01L));
      list->lines[static_cast<std::size_t>(list->count++)] = mapfiles::MakePolyline(points);
    }
    int projections = 0;
    const auto xOf = [](const mapfiles::MapPoint& p) {
      return static_cast<std::int32_t>(std::lround(p.lon * 1000.0L));
    };
    const MapProjection projection{
        .copyPoint = [](const mapfiles::MapPoint& s, mapfiles::MapPoint& d) { d = s; },
        .project =
            [&](const mapfiles::MapPoint& p, std::int32_t& x, std::int32_t& y) {
              ++projections;
              x = xOf(p);
              y = 10;
            },
        .isVisible = [&](const mapfiles::MapPoint& p) { return c.hidden.count(xOf(p)) == 0; },
    };
    DrawPolylines(screen_, *list, list->count, projection, base::ColorBlack);
    EXPECT_EQ(Row(image_, 10, 0, 60), c.row);
    EXPECT_EQ(projections, c.projections);
    EXPECT_EQ(screen_.cursor.x, c.cursorX);
  }
}

TEST(Graticule, FiveDegreesGive37CirclesAnd37MeridiansOf37Points) {
  auto drawing = std::make_unique<MapDrawing>();
  mapfiles::PointTable buffer{};
  const long double s = 5.0L * astro::DegreeFactor;
  BuildGraticule(*drawing, buffer, s);
  const mapfiles::PolylineList& list = drawing->Graticule;
  EXPECT_TRUE(list.loaded);
  ASSERT_EQ(list.count, 74);
  for (std::int32_t l = 0; l < list.count; ++l) EXPECT_EQ(list.lines[l].count, 37) << l;

  // Circles of latitude, south to north, 5° apart; the polar ones a hair from the poles.
  for (int c = 0; c < 37; ++c) {
    SCOPED_TRACE("circle " + std::to_string(c));
    for (const mapfiles::MapPoint& p : Points(list.lines[c])) EXPECT_NEAR(p.lat, D(-astro::HalfPi + c * s), 2e-6);
  }
  EXPECT_NEAR(D(Points(list.lines[0])[0].lat + astro::HalfPi), 1.95e-7, 0.01e-7);
  EXPECT_NEAR(D(astro::HalfPi - Points(list.lines[36])[0].lat), 7.6e-8, 0.1e-8);
  // A circle runs from 0° round to 360°, 10° a sample.
  const std::span<const mapfiles::MapPoint> equator = Points(list.lines[18]);
  EXPECT_NEAR(equator[9].lon, D(astro::HalfPi), 1e-6);
  EXPECT_NEAR(D(mapfiles::testing::LonDifference(equator[36].lon, 0.0L)), 0.0, 1e-6);

  // Meridian circles turned from −90° on in steps of 5°: from the south pole through
  // their meridian on the equator (sample 9), the north pole (sample 18) and the
  // opposite meridian (sample 27) back to the south pole.
  for (int j = 0; j < 37; ++j) {
    SCOPED_TRACE("meridian " + std::to_string(j));
    const std::span<const mapfiles::MapPoint> m = Points(list.lines[37 + j]);
    const long double turn = -astro::HalfPi + j * s;
    EXPECT_NEAR(D(mapfiles::testing::LonDifference(m[9].lon, turn)), 0.0, 1e-5);
    EXPECT_NEAR(D(mapfiles::testing::LonDifference(m[27].lon, turn + astro::Pi)), 0.0, 1e-5);
    EXPECT_NEAR(m[9].lat, 0.0, 1e-6);
    EXPECT_NEAR(m[4].lat, D(-50.0L * astro::DegreeFactor), 1e-5);
    EXPECT_FLOAT_EQ(m[0].lat, static_cast<float>(-astro::HalfPi));
    EXPECT_NEAR(m[18].lat, D(astro::HalfPi), 1e-6);
    EXPECT_NEAR(m[36].lat, D(-astro::HalfPi), 1e-6);
    EXPECT_FLOAT_EQ(m[20].radius, 1.0f);
  }
}

TEST(Graticule, RebuildsOnlyForAnotherStepAndRefusesUnusableSteps) {
  auto drawing = std::make_unique<MapDrawing>();
  mapfiles::PointTable buffer{};
  const long double five = 5.0L * astro::DegreeFactor;
  BuildGraticule(*drawing, buffer, five);
  const mapfiles::MapPoint* first = drawing->Graticule.lines[0].points.get();
  BuildGraticule(*drawing, buffer, five);
  EXPECT_EQ(drawing->Graticule.lines[0].points.get(), first);  // the same lines
  EXPECT_EQ(drawing->Graticule.count, 74);

  struct Case {
    const char* name;
    long double stepDeg;
    std::int32_t lines;
  };
  const Case cases[] = {
      // −60° − 30° lies below −90° in single floats: circles at −60° … 60° and meridian
      // circles turned by −60° … 90°, which still cover every meridian.
      {"30°: 5 circles and 6 meridian circles", 30.0L, 11},
      {"0.1°: the table fills with circles", 0.1L, mapfiles::MaxPolylines},
      {"0", 0.0L, 0},
      {"negative", -5.0L, 0},
      {"not a number", std::numeric_limits<long double>::quiet_NaN(), 0},
      {"infinite", std::numeric_limits<long double>::infinity(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildGraticule(*drawing, buffer, c.stepDeg * astro::DegreeFactor);
    EXPECT_TRUE(drawing->Graticule.loaded);
    EXPECT_EQ(drawing->Graticule.count, c.lines);
  }
  FreeGraticule(*drawing);
  EXPECT_FALSE(drawing->Graticule.loaded);
  EXPECT_EQ(drawing->Graticule.count, 0);
  EXPECT_FALSE(drawing->Graticule.lines[0].points);
}

TEST_F(MapDrawingTest, GraticuleIsBuiltOnceAndDrawnAgainWithItsFirstStep) {
  // 5° of longitude and latitude to a pixel, north up, 180° W 10 pixels from the
  // corner; longitudes east of 180° are shown west of 0°.
  int projections = 0;
  const ProjectProc lonLat = [&projections](const mapfiles::MapPoint& p, std::int32_t& x, std::int32_t& y) {
    ++projections;
    const long double lon = p.lon > astro::Pi ? p.lon - astro::TwoPi : p.lon;
    x = 10 + static_cast<std::int32_t>(std::lround((lon / astro::DegreeFactor + 180.0L) / 5.0L));
    y = 10 + static_cast<std::int32_t>(std::lround((90.0L - p.lat / astro::DegreeFactor) / 5.0L));
  };
  const CopyPointProc copy = [](const mapfiles::MapPoint& s, mapfiles::MapPoint& d) { d = s; };
  const VisibleFunc always = [](const mapfiles::MapPoint&) { return true; };
  Layers layers;
  layers.graticule = true;

  Draw(copy, lonLat, always, layers);
  EXPECT_EQ(projections, 74 * 37);
  const QImage fiveDegrees = image_;
  // The polar circles run along the map's top and bottom edges, from their first
  // sample east of the seam, 170° W, to 180°.
  EXPECT_EQ(Row(image_, 10, 12, 82), std::string(70, '#'));
  EXPECT_EQ(Row(image_, 46, 12, 82), std::string(70, '#'));
  EXPECT_EQ(image_.pixel(40, 20), Colour(base::ColorLightGray));

  image_.fill(White);
  projections = 0;
  layers.graticuleStep = 10.0L;
  Draw(copy, lonLat, always, layers);
  EXPECT_EQ(projections, 74 * 37);
  EXPECT_TRUE(image_ == fiveDegrees);

  // A map drawing of its own builds its graticule with 10°.
  image_.fill(White);
  map_->drawing = MapDrawing{};
  Draw(copy, lonLat, always, layers);
  EXPECT_FALSE(image_ == fiveDegrees);
  EXPECT_LT(map_->drawing.Graticule.count, 74);
}

TEST_F(MapDrawingTest, SeaFillsStopAtBlackAndReachTheSevenPlacesInDegrees) {
  // One pixel to a degree, the whole earth.
  screen_.world.SetViewport(0, 360, 0, 180);
  screen_.world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  // Each place is one white pixel walled in by black ones; 40.5° N lies on the row
  // of 49.5, which rounds to the even 50.
  const PixelPoint places[] = {{180, 90}, {200, 55}, {220, 72}, {230, 62}, {215, 47}, {216, 44}, {208, 50}};
  for (const PixelPoint& p : places)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) screen_.kernel.PutPixel(p.x + dx, p.y + dy, base::ColorBlack);
  Script script;
  Layers layers;
  layers.seas = true;
  Draw(script, layers);
  EXPECT_EQ(base::ColorWhite, base::ColorBlack);
  const QRgb sea = Colour(base::ColorLightBlue);
  EXPECT_EQ(Count(image_, sea), 7);
  for (const PixelPoint& p : places) EXPECT_EQ(image_.pixel(p.x, p.y), sea) << p.x << "," << p.y;
  EXPECT_TRUE(script.projected.empty());  // the fills do not use the callbacks
}

TEST_F(MapDrawingTest, CityGetsADotAndItsNameBesideIt) {
  WriteText("CITY.DAT", "% Name, Breite, Laenge\nName,Breite,Laenge\nEssen,51.45,7.01\n,10,20\nVersteckt,0,0\n");
  screen_.kernel.SetTextBackground(base::ColorYellow);  // must not show behind the names
  screen_.kernel.SetTextJustify(2, 0);                  // nor move them
  Script script;
  script.positions = {{20, 30}, {20, 80}};
  script.hidden = {2};
  Layers layers;
  layers.cities = true;
  Draw(script, layers);
  ASSERT_EQ(script.projected.size(), 2u);  // the hidden city is not projected
  EXPECT_NEAR(script.projected[0].lat, D(51.45L * astro::DegreeFactor), 1e-6);

  const QRgb city = Colour(base::ColorMagenta);
  const QRect essenDot(19, 29, 3, 3);
  for (const QRect& dot : {essenDot, QRect(19, 79, 3, 3)})
    for (int y = dot.top(); y <= dot.bottom(); ++y)
      for (int x = dot.left(); x <= dot.right(); ++x) EXPECT_EQ(image_.pixel(x, y), city) << x << "," << y;
  // The empty name: nothing but the dot.
  EXPECT_EQ(InkBox(image_, QRect(0, 60, Width, 40)), QRect(19, 79, 3, 3));
  // The name starts 6 pixels right of the dot's centre, in a cell centred on it.
  const std::int32_t h = screen_.kernel.CellHeight();
  const QRect name = InkBox(image_, QRect(22, 0, Width, 60));
  ASSERT_FALSE(name.isEmpty());
  EXPECT_GE(name.left(), 26);
  EXPECT_LE(name.left(), 28);
  EXPECT_GE(name.top(), 30 - h / 2);
  EXPECT_LT(name.bottom(), 30 - h / 2 + h);
  EXPECT_GT(Count(image_, city), 18);  // the glyphs are in the city colour
  EXPECT_EQ(Count(image_, Colour(base::ColorYellow)), 0);
  EXPECT_EQ(InkBox(image_, QRect(0, 0, 19, Height)), QRect());

  // Loaded once: the cities stay when the file has gone.
  const QImage first = image_;
  image_.fill(White);
  fs::remove("CITY.DAT");
  Script again;
  again.positions = script.positions;
  again.hidden = script.hidden;
  Draw(again, layers);
  EXPECT_TRUE(image_ == first);
}

TEST_F(MapDrawingTest, MissingCityFileDrawsNoCitiesAndIsTriedAgain) {
  Script script;
  Layers layers;
  layers.cities = true;
  Draw(script, layers);
  EXPECT_TRUE(script.projected.empty());
  EXPECT_EQ(Count(image_, White), Width * Height);
  WriteText("CITY.DAT", "%\n\nEssen,51.45,7.01\n");
  Draw(script, layers);
  EXPECT_EQ(script.projected.size(), 1u);
}

// The scene's layers with the colours a layer set has unless told otherwise:
// coastlines of digit 1, borders and cities in a longitude–latitude projection
// through the world window.
TEST_F(MapDrawingTest, LayerSetDrawsCoastlinesBordersAndCitiesInItsDefaultColours) {
  std::vector<std::uint8_t> coast;
  const std::vector<mapfiles::MapPoint> coastLine = {mapfiles::MapPointAt(-0.5L, 0.3L),
                                                     mapfiles::MapPointAt(-0.2L, 0.3L)};
  ASSERT_TRUE(mapfiles::EncodePackedLine(coastLine, mapfiles::PackedVariant::Nibble, true, coast));
  WriteBytes("ERDE_1.BIN", coast);
  std::vector<std::uint8_t> borders;
  const std::vector<mapfiles::MapPoint> borderLine = {mapfiles::MapPointAt(0.2L, -0.3L),
                                                      mapfiles::MapPointAt(0.5L, -0.3L)};
  ASSERT_TRUE(mapfiles::EncodePackedLine(borderLine, mapfiles::PackedVariant::Nibble, true, borders));
  WriteBytes("grenze_1.bin", borders);
  WriteText("CITY.DAT", "%\n\nEssen,51.45,7.01\n");

  screen_.world.SetViewport(0, 360, 0, 180);
  screen_.world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  const graphics::WorldWindow& world = screen_.world;
  DrawEarthMap(screen_, *map_,
               {[](const mapfiles::MapPoint& s, mapfiles::MapPoint& d) { d = s; },
                [&world](const mapfiles::MapPoint& p, std::int32_t& x, std::int32_t& y) {
                  x = world.WorldToPixelX(p.lon / astro::DegreeFactor);
                  y = world.WorldToPixelY(p.lat / astro::DegreeFactor);
                },
                [](const mapfiles::MapPoint&) { return true; }},
               {.borders = true, .cities = true});

  // The coastline at 17.19° N (row 73) from 28.6° to 11.5° W, the border at 17.19° S
  // (row 107) from 11.5° to 28.6° E.
  EXPECT_EQ(image_.pixel(160, 73), Colour(base::ColorBlack));
  EXPECT_EQ(image_.pixel(200, 107), Colour(base::ColorLightRed));
  EXPECT_EQ(image_.pixel(187, 39), Colour(base::ColorLightGray));  // Essen, 7° E 51.45° N
  EXPECT_TRUE(map_->files.CityList.loaded);
}

}  // namespace
}  // namespace earthmap
