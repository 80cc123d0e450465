// "ERDE.BIN", the single-float coastline file, as the coastline loader reads it.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/io_error.h"
#include "mapfiles/map_files.h"
#include "tests/fuzz/coastline_check.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterPrivateDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::WriteInput("ERDE.BIN", data, size);
  auto files = std::make_unique<mapfiles::MapFiles>();
  try {
    mapfiles::ReadFloatCoastlines(*files, "ERDE.BIN");
  } catch (const base::IoError&) {
    if (files->CoastLines.count != 0) std::abort();  // a refused file leaves the list empty
    return 0;
  }
  fuzz_support::CheckCoastlineTable(files->CoastLines);
  mapfiles::FreeCoastlines(*files);
  return 0;
}
