#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "base/colors.h"
#include "base/io_error.h"
#include "earthmap/detail_drawing.h"
#include "graphics/drawing_window.h"
#include "graphics/graphics_cursor.h"
#include "graphics/kernel.h"
#include "graphics/world_window.h"
#include "journey/journey_state.h"
#include "journey/parameter_check.h"
#include "journey/parameter_texts.h"
#include "journey/summary.h"
#include "journey/walk.h"
#include "mapfiles/detail_map.h"
#include "mapfiles/line_encoder.h"
#include "mapfiles/map_files.h"
#include "mapfiles/map_point.h"
#include "scene/picture_map.h"
#include "scene/scene_map.h"
#include "scene/window_canvas.h"
#include "tests/support/map_test_support.h"

namespace scene {
namespace {

using astro::DegreeFactor;
using base::ColorIndex;

constexpr QRgb White = qRgb(255, 255, 255);
constexpr int Width = 800, Height = 600;  // the screen: maxX 799, maxY 599
const journey::JourneyParameters DefaultWalk{51.45L, 7.0L, {22, 12, 2004}, 5.0L, 1.0L};
// --world-map: the world map for the short walks of the tests of the world map.
const SceneOptions WorldMapOnly{.plainWorldMap = true, .installedDataFolder = ""};
// The colour of the test's picture map, and how near a decoded pixel comes to it.
constexpr QRgb PictureGreen = qRgb(60, 140, 60);
constexpr std::string_view HelpLine =
    "\"Esc\": neue Eingabe, \"s\": Speichtung des Bildes, \"Strg-C\": Abbruch des Programms ";

bool NearPictureGreen(QRgb c) {
  return std::abs(qRed(c) - 60) <= 8 && std::abs(qGreen(c) - 140) <= 8 && std::abs(qBlue(c) - 60) <= 8;
}

struct MissingMapFile {
  std::string message;
};
void ThrowMissingMapFile(const std::string& message) { throw MissingMapFile{message}; }

// One line of a packed map file through the points (degrees), as map generators
// encode it.
void WriteMapLine(const std::string& name, const std::vector<std::pair<double, double>>& lonLatDeg) {
  std::vector<mapfiles::MapPoint> points;
  for (const auto& [lon, lat] : lonLatDeg)
    points.push_back(mapfiles::MapPointAt(lon * DegreeFactor, lat * DegreeFactor));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(mapfiles::EncodePackedLine(points, mapfiles::VariantOfFile(name), true, bytes));
  mapfiles::testing::WriteBytes(name, bytes);
}

// A picture map of flat green, larger than the screen's left part it covers.
void WritePictureMap(const std::string& name) {
  QImage picture(700, 800, QImage::Format_RGB32);
  picture.fill(QColor(PictureGreen));
  ASSERT_TRUE(picture.save(QString::fromStdString(name), "JPG", 95));
}

// The start screen on an 800 × 600 screen, in a working directory of its own with a
// small map around the default walk: a coastline along 51.3° N, a border along
// 7.05° E north of it, one city.
class Scene : public mapfiles::testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    graphics::RegisterFontSubstitutions();
    image.fill(White);
    graphics::DrawingKernel& kernel = screen.kernel;
    kernel.Bind(&image, Width, Height, graphics::WindowDefaultFont());
    kernel.SetLineWidth(1);
    kernel.InitPalette();
    kernel.InitScreen("Times Roman", 10, 0);
    maps.worldMap.files.missingMapFile = ThrowMissingMapFile;

    WriteMapFiles();
    journey::EnterJourneyParameters(state, DefaultWalk);
  }

  static void WriteMapFiles() {
    std::vector<std::pair<double, double>> coast, border;
    for (int i = 0; i <= 14; ++i) coast.emplace_back(6.9 + 0.05 * i, 51.3);
    for (int i = 0; i <= 6; ++i) border.emplace_back(7.05, 51.36 + 0.04 * i);
    WriteMapLine("ERDE_1.BIN", coast);
    WriteMapLine("grenze_1.bin", border);
    mapfiles::testing::WriteText("CITY.DAT", "% Testdaten\n\nTeststadt, 51.35, 7.20\n");
    WriteDetailFile(mapfiles::DetailMapFile);
  }

