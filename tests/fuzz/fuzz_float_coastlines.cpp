// "ERDE.BIN", the single-float coastline file, as the coastline loader reads it.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "earthmap/map_files.h"
#include "graphics/io_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterPrivateDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::WriteInput("ERDE.BIN", data, size);
  auto files = std::make_unique<earthmap::MapFiles>();
  try {
    earthmap::ReadFloatCoastlines(*files, "ERDE.BIN");
  } catch (const graphics::IoError&) {
    if (files->CoastLines.count != 0) std::abort();  // a refused file leaves the list empty
    return 0;
  }
  const auto& list = files->CoastLines;
  if (list.count < 0 || list.count > earthmap::MaxPolylines) std::abort();
  for (std::int32_t i = 0; i < list.count; ++i) {
    const auto& line = list.lines[static_cast<std::size_t>(i)];
    if (line.count < 0 || line.count > earthmap::PointBufferSize) std::abort();
    for (std::int32_t k = 0; k < line.count; ++k) {
      const auto& point = line.points[static_cast<std::size_t>(k)];
      if (!std::isfinite(point.lon) || !std::isfinite(point.lat)) std::abort();
    }
  }
  earthmap::FreeCoastlines(*files);
  return 0;
}
