#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mapfiles/packed_records.h"
#include "tools/mapgen/sources/map_sources.h"

// Reading the written packed files back as the map drawing does, and measuring how
// far the decoded points lie from the source lines.
namespace mapgen::sources {

// One block of a packed file: its StartFlag and its n + 1 points as a reader keeps
// them (single precision, longitude not brought into any range).
struct DecodedBlock {
  bool startFlag = false;
  std::vector<mapfiles::RunningPosition> points;
};

// Every block of a packed file, read with the map module's reader; the variant
// follows from the file's name (without its folders).
std::vector<DecodedBlock> ReadPackedBlocks(const std::string& fileName);

// The lines that the map drawing makes of the blocks: a block with StartFlag 1
// begins a line, a block with StartFlag 0 continues the line before it.
std::vector<std::vector<mapfiles::RunningPosition>> JoinBlocks(const std::vector<DecodedBlock>& blocks);

// How far a decoded line lies from its source, in AngleSteps.
//   sourceLon, sourceLat  the largest error of a source point against the decoded point
//                         matched to it (decoded points are matched in order)
//   offLine               the largest distance of a decoded point from the source line
//                         (longitude and latitude taken as plane coordinates)
struct LineError {
  double sourceLon = 0;
  double sourceLat = 0;
  double offLine = 0;
  std::size_t unmatched = 0;  // source points without a decoded point in reach
};

// Compares a decoded line with its source (degrees). With wrapLongitude, longitudes
// are compared modulo 360°, as the coastline loader brings them into [0, 2·pi];
// without, as the map drawing takes them.
LineError CompareLine(const std::vector<mapfiles::RunningPosition>& decoded, const SourceLine& source,
                      bool wrapLongitude);

// The larger of each field.
LineError Worst(const LineError& a, const LineError& b);

}  // namespace mapgen::sources
