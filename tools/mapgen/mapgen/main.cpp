// mapgen: writes the shipped map files from the text sources that extract.js makes.
//
//   mapgen SOURCES_DIR DATA_DIR
//
// SOURCES_DIR holds coast.lines, lake_shores.lines, borders.lines, land.lines,
// lakes_big.lines, lakes_small.lines and cities.txt (formats in sources/map_sources.h).
// DATA_DIR receives
//
//   ERDE_1.BIN    coastlines, nibble variant           from coast.lines, then
//                 the lake shores                      from lake_shores.lines
//   grenze_1.bin  borders, nibble variant              from borders.lines
//   ECLGRAPH.DAT  coarse coastlines, text              from land.lines
//   ERDE.BIN      the same as floats, by the program's own converter
//   ERDE_0.BIN    the same packed (word variant), by the program's own writer
//   lake_1.bin    filled lakes, one closed ring per block
//   lake_2.bin    lake outlines
//   CITY.DAT      the city list, Latin-1
//
// Then it reads every file back with the map module's readers, compares the decoded
// points with their sources and prints what it found; it fails when a file misses
// its tolerance.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "mapfiles/map_files.h"
#include "mapfiles/packed_writer.h"
#include "tools/mapgen/sources/map_encoding.h"
#include "tools/mapgen/sources/map_sources.h"
#include "tools/mapgen/sources/packed_check.h"

namespace fs = std::filesystem;

namespace {

using mapgen::sources::SourceLine;

// Tolerances of the decoded points against their source points, AngleSteps.
// Nibble records: the nearest code of a quantum of 2 (longitude) and 1 (latitude)
// AngleSteps; the margin covers the single-precision running position.
constexpr double NibbleLonTolerance = 1.0 + 1e-3;
constexpr double NibbleLatTolerance = 0.5 + 1e-3;
// The program's word writer truncates, and starts a reader one code below the first
// point: within two AngleSteps.
constexpr double WordTolerance = 2.0;

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::size_t PointCount(const std::vector<SourceLine>& lines) {
  std::size_t n = 0;
  for (const auto& l : lines) n += l.size();
  return n;
}

struct FileCheck {
  std::size_t blocks = 0;
  std::size_t emptyBlocks = 0;
  std::size_t continuedBlocks = 0;  // StartFlag 0
  std::size_t records = 0;
  std::size_t lines = 0;
  mapgen::sources::LineError error;
};

FileCheck Summarise(const std::vector<mapgen::sources::DecodedBlock>& blocks) {
  FileCheck check;
  check.blocks = blocks.size();
  for (const auto& b : blocks) {
    check.records += b.points.size() - 1;
    if (b.points.size() == 1) ++check.emptyBlocks;
    if (!b.startFlag) ++check.continuedBlocks;
  }
  return check;
}

// A nibble file whose lines (after joining continued blocks) match the source lines
// one to one.
FileCheck CheckLines(const fs::path& file, const std::vector<SourceLine>& source) {
  const auto blocks = mapgen::sources::ReadPackedBlocks(file.string());
  FileCheck check = Summarise(blocks);
  const auto lines = mapgen::sources::JoinBlocks(blocks);
  check.lines = lines.size();
  if (lines.size() != source.size()) {
    throw std::runtime_error(file.string() + ": " + std::to_string(lines.size()) + " lines decoded, " +
                             std::to_string(source.size()) + " in the source");
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    check.error = mapgen::sources::Worst(check.error, mapgen::sources::CompareLine(lines[i], source[i], false));
  }
  return check;
}

FileCheck CheckFilledLakes(const fs::path& file, const std::vector<SourceLine>& rings) {
  const auto blocks = mapgen::sources::ReadPackedBlocks(file.string());
  FileCheck check = Summarise(blocks);
  std::size_t ring = 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    const auto& b = blocks[k];
    if (!b.startFlag) throw std::runtime_error(file.string() + ": a lake spills into a second block");
    if (mapgen::sources::IsCornerBlock(number)) {
      const auto& before = blocks[k - 1].points.back();
      if (b.points.size() != 1 || std::abs(b.points[0].lon - before.lon) > 1e-3f ||
          std::abs(b.points[0].lat - before.lat) > 1e-3f) {
        throw std::runtime_error(file.string() + ": block " + std::to_string(number) +
                                 " is not empty on the point before it");
      }
      continue;
    }
    if (ring == rings.size()) throw std::runtime_error(file.string() + ": more blocks than lakes");
    check.error = mapgen::sources::Worst(check.error, mapgen::sources::CompareLine(b.points, rings[ring], false));
    ++ring;
  }
  if (ring != rings.size()) throw std::runtime_error(file.string() + ": fewer blocks than lakes");
  check.lines = ring;
  return check;
}