  // A detail map of land around the default walk, with a lake south-east of its start.
  static void WriteDetailFile(std::string_view path) {
    const mapfiles::DetailTile west{
        .west = 6, .south = 51, .ground = mapfiles::Surface::Land, .shores = {}, .lines = {}, .towns = {}};
    mapfiles::DetailTile east{
        .west = 7, .south = 51, .ground = mapfiles::Surface::Land, .shores = {}, .lines = {}, .towns = {}};
    east.shores.push_back({2, {{7.05f, 51.3f}, {7.15f, 51.3f}, {7.15f, 51.4f}, {7.05f, 51.4f}}});
    mapfiles::WriteDetailMap(std::string(path), {west, east});
  }

  // A fresh walk with the given parameters, as the prompts leave it for the scene.
  void NewWalk(const journey::JourneyParameters& walk) {
    state = journey::JourneyState{};
    journey::EnterJourneyParameters(state, walk);
  }

  void DrawStartScreen(const SceneOptions& options = {}) { SceneSetup(screen, maps, state, texts, options); }

  // Pixels of the colour in the columns from x on.
  int PixelsOf(QRgb colour, int fromX = 0) const {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = fromX; x < image.width(); ++x) count += image.pixel(x, y) == colour;
    return count;
  }

  // A blank screen of width × height in place of the 800 × 600 one.
  void UseScreen(int width, int height) {
    image = QImage(width, height, QImage::Format_RGB32);
    image.fill(White);
    screen.kernel.Bind(&image, width, height, graphics::WindowDefaultFont());
  }

  QRgb Colour(base::ColorIndex index) const { return screen.kernel.Colors()[static_cast<std::size_t>(index)]; }

  // Pixels in the detail map's tints from column fromX on.
  int TintPixels(int fromX = 0) const {
    const auto rgb = [](graphics::BaseColor c) { return qRgb(c.red * 4, c.green * 4, c.blue * 4); };
    return PixelsOf(rgb(earthmap::LandTintColor), fromX) + PixelsOf(rgb(earthmap::WaterTintColor), fromX);
  }

  void WalkToTheSummary() {
    WindowCanvas canvas(screen);
    for (int call = 0; call < 1000 && !state.SummaryShown; ++call) journey::JourneyStep(state, canvas);
    ASSERT_TRUE(state.SummaryShown);
  }

  // Every vertex of the packed file that starts a segment and lies in the square
  // map area is painted in colour: the map file was drawn, in that colour.
  void ExpectMapFileDrawn(const std::string& name, base::ColorIndex colour) {
    int checked = 0;
    for (const auto& block : mapfiles::testing::DecodePackedFile(name, mapfiles::VariantOfFile(name))) {
      for (std::size_t i = 0; i + 1 < block.points.size(); ++i) {
        std::int32_t x = 0, y = 0;
        ProjectMapPoint(screen.world, mapfiles::MapPointAt(block.points[i].first, block.points[i].second), x, y);
        if (x < 0 || x >= Height || y < 0 || y >= Height) continue;
        EXPECT_EQ(image.pixel(x, y), Colour(colour)) << name << " vertex " << i << " at " << x << "," << y;
        ++checked;
      }
    }
    EXPECT_GE(checked, 3) << name;
  }

  // The text's cell on the screen is exactly what the kernel draws for the text
  // alone, justified (horizontal, 0) at (x, y) in the font: content, font, colour
  // and place all as expected. Only the cell's top rows are compared where a later
  // text covers the rest.
  void ExpectText(std::int32_t x, std::int32_t y, std::int32_t horizontal, std::string_view font, std::int32_t size,
                  std::int32_t bold, std::string_view text, base::ColorIndex colour, std::int32_t rows = Height) {
    SCOPED_TRACE(std::string(text));
    QImage alone(image.size(), QImage::Format_RGB32);
    alone.fill(White);
    graphics::DrawingKernel kernel;
    kernel.Bind(&alone, alone.width(), alone.height(), graphics::WindowDefaultFont());
    kernel.InitPalette();
    kernel.SetTextJustify(horizontal, 0);
    kernel.SetFont(font, size, bold);
    kernel.OutTextXY(x, y, text, colour);
    const std::int32_t width = kernel.TextWidth(text), height = kernel.TextHeight(text);
    const QRect cell = QRect(horizontal == 2 ? x - width : x, y - height, width, std::min(height, rows)) & image.rect();
    int ink = 0, different = 0;
    for (int row = cell.top(); row <= cell.bottom(); ++row) {
      for (int column = cell.left(); column <= cell.right(); ++column) {
        ink += alone.pixel(column, row) != White;
        different += image.pixel(column, row) != alone.pixel(column, row);
      }
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(different, 0) << "in the cell " << cell.x() << "," << cell.y() << " " << cell.width() << "x"
                            << cell.height();
  }

  QImage image{Width, Height, QImage::Format_RGB32};
  graphics::Screen screen;
  SceneMaps maps;
  journey::JourneyState state;
  journey::ParameterTexts texts;
};

