// "DETAIL.BIN", the detail map, as the scene reads the tiles of a view: the header
// and index when it is opened, then the tiles that the index names, one view each.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/io_error.h"
#include "mapfiles/detail_map.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::size_t MaxViews = 16;

// Whether the point lies on the tile's square.
bool OnTile(const mapfiles::DetailTile& tile, const mapfiles::DetailPoint& p) {
  return p.lonDeg >= tile.west && p.lonDeg <= tile.west + 1 && p.latDeg >= tile.south && p.latDeg <= tile.south + 1;
}

void CheckTile(const mapfiles::DetailTile& tile, int west, int south) {
  if (tile.west != west || tile.south != south) std::abort();
  if (tile.ground != mapfiles::Surface::Water && tile.ground != mapfiles::Surface::Land) std::abort();
  std::uint8_t level = 1;
  for (const mapfiles::ShorePolygon& shore : tile.shores) {
    if (shore.level < level || shore.level > 4 || shore.ring.size() < 3) std::abort();
    level = shore.level;
    for (const mapfiles::DetailPoint& p : shore.ring)
      if (!OnTile(tile, p)) std::abort();
  }
  for (const mapfiles::DetailLine& line : tile.lines) {
    if (line.points.size() < 2 || line.rank == 0) std::abort();
    for (const mapfiles::DetailPoint& p : line.points)
      if (!OnTile(tile, p)) std::abort();
  }
  for (const mapfiles::DetailTown& town : tile.towns)
    if (town.name.empty() || town.name.size() > 64 || !OnTile(tile, town.place)) std::abort();
}

// The corner of index entry i as the input holds it, taken onto the earth.
std::pair<int, int> CornerOfEntry(const std::uint8_t* data, std::size_t i) {
  const std::size_t at = 16 + 14 * i;
  const auto west = static_cast<std::int16_t>(data[at] | data[at + 1] << 8);
  const auto south = static_cast<std::int16_t>(data[at + 2] | data[at + 3] << 8);
  return {std::clamp<int>(west, -180, 179), std::clamp<int>(south, -90, 89)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterPrivateDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::WriteInput("DETAIL.BIN", data, size);
  try {
    const mapfiles::DetailMap map("DETAIL.BIN");
    for (std::size_t i = 0; i < MaxViews && 16 + 14 * (i + 1) <= size; ++i) {
      const auto [west, south] = CornerOfEntry(data, i);
      try {
        const std::vector<mapfiles::DetailTile> tiles =
            map.ReadTiles({west + 0.25, west + 0.75, south + 0.25, south + 0.75});
        if (tiles.size() != 1) std::abort();
        CheckTile(tiles[0], west, south);
      } catch (const base::IoError& error) {
        if (error.fileName() != "DETAIL.BIN") std::abort();
      }
    }
  } catch (const base::IoError& error) {
    if (error.fileName() != "DETAIL.BIN") std::abort();
  }
  return 0;
}
