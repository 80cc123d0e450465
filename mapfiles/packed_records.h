#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/angles.h"

// Records of the packed map files (coastlines, lakes, borders).
//
// A packed file is a sequence of blocks without a header. A block is one 5-byte
// StartRecord with an absolute point and a count n, followed by n DeltaRecords, each
// moving on from the point before: n + 1 points in all. All codes count in
// AngleStep = 2·pi/8191 rad (about 0.044°). There are two variants:
//   word    2-byte DeltaRecords, start longitudes 0 … 2·pi ("ERDE_0.BIN");
//   nibble  1-byte DeltaRecords, start longitudes -pi … pi (every other packed file).
//
// StartRecord, byte by byte (bit 7 the highest):
//   0  bit 7 StartFlag: 1 the block begins a new line, 0 its point 0 continues the
//            line of the block before; bits 6–5 unused (written 0, ignored);
//            bits 4–0 longitude code, bits 12–8
//   1  longitude code, bits 7–0
//   2  bits 7–6 count n, bits 9–8; bit 5 unused; bits 4–0 latitude code, bits 12–8
//   3  latitude code, bits 7–0
//   4  count n, bits 7–0
// Longitude: code·AngleStep (word) or code·AngleStep − pi (nibble).
// Latitude: code/8191·pi − pi/2, a quantum of AngleStep/2.
//
// Word DeltaRecord: a 16-bit little-endian word w, so the file holds the latitude
// code first and the longitude code second:
//   Δlon = (w >> 8)·AngleStep − 5°      (−5° … +6.2074°)
//   Δlat = (w & 255)·AngleStep − 2.4°   (−2.4° … +8.8074°)
// Nibble DeltaRecord: one byte b; the offset 7.4 (not 7.5) makes the ranges lean to
// the positive side:
//   Δlon = ((b >> 4) − 7.4)·2·AngleStep  (−14.8 … +15.2 AngleSteps)
//   Δlat = ((b & 15) − 7.4)·AngleStep    (−7.4 … +7.6 AngleSteps)

namespace mapfiles {

inline constexpr long double AngleStep = base::TwoPi / 8191.0L;  // radians, 0.000767084032130336
inline constexpr std::int32_t MaxCode = 8191;                    // largest longitude or latitude code of a StartRecord
inline constexpr std::int32_t MaxDeltaCount = 1023;              // DeltaRecords of one block, 10 bits
inline constexpr long double WordLonOffset = 0.08726646259971647885L;   // 5° in radians
inline constexpr long double WordLatOffset = 0.041887902047863909847L;  // 2.4° in radians
inline constexpr long double NibbleOffset = 7.4L;                       // code of the (almost) zero step, both halves
inline constexpr std::size_t StartRecordSize = 5;                       // bytes

enum class PackedVariant { Word, Nibble };

// The variant of a packed file by its name: word when the name contains "_0",
// nibble for every other name.
PackedVariant VariantOfFile(std::string_view fileName);

// A decoded StartRecord.
struct StartRecord {
  bool startFlag = false;  // true: the block begins a new line
  std::int32_t n = 0;      // DeltaRecords that follow, 0 … 1023
  long double lon = 0.0L;  // radians, 0 … 2·pi (word) or -pi … pi (nibble)
  long double lat = 0.0L;  // radians, -pi/2 … pi/2
};

// The step of one DeltaRecord, radians.
struct Delta {
  long double lon = 0.0L;
  long double lat = 0.0L;
};

// Decodes the five bytes of a StartRecord; the unused bits are ignored.
StartRecord DecodeStartRecord(const std::array<std::uint8_t, StartRecordSize>& bytes, PackedVariant variant);

// The five bytes of a StartRecord. Each field keeps the low bits of its value that fit
// (13 bits for the codes, 10 for n); the unused bits are 0.
std::array<std::uint8_t, StartRecordSize> PackStartRecord(bool startFlag, std::uint32_t lonCode, std::uint32_t latCode,
                                                          std::uint32_t n);

Delta DecodeNibbleDelta(std::uint8_t record);
Delta DecodeWordDelta(std::uint16_t record);

// A nibble record from its two codes (low 4 bits of each) and a word record from its
// two codes (low 8 bits of each).
std::uint8_t PackNibbleDelta(std::uint32_t lonCode, std::uint32_t latCode);
std::uint16_t PackWordDelta(std::uint32_t lonCode, std::uint32_t latCode);

// The position along a block as every reader of packed files keeps it: in single
// precision, each step added in extended precision and the sum rounded. Readers and
// encoders share it, so that an encoder knows exactly where a reader will be.
struct RunningPosition {
  float lon = 0.0f;  // radians; not brought back into any range
  float lat = 0.0f;  // radians
};
RunningPosition StartOf(const StartRecord& record);
void Advance(RunningPosition& position, const Delta& step);

}  // namespace mapfiles