TEST_F(Scene, DefaultWalkIsDrawnInWhiteOverThePictureMap) {
  WritePictureMap(texts.PictureFileName);
  DrawStartScreen();

  ASSERT_TRUE(state.PictureMap);
  const graphics::WorldWindow& world = screen.world;
  EXPECT_EQ(world.PixelX1, PictureDrawWindow.pixelX1);
  EXPECT_EQ(world.PixelX2, PictureDrawWindow.pixelX2);
  EXPECT_EQ(world.PixelY1, PictureDrawWindow.pixelY1);
  EXPECT_EQ(world.PixelY2, PictureDrawWindow.pixelY2);
  EXPECT_EQ(world.WorldX1, PictureDrawWindow.lonDeg1);
  EXPECT_EQ(world.WorldX2, PictureDrawWindow.lonDeg2);
  EXPECT_EQ(world.WorldY1, PictureDrawWindow.latDeg1);
  EXPECT_EQ(world.WorldY2, PictureDrawWindow.latDeg2);
  // The picture at full size from the top-left corner: 700 pixels wide.
  EXPECT_TRUE(NearPictureGreen(image.pixel(0, 0)));
  EXPECT_TRUE(NearPictureGreen(image.pixel(10, 300)));
  EXPECT_TRUE(NearPictureGreen(image.pixel(699, 300)));
  EXPECT_EQ(image.pixel(700, 300), White);

  // The start marker: a light-red disc of radius 2 at 7.0° E, 51.45° N.
  const std::int32_t x0 = 240, y0 = 307;
  EXPECT_EQ(state.LastPixelX, x0);
  EXPECT_EQ(state.LastPixelY, y0);
  EXPECT_EQ(screen.cursor.x, x0);
  EXPECT_EQ(screen.cursor.y, y0);
  const QRgb lightRed = Colour(base::ColorLightRed);
  for (auto [dx, dy] : {std::pair{0, 0}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}, {1, 1}, {-1, -1}})
    EXPECT_EQ(image.pixel(x0 + dx, y0 + dy), lightRed) << dx << "," << dy;
  for (auto [dx, dy] : {std::pair{3, 0}, {-3, 0}, {0, 3}, {0, -3}})
    EXPECT_TRUE(NearPictureGreen(image.pixel(x0 + dx, y0 + dy))) << dx << "," << dy;

  WalkToTheSummary();

  EXPECT_EQ(image.pixel(state.LastPixelX, state.LastPixelY), White);
  int pathPixels = 0;
  for (int y = 280; y < 460; ++y)
    for (int x = 200; x < 320; ++x) pathPixels += image.pixel(x, y) == White;
  EXPECT_GT(pathPixels, 150);
  const QRgb lightBlue = Colour(base::ColorLightBlue);
  int blue = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) blue += image.pixel(x, y) == lightBlue;
  EXPECT_EQ(blue, 0);
  // The summary block at the lower right, first line 100 pixels above the bottom;
  // each line's cell is taller than the spacing, so the next line covers its foot.
  const std::vector<std::string> summary = journey::JourneySummaryLines(state);
  ExpectText(Width - 1 - 10, Height - 1 - 100, 2, "Courier", 12, 1, summary.front(), base::ColorBlack, 15);
  ExpectText(Width - 1 - 10, Height - 1 - 100 + 15 * 4, 2, "Courier", 12, 1, summary.back(), base::ColorBlack);
}

