#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "base/colors.h"
#include "earthmap/map_drawing.h"
#include "graphics/kernel.h"
#include "graphics/world_window.h"
#include "mapfiles/map_files.h"
#include "mapfiles/map_point.h"
#include "tests/support/map_test_support.h"

namespace earthmap {
namespace {

namespace fs = std::filesystem;

// The shipped map files in the working directory, drawn into a white image in a
// longitude–latitude projection through the world window, every point visible and
// longitudes east of 180° shown west of 0°, as the scene shows them.
class ShippedMap : public mapfiles::testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    for (const char* name : {"ERDE_1.BIN", "grenze_1.bin", "lake_1.bin", "lake_2.bin"})
      fs::copy_file(fs::path(SONNENPFAD_DATA_DIR) / name, name);
  }

  void Bind(int width, int height) {
    image = QImage(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    screen.kernel.Bind(&image, width, height, QFont("System"));
    screen.kernel.InitPalette();
    screen.world.SetViewport(0, width - 1, 0, height - 1);
  }

  MapProjection LonLat() const {
    const graphics::WorldWindow& world = screen.world;
    return {
        .copyPoint = [](const mapfiles::MapPoint& from, mapfiles::MapPoint& to) { to = from; },
        .project =
            [&world](const mapfiles::MapPoint& point, std::int32_t& x, std::int32_t& y) {
              long double lon = point.lon;
              if (lon > astro::Pi) lon -= astro::TwoPi;
              x = world.WorldToPixelX(lon / astro::DegreeFactor);
              y = world.WorldToPixelY(point.lat / astro::DegreeFactor);
            },
        .isVisible = [](const mapfiles::MapPoint&) { return true; },
    };
  }

  QImage image;
  graphics::Screen screen;
};

// The whole earth at half a degree per pixel: coastlines, borders and both lake
// files; no cities, whose labels would depend on font rasterisation.
TEST_F(ShippedMap, RendersAsTheReferenceImage) {
  constexpr int Width = 720;
  constexpr int Height = 360;
  Bind(Width, Height);
  screen.world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  MapData map;
  DrawEarthMap(
      screen, map, LonLat(),
      {.coastFileCount = 1, .lake1 = true, .lake2 = true, .borders = true, .borderColor = base::ColorLightRed});
  const QString reference = QStringLiteral(SONNENPFAD_TEST_DATA_DIR "/shipped_world_map.png");
  QImage expected(reference);
  if (expected.isNull()) {
    image.save(QString::fromStdString((previous_ / "shipped_world_map.png").string()));
    FAIL() << "no reference image at " << reference.toStdString()
           << "; the rendering was written to the test's working directory for inspection";
  }
  expected = expected.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(expected.size(), image.size());
  int differing = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) differing += expected.pixel(x, y) != image.pixel(x, y);
  if (differing != 0) image.save(QString::fromStdString((previous_ / "shipped_world_map.actual.png").string()));
  EXPECT_EQ(differing, 0) << "pixels differ from " << reference.toStdString();
}

// The cities of the shipped CITY.DAT on the world map as the window shows it at
// 1920 × 1080 for a path around the Earth: the whole Earth in the viewport 0 … maxX by
// 0 … maxX / 2, the names in Courier 12 beside their dots.
class ShippedCities : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics::RegisterFontSubstitutions();
    image = QImage(1920, 1080, QImage::Format_RGB32);
    kernel.Bind(&image, image.width(), image.height(), QFont("System"));
    kernel.SetFont("Courier", 12, 0);
    const std::int32_t maxX = kernel.GetMaxX();
    world.SetViewport(0, maxX, 0, maxX / 2);
    world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
    mapfiles::LoadCities(*files, std::string(SONNENPFAD_DATA_DIR) + "/CITY.DAT");
  }

  // The cell of the name of city j, where DrawCityMarkers puts it: its left edge 6
  // pixels right of the dot, centred on the dot in height.
  QRect NameCell(std::size_t j) const {
    const mapfiles::MapPoint& p = files->CityList.lines[0].points[j];
    const std::int32_t x = world.WorldToPixelX(p.lon / astro::DegreeFactor);
    const std::int32_t y = world.WorldToPixelY(p.lat / astro::DegreeFactor);
    return {x + 6, y - kernel.CellHeight() / 2, kernel.TextWidth(files->CityNames[j]), kernel.CellHeight()};
  }

  bool Listed(const std::string& name) const {
    return std::find(files->CityNames.begin(), files->CityNames.end(), name) != files->CityNames.end();
  }

  QImage image;
  graphics::DrawingKernel kernel;
  graphics::WorldWindow world;
  std::unique_ptr<mapfiles::MapFiles> files = std::make_unique<mapfiles::MapFiles>();
};

