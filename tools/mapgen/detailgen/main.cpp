// detailgen: writes the detail map file DETAIL.BIN from GMT's dumps of GSHHG and
// WDBII at high resolution and the town list of detail_towns.js.
//
//   detailgen SHORES RIVERS BORDERS TOWNS OUT_FILE
//
// SHORES, RIVERS and BORDERS are GMT multi-segment text files as regenerate dumps
// them (gmt coast -M -W, -I, -N), cut at GMT's storage bins; TOWNS the town list.
// The shorelines are joined into rings and clipped to the tiles, rivers and borders
// cut at the tiles' edges, all at GSHHG's high resolution as it is (some 200 m): it
// fits the budget without thinning. Then the file is read back whole and compared
// with what was written; detailgen fails when anything differs or the file outgrows
// its budget.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "mapfiles/detail_map.h"
#include "tools/mapgen/detail_tiles/detail_tiles.h"

namespace {

constexpr std::uintmax_t MaxFileBytes = 15'000'000;

// WDBII's river classes kept: permanent rivers 1 (major) … 4 (minor) and canals
// 8 … 10; class 0 are the river-lakes, which the shorelines already hold.
bool KeptRiverClass(int level) { return (level >= 1 && level <= 4) || (level >= 8 && level <= 10); }

struct Counts {
  std::size_t tiles = 0, rings = 0, ringPoints = 0, lines = 0, linePoints = 0, towns = 0;
};

bool IsBare(const mapfiles::DetailTile& tile) {
  return tile.ground == mapfiles::Surface::Water && tile.shores.empty() && tile.lines.empty() && tile.towns.empty();
}

Counts CountsOf(const std::vector<mapfiles::DetailTile>& tiles) {
  Counts counts;
  for (const mapfiles::DetailTile& tile : tiles) {
    ++counts.tiles;
    counts.rings += tile.shores.size();
    for (const mapfiles::ShorePolygon& shore : tile.shores) counts.ringPoints += shore.ring.size();
    counts.lines += tile.lines.size();
    for (const mapfiles::DetailLine& line : tile.lines) counts.linePoints += line.points.size();
    counts.towns += tile.towns.size();
  }
  return counts;
}

bool Same(const std::vector<mapfiles::DetailPoint>& a, const std::vector<mapfiles::DetailPoint>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto& p, const auto& q) { return p.lonDeg == q.lonDeg && p.latDeg == q.latDeg; });
}

// Whether the tiles read back are the ones written, point for point.
bool Same(const mapfiles::DetailTile& a, const mapfiles::DetailTile& b) {
  const auto sameShore = [](const auto& p, const auto& q) { return p.level == q.level && Same(p.ring, q.ring); };
  const auto sameLine = [](const auto& p, const auto& q) {
    return p.kind == q.kind && p.rank == q.rank && Same(p.points, q.points);
  };
  const auto sameTown = [](const auto& p, const auto& q) {
    return p.name == q.name && p.population == q.population && Same({p.place}, {q.place});
  };
  return a.west == b.west && a.south == b.south && a.ground == b.ground &&
         std::equal(a.shores.begin(), a.shores.end(), b.shores.begin(), b.shores.end(), sameShore) &&
         std::equal(a.lines.begin(), a.lines.end(), b.lines.begin(), b.lines.end(), sameLine) &&
         std::equal(a.towns.begin(), a.towns.end(), b.towns.begin(), b.towns.end(), sameTown);
}

void Print(const char* what, const Counts& c) {
  std::printf("%s: %zu tiles, %zu rings of %zu points, %zu lines of %zu points, %zu towns\n", what, c.tiles, c.rings,
              c.ringPoints, c.lines, c.linePoints, c.towns);
}

// Every tile that the file holds, row by row.
std::vector<mapfiles::DetailTile> ReadBack(const std::string& file) {
  const mapfiles::DetailMap map(file);
  std::vector<mapfiles::DetailTile> tiles;
  for (int south = -90; south < 90; ++south) {
    for (mapfiles::DetailTile& tile : map.ReadTiles({-180.0, 180.0, south + 0.0, south + 1.0}))
      if (!IsBare(tile)) tiles.push_back(std::move(tile));
  }
  return tiles;
}

int Run(const std::string& shoresFile, const std::string& riversFile, const std::string& bordersFile,
        const std::string& townsFile, const std::string& outFile) {
  mapgen::detail_tiles::TileBuilder builder;

  const mapgen::detail_tiles::JoinedShores shores =
      mapgen::detail_tiles::JoinShores(mapgen::detail_tiles::ReadGmtPieces(shoresFile));
  std::size_t sourcePoints = 0;
  for (const mapgen::detail_tiles::LevelRing& ring : shores.rings) {
    sourcePoints += ring.points.size();
    builder.AddRing(ring);
  }
  std::printf("shorelines: %zu rings (%d round a pole, %d closed straight), %zu points\n", shores.rings.size(),
              shores.aroundPole, shores.unclosed, sourcePoints);
  if (shores.unclosed != 0) throw std::runtime_error("shoreline pieces that do not join into rings");

  const auto addLines = [&builder](const std::string& file, mapfiles::LineKind kind, const char* what) {
    std::size_t points = 0, pieces = 0;
    for (const mapgen::detail_tiles::GmtPiece& piece : mapgen::detail_tiles::ReadGmtPieces(file)) {
      if (kind == mapfiles::LineKind::River && !KeptRiverClass(piece.level)) continue;
      if (kind == mapfiles::LineKind::Border && piece.level != 1) continue;
      ++pieces;
      points += piece.points.size();
      builder.AddLine(kind, static_cast<std::uint8_t>(piece.level), piece.points);
    }
    std::printf("%s: %zu pieces, %zu points\n", what, pieces, points);
  };
  addLines(riversFile, mapfiles::LineKind::River, "rivers and canals");
  addLines(bordersFile, mapfiles::LineKind::Border, "borders");

  const std::vector<mapgen::detail_tiles::SourceTown> towns = mapgen::detail_tiles::ReadTowns(townsFile);
  for (const mapgen::detail_tiles::SourceTown& town : towns) builder.AddTown(town);
  std::printf("towns: %zu\n", towns.size());

  std::vector<mapfiles::DetailTile> tiles = builder.Tiles();
  std::erase_if(tiles, IsBare);  // open water, as a tile the file does not hold
  Print("written", CountsOf(tiles));
  mapfiles::WriteDetailMap(outFile, tiles);
  const std::uintmax_t size = std::filesystem::file_size(outFile);
  std::printf("%s: %ju bytes\n", outFile.c_str(), size);

  const std::vector<mapfiles::DetailTile> read = ReadBack(outFile);
  if (!std::equal(read.begin(), read.end(), tiles.begin(), tiles.end(),
                  [](const auto& a, const auto& b) { return Same(a, b); }))
    throw std::runtime_error("the file reads back otherwise than it was written");
  if (size > MaxFileBytes) throw std::runtime_error("the file is larger than 15 MB");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: detailgen SHORES RIVERS BORDERS TOWNS OUT_FILE\n");
    return 2;
  }
  try {
    return Run(argv[1], argv[2], argv[3], argv[4], argv[5]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "detailgen: %s\n", error.what());
    return 1;
  }
}
