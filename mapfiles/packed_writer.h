#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapfiles/map_point.h"

namespace mapfiles {

// The program's writer of the packed coastline file "ERDE_0.BIN", made once from the
// loaded coastlines and read in place of "ERDE.BIN" afterwards. It writes the word
// variant (packed_records.h), one block per Polyline with StartFlag 1; a Polyline is
// never split over blocks.
//
// The codes are truncated toward zero, and the running position advances by the
// decoded step, not by the true one, so rounding errors do not add up along a line:
// after each record it lies less than one AngleStep below the true point in each
// coordinate. It starts at the exact first point while a reader starts at its coded
// value (up to one AngleStep lower), so a reader gets every point back within two
// AngleSteps, provided that consecutive points are less than 5° apart in longitude
// and less than 2.4° in latitude, plus what the reader's single-precision sums lose:
// up to half a float ulp per record (2.4e-7 rad below 8 rad of running longitude),
// which this writer does not see; over 200 records some 0.1 AngleSteps at most.
// A longer step does not fit a record: its codes keep only their low 8 bits and the
// line goes astray from there. Map generators use EncodePackedLine (line_encoder.h),
// which splits long steps and follows the reader's single precision exactly.
struct PackedWriter {
  std::vector<std::uint8_t> bytes;  // the file's content so far
  long double runningLon = 0.0L;    // radians, kept in [0, 2·pi]
  long double runningLat = 0.0L;    // radians
};

// Appends the StartRecord of line and sets the running position to its point 0:
// longitude code = lon / AngleStep and latitude code = (lat + pi/2) / pi · 8191, both
// truncated toward zero, n = count − 1, StartFlag 1. An empty line (no point 0) writes
// nothing. The codes keep their low 13 bits, so point 0 should have lon in [0, 2·pi]
// and lat in [-pi/2, pi/2].
void WriteStartRecord(PackedWriter& writer, const Polyline& line);

// Appends the word DeltaRecord from the running position to point: the longitude
// step taken the short way round (within ±pi), then both codes truncated toward zero
// and cut to their low 8 bits; the running position advances by the decoded step,
// its longitude brought back into [0, 2·pi] once.
void WriteDeltaRecord(PackedWriter& writer, const MapPoint& point);

// One block for line: its StartRecord and a DeltaRecord for each of points 1 … count − 1.
// An empty line writes nothing, so it has no block in the file.
void WritePackedPolyline(PackedWriter& writer, const Polyline& line);

// Creates or replaces fileName with the first count Polylines of list (count taken
// within 0 … 701), one block each. Throws base::IoError ("geschrieben") with the
// file's name, before anything is written, for a Polyline of more than 1024 points
// (more than one block holds) or a point whose lon or lat is NaN or infinite, and
// for a failed write; the file is replaced only once it is complete.
void WritePackedCoastlines(const PolylineList& list, std::int32_t count, const std::string& fileName = "ERDE_0.BIN");

}  // namespace mapfiles