TEST_F(ShippedCities, AtMostOneNameInTenTouchesAnother) {
  ASSERT_TRUE(files->CityList.loaded);
  ASSERT_EQ(QFontInfo(QFont("Courier")).family(), QStringLiteral("Liberation Mono")) << "the window's city font";
  const std::size_t count = files->CityNames.size();
  ASSERT_EQ(count, 199u);
  std::vector<QRect> cells;
  for (std::size_t j = 0; j < count; ++j) cells.push_back(NameCell(j));
  std::vector<std::string> touching;
  for (std::size_t j = 0; j < count; ++j) {
    // Cells that share a pixel or lie side by side without a gap touch.
    const QRect grown = cells[j].adjusted(-1, -1, 1, 1);
    bool touches = false;
    for (std::size_t k = 0; k < count; ++k) touches = touches || (k != j && grown.intersects(cells[k]));
    if (touches) touching.push_back(files->CityNames[j]);
  }
  EXPECT_LE(touching.size() * 10, count) << ::testing::PrintToString(touching) << " touch another";
}

TEST_F(ShippedCities, KeepTheLargestOfEachContinentAndTheCapitalsOfTheMostPopulousCountries) {
  ASSERT_TRUE(files->CityList.loaded);
  // The four largest towns of each continent, a town close beside a larger one
  // (Brooklyn of New York) counting as part of it.
  struct Continent {
    const char* name;
    const char* largest[4];
  };
  const Continent continents[] = {
      {"Africa", {"Lagos", "Kinshasa", "Kairo", "Alexandria"}},
      {"Asia", {"Shanghai", "Istanbul", "Mumbai", "Peking"}},
      {"Europe", {"Moskau", "London", "Sankt Petersburg", "Berlin"}},
      {"North America", {"Mexiko-Stadt", "New York", "Los Angeles", "Chicago"}},
      {"Oceania", {"Sydney", "Melbourne", "Brisbane", "Perth"}},
      {"South America", {"Buenos Aires", "S\xE3o Paulo", "Lima", "Bogot\xE1"}},
  };
  // The 30 most populous countries, Sudan and Uganda sharing the 30th place.
  const char* const capitals[] = {
      "Neu-Delhi", "Peking",      "Washington",   "Jakarta",   "Islamabad", "Abuja",   "Bras\xEDlia", "Dhaka",
      "Moskau",    "Addis Abeba", "Mexiko-Stadt", "Tokio",     "Kairo",     "Manila",  "Kinshasa",    "Hanoi",
      "Teheran",   "Ankara",      "Berlin",       "Bangkok",   "London",    "Dodoma",  "Paris",       "Pretoria",
      "Rom",       "Nairobi",     "Naypyidaw",    "Bogot\xE1", "Seoul",     "Khartum", "Kampala",
  };
  for (const Continent& c : continents)
    for (const char* name : c.largest) EXPECT_TRUE(Listed(name)) << name << ", " << c.name;
  for (const char* name : capitals) EXPECT_TRUE(Listed(name)) << name;
}

