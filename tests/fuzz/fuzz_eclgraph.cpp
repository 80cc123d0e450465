// "ECLGRAPH.DAT", the text coastlines, converted to "ERDE.BIN" and loaded from there
// as the program does when only the text form is present.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/io_error.h"
#include "mapfiles/map_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterPrivateDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::filesystem::remove("ERDE.BIN");
  fuzz_support::WriteInput("ECLGRAPH.DAT", data, size);
  try {
    mapfiles::ConvertEclgraph("ECLGRAPH.DAT", "ERDE.BIN");
  } catch (const base::IoError&) {
    if (std::filesystem::exists("ERDE.BIN")) std::abort();  // a failed conversion leaves no file
    return 0;
  }
  // Every pair is 8 bytes, and the converter always ends the file with the end pair.
  const auto length = std::filesystem::file_size("ERDE.BIN");
  if (length < 8 || length % 8 != 0) std::abort();
  auto files = std::make_unique<mapfiles::MapFiles>();
  try {
    mapfiles::ReadFloatCoastlines(*files, "ERDE.BIN");
  } catch (const base::IoError&) {
    // Too many points in a line or too many lines: refused, not a fault.
  }
  mapfiles::FreeCoastlines(*files);
  return 0;
}
