// Cost of drawing the world map: DrawEarthMap of the shipped map files (data/) on a
// 1920 × 1080 screen in a longitude–latitude projection of the whole earth through the
// world window, as the scene draws it (coastlines of digit 1, borders, cities), the same
// with a quicker projection, and with lakes and graticule besides. The
// files are copied into a temporary working directory, where they are opened by bare
// name. Text needs a GUI application object: the offscreen platform serves.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QImage>

#include <benchmark/benchmark.h>

#include "astro/maths.h"
#include "base/colors.h"
#include "earthmap/map_drawing.h"
#include "graphics/drawing_window.h"
#include "graphics/kernel.h"
#include "graphics/world_window.h"
#include "mapfiles/map_point.h"

#ifndef SONNENPFAD_DATA_DIR
#error "SONNENPFAD_DATA_DIR must name the folder of the shipped map files"
#endif

namespace {

namespace fs = std::filesystem;
using namespace earthmap;
using namespace mapfiles;

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
const char* const MapFiles[] = {"ERDE_1.BIN", "grenze_1.bin", "lake_1.bin", "lake_2.bin", "CITY.DAT"};

QImage& Screen() {
  static QImage screen(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
  return screen;
}

// Copies the map files into a fresh working directory and binds the kernel to the
// screen; false when a shipped file is missing.
bool Prepare(std::string& error) {
  std::string pattern = (fs::temp_directory_path() / "map_drawing_bench_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "no temporary directory";
    return false;
  }
  for (const char* name : MapFiles) {
    std::error_code failed;
    fs::copy_file(fs::path(SONNENPFAD_DATA_DIR) / name, fs::path(pattern) / name, failed);
    if (failed) {
      error = std::string("map file ") + name + " missing in " + SONNENPFAD_DATA_DIR;
      return false;
    }
  }
  fs::current_path(pattern);

  graphics::RegisterFontSubstitutions();
  graphics::Kernel().Bind(&Screen(), ScreenWidth, ScreenHeight, graphics::WindowDefaultFont());
  graphics::Kernel().InitPalette();
  graphics::Kernel().ClearScreen();
  // The whole earth as the scene sets it up: twice as wide as high.
  graphics::World().SetViewport(0, ScreenWidth - 1, 0, (ScreenWidth - 1) / 2);
  graphics::World().SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  return true;
}

void PlainCopy(const mapfiles::MapPoint& source, mapfiles::MapPoint& destination) { destination = source; }

// Longitudes east of 180° are shown west of 0°, as the scene shows them.
long double WesternLon(const mapfiles::MapPoint& point) {
  long double lon = point.lon;
  if (lon > astro::Pi) lon -= astro::TwoPi;
  return lon;
}

void LonLat(const mapfiles::MapPoint& point, std::int32_t& x, std::int32_t& y) {
  x = graphics::World().WorldToPixelX(WesternLon(point) / astro::DegreeFactor);
  y = graphics::World().WorldToPixelY(point.lat / astro::DegreeFactor);
}

bool Always(const mapfiles::MapPoint&) { return true; }

void BM_SceneWorldMap(benchmark::State& state) {
  for (auto _ : state) {
    DrawEarthMap(PlainCopy, LonLat, Always, base::ColorBlack, true, false, true, 5.0L, base::ColorLightRed,
                 base::ColorLightGray, base::ColorLightGray, 1, false, false, false);
  }
}
BENCHMARK(BM_SceneWorldMap)->Unit(benchmark::kMillisecond);

// The world window's mapping rounded by lrint, which rounds halves to even in the
// FPU's default mode without switching it, as nearbyint and the cast after it do:
// the cost of the map drawing itself, with a projection that costs next to nothing.
std::int32_t Pixel(long double v) {
  if (!(std::fabs(v) < 2147483647.0L)) return 2147483647;
  return static_cast<std::int32_t>(std::lrint(v));
}
void QuickLonLat(const mapfiles::MapPoint& point, std::int32_t& x, std::int32_t& y) {
  const graphics::WorldWindow& world = graphics::World();
  x = Pixel((WesternLon(point) / astro::DegreeFactor - world.WorldX1) * world.ScaleX + world.PixelX1);
  y = Pixel((world.WorldY2 - point.lat / astro::DegreeFactor) * world.ScaleY + world.PixelY1);
}

void BM_SceneWorldMapQuickProjection(benchmark::State& state) {
  for (auto _ : state) {
    DrawEarthMap(PlainCopy, QuickLonLat, Always, base::ColorBlack, true, false, true, 5.0L, base::ColorLightRed,
                 base::ColorLightGray, base::ColorLightGray, 1, false, false, false);
  }
}
BENCHMARK(BM_SceneWorldMapQuickProjection)->Unit(benchmark::kMillisecond);

void BM_WorldMapWithLakesAndGraticule(benchmark::State& state) {
  for (auto _ : state) {
    DrawEarthMap(PlainCopy, LonLat, Always, base::ColorBlack, true, true, true, 5.0L, base::ColorLightRed,
                 base::ColorLightGray, base::ColorLightGray, 1, false, true, true);
  }
}
BENCHMARK(BM_WorldMapWithLakesAndGraticule)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::string error;
  if (!Prepare(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return EXIT_FAILURE;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const fs::path directory = fs::current_path();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(directory);
  return EXIT_SUCCESS;
}
