/*
 * Pins down the bit layouts and scales of the packed map records without touching a file. Start
 * records are decoded from literal bytes under both variants, packed, and sent through both
 * directions; delta records are decoded to angles and packed from codes. The remaining tests cover
 * the choice of variant from a file name, which decides how the records are read, and the running
 * position to which decoded deltas are added.
 */
#include "mapfiles/packed_records.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "base/angles.h"

namespace mapfiles {
namespace {

using base::HalfPi;
using base::Pi;
using base::TwoPi;

constexpr long double Degree = base::DegreeFactor;
// Near 2 pi, neighbouring doubles are about 8.9e-16 apart, so this allows a difference of one last
// place there and no more.
constexpr double Tight = 1e-15;  // radians; the decoding is a few extended operations

TEST(StartRecordTest, BitFieldsOfBothVariants) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 5> bytes;
    bool startFlag;
    std::int32_t n;
    // The variants differ only in where longitude starts: word counts from 0, nibble from -pi.
    // Latitude is shared, with codes 0 to 8191 spanning -pi/2 to pi/2.
    long double wordLon, nibbleLon, lat;
  };
  const Case cases[] = {
      {"all zero", {0x00, 0x00, 0x00, 0x00, 0x00}, false, 0, 0.0L, -Pi, -HalfPi},
      {"longitude code 8191 with StartFlag", {0x9F, 0xFF, 0x00, 0x00, 0x00}, true, 0, TwoPi, Pi, -HalfPi},
      {"n = 1023", {0x00, 0x00, 0xC0, 0x00, 0xFF}, false, 1023, 0.0L, -Pi, -HalfPi},
      {"latitude code 8191", {0x00, 0x00, 0x1F, 0xFF, 0x00}, false, 0, 0.0L, -Pi, HalfPi},
      {"latitude code 4096 is a hair north of the equator",
       {0x00, 0x00, 0x10, 0x00, 0x00},
       false,
       0,
       0.0L,
       -Pi,
       4096.0L / 8191.0L * Pi - HalfPi},
      {"n bits 9-8 and 7-0 apart", {0x00, 0x00, 0x80, 0x00, 0x01}, false, 513, 0.0L, -Pi, -HalfPi},
      {"longitude code 4096",
       {0x10, 0x00, 0x00, 0x00, 0x00},
       false,
       0,
       4096 * AngleStep,
       4096 * AngleStep - Pi,
       -HalfPi},
      // The unused bits 6-5 of byte 0 and bit 5 of byte 2 have no effect.
      {"unused bits set, otherwise all zero", {0x60, 0x00, 0x20, 0x00, 0x00}, false, 0, 0.0L, -Pi, -HalfPi},
      {"unused bits set beside code 8191 and n 1023", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, 1023, TwoPi, Pi, HalfPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StartRecord word = DecodeStartRecord(c.bytes, PackedVariant::Word);
    const StartRecord nibble = DecodeStartRecord(c.bytes, PackedVariant::Nibble);
    EXPECT_EQ(word.startFlag, c.startFlag);
    EXPECT_EQ(word.n, c.n);
    EXPECT_NEAR(static_cast<double>(word.lon), static_cast<double>(c.wordLon), Tight);
    EXPECT_NEAR(static_cast<double>(word.lat), static_cast<double>(c.lat), Tight);
    EXPECT_EQ(nibble.startFlag, c.startFlag);
    EXPECT_EQ(nibble.n, c.n);
    EXPECT_NEAR(static_cast<double>(nibble.lon), static_cast<double>(c.nibbleLon), Tight);
    // Compared exactly, since the variant must not enter into the latitude at all.
    EXPECT_EQ(nibble.lat, word.lat);
  }
}

TEST(StartRecordTest, PackingWritesTheFieldsAndZeroUnusedBits) {
  EXPECT_EQ(PackStartRecord(true, 8191, 8191, 1023), (std::array<std::uint8_t, 5>{0x9F, 0xFF, 0xDF, 0xFF, 0xFF}));
  // Byte 2 is shared: the top bits of n = 0x2F1 (binary 10) become 0x80 and the top of latitude
  // code 0x1ABC adds 0x1A, which makes 0x9A. The low eight bits of n go alone into byte 4.
  EXPECT_EQ(PackStartRecord(false, 0x0123, 0x1ABC, 0x2F1), (std::array<std::uint8_t, 5>{0x01, 0x23, 0x9A, 0xBC, 0xF1}));
  // Values too wide for their fields keep their low bits and never touch the others.
  EXPECT_EQ(PackStartRecord(false, 0xE000 | 5, 0xE000 | 6, 0x400 | 7),
            (std::array<std::uint8_t, 5>{0x00, 0x05, 0x00, 0x06, 0x07}));
  for (const std::uint32_t code : {0u, 1u, 255u, 256u, 4095u, 8190u, 8191u}) {
    for (const std::uint32_t n : {0u, 1u, 200u, 256u, 1023u}) {
      // Latitude gets the complement of the longitude code, so swapped fields would show: code 1
      // travels with 8190. The codes 255 and 256 straddle the border between the two bytes of a
      // field.
      const StartRecord r = DecodeStartRecord(PackStartRecord(true, code, 8191 - code, n), PackedVariant::Word);
      EXPECT_EQ(r.n, static_cast<std::int32_t>(n));
      EXPECT_NEAR(static_cast<double>(r.lon), static_cast<double>(code * AngleStep), Tight);
      EXPECT_NEAR(static_cast<double>(r.lat), static_cast<double>((8191 - code) / 8191.0L * Pi - HalfPi), Tight);
    }
  }
}

TEST(DeltaRecordTest, NibbleSteps) {
  struct Case {
    const char* name;
    std::uint8_t record;
    long double lonSteps, latSteps;  // AngleSteps
  };
  // Longitude is 2 * (high nibble - 7.4) steps and latitude is low nibble - 7.4, so longitude
  // moves twice as coarsely. 0xF0 gives 2 * 7.6 = 15.2 and -7.4. As 7.4 is not a whole number, no
  // record can stand still in either direction.
  const Case cases[] = {
      {"0x77, the offset 7.4 is no zero step", 0x77, -0.8L, -0.4L},
      {"0x88", 0x88, 1.2L, 0.6L},
      {"0x00, the smallest steps", 0x00, -14.8L, -7.4L},
      {"0xFF, the largest steps", 0xFF, 15.2L, 7.6L},
      {"longitude in the high nibble", 0xF0, 15.2L, -7.4L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Delta d = DecodeNibbleDelta(c.record);
    EXPECT_NEAR(static_cast<double>(d.lon / AngleStep), static_cast<double>(c.lonSteps), 1e-12);
    EXPECT_NEAR(static_cast<double>(d.lat / AngleStep), static_cast<double>(c.latSteps), 1e-12);
  }
  EXPECT_EQ(PackNibbleDelta(0xF, 0x0), 0xF0);
  EXPECT_EQ(PackNibbleDelta(0x13, 0x24), 0x34);  // each half keeps its low 4 bits
}

TEST(DeltaRecordTest, WordSteps) {
  struct Case {
    const char* name;
    std::uint16_t record;
    long double lon, lat;  // radians
  };
  // Both codes count whole AngleSteps, less 5 degrees for longitude and 2.4 for latitude. Code 255
  // is 255 * 360 / 8191 = 11.2074 degrees, hence the largest steps of 6.2074 and 8.8074.
  const Case cases[] = {
      {"0x0000", 0x0000, -5.0L * Degree, -2.4L * Degree},
      {"0xFFFF, +6.2074° and +8.8074°", 0xFFFF, 255 * AngleStep - 5.0L * Degree, 255 * AngleStep - 2.4L * Degree},
      {"longitude code in the high byte", 0x7100, 113 * AngleStep - 5.0L * Degree, -2.4L * Degree},
      {"latitude code in the low byte", 0x0037, -5.0L * Degree, 55 * AngleStep - 2.4L * Degree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Delta d = DecodeWordDelta(c.record);
    EXPECT_NEAR(static_cast<double>(d.lon), static_cast<double>(c.lon), Tight);
    EXPECT_NEAR(static_cast<double>(d.lat), static_cast<double>(c.lat), Tight);
  }
  EXPECT_EQ(PackWordDelta(0x71, 0x37), 0x7137);
  // Codes wider than a byte lose their high bits: 0x171 becomes 0x71, and 0x237 becomes 0x37
  // without spilling into the longitude byte.
  EXPECT_EQ(PackWordDelta(0x171, 0x237), 0x7137);
}

TEST(PackedVariantTest, FollowsFromTheFileName) {
  EXPECT_EQ(VariantOfFile("ERDE_0.BIN"), PackedVariant::Word);
  EXPECT_EQ(VariantOfFile("karte_0_neu.bin"), PackedVariant::Word);
  EXPECT_EQ(VariantOfFile("ERDE_1.BIN"), PackedVariant::Nibble);
  // A 0 elsewhere in the name does not count: here it follows the 1, and in ERDE0.BIN the
  // underscore is missing. The Word names above both contain "_0".
  EXPECT_EQ(VariantOfFile("ERDE_10.BIN"), PackedVariant::Nibble);
  EXPECT_EQ(VariantOfFile("lake_1.bin"), PackedVariant::Nibble);
  EXPECT_EQ(VariantOfFile("grenze_1.bin"), PackedVariant::Nibble);
  EXPECT_EQ(VariantOfFile("ERDE0.BIN"), PackedVariant::Nibble);
}

TEST(RunningPositionTest, AddsInExtendedPrecisionAndRoundsToSingle) {
  RunningPosition p{6.0f, 1.0f};
  // A step below half a float ulp at 6 (2.4e-7) is lost in single precision.
  Advance(p, {1.0e-7L, 1.0e-8L});
  EXPECT_EQ(p.lon, 6.0f);
  EXPECT_EQ(p.lat, 1.0f);
  // These steps and their sums are exact in single precision, so equality can be tested without a
  // tolerance.
  Advance(p, {0.5L, -0.25L});
  EXPECT_EQ(p.lon, 6.5f);
  EXPECT_EQ(p.lat, 0.75f);
}

}  // namespace
}  // namespace mapfiles
