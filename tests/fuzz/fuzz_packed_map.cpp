// The packed map files in both variants, as the map drawing reads them block by
// block ("lake_1.bin", nibble variant, with its polygon fills; "ERDE_0.BIN", word
// variant) and as the coastline loader reads the word variant.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <QImage>

#include "astro/maths.h"
#include "base/colors.h"
#include "base/io_error.h"
#include "earthmap/map_layers.h"
#include "graphics/screen.h"
#include "mapfiles/map_files.h"
#include "tests/fuzz/coastline_check.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/gui_support.h"

namespace {

constexpr int Width = 360;
constexpr int Height = 180;

// A longitude–latitude map of the whole earth in degrees on screen, as the scene
// projects it; the southern polar cap is hidden so that both kinds of points occur.
earthmap::MapProjection WorldMap(graphics::Screen& screen) {
  graphics::WorldWindow& world = screen.world;
  world.SetViewport(0, Width, 0, Height);
  world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  return {
      .copyPoint = [](const mapfiles::MapPoint& source, mapfiles::MapPoint& destination) { destination = source; },
      .project =
          [&world](const mapfiles::MapPoint& point, std::int32_t& x, std::int32_t& y) {
            x = world.WorldToPixelX(point.lon / astro::DegreeFactor);
            y = world.WorldToPixelY(point.lat / astro::DegreeFactor);
          },
      .isVisible = [](const mapfiles::MapPoint& point) { return point.lat > -1.2f; },
  };
}

[[noreturn]] void NoFileMayGoMissing(const std::string& message) {
  std::fprintf(stderr, "missing map file reported: %s\n", message.c_str());
  std::abort();
}

void Draw(graphics::Screen& screen, mapfiles::MapFiles& files, const earthmap::MapProjection& projection,
          const std::string& name) {
  try {
    earthmap::DrawMapFile(screen, files, projection, name, base::ColorBlack);
  } catch (const base::IoError&) {
    // A damaged file: what was drawn stays, nothing else may happen.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartOffscreenApplication();
  fuzz_support::EnterPrivateDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QImage image(Width, Height, QImage::Format_RGB32);
  auto screen = std::make_unique<graphics::Screen>();
  fuzz_support::BindWhiteScreen(screen->kernel, image);
  screen->kernel.SetFillColor(100, base::ColorLightBlue, base::ColorLightBlue);
  const earthmap::MapProjection projection = WorldMap(*screen);

  auto files = std::make_unique<mapfiles::MapFiles>();
  files->missingMapFile = NoFileMayGoMissing;

  fuzz_support::WriteInput("lake_1.bin", data, size);
  Draw(*screen, *files, projection, "lake_1.bin");
  fuzz_support::WriteInput("ERDE_0.BIN", data, size);
  Draw(*screen, *files, projection, "ERDE_0.BIN");

  try {
    mapfiles::LoadPackedCoastlines(*files, "ERDE_0.BIN");
    if (!files->CoastLines.loaded) std::abort();
    fuzz_support::CheckCoastlineTable(files->CoastLines);
  } catch (const base::IoError&) {
    if (files->CoastLines.loaded || files->CoastLines.count != 0) std::abort();
  }
  return 0;
}