// The summary of five lines starts where it always did, 100 pixels above the bottom;
// one of eight moves up so that its last line ends just above the help line, on the
// smallest screen and on a large one. The help line stays whole either way.
TEST_F(Scene, TheSummaryEndsAboveTheHelpLine) {
  const struct {
    int width, height;
    bool everyTurningPoint;  // eight lines, else five
  } cases[] = {{800, 600, true}, {1920, 1080, true}, {1920, 1080, false}};
  graphics::DrawingKernel probe;
  QImage scratch(8, 8, QImage::Format_RGB32);
  probe.Bind(&scratch, 8, 8, graphics::WindowDefaultFont());
  probe.SetFont("Courier", 12, 0);
  const std::int32_t helpLineHeight = probe.TextHeight(HelpLine);
  ASSERT_GT(helpLineHeight, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.everyTurningPoint ? " 8" : " 5"));
    UseScreen(c.width, c.height);
    NewWalk(DefaultWalk);
    DrawStartScreen();
    const QImage startScreen = image.copy();
    // The walk ends here, with turning points beyond the start and the end point by a
    // degree, or with none.
    const long double degree = 1.0L * DegreeFactor;
    const long double far = c.everyTurningPoint ? degree : 0.0L;
    journey::PathExtremes& extremes = state.PathExtremes;
    extremes.North = {state.Start.Longitude, state.Start.Latitude + far};
    extremes.South = {state.Position.Longitude, state.Position.Latitude - far};
    extremes.West = {state.Position.Longitude - far, state.Position.Latitude};
    extremes.East = {state.Position.Longitude + degree, state.Position.Latitude};
    state.StepCount = 40;
    state.SunFoundUp = true;  // the sun has been up, and now it has set
    state.SunAltitude = journey::StopAltitude - degree;
    WindowCanvas canvas(screen);
    journey::JourneyStep(state, canvas);
    ASSERT_TRUE(state.SummaryShown);
    const std::vector<std::string> summary = journey::JourneySummaryLines(state);
    ASSERT_EQ(summary.size(), c.everyTurningPoint ? 8u : 5u);

    const int maxX = c.width - 1, maxY = c.height - 1;
    const int helpLineTop = maxY - helpLineHeight;
    int overdrawn = 0;
    for (int y = helpLineTop; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) overdrawn += image.pixel(x, y) != startScreen.pixel(x, y);
    EXPECT_EQ(overdrawn, 0) << "pixels of the help line's rows changed by the summary";
    ExpectText(maxX, maxY, 2, "Courier", 12, 0, HelpLine, base::ColorLightRed);
    const int lastY = c.everyTurningPoint ? helpLineTop : maxY - 100 + 15 * 4;
    const int firstY = lastY - 15 * (static_cast<int>(summary.size()) - 1);
    if (!c.everyTurningPoint) {
      EXPECT_EQ(firstY, maxY - 100);
    }
    ExpectText(maxX - 10, firstY, 2, "Courier", 12, 1, summary.front(), base::ColorBlack, 15);
    ExpectText(maxX - 10, lastY, 2, "Courier", 12, 1, summary.back(), base::ColorBlack);
  }
}

// Which map the scene draws: the picture map where it applies, else the detail map for
// a path of less than 3° either way, else the world map; --world-map keeps the world
// map for every walk the picture map does not take.
TEST_F(Scene, TheMapFollowsThePathThePictureAndTheOptions) {
  enum class Map { Picture, Detail, World };
  struct Case {
    const char* name;
    const char* picture;  // content of the picture file: "" none, "jpeg" a good one
    journey::JourneyParameters walk;
    bool plainWorldMap;
    Map expected;
  };
  const Case cases[] = {
      {"a walk of 40 km", "", DefaultWalk, false, Map::Detail},
      {"a walk of 40 km beyond the picture", "jpeg", {48.0L, 11.0L, {22, 12, 2004}, 5.0L, 1.0L}, false, Map::Detail},
      {"a picture that is no JPEG", "nur Text", DefaultWalk, false, Map::Detail},
      {"a walk of 800 km", "", {51.45L, 7.0L, {22, 12, 2004}, 100.0L, 10.0L}, false, Map::World},
      {"a walk across 180 degrees", "", {51.45L, 179.9L, {22, 12, 2004}, 5.0L, 1.0L}, false, Map::Detail},
      {"a walk whose view reaches beyond 180 degrees",
       "",
       {51.45L, 179.8L, {22, 12, 2004}, 5.0L, 1.0L},
       false,
       Map::Detail},
      {"a path that fits the picture", "jpeg", DefaultWalk, false, Map::Picture},
      {"--world-map", "", DefaultWalk, true, Map::World},
      {"--world-map and the picture", "jpeg", DefaultWalk, true, Map::Picture},
  };
  texts.DrawCities = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(texts.PictureFileName.c_str());
    if (std::string(c.picture) == "jpeg")
      WritePictureMap(texts.PictureFileName);
    else if (*c.picture != '\0')
      mapfiles::testing::WriteText(texts.PictureFileName, c.picture);
    NewWalk(c.walk);
    image.fill(White);

    ASSERT_NO_THROW(DrawStartScreen({.plainWorldMap = c.plainWorldMap, .installedDataFolder = ""}));

    EXPECT_EQ(state.PictureMap, c.expected == Map::Picture);
    EXPECT_EQ(NearPictureGreen(image.pixel(10, 300)), c.expected == Map::Picture);
    EXPECT_EQ(TintPixels() > 1000, c.expected == Map::Detail);
    graphics::WorldWindow expected;
    if (c.expected == Map::Detail) SetDetailWindow(expected, state.PathExtremes, Width - 1, Height - 1);
    if (c.expected == Map::World) SetMapWindow(expected, state.PathExtremes, Width - 1, Height - 1);
    if (c.expected == Map::Picture) SetFixedWindow(expected, PictureDrawWindow);
    const graphics::WorldWindow& world = screen.world;
    EXPECT_EQ(world.PixelX2, expected.PixelX2);
    EXPECT_EQ(world.PixelY2, expected.PixelY2);
    EXPECT_EQ(world.WorldX1, expected.WorldX1);
    EXPECT_EQ(world.WorldX2, expected.WorldX2);
    EXPECT_EQ(world.WorldY1, expected.WorldY1);
    EXPECT_EQ(world.WorldY2, expected.WorldY2);
    if (c.expected == Map::Detail) {
      // The cities of CITY.DAT belong to the world map, whatever the answer.
      std::int32_t x = 0, y = 0;
      ProjectMapPoint(world, mapfiles::MapPointAt(7.20L * DegreeFactor, 51.35L * DegreeFactor), x, y);
      EXPECT_NE(image.pixel(x, y), Colour(base::ColorLightGray)) << "the city of CITY.DAT";
    }
  }
}

