/*
 * Encodes polylines as word-variant blocks in memory and writes them to the file in one go.
 * WritePackedCoastlines checks every requested line first, then collects all blocks in one
 * PackedWriter. The running position links the records of a block: WriteStartRecord sets it, and
 * each WriteDeltaRecord measures from it and moves it on, so the start must come first.
 */
#include "mapfiles/packed_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/angles.h"
#include "base/io_error.h"
#include "base/replacing_file.h"
#include "mapfiles/packed_records.h"

namespace mapfiles {

namespace {

// The low bits of value truncated toward zero, as a two's complement integer keeps
// them; exact for every finite value (fmodl is exact). A NaN or infinity gives 0.
std::uint32_t LowBits(long double value, int bits) {
  if (!std::isfinite(value)) return 0;
  const long double modulus = std::ldexp(1.0L, bits);
  // fmod keeps the sign, and the mask then yields the two's complement bits: -1.5 with 8 bits
  // becomes -1, then 255.
  const auto low = static_cast<std::int64_t>(std::fmod(std::trunc(value), modulus));
  return static_cast<std::uint32_t>(low) & (static_cast<std::uint32_t>(modulus) - 1u);
}

}  // namespace

void WriteStartRecord(PackedWriter& writer, const Polyline& line) {
  if (line.count <= 0) return;
  const MapPoint& first = line.points[0];
  writer.runningLon = first.lon;
  writer.runningLat = first.lat;
  const std::uint32_t lonCode = LowBits(writer.runningLon / AngleStep, 13);
  const std::uint32_t latCode = LowBits((writer.runningLat + base::HalfPi) / base::Pi * MaxCode, 13);
  const auto record = PackStartRecord(true, lonCode, latCode, static_cast<std::uint32_t>(line.count - 1));
  writer.bytes.insert(writer.bytes.end(), record.begin(), record.end());
}

void WriteDeltaRecord(PackedWriter& writer, const MapPoint& point) {
  // Across longitude 0 the raw difference is nearly a full turn: from 6.28 to 0.01 it is -6.27,
  // corrected below to about +0.013.
  long double d = point.lon - writer.runningLon;
  if (d < -base::Pi) {
    d += base::TwoPi;
  } else if (d > base::Pi) {
    d -= base::TwoPi;
  }
  const std::uint32_t lonCode = LowBits((d + WordLonOffset) / AngleStep, 8);
  const std::uint32_t latCode = LowBits((point.lat - writer.runningLat + WordLatOffset) / AngleStep, 8);
  const std::uint16_t record = PackWordDelta(lonCode, latCode);
  // Decoding the record just packed carries the truncated remainder into the next step. For a
  // repeated longitude, code 113 moves about -0.76 AngleSteps; the next record then sees +0.76,
  // gets code 114 and ends near -0.53.
  const Delta step = DecodeWordDelta(record);
  writer.runningLon += step.lon;
  if (writer.runningLon > base::TwoPi) {
    writer.runningLon -= base::TwoPi;
  } else if (writer.runningLon < 0.0L) {
    writer.runningLon += base::TwoPi;
  }
  writer.runningLat += step.lat;
  // Split by hand, so the file's byte order does not depend on the machine.
  writer.bytes.push_back(static_cast<std::uint8_t>(record & 0xffu));
  writer.bytes.push_back(static_cast<std::uint8_t>(record >> 8));
}

void WritePackedPolyline(PackedWriter& writer, const Polyline& line) {
  if (line.count <= 0) return;
  WriteStartRecord(writer, line);
  for (std::int32_t i = 1; i < line.count; ++i) WriteDeltaRecord(writer, line.points[i]);
}

void WritePackedCoastlines(const PolylineList& list, std::int32_t count, const std::string& fileName) {
  count = std::clamp(count, 0, MaxPolylines);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::string where = "Linie " + std::to_string(k + 1);
    // The count field has 10 bits: 1025 points would store n = 0, and a reader would take the
    // DeltaRecords that follow for StartRecords.
    if (list.lines[k].count > MaxDeltaCount + 1)
      throw base::IoError(fileName, "geschrieben", where + " hat mehr als 1024 Punkte");
    for (const MapPoint& p : Points(list.lines[k]))
      if (!std::isfinite(p.lon) || !std::isfinite(p.lat))
        throw base::IoError(fileName, "geschrieben", where + " hat einen Punkt ohne endliche Koordinaten");
  }
  PackedWriter writer;
  for (std::int32_t k = 0; k < count; ++k) WritePackedPolyline(writer, list.lines[k]);
  base::ReplacingFile file(fileName);
  std::fwrite(writer.bytes.data(), 1, writer.bytes.size(), file.File());
  file.Commit();
}

}  // namespace mapfiles
