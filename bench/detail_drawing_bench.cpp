// Cost of drawing the detail map of a 40 km view on a 1920 × 1080 screen, as the scene
// shows it for a walk of that size, at four places with much coast: DrawDetailMap of
// the view's tiles from the shipped detail map file (data/DETAIL.BIN), read once
// before (detail_tiles_bench times the reading), in the scene's detail window, the
// square of 1080 × 1080 pixels. DETAIL_BENCH_PICTURES=FOLDER saves each view there as
// a PNG. Text needs a GUI application object: the offscreen platform serves.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QImage>

#include <benchmark/benchmark.h>

#include "astro/maths.h"
#include "base/io_error.h"
#include "earthmap/detail_drawing.h"
#include "graphics/drawing_window.h"
#include "graphics/screen.h"
#include "graphics/title_page.h"
#include "journey/journey_state.h"
#include "mapfiles/detail_map.h"
#include "scene/scene.h"
#include "scene/scene_map.h"

#ifndef SONNENPFAD_DATA_DIR
#error "SONNENPFAD_DATA_DIR must name the folder of the shipped map files"
#endif

namespace {

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;
constexpr long double ViewKm = 40.0L;
// Kilometres in a degree of latitude on the walk's earth.
constexpr long double KmPerDegree = journey::EarthRadius * astro::DegreeFactor;

struct Place {
  const char* name;
  long double lonDeg, latDeg;
};
constexpr Place Places[] = {
    {"Lisbon", -9.14L, 38.72L},
    {"Copenhagen", 12.57L, 55.68L},
    {"Oslofjord", 10.7L, 59.9L},
    {"StockholmArchipelago", 18.1L, 59.3L},
};

// The planned path whose detail view is ViewKm across, centred on the place: its box
// takes the scene's share of the view.
journey::PathExtremes PathAround(const Place& place) {
  const long double half = ViewKm * scene::PathShare / KmPerDegree / 2 * astro::DegreeFactor;  // radians
  const long double lon = place.lonDeg * astro::DegreeFactor;
  const long double lat = place.latDeg * astro::DegreeFactor;
  const long double halfEast = half / std::cos(lat);
  return {.West = {lon - halfEast, lat},
          .East = {lon + halfEast, lat},
          .South = {lon, lat - half},
          .North = {lon, lat + half}};
}

struct Bench {
  QImage image{ScreenWidth, ScreenHeight, QImage::Format_RGB32};
  graphics::Screen screen;
};

void RegisterBenchmarks(Bench& bench, const mapfiles::DetailMap& map) {
  for (const Place& place : Places) {
    const std::string name = place.name;
    benchmark::RegisterBenchmark(("BM_DetailMap40KmAt" + name).c_str(), [&bench, &map, place](benchmark::State& state) {
      scene::SetDetailWindow(bench.screen.world, PathAround(place), ScreenWidth - 1, ScreenHeight - 1);
      const std::vector<mapfiles::DetailTile> tiles = map.ReadTiles(scene::WindowBox(bench.screen.world));
      for (auto _ : state) earthmap::DrawDetailMap(bench.screen, tiles);
      if (const char* folder = std::getenv("DETAIL_BENCH_PICTURES"))
        bench.image.save(QString::fromStdString(std::string(folder) + "/" + place.name + ".png"));
    })->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  try {
    const mapfiles::DetailMap map(std::string(SONNENPFAD_DATA_DIR "/") + std::string(mapfiles::DetailMapFile));
    Bench bench;
    graphics::RegisterFontSubstitutions();
    graphics::DrawingKernel& kernel = bench.screen.kernel;
    kernel.Bind(&bench.image, ScreenWidth, ScreenHeight, graphics::WindowDefaultFont());
    kernel.InitPalette();
    kernel.ClearScreen();
    graphics::SetTitlePageBodyFont(kernel, scene::TitlePageFont);  // the names' font, as in the window
    RegisterBenchmarks(bench, map);
    benchmark::RunSpecifiedBenchmarks();
  } catch (const base::IoError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return EXIT_FAILURE;
  }
  benchmark::Shutdown();
  return EXIT_SUCCESS;
}