// The detail map's window: the square viewport, a kilometre east as long as one north
// at the map's middle latitude, and the planned path inside with a twentieth of the
// square to spare on every side, on a small screen and a wide one, for walks that run
// mostly south and one of a northern summer day that runs mostly east.
TEST_F(Scene, TheDetailMapHasTrueProportionsAndAMarginAroundThePath) {
  const struct {
    int width, height;
    journey::JourneyParameters walk;
  } cases[] = {
      {800, 600, DefaultWalk},
      {1920, 1080, DefaultWalk},
      {1920, 1080, {38.72L, -9.14L, {21, 6, 2005}, 5.0L, 1.0L}},
      {800, 600, {60.17L, 24.94L, {21, 6, 2005}, 3.0L, 1.0L}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                 std::to_string(static_cast<double>(c.walk.latitudeDeg)));
    UseScreen(c.width, c.height);
    NewWalk(c.walk);
    DrawStartScreen({.plainWorldMap = false, .installedDataFolder = ""});

    const graphics::WorldWindow& world = screen.world;
    const int maxY = c.height - 1;
    ASSERT_EQ(world.PixelX1, 0);
    ASSERT_EQ(world.PixelX2, maxY);
    ASSERT_EQ(world.PixelY1, 0);
    ASSERT_EQ(world.PixelY2, maxY);
    const long double middleLat = (world.WorldY1 + world.WorldY2) / 2;
    EXPECT_NEAR(static_cast<double>(world.ScaleX / world.ScaleY),
                static_cast<double>(std::cos(middleLat * DegreeFactor)), 1e-12);
    const journey::PathExtremes& e = state.PathExtremes;
    const int left = world.WorldToPixelX(e.West.Longitude / DegreeFactor);
    const int right = world.WorldToPixelX(e.East.Longitude / DegreeFactor);
    const int top = world.WorldToPixelY(e.North.Latitude / DegreeFactor);
    const int bottom = world.WorldToPixelY(e.South.Latitude / DegreeFactor);
    const int margin = maxY / 20;
    EXPECT_GE(std::min({left, top, maxY - right, maxY - bottom}), margin - 1);
    // The larger side of the path sets the scale: its margins are a twentieth.
    EXPECT_LE(std::min(left + (maxY - right), top + (maxY - bottom)), 2 * margin + 2);
    EXPECT_EQ(TintPixels(c.height), 0) << "the map reaches into the texts' strip";
    EXPECT_GT(TintPixels(), maxY * maxY / 2);

    // The live walk draws in this window, in the world map's light blue, and ends
    // inside the margin as the planned path does.
    WalkToTheSummary();
    EXPECT_EQ(image.pixel(state.LastPixelX, state.LastPixelY), Colour(base::ColorLightBlue));
    EXPECT_GE(std::min({state.LastPixelX, state.LastPixelY, maxY - state.LastPixelX, maxY - state.LastPixelY}),
              margin - 1);
  }
}

