/*
 * Converts packed map records to angles in radians and packs codes back into records, without file
 * access or shared state. A reader decodes a StartRecord, turns it into a position with StartOf
 * and passes each decoded Delta to Advance. The Pack functions expect codes that the caller has
 * already scaled and offset; they only mask and shift.
 */
#include "mapfiles/packed_records.h"

namespace mapfiles {

PackedVariant VariantOfFile(std::string_view fileName) {
  return fileName.find("_0") != std::string_view::npos ? PackedVariant::Word : PackedVariant::Nibble;
}

StartRecord DecodeStartRecord(const std::array<std::uint8_t, StartRecordSize>& bytes, PackedVariant variant) {
  const std::uint32_t lonCode = (std::uint32_t{bytes[0]} & 0x1fu) << 8 | bytes[1];
  const std::uint32_t latCode = (std::uint32_t{bytes[2]} & 0x1fu) << 8 | bytes[3];
  // The top two bits of byte 2 sit above byte 4: 0xC0 and 0xFF give 3·256 + 255 = 1023.
  const std::uint32_t n = (std::uint32_t{bytes[2]} >> 6) << 8 | bytes[4];
  StartRecord record;
  record.startFlag = (bytes[0] & 0x80u) != 0;
  record.n = static_cast<std::int32_t>(n);
  record.lon = static_cast<long double>(lonCode) * AngleStep;
  if (variant == PackedVariant::Nibble) record.lon -= base::Pi;
  record.lat = static_cast<long double>(latCode) / MaxCode * base::Pi - base::HalfPi;
  return record;
}

std::array<std::uint8_t, StartRecordSize> PackStartRecord(bool startFlag, std::uint32_t lonCode, std::uint32_t latCode,
                                                          std::uint32_t n) {
  // Without the masks an oversized code would spill into the flag or count bits beside it.
  lonCode &= 0x1fffu;
  latCode &= 0x1fffu;
  n &= 0x3ffu;
  return {static_cast<std::uint8_t>((lonCode >> 8) | (startFlag ? 0x80u : 0u)),
          static_cast<std::uint8_t>(lonCode & 0xffu), static_cast<std::uint8_t>((latCode >> 8) | ((n >> 8) << 6)),
          static_cast<std::uint8_t>(latCode & 0xffu), static_cast<std::uint8_t>(n & 0xffu)};
}

Delta DecodeNibbleDelta(std::uint8_t record) {
  // No code means exactly zero: longitude code 7 steps -0.8 AngleSteps and 8 steps +1.2, latitude
  // code 7 steps -0.4 and 8 steps +0.6.
  return {(static_cast<long double>(record >> 4) - NibbleOffset) * 2.0L * AngleStep,
          (static_cast<long double>(record & 15) - NibbleOffset) * AngleStep};
}

Delta DecodeWordDelta(std::uint16_t record) {
  // 5° is about 113.76 AngleSteps, so longitude code 113 steps about -0.76 and 114 about +0.24.
  return {static_cast<long double>(record >> 8) * AngleStep - WordLonOffset,
          static_cast<long double>(record & 255) * AngleStep - WordLatOffset};
}

std::uint8_t PackNibbleDelta(std::uint32_t lonCode, std::uint32_t latCode) {
  return static_cast<std::uint8_t>((lonCode & 15u) << 4 | (latCode & 15u));
}

std::uint16_t PackWordDelta(std::uint32_t lonCode, std::uint32_t latCode) {
  return static_cast<std::uint16_t>((lonCode & 255u) << 8 | (latCode & 255u));
}

RunningPosition StartOf(const StartRecord& record) {
  return {static_cast<float>(record.lon), static_cast<float>(record.lat)};
}

void Advance(RunningPosition& position, const Delta& step) {
  position.lon = static_cast<float>(position.lon + step.lon);
  position.lat = static_cast<float>(position.lat + step.lat);
}

}  // namespace mapfiles