// A 40 km view at a coast, 20 pixels to the kilometre, a kilometre east as long as a
// kilometre north at its centre, as a short walk there sees the world map. One record
// of the coastline file moves several kilometres, so most segments in view run far
// beyond it, and many start and end outside it. Every segment of the file that runs
// through the view, the joins of blocks with StartFlag 0 included, leaves its ink
// there: at the middle of its part inside the view, within a pixel.
TEST_F(ShippedMap, EverySegmentOfTheCoastThroughA40KmViewIsDrawn) {
  constexpr int Side = 800;                      // pixels
  constexpr long double KmPerDegree = 111.195L;  // of latitude
  constexpr int Margin = 2;                      // pixels kept from the edges when sampling
  struct Case {
    const char* name;
    long double lonDeg, latDeg;
  };
  const Case cases[] = {{"Lisbon", -9.14L, 38.72L}, {"Copenhagen", 12.57L, 55.68L}};
  const std::vector<mapfiles::testing::DecodedBlock> blocks =
      mapfiles::testing::DecodePackedFile("ERDE_1.BIN", mapfiles::PackedVariant::Nibble);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bind(Side, Side);
    const long double halfLat = 20.0L / KmPerDegree;
    const long double halfLon = halfLat / std::cos(c.latDeg * astro::DegreeFactor);
    screen.world.SetWorld(c.lonDeg - halfLon, c.lonDeg + halfLon, c.latDeg - halfLat, c.latDeg + halfLat);
    const MapProjection projection = LonLat();
    MapData map;
    DrawEarthMap(screen, map, projection, {.coastFileCount = 1, .coastColor = base::ColorBlack});
    const QRgb coast = screen.kernel.Colors()[static_cast<std::size_t>(base::ColorBlack)];

    const auto pixelOf = [&projection](std::pair<float, float> lonLat) {
      const mapfiles::MapPoint point = mapfiles::MapPointAt(lonLat.first, lonLat.second);
      QPoint pixel;
      projection.project(point, pixel.rx(), pixel.ry());
      return QPointF(pixel);
    };
    const QRectF inner(Margin, Margin, Side - 1 - 2 * Margin, Side - 1 - 2 * Margin);
    // Samples half a pixel apart along the segment; the middle one of those inside.
    const auto middleInside = [&inner](QPointF a, QPointF b) -> std::optional<QPoint> {
      if (!QRectF(a, b).normalized().intersects(inner.adjusted(-1, -1, 1, 1))) return std::nullopt;
      const int steps = static_cast<int>(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) * 2.0)) + 1;
      std::vector<QPoint> inside;
      for (int i = 0; i <= steps; ++i) {
        const QPointF p = a + (b - a) * (static_cast<double>(i) / steps);
        if (inner.contains(p)) inside.push_back(p.toPoint());
      }
      if (inside.empty()) return std::nullopt;
      return inside[inside.size() / 2];
    };
    const auto inkNear = [&](QPoint p) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (image.pixel(p.x() + dx, p.y() + dy) == coast) return true;
      return false;
    };

    int segmentsInView = 0;
    std::optional<QPointF> previous;
    for (const mapfiles::testing::DecodedBlock& block : blocks) {
      if (block.startFlag) previous.reset();
      for (const std::pair<float, float>& point : block.points) {
        const QPointF pixel = pixelOf(point);
        if (previous) {
          if (const std::optional<QPoint> sample = middleInside(*previous, pixel)) {
            ++segmentsInView;
            EXPECT_TRUE(inkNear(*sample)) << "segment from (" << previous->x() << ", " << previous->y() << ") to ("
                                          << pixel.x() << ", " << pixel.y() << ")";
          }
        }
        previous = pixel;
      }
    }
    // The coastline crosses the view; near its middle the old drawing kept only a few
    // strokes.
    EXPECT_GE(segmentsInView, 5);
  }
}

}  // namespace
}  // namespace earthmap