// A detail map file that is missing or damaged: the world map sized to the path in its
// place, the whole start screen, then the error naming the file. Where the working
// folder has no file, the installed data folder's is used.
TEST_F(Scene, AMissingOrDamagedDetailFileGivesTheWorldMapAndTheError) {
  namespace fs = std::filesystem;
  const std::string installed = (fs::current_path() / "installiert").string();
  fs::create_directory(installed);
  const std::string installedFile = (fs::path(installed) / mapfiles::DetailMapFile).string();
  const std::string here(mapfiles::DetailMapFile);
  const struct {
    const char* name;
    const char* content;  // in the working folder; nullptr none, "" the good file
    bool inInstalledFolder;
    std::string failing;  // the file named by the error; empty: the detail map is drawn
  } cases[] = {
      {"missing", nullptr, false, installedFile},
      {"only in the installed folder", nullptr, true, ""},
      {"not a detail map", "SPDETAIL kaputt", false, here},
      {"cut short, and a good one installed", "half", true, here},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(here.c_str());
    std::remove(installedFile.c_str());
    if (c.inInstalledFolder) WriteDetailFile(installedFile);
    if (c.content != nullptr) {
      WriteDetailFile(here);
      if (std::string(c.content) == "half")
        fs::resize_file(here, fs::file_size(here) / 2);
      else
        mapfiles::testing::WriteText(here, c.content);
    }
    maps = SceneMaps{};
    maps.worldMap.files.missingMapFile = ThrowMissingMapFile;
    NewWalk(DefaultWalk);
    image.fill(White);

    std::string failed;
    try {
      DrawStartScreen({.plainWorldMap = false, .installedDataFolder = installed});
    } catch (const base::IoError& error) {
      failed = error.fileName();
      EXPECT_NE(std::string(error.what()).find(failed), std::string::npos);
    }

    EXPECT_EQ(failed, c.failing);
    if (c.failing.empty()) {
      EXPECT_GT(TintPixels(), 1000);
      continue;
    }
    EXPECT_EQ(TintPixels(), 0);
    graphics::WorldWindow expected;
    SetMapWindow(expected, state.PathExtremes, Width - 1, Height - 1);
    EXPECT_EQ(screen.world.WorldX1, expected.WorldX1);
    EXPECT_EQ(screen.world.WorldY2, expected.WorldY2);
    ExpectMapFileDrawn("ERDE_1.BIN", base::ColorBlack);
    EXPECT_EQ(image.pixel(state.LastPixelX, state.LastPixelY), Colour(base::ColorLightRed)) << "start marker";
    ExpectText(Width - 1, Height - 1, 2, "Courier", 12, 0, HelpLine, base::ColorLightRed);
  }
}

TEST_F(Scene, WorldMapShowsCoastlineOneAndTheBordersWithThePathInLightBlue) {
  DrawStartScreen(WorldMapOnly);

  ASSERT_FALSE(state.PictureMap);
  ExpectMapFileDrawn("ERDE_1.BIN", base::ColorBlack);
  ExpectMapFileDrawn("grenze_1.bin", base::ColorLightRed);
  EXPECT_EQ(image.pixel(state.LastPixelX, state.LastPixelY), Colour(base::ColorLightRed)) << "start marker";

  WalkToTheSummary();
  EXPECT_EQ(image.pixel(state.LastPixelX, state.LastPixelY), Colour(base::ColorLightBlue));
}

// --world-map: the walk of a few kilometres gets the world map sized to its path all
// the same, and the picture map still wins where the path fits it.
TEST_F(Scene, TheWorldMapOptionKeepsTheWorldMapAndThePictureMap) {
  DrawStartScreen(WorldMapOnly);

  ASSERT_FALSE(state.PictureMap);
  EXPECT_EQ(screen.world.PixelX2, Height - 1);  // the square viewport of the world map
  EXPECT_LT(screen.world.WorldX1, DefaultWalk.longitudeDeg) << "the start inside the map";
  EXPECT_GT(screen.world.WorldX2, DefaultWalk.longitudeDeg);
  ExpectMapFileDrawn("ERDE_1.BIN", base::ColorBlack);
  ExpectMapFileDrawn("grenze_1.bin", base::ColorLightRed);

  WritePictureMap(texts.PictureFileName);
  NewWalk(DefaultWalk);
  DrawStartScreen(WorldMapOnly);

  EXPECT_TRUE(state.PictureMap);
  EXPECT_EQ(screen.world.PixelX1, PictureDrawWindow.pixelX1);
  EXPECT_TRUE(NearPictureGreen(image.pixel(10, 300)));
}

