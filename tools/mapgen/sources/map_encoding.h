#pragma once

#include <cstdint>
#include <vector>

#include "mapfiles/map_point.h"
#include "tools/mapgen/sources/map_sources.h"

// Encoding the source lines into the nibble-variant packed files (ERDE_1.BIN,
// grenze_1.bin, lake_1.bin, lake_2.bin) with the map module's line encoder.
namespace mapgen::sources {

// The word records of ERDE_0.BIN reach -5° … +6.2° in longitude and -2.4° … +8.8° in
// latitude, and the program's writer puts one record per point; the coarse
// coastlines are densified to steps well inside, since the writer's running position
// trails the true point by up to one AngleStep.
inline constexpr double CoarseMaxDlonDeg = 4.5;  // degrees
inline constexpr double CoarseMaxDlatDeg = 2.0;  // degrees

// The map drawing fills a hexagon from the last points of the lake_1.bin blocks
// 18 … 23 and a triangle from those of blocks 79 … 81 (blocks counted from 1).
// Empty blocks there make both shapes collapse to a single point.
inline constexpr int HexagonFirstBlock = 18;
inline constexpr int HexagonLastBlock = 23;
inline constexpr int TriangleFirstBlock = 79;
inline constexpr int TriangleLastBlock = 81;

// Whether block number `block` (from 1) of lake_1.bin is one of the empty ones.
bool IsCornerBlock(int block);

// The map points of a source line (degrees to radians, single precision). A
// longitude of ±180° rounded to single precision lies a hair beyond ±pi, where the
// line encoder would start a block on the other edge of the map; it is taken a hair
// inside instead (the largest float below pi, 0.0001 AngleStep off).
std::vector<mapfiles::MapPoint> ToMapPoints(const SourceLine& line);

// The nibble-variant file of lines: each line begins with StartFlag 1 and continues
// in further blocks when it needs more than 1023 records. Throws
// std::runtime_error for a point that is not a finite number.
std::vector<std::uint8_t> EncodeLines(const std::vector<SourceLine>& lines);

// lake_1.bin: one block per lake, each a closed ring (its last point on its first),
// and an empty block (n = 0) on the last point of the block before at each corner
// block number. Throws std::runtime_error for a ring that is not closed, that needs
// more than one block, or when the first block would have to be empty.
std::vector<std::uint8_t> EncodeFilledLakes(const std::vector<SourceLine>& rings);

}  // namespace mapgen::sources
