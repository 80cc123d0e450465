// Cost of drawing the world map: DrawEarthMap of the shipped map files (data/) on a
// 1920 × 1080 screen in a longitude–latitude projection of the whole earth through the
// world window, as the scene draws it (coastlines of digit 1, borders, cities), the same
// with a quicker projection, with lakes and graticule besides, and the scene's layers in
// a 40 km view at Lisbon and at Copenhagen, where nearly every point of the world's
// coastlines lies far off the screen. The files are copied into a temporary working directory, where they are opened by
// bare name. Text needs a GUI application object: the offscreen platform serves.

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
#include "graphics/screen.h"
#include "mapfiles/map_point.h"

#ifndef SONNENPFAD_DATA_DIR
#error "SONNENPFAD_DATA_DIR must name the folder of the shipped map files"
#endif

namespace {

namespace fs = std::filesystem;
constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
const char* const MapFiles[] = {"ERDE_1.BIN", "grenze_1.bin", "lake_1.bin", "lake_2.bin", "CITY.DAT"};

// The screen the benchmarks draw on, and the map data they keep between drawings.
struct Bench {
  QImage image{ScreenWidth, ScreenHeight, QImage::Format_RGB32};
  graphics::Screen screen;
  earthmap::MapData map;
};

// Copies the map files into a fresh working directory and binds the kernel to the
// screen; false when a shipped file is missing.
bool Prepare(Bench& bench, std::string& error) {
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
  graphics::DrawingKernel& kernel = bench.screen.kernel;
  kernel.Bind(&bench.image, ScreenWidth, ScreenHeight, graphics::WindowDefaultFont());
  kernel.InitPalette();
  kernel.ClearScreen();
  // The whole earth as the scene sets it up: twice as wide as high.
  bench.screen.world.SetViewport(0, ScreenWidth - 1, 0, (ScreenWidth - 1) / 2);
  bench.screen.world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  return true;
}

void PlainCopy(const mapfiles::MapPoint& source, mapfiles::MapPoint& destination) { destination = source; }

// Longitudes east of 180° are shown west of 0°, as the scene shows them.
long double WesternLon(const mapfiles::MapPoint& point) {
  long double lon = point.lon;
  if (lon > astro::Pi) lon -= astro::TwoPi;
  return lon;
}

bool Always(const mapfiles::MapPoint&) { return true; }

// The projection of the scene, through the world window.
earthmap::MapProjection LonLat(const graphics::WorldWindow& world) {
  return {PlainCopy,
          [&world](const mapfiles::MapPoint& point, std::int32_t& x, std::int32_t& y) {
            x = world.WorldToPixelX(WesternLon(point) / astro::DegreeFactor);
            y = world.WorldToPixelY(point.lat / astro::DegreeFactor);
          },
          Always};
}

// The world window's mapping rounded by lrint, which rounds halves to even in the
// FPU's default mode without switching it, as nearbyint and the cast after it do:
// the cost of the map drawing itself, with a projection that costs next to nothing.
std::int32_t Pixel(long double v) {
  if (!(std::fabs(v) < 2147483647.0L)) return 2147483647;
  return static_cast<std::int32_t>(std::lrint(v));
}
earthmap::MapProjection QuickLonLat(const graphics::WorldWindow& world) {
  return {PlainCopy,
          [&world](const mapfiles::MapPoint& point, std::int32_t& x, std::int32_t& y) {
            x = Pixel((WesternLon(point) / astro::DegreeFactor - world.WorldX1) * world.ScaleX + world.PixelX1);
            y = Pixel((world.WorldY2 - point.lat / astro::DegreeFactor) * world.ScaleY + world.PixelY1);
          },
          Always};
}

// A view of heightKm kilometres from north to south centred on (lonDeg, latDeg) over
// the whole screen, a kilometre east as long as a kilometre north at its centre.
void SetRegionalView(graphics::WorldWindow& world, long double lonDeg, long double latDeg, long double heightKm) {
  constexpr long double KmPerDegree = 111.195L;  // of latitude, on a sphere of 6371 km
  const long double halfHeight = heightKm / KmPerDegree / 2.0L;
  const long double halfWidth = halfHeight * ScreenWidth / ScreenHeight / std::cos(latDeg * astro::DegreeFactor);
  world.SetViewport(0, ScreenWidth - 1, 0, ScreenHeight - 1);
  world.SetWorld(lonDeg - halfWidth, lonDeg + halfWidth, latDeg - halfHeight, latDeg + halfHeight);
}

// The scene's layers: coastlines of digit 1, borders and cities.
earthmap::MapLayers SceneLayers() { return {.coastFileCount = 1, .borders = true, .cities = true}; }

void RegisterBenchmarks(Bench& bench) {
  const auto draw = [&bench](earthmap::MapProjection (*projection)(const graphics::WorldWindow&),
                             earthmap::MapLayers layers) {
    return [&bench, projection, layers](benchmark::State& state) {
      const earthmap::MapProjection shown = projection(bench.screen.world);
      for (auto _ : state) earthmap::DrawEarthMap(bench.screen, bench.map, shown, layers);
    };
  };
  // The same in a regional view; the whole earth is set again afterwards.
  const auto drawRegion = [&bench](long double lonDeg, long double latDeg) {
    return [&bench, lonDeg, latDeg](benchmark::State& state) {
      graphics::WorldWindow& world = bench.screen.world;
      const graphics::WorldWindow wholeEarth = world;
      SetRegionalView(world, lonDeg, latDeg, 40.0L);
      const earthmap::MapProjection shown = LonLat(world);
      for (auto _ : state) earthmap::DrawEarthMap(bench.screen, bench.map, shown, SceneLayers());
      world = wholeEarth;
    };
  };
  earthmap::MapLayers withLakesAndGraticule = SceneLayers();
  withLakesAndGraticule.lake1 = withLakesAndGraticule.lake2 = withLakesAndGraticule.graticule = true;
  benchmark::RegisterBenchmark("BM_SceneWorldMap", draw(LonLat, SceneLayers()))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SceneWorldMapQuickProjection", draw(QuickLonLat, SceneLayers()))
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WorldMapWithLakesAndGraticule", draw(LonLat, withLakesAndGraticule))
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WorldMap40KmAtLisbon", drawRegion(-9.14L, 38.72L))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WorldMap40KmAtCopenhagen", drawRegion(12.57L, 55.68L))
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  Bench bench;
  std::string error;
  if (!Prepare(bench, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return EXIT_FAILURE;
  }
  RegisterBenchmarks(bench);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const fs::path directory = fs::current_path();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(directory);
  return EXIT_SUCCESS;
}