TEST_F(Scene, CitiesOnlyWhenAskedFor) {
  for (bool cities : {false, true}) {
    SCOPED_TRACE(cities);
    texts.DrawCities = cities;
    NewWalk(DefaultWalk);
    DrawStartScreen(WorldMapOnly);
    std::int32_t x = 0, y = 0;
    ProjectMapPoint(screen.world, mapfiles::MapPointAt(7.20L * DegreeFactor, 51.35L * DegreeFactor), x, y);
    const QRgb lightGray = Colour(base::ColorLightGray);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(image.pixel(x + dx, y + dy) == lightGray, cities);
  }
}

// A short walk across 180° gets the detail map its size calls for, across the seam:
// the tiles of both sides, the start and the path where they are.
TEST_F(Scene, AShortPathAcross180DegreesGetsTheDetailMapAcrossTheSeam) {
  // Land beyond 180°; the tile west of it is missing, so open water.
  const mapfiles::DetailTile beyond{
      .west = -180, .south = 51, .ground = mapfiles::Surface::Land, .shores = {}, .lines = {}, .towns = {}};
  mapfiles::WriteDetailMap(std::string(mapfiles::DetailMapFile), {beyond});
  NewWalk({51.45L, 179.9L, {22, 12, 2004}, 5.0L, 1.0L});
  DrawStartScreen();

  const graphics::WorldWindow& world = screen.world;
  EXPECT_EQ(world.PixelX2, Height - 1) << "the square of the detail map";
  EXPECT_LT(world.WorldX1, 180.0L);
  EXPECT_GT(world.WorldX2, 180.0L);
  const int seam = world.WorldToPixelX(180.0L);
  const int middle = (world.PixelY1 + world.PixelY2) / 2;
  const auto rgb = [](graphics::BaseColor c) { return qRgb(c.red * 4, c.green * 4, c.blue * 4); };
  EXPECT_EQ(image.pixel(seam - 5, middle), rgb(earthmap::WaterTintColor)) << "west of the seam";
  EXPECT_EQ(image.pixel(seam + 5, middle), rgb(earthmap::LandTintColor)) << "east of it, from the tile at -180°";
  EXPECT_EQ(state.LastPixelX, world.WorldToPixelX(179.9L));

  WalkToTheSummary();
  const long double eastDeg = state.PathExtremes.East.Longitude / DegreeFactor;
  EXPECT_GT(eastDeg, 180.0L) << "east as followed along the path, past 180°";
  EXPECT_LT(world.WorldToPixelX(eastDeg), world.PixelX2) << "inside the map";
  EXPECT_GT(state.LastPixelX, 0);
  EXPECT_LT(state.LastPixelX, world.PixelX2);
  const std::vector<std::string> summary = journey::JourneySummaryLines(state);
  EXPECT_EQ(
      std::count_if(summary.begin(), summary.end(), [](const std::string& line) { return line.starts_with("westl."); }),
      0)
      << "the west of the path is its start";
}

// Under the midnight sun the walk outlasts its plan by weeks and leaves the map drawn
// for it: the map is drawn again for the whole path so far, which is drawn on it, and
// the walk goes on as it would have without a screen; its end lies on the map.
TEST_F(Scene, AWalkThatLeavesItsMapGetsTheMapDrawnAgainWithThePathSoFar) {
  NewWalk({69.65L, 18.96L, {21, 6, 2005}, 5.0L, 1.0L});
  DrawStartScreen();
  const long double plannedNorthDeg = screen.world.WorldY2;
  WindowCanvas canvas(screen);
  int redraws = 0;
  for (int call = 0; call < 100'000 && !state.SummaryShown; ++call) {
    journey::JourneyStep(state, canvas);
    if (!state.OffTheMap) continue;
    RedrawScene(screen, maps, state, texts, {});
    ++redraws;
    ASSERT_FALSE(state.OffTheMap) << "the new map holds the path";
  }
  ASSERT_TRUE(state.SummaryShown);
  EXPECT_GT(redraws, 0);
  const graphics::WorldWindow& world = screen.world;
  EXPECT_GT(world.WorldY2, plannedNorthDeg) << "the map grew north with the walk";

  journey::JourneyState headless = journey::PreparedAgain(state);
  journey::NullJourneyCanvas nowhere;
  while (!headless.SummaryShown) journey::JourneyStep(headless, nowhere);
  EXPECT_EQ(state.StepCount, headless.StepCount);
  EXPECT_EQ(state.Position.Latitude, headless.Position.Latitude);
  EXPECT_EQ(state.Position.Longitude, headless.Position.Longitude);

  const int endX = world.WorldToPixelX(MapLongitudeDeg(world, state.Position.Longitude / DegreeFactor));
  const int endY = world.WorldToPixelY(state.Position.Latitude / DegreeFactor);
  EXPECT_EQ(state.LastPixelX, endX);
  EXPECT_EQ(state.LastPixelY, endY);
  EXPECT_GE(endX, world.PixelX1);
  EXPECT_LE(endX, world.PixelX2);
  EXPECT_GE(endY, world.PixelY1);
  EXPECT_LE(endY, world.PixelY2);
  EXPECT_GT(PixelsOf(Colour(base::ColorLightBlue)), 1000) << "the whole path drawn again";
}