// ERDE_0.BIN as the program loads it: one polyline per block, longitudes brought into
// [0, 2·pi]. The comparison therefore takes longitudes modulo a turn.
FileCheck CheckCoarse(const fs::path& file, const std::vector<SourceLine>& pieces) {
  const auto blocks = mapgen::sources::ReadPackedBlocks(file.string());
  FileCheck check = Summarise(blocks);
  check.lines = blocks.size();
  if (blocks.size() != pieces.size()) {
    throw std::runtime_error(file.string() + ": " + std::to_string(blocks.size()) + " blocks, " +
                             std::to_string(pieces.size()) + " coastline pieces");
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    check.error = mapgen::sources::Worst(check.error, mapgen::sources::CompareLine(blocks[i].points, pieces[i], true));
  }
  return check;
}

void Print(const char* name, const fs::path& file, std::size_t sourceLines, std::size_t sourcePoints,
           const FileCheck& c) {
  std::printf("%-13s %7ju bytes  %5zu lines, %6zu source points -> %5zu blocks (%zu empty, %zu continued), "
              "%6zu records\n",
              name, static_cast<std::uintmax_t>(fs::file_size(file)), sourceLines, sourcePoints, c.blocks,
              c.emptyBlocks, c.continuedBlocks, c.records);
  std::printf("%-13s max error of a source point: %.4f AngleSteps in longitude, %.4f in latitude; "
              "off the source line: %.3f; unmatched: %zu\n",
              "", c.error.sourceLon, c.error.sourceLat, c.error.offLine, c.error.unmatched);
}

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

void RequireWithin(const char* name, const FileCheck& c, double lonTolerance, double latTolerance) {
  Require(c.error.unmatched == 0, std::string(name) + ": decoded line misses source points");
  Require(c.error.sourceLon <= lonTolerance && c.error.sourceLat <= latTolerance,
          std::string(name) + ": decoded points beyond the tolerance");
}

