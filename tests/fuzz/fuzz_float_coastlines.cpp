// "ERDE.BIN", the single-float coastline file, as the coastline loader reads it.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "earthmap/map_files.h"
#include "graphics/io_error.h"
#include "tests/fuzz/coastline_check.h"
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
  fuzz_support::CheckCoastlineTable(files->CoastLines);
  earthmap::FreeCoastlines(*files);
  return 0;
}