TEST_F(Scene, StartTextsAsTypedAndTheHelpLine) {
  texts.LatitudeText = "51,45";  // printed as typed, not as the number read
  DrawStartScreen();

  graphics::DrawingKernel probe;
  QImage scratch(8, 8, QImage::Format_RGB32);
  probe.Bind(&scratch, 8, 8, graphics::WindowDefaultFont());
  probe.SetFont("Courier", 12, 1);
  const std::int32_t cw = probe.CellWidth();
  ASSERT_GT(cw, 0);
  const std::int32_t right = Width - 1 - 10;
  ExpectText(right, 2 * cw, 2, "Courier", 12, 1, "22.12.2004", base::ColorBlack);
  ExpectText(right, 4 * cw, 2, "Courier", 12, 1, "Startort: 51,45\xB0, 7.0\xB0", base::ColorBlack);
  ExpectText(right, 6 * cw, 2, "Courier", 12, 1, "Geschwindigkeit: 5 km/h", base::ColorBlack);
  ExpectText(Width - 1, Height - 1, 2, "Courier", 12, 0, HelpLine, base::ColorLightRed);
  // Left in the walk's small font.
  probe.SetFont("Courier", 8, 0);
  EXPECT_EQ(screen.kernel.CellWidth(), probe.CellWidth());
  EXPECT_EQ(screen.kernel.CellHeight(), probe.CellHeight());
}

TEST_F(Scene, AMissingMapFileGoesToTheHandlerByName) {
  for (const char* name : {"ERDE_1.BIN", "grenze_1.bin"}) {
    SCOPED_TRACE(name);
    WriteMapFiles();
    std::remove(name);
    NewWalk(DefaultWalk);
    try {
      DrawStartScreen(WorldMapOnly);
      ADD_FAILURE() << "the scene was drawn without " << name;
    } catch (const MissingMapFile& missing) {
      EXPECT_EQ(missing.message, mapfiles::MissingMapFileMessage(name));
    }
  }
}

TEST(WindowCanvas, DrawsThroughTheKernelWorldWindowAndCursorOfItsScreen) {
  QImage surface(40, 30, QImage::Format_RGB32);
  surface.fill(White);
  graphics::Screen screen;
  graphics::DrawingKernel& kernel = screen.kernel;
  kernel.Bind(&surface, 40, 30, QFont());
  kernel.InitPalette();
  screen.world.SetViewport(0, 39, 0, 29);
  screen.world.SetWorld(0, 39, 0, 29);
  const graphics::GraphicsCursor& cursor = screen.cursor;
  WindowCanvas canvas(screen);

  EXPECT_EQ(canvas.GetMaxX(), 39);
  EXPECT_EQ(canvas.GetMaxY(), 29);
  EXPECT_EQ(canvas.WorldToPixelX(5), 5);
  EXPECT_EQ(canvas.WorldToPixelY(5), 24);
  canvas.MoveTo(5, 24);
  canvas.LineTo(15, 24, base::ColorLightRed);
  EXPECT_EQ(cursor.x, 15);
  EXPECT_EQ(cursor.y, 24);
  const QRgb lightRed = kernel.Colors()[static_cast<std::size_t>(base::ColorLightRed)];
  EXPECT_EQ(surface.pixel(5, 24), lightRed);
  EXPECT_EQ(surface.pixel(14, 24), lightRed);
  EXPECT_EQ(surface.pixel(5, 23), White);
  canvas.SetLineWidth(2);
  canvas.LineTo(15, 10, base::ColorLightRed);
  int wide = 0;
  for (int x = 13; x <= 17; ++x) wide += surface.pixel(x, 17) == lightRed;
  EXPECT_GE(wide, 2) << "a line of width 2";
  canvas.SetFillColor(255, base::ColorLightBlue, base::ColorLightBlue);
  canvas.DrawEllipse(30, 5, 2, 2);
  EXPECT_EQ(surface.pixel(30, 5), kernel.Colors()[static_cast<std::size_t>(base::ColorLightBlue)]);
}

}  // namespace
}  // namespace scene