int Run(const fs::path& sources, const fs::path& data) {
  fs::create_directories(data);

  // Coastlines and borders, 1:50m; the coastline file also draws the shores of the big
  // lakes, which the outlines of the countries leave out.
  auto coast = mapgen::sources::ReadLines(sources / "coast.lines");
  for (SourceLine& shore : mapgen::sources::ReadLines(sources / "lake_shores.lines")) coast.push_back(std::move(shore));
  const auto borders = mapgen::sources::ReadLines(sources / "borders.lines");
  WriteBytes(data / "ERDE_1.BIN", mapgen::sources::EncodeLines(coast));
  WriteBytes(data / "grenze_1.bin", mapgen::sources::EncodeLines(borders));

  // Coarse coastlines, 1:110m: ECLGRAPH.DAT, then what the program makes of it.
  std::vector<SourceLine> pieces;
  for (const SourceLine& line : mapgen::sources::ReadLines(sources / "land.lines")) {
    for (SourceLine& piece : mapgen::sources::CutIntoPieces(
             mapgen::sources::Densify(line, mapgen::sources::CoarseMaxDlonDeg, mapgen::sources::CoarseMaxDlatDeg),
             mapfiles::PointBufferSize)) {
      pieces.push_back(std::move(piece));
    }
  }
  Require(pieces.size() <= static_cast<std::size_t>(mapfiles::MaxPolylines), "too many coarse coastlines");
  mapgen::sources::WriteEclgraph(data / "ECLGRAPH.DAT", pieces);
  mapfiles::ConvertEclgraph((data / "ECLGRAPH.DAT").string(), (data / "ERDE.BIN").string());
  {
    auto files = std::make_unique<mapfiles::MapFiles>();
    mapfiles::ReadFloatCoastlines(*files, (data / "ERDE.BIN").string());
    Require(files->CoastLines.count == static_cast<std::int32_t>(pieces.size()),
            "ERDE.BIN does not load as many polylines as ECLGRAPH.DAT holds");
    mapfiles::WritePackedCoastlines(files->CoastLines, files->CoastLines.count, (data / "ERDE_0.BIN").string());
  }

  // Lakes.
  const auto lakesBig = mapgen::sources::ReadLines(sources / "lakes_big.lines");
  const auto lakesSmall = mapgen::sources::ReadLines(sources / "lakes_small.lines");
  WriteBytes(data / "lake_1.bin", mapgen::sources::EncodeFilledLakes(lakesBig));
  WriteBytes(data / "lake_2.bin", mapgen::sources::EncodeLines(lakesSmall));

  // Cities.
  const mapgen::sources::CitySource cities = mapgen::sources::ReadCities(sources / "cities.txt");
  mapgen::sources::WriteCityDat(data / "CITY.DAT", cities);

  // Read everything back.
  const FileCheck c1 = CheckLines(data / "ERDE_1.BIN", coast);
  const FileCheck b1 = CheckLines(data / "grenze_1.bin", borders);
  const FileCheck e0 = CheckCoarse(data / "ERDE_0.BIN", pieces);
  const FileCheck l1 = CheckFilledLakes(data / "lake_1.bin", lakesBig);
  const FileCheck l2 = CheckLines(data / "lake_2.bin", lakesSmall);
  Print("ERDE_1.BIN", data / "ERDE_1.BIN", coast.size(), PointCount(coast), c1);
  Print("grenze_1.bin", data / "grenze_1.bin", borders.size(), PointCount(borders), b1);
  Print("ERDE_0.BIN", data / "ERDE_0.BIN", pieces.size(), PointCount(pieces), e0);
  Print("lake_1.bin", data / "lake_1.bin", lakesBig.size(), PointCount(lakesBig), l1);
  Print("lake_2.bin", data / "lake_2.bin", lakesSmall.size(), PointCount(lakesSmall), l2);
  std::printf("%-13s %7ju bytes  %zu coastline pieces of at most %d points\n", "ECLGRAPH.DAT",
              static_cast<std::uintmax_t>(fs::file_size(data / "ECLGRAPH.DAT")), pieces.size(),
              mapfiles::PointBufferSize);
  std::printf("%-13s %7ju bytes\n", "ERDE.BIN", static_cast<std::uintmax_t>(fs::file_size(data / "ERDE.BIN")));

  auto files = std::make_unique<mapfiles::MapFiles>();
  mapfiles::LoadCities(*files, (data / "CITY.DAT").string());
  const std::int32_t loaded = files->CityList.loaded ? files->CityList.lines[0].count : 0;
  std::printf("%-13s %7ju bytes  %d cities\n", "CITY.DAT",
              static_cast<std::uintmax_t>(fs::file_size(data / "CITY.DAT")), loaded);

  RequireWithin("ERDE_1.BIN", c1, NibbleLonTolerance, NibbleLatTolerance);
  RequireWithin("grenze_1.bin", b1, NibbleLonTolerance, NibbleLatTolerance);
  RequireWithin("lake_1.bin", l1, NibbleLonTolerance, NibbleLatTolerance);
  RequireWithin("lake_2.bin", l2, NibbleLonTolerance, NibbleLatTolerance);
  RequireWithin("ERDE_0.BIN", e0, WordTolerance, WordTolerance);
  Require(loaded == static_cast<std::int32_t>(cities.cities.size()), "CITY.DAT does not load every city");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mapgen SOURCES_DIR DATA_DIR\n");
    return 2;
  }
  try {
    return Run(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapgen: %s\n", e.what());
    return 1;
  }
}
