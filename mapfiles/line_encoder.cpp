#include "mapfiles/line_encoder.h"

#include <algorithm>
#include <cmath>

#include "base/angles.h"

namespace mapfiles {

namespace {

// What one DeltaRecord of a variant can express: each half of the record holds a code
// 0 … maxCode, and code c stands for the step low + c·quantum (radians).
struct RecordReach {
  long double lonQuantum;
  long double latQuantum;
  long double lonLow;
  long double latLow;
  std::uint32_t maxCode;
};

constexpr RecordReach WordReach{.lonQuantum = AngleStep,
                                .latQuantum = AngleStep,
                                .lonLow = -WordLonOffset,
                                .latLow = -WordLatOffset,
                                .maxCode = 255};
constexpr RecordReach NibbleReach{.lonQuantum = 2.0L * AngleStep,
                                  .latQuantum = AngleStep,
                                  .lonLow = -NibbleOffset * 2.0L * AngleStep,
                                  .latLow = -NibbleOffset * AngleStep,
                                  .maxCode = 15};

const RecordReach& ReachOf(PackedVariant variant) { return variant == PackedVariant::Word ? WordReach : NibbleReach; }

// The code nearest to x, limited to 0 … maxCode.
std::uint32_t NearestCode(long double x, std::uint32_t maxCode) {
  if (!(x > 0.0L)) return 0;
  if (x >= static_cast<long double>(maxCode)) return maxCode;
  return static_cast<std::uint32_t>(std::lround(x));
}

// The longitude step from `from` to `to` the short way round, in [-pi, pi].
long double ShortWay(long double from, long double to) { return std::remainder(to - from, base::TwoPi); }

// lon as an offset from lower within [0, 2pi]. A longitude within half a quantum of
// either end stays at that end: a line on ±180° (or 0°/360°), which rounding to single
// precision puts a hair beyond the end, must start on its own edge of the map, not a
// turn away on the other one. Anything further out is taken modulo 2pi.
long double OffsetInRange(long double lon, long double lower) {
  const long double offset = lon - lower;
  const long double slack = AngleStep / 2.0L;
  if (offset >= -slack && offset <= base::TwoPi + slack) return std::clamp(offset, 0.0L, base::TwoPi);
  const long double wrapped = std::fmod(offset, base::TwoPi);
  return wrapped < 0.0L ? wrapped + base::TwoPi : wrapped;
}

long double LatitudeOnTheSphere(long double lat) { return std::clamp(lat, -base::HalfPi, base::HalfPi); }

// How many records a step d needs so that each piece lies a full quantum inside the
// reach [low, high] of one record: a piece plus the rounding left by the record
// before (at most half a quantum) then still has its nearest code in range.
long double Pieces(long double d, long double low, long double high) {
  if (d > high) return std::ceil(d / high);
  if (d < low) return std::ceil(d / low);
  return 1.0L;
}

std::int32_t RecordsForStep(const RecordReach& reach, long double dLon, long double dLat) {
  const long double lon =
      Pieces(dLon, reach.lonLow + reach.lonQuantum, reach.lonLow + (reach.maxCode - 1) * reach.lonQuantum);
  const long double lat =
      Pieces(dLat, reach.latLow + reach.latQuantum, reach.latLow + (reach.maxCode - 1) * reach.latQuantum);
  return static_cast<std::int32_t>(std::max(lon, lat));  // at most about 650: |dLon|, |dLat| <= pi
}

}  // namespace

void WriteLineStartRecord(LineEncoder& encoder, long double lon, long double lat, bool startFlag) {
  CloseLineBlock(encoder);
  // The longitude code counts from the lower end of the variant's range.
  const long double lower = encoder.variant == PackedVariant::Word ? 0.0L : -base::Pi;
  const long double startLon = OffsetInRange(lon, lower);
  encoder.lonCode = NearestCode(startLon / AngleStep, MaxCode);
  encoder.latCode = NearestCode((LatitudeOnTheSphere(lat) + base::HalfPi) / base::Pi * MaxCode, MaxCode);
  encoder.startFlag = startFlag;
  encoder.records = 0;
  encoder.blockOpen = true;
  encoder.blockStart = encoder.out->size();
  const auto record = PackStartRecord(startFlag, encoder.lonCode, encoder.latCode, 0);
  encoder.out->insert(encoder.out->end(), record.begin(), record.end());
  encoder.position = StartOf(DecodeStartRecord(record, encoder.variant));
}

void WriteLineDeltaRecord(LineEncoder& encoder, long double lon, long double lat) {
  if (encoder.records == MaxDeltaCount) {
    WriteLineStartRecord(encoder, lon, lat, false);
    return;
  }
  const RecordReach& reach = ReachOf(encoder.variant);
  const long double dLon = ShortWay(encoder.position.lon, lon);
  const long double dLat = LatitudeOnTheSphere(lat) - encoder.position.lat;
  const std::uint32_t lonCode = NearestCode((dLon - reach.lonLow) / reach.lonQuantum, reach.maxCode);
  const std::uint32_t latCode = NearestCode((dLat - reach.latLow) / reach.latQuantum, reach.maxCode);
  Delta step;
  if (encoder.variant == PackedVariant::Word) {
    const std::uint16_t record = PackWordDelta(lonCode, latCode);
    step = DecodeWordDelta(record);
    encoder.out->push_back(static_cast<std::uint8_t>(record & 0xffu));
    encoder.out->push_back(static_cast<std::uint8_t>(record >> 8));
  } else {
    const std::uint8_t record = PackNibbleDelta(lonCode, latCode);
    step = DecodeNibbleDelta(record);
    encoder.out->push_back(record);
  }
  Advance(encoder.position, step);
  ++encoder.records;
}

void CloseLineBlock(LineEncoder& encoder) {
  if (!encoder.blockOpen) return;
  const auto record =
      PackStartRecord(encoder.startFlag, encoder.lonCode, encoder.latCode, static_cast<std::uint32_t>(encoder.records));
  std::copy(record.begin(), record.end(), encoder.out->begin() + static_cast<std::ptrdiff_t>(encoder.blockStart));
  encoder.blockOpen = false;
}

bool EncodePackedLine(std::span<const MapPoint> points, PackedVariant variant, bool startFlag,
                      std::vector<std::uint8_t>& out) {
  for (const MapPoint& p : points)
    if (!std::isfinite(p.lon) || !std::isfinite(p.lat)) return false;
  if (points.empty()) return true;
  LineEncoder encoder;
  encoder.variant = variant;
  encoder.out = &out;
  const RecordReach& reach = ReachOf(variant);
  WriteLineStartRecord(encoder, points[0].lon, points[0].lat, startFlag);
  for (std::size_t i = 1; i < points.size(); ++i) {
    // The records aim at fixed points evenly spaced on the straight way from where a
    // reader stands to the next point, so the rounding of one record is made good by
    // the next and the line never strays by more than one rounding.
    const RunningPosition from = encoder.position;
    const long double dLon = ShortWay(from.lon, points[i].lon);
    const long double dLat = LatitudeOnTheSphere(points[i].lat) - from.lat;
    const std::int32_t pieces = RecordsForStep(reach, dLon, dLat);
    for (std::int32_t j = 1; j <= pieces; ++j)
      WriteLineDeltaRecord(encoder, from.lon + dLon * j / pieces, from.lat + dLat * j / pieces);
  }
  CloseLineBlock(encoder);
  return true;
}

}  // namespace mapfiles
