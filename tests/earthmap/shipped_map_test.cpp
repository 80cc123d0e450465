#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "base/colors.h"
#include "earthmap/map_drawing.h"
#include "graphics/kernel.h"
#include "graphics/world_window.h"
#include "mapfiles/map_point.h"
#include "tests/support/map_test_support.h"

namespace earthmap {
namespace {

namespace fs = std::filesystem;

constexpr int Width = 720;  // half a degree per pixel
constexpr int Height = 360;

// The shipped world map, drawn at low resolution in longitude and latitude with every
// point visible: coastlines, borders and both lake files; no cities, whose labels
// would depend on font rasterisation.
class ShippedMap : public mapfiles::testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    for (const char* name : {"ERDE_1.BIN", "grenze_1.bin", "lake_1.bin", "lake_2.bin"})
      fs::copy_file(fs::path(SONNENPFAD_DATA_DIR) / name, name);
    image = QImage(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    screen.kernel.Bind(&image, Width, Height, QFont("System"));
    screen.kernel.InitPalette();
    screen.world.SetViewport(0, Width - 1, 0, Height - 1);
    screen.world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  }

  QImage image;
  graphics::Screen screen;
};

TEST_F(ShippedMap, RendersAsTheReferenceImage) {
  const graphics::WorldWindow& world = screen.world;
  const MapProjection lonLat{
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
  MapData map;
  DrawEarthMap(
      screen, map, lonLat,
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

}  // namespace
}  // namespace earthmap
