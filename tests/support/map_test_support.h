#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "base/angles.h"
#include "mapfiles/packed_reader.h"
#include "mapfiles/packed_records.h"
#include "tests/support/temporary_directory.h"

namespace mapfiles::testing {

namespace fs = std::filesystem;

using test_support::InTemporaryDirectory;
using test_support::ReadBytes;
using test_support::WriteBytes;
using test_support::WriteText;

// Little-endian single floats, as "ERDE.BIN" holds them.
inline std::vector<std::uint8_t> FloatBytes(const std::vector<float>& values) {
  std::vector<std::uint8_t> bytes;
  for (float v : values) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  return bytes;
}

// One block of a packed file as a reader sees it: the StartFlag and its n + 1
// decoded points (lon, lat), in the running single precision of every reader.
struct DecodedBlock {
  bool startFlag = false;
  std::vector<std::pair<float, float>> points;
};

// Reads a whole packed file the way the map drawing does.
inline std::vector<DecodedBlock> DecodePackedFile(const std::string& name, mapfiles::PackedVariant variant) {
  mapfiles::PackedReader reader;
  mapfiles::OpenPackedFile(reader, name, variant);
  std::vector<DecodedBlock> blocks;
  while (!mapfiles::PackedFileAtEnd(reader)) {
    const mapfiles::StartRecord start = mapfiles::ReadStartRecord(reader);
    mapfiles::ReadDeltaBlock(reader, start.n);
    DecodedBlock block;
    block.startFlag = reader.StartFlag;
    mapfiles::RunningPosition p = StartOf(start);
    block.points.emplace_back(p.lon, p.lat);
    for (std::int32_t i = 0; i < start.n; ++i) {
      Advance(p, mapfiles::BlockDelta(reader, i));
      block.points.emplace_back(p.lon, p.lat);
    }
    blocks.push_back(std::move(block));
  }
  mapfiles::ClosePackedFile(reader);
  return blocks;
}

// Difference of two longitudes the short way round, radians.
inline long double LonDifference(long double a, long double b) { return std::remainder(a - b, base::TwoPi); }

}  // namespace mapfiles::testing
