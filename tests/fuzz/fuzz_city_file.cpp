// "CITY.DAT", the cities and their names, as the map's city layer loads it.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/angles.h"
#include "base/io_error.h"
#include "mapfiles/map_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterPrivateDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The loader reads from a file, so the bytes go to disk first, under the name loaded below.
  fuzz_support::WriteInput("CITY.DAT", data, size);
  auto files = std::make_unique<mapfiles::MapFiles>();
  mapfiles::LoadCities(*files, "CITY.DAT");
  // Whatever the bytes, loading must end with the list marked loaded and holding exactly one line,
  // which carries the cities.
  if (!files->CityList.loaded || files->CityList.count != 1) std::abort();
  const auto& cities = files->CityList.lines[0];
  if (cities.count < 0 || cities.count > mapfiles::MaxCities) std::abort();
  // Names and points are paired by index, so their numbers must agree before the loop indexes
  // both.
  if (files->CityNames.size() != static_cast<std::size_t>(cities.count)) std::abort();
  for (std::int32_t i = 0; i < cities.count; ++i) {
    const auto& city = cities.points[static_cast<std::size_t>(i)];
    if (files->CityNames[static_cast<std::size_t>(i)].size() > mapfiles::CityNameLength) std::abort();
    // Negating the comparison makes NaN abort too, which a plain > test would let through.
    if (!(std::fabs(city.lat) <= base::HalfPi + 1e-6L) || !(std::fabs(city.lon) <= base::TwoPi + 1e-5L)) std::abort();
  }
  mapfiles::FreeCities(*files);
  return 0;
}
