#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "mapfiles/map_point.h"
#include "mapfiles/packed_records.h"

namespace mapfiles {

// Encoder of packed map files for map generators, for both variants (the word
// variant of "ERDE_0.BIN" and the nibble variant of the other packed files; records
// in packed_records.h). Unlike the program's own writer of "ERDE_0.BIN"
// (packed_writer.h) it can encode any line:
//   - Codes are rounded to nearest, and the encoder keeps the running position
//     exactly as a reader decodes it (RunningPosition, single precision), so errors
//     never add up: every point of the line comes back within half a code quantum
//     plus the rounding of a float, in longitude one AngleStep (nibble, quantum two
//     AngleSteps) or half an AngleStep (word), in latitude half an AngleStep. Point 0
//     of a block comes back within half an AngleStep in longitude and a quarter in
//     latitude.
//   - A step longer than one record reaches is split into as few records as fit,
//     aimed at points evenly spaced on the straight line (in longitude and latitude)
//     from where a reader stands to the next point, so the extra points lie within
//     one rounding of that line. The longitude step is always taken the short way
//     round (within ±pi).
//   - A line of more than 1023 records continues in further blocks with StartFlag 0,
//     each starting at the point the next record would have aimed at.
// The decoded line therefore holds every point of the source line, in order, with
// the extra points of split steps between them.
//
// Point 0 of a block is written with its longitude brought into the range of the
// variant's StartRecord (0 … 2·pi word, -pi … pi nibble); the running longitude of
// the records after it is not brought back into any range, just as a reader does
// not. Latitudes beyond ±pi/2 are taken at the pole.

// The state of one line being encoded.
struct LineEncoder {
  PackedVariant variant = PackedVariant::Nibble;
  std::vector<std::uint8_t>* out = nullptr;  // the file's content, appended to
  RunningPosition position;                  // where a reader stands after the records written so far
  bool blockOpen = false;
  std::size_t blockStart = 0;  // offset of the open block's StartRecord in *out
  std::int32_t records = 0;    // DeltaRecords of the open block
  bool startFlag = false;      // of the open block
  std::uint32_t lonCode = 0;   // of the open block's StartRecord
  std::uint32_t latCode = 0;
};

// Closes the open block, if any, and begins a new block whose point 0 is (lon, lat),
// radians, with the given StartFlag; position becomes point 0 as a reader decodes it.
void WriteLineStartRecord(LineEncoder& encoder, long double lon, long double lat, bool startFlag);

// Appends one DeltaRecord aimed at (lon, lat), radians: the codes nearest to the step
// from position, each limited to its range, so a step beyond one record's reach gets
// as far as the record goes. When the open block already holds 1023 records, a new
// block with StartFlag 0 begins at (lon, lat) instead. Requires an open block.
void WriteLineDeltaRecord(LineEncoder& encoder, long double lon, long double lat);

// Writes the count of DeltaRecords into the open block's StartRecord and closes it.
void CloseLineBlock(LineEncoder& encoder);

// Appends the blocks of one line to out: the first with startFlag, any further ones
// with StartFlag 0. An empty line appends nothing. Returns false, and leaves out as it
// was, when a lon or lat of points is NaN or infinite.
bool EncodePackedLine(std::span<const MapPoint> points, PackedVariant variant, bool startFlag,
                      std::vector<std::uint8_t>& out);

}  // namespace mapfiles
