/*
 * Turns source lines in degrees into the bytes of packed map files by converting each point to
 * radians and appending the encoded line to one growing buffer. Plain lines simply follow one
 * another. Filled lakes also need fixed block numbers, so their encoder counts blocks, inserts
 * empty ones at the corner numbers and decodes its own output to find where these must stand.
 */
#include "tools/mapgen/sources/map_encoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "mapfiles/line_encoder.h"
#include "mapfiles/packed_records.h"

namespace mapgen::sources {
namespace {

constexpr long double RadPerDeg = std::numbers::pi_v<long double> / 180.0L;

void Append(std::vector<std::uint8_t>& bytes, const SourceLine& line) {
  const std::vector<mapfiles::MapPoint> points = ToMapPoints(line);
  if (!mapfiles::EncodePackedLine(points, mapfiles::PackedVariant::Nibble, true, bytes)) {
    throw std::runtime_error("a source point is not a finite number");
  }
}

// Where a reader stands after the block that starts at blockStart (nibble variant).
mapfiles::RunningPosition EndOfBlock(const std::vector<std::uint8_t>& bytes, std::size_t blockStart) {
  // The start record tells how many one-byte deltas follow it. Replaying them gives the position a
  // reader reaches, which can differ from the ring's true last point because deltas are quantised.
  // With n = 0 it is the start itself.
  std::array<std::uint8_t, mapfiles::StartRecordSize> head{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(blockStart), head.size(), head.begin());
  const mapfiles::StartRecord start = mapfiles::DecodeStartRecord(head, mapfiles::PackedVariant::Nibble);
  mapfiles::RunningPosition p = mapfiles::StartOf(start);
  for (std::int32_t i = 0; i < start.n; ++i) {
    mapfiles::Advance(p, mapfiles::DecodeNibbleDelta(bytes[blockStart + head.size() + static_cast<std::size_t>(i)]));
  }
  return p;
}

}  // namespace

bool IsCornerBlock(int block) {
  return (block >= HexagonFirstBlock && block <= HexagonLastBlock) ||
         (block >= TriangleFirstBlock && block <= TriangleLastBlock);
}

std::vector<mapfiles::MapPoint> ToMapPoints(const SourceLine& line) {
  std::vector<mapfiles::MapPoint> points;
  points.reserve(line.size());
  for (const GeoPoint& p : line) {
    points.push_back(mapfiles::MapPointAt(p.lon * RadPerDeg, p.lat * RadPerDeg));
  }
  return points;
}

std::vector<std::uint8_t> EncodeLines(const std::vector<SourceLine>& lines) {
  std::vector<std::uint8_t> bytes;
  for (const SourceLine& line : lines) Append(bytes, line);
  return bytes;
}

std::vector<std::uint8_t> EncodeFilledLakes(const std::vector<SourceLine>& rings) {
  std::vector<std::uint8_t> bytes;
  std::size_t lastBlock = 0;
  int block = 0;  // blocks written so far
  for (const SourceLine& ring : rings) {
    // Empty blocks are written only when another ring follows. After 17 lakes, the next ring first
    // triggers blocks 18 to 23 and then becomes block 24.
    while (IsCornerBlock(block + 1)) {
      if (block == 0) throw std::runtime_error("lake_1.bin cannot begin with an empty block");
      const mapfiles::RunningPosition end = EndOfBlock(bytes, lastBlock);
      mapfiles::LineEncoder encoder;
      encoder.variant = mapfiles::PackedVariant::Nibble;
      encoder.out = &bytes;
      mapfiles::WriteLineStartRecord(encoder, end.lon, end.lat, true);
      mapfiles::CloseLineBlock(encoder);
      ++block;
    }
    // Three corners plus the repeated first point make four points; the ends must match exactly.
    if (ring.size() < 4 || ring.front().lon != ring.back().lon || ring.front().lat != ring.back().lat) {
      throw std::runtime_error("a filled lake is not a closed ring of at least three corners");
    }
    const std::size_t start = bytes.size();
    Append(bytes, ring);
    // The map drawing fills each block as one polygon: a lake must not spill into a
    // second block.
    if (bytes.size() - start > mapfiles::StartRecordSize + mapfiles::MaxDeltaCount) {
      throw std::runtime_error("a filled lake needs more than one block");
    }
    // Only ring blocks are remembered, so a whole run of empty blocks stands on the end of the
    // same lake.
    lastBlock = start;
    ++block;
  }
  return bytes;
}

}  // namespace mapgen::sources
