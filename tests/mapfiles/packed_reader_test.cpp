/*
 * Feeds small files, written byte by byte or by the encoder, to the packed map reader and checks
 * the points, flags and errors that come back. A block is a 5-byte start record, giving the first
 * point and the number n of delta records, then n records of one byte (nibble) or two (word).
 * Callers open the file and alternate start record and delta block until the end, because the n of
 * the first sizes the second.
 */
#include "mapfiles/packed_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/angles.h"
#include "base/io_error.h"
#include "mapfiles/line_encoder.h"
#include "mapfiles/map_point.h"
#include "tests/support/map_test_support.h"

namespace mapfiles {
namespace {

using base::Pi;
using testing::DecodedBlock;
using testing::DecodePackedFile;
using testing::ReadBytes;
using testing::WriteBytes;

class PackedReaderTest : public testing::InTemporaryDirectory {};

TEST_F(PackedReaderTest, ReadsBlocksOfANibbleFile) {
  // 0x9000 carries the start flag in its top bit and longitude code 4096 in its low 13 bits.
  // 0x1000 is latitude code 4096, and the fifth byte gives n = 2.
  WriteBytes("lake_1.bin", {0x90, 0x00, 0x10, 0x00, 0x02, 0x88, 0x77,  // new line, 2 records
                            0x10, 0x00, 0x10, 0x00, 0x00});            // continues, no record
  const std::vector<DecodedBlock> blocks = DecodePackedFile("lake_1.bin", VariantOfFile("lake_1.bin"));
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_TRUE(blocks[0].startFlag);
  EXPECT_FALSE(blocks[1].startFlag);
  ASSERT_EQ(blocks[0].points.size(), 3u);
  // A block with n = 0 still yields its start point, so a block has n + 1 points.
  ASSERT_EQ(blocks[1].points.size(), 1u);
  const double lon0 = static_cast<double>(4096 * AngleStep - Pi);  // nibble start longitudes count from -pi
  const double lat0 = static_cast<double>(4096 / 8191.0L * Pi - base::HalfPi);
  const double step = static_cast<double>(AngleStep);
  EXPECT_NEAR(blocks[0].points[0].first, lon0, 1e-7);
  EXPECT_NEAR(blocks[0].points[0].second, lat0, 1e-7);
  // Each record moves on from the point before it. 0x88 adds 2 * (8 - 7.4) = 1.2 longitude steps
  // and 0.6 latitude steps; 0x77 then adds -0.8 and -0.4, which leaves 0.4 and 0.2.
  EXPECT_NEAR(blocks[0].points[1].first, lon0 + 1.2 * step, 1e-7);  // 0x88
  EXPECT_NEAR(blocks[0].points[1].second, lat0 + 0.6 * step, 1e-7);
  EXPECT_NEAR(blocks[0].points[2].first, lon0 + 0.4 * step, 1e-7);  // then 0x77
  EXPECT_NEAR(blocks[0].points[2].second, lat0 + 0.2 * step, 1e-7);
  EXPECT_NEAR(blocks[1].points[0].first, lon0, 1e-7);
}

TEST_F(PackedReaderTest, WordRecordsAreLittleEndianWithTheLatitudeCodeFirst) {
  WriteBytes("ERDE_0.BIN", {0x80, 0x00, 0x10, 0x00, 0x01, 0x37, 0x71});
  PackedReader reader;
  OpenPackedFile(reader, "ERDE_0.BIN");
  EXPECT_EQ(reader.variant, PackedVariant::Word);
  ASSERT_FALSE(PackedFileAtEnd(reader));
  const StartRecord start = ReadStartRecord(reader);
  EXPECT_TRUE(reader.StartFlag);
  ASSERT_EQ(start.n, 1);
  ReadDeltaBlock(reader, start.n);
  // The bytes 0x37, 0x71 form the record 0x7137, whose high byte is the longitude code.
  const Delta d = BlockDelta(reader, 0);
  EXPECT_NEAR(static_cast<double>(d.lon), static_cast<double>(0x71 * AngleStep - WordLonOffset), 1e-15);
  EXPECT_NEAR(static_cast<double>(d.lat), static_cast<double>(0x37 * AngleStep - WordLatOffset), 1e-15);
  EXPECT_TRUE(PackedFileAtEnd(reader));
  ClosePackedFile(reader);
}

TEST_F(PackedReaderTest, BlocksOfUpTo1023Records) {
  for (const PackedVariant variant : {PackedVariant::Nibble, PackedVariant::Word}) {
    SCOPED_TRACE(variant == PackedVariant::Word ? "word" : "nibble");
    std::vector<std::uint8_t> bytes = {0x80, 0x00, 0xD0, 0x00, 0xFF};  // n = 1023
    bytes.resize(5 + 1023 * (variant == PackedVariant::Word ? 2 : 1), 0x78);
    WriteBytes("map.bin", bytes);
    const std::vector<DecodedBlock> blocks = DecodePackedFile("map.bin", variant);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].points.size(), 1024u);
  }
}

TEST_F(PackedReaderTest, AFileCutAtAnyByteEndsCleanlyOnlyAtABlockEnd) {
  // Four lines of 1, 2, 6 and 13 points, one block each (the steps fit single records).
  std::vector<std::vector<MapPoint>> lines(4);
  const std::size_t lengths[] = {1, 2, 6, 13};
  for (std::size_t k = 0; k < lines.size(); ++k)
    for (std::size_t i = 0; i < lengths[k]; ++i)
      lines[k].push_back(MapPointAt(0.1L * k + 0.002L * i, 0.3L - 0.001L * i));
  for (const PackedVariant variant : {PackedVariant::Nibble, PackedVariant::Word}) {
    SCOPED_TRACE(variant == PackedVariant::Word ? "word" : "nibble");
    std::vector<std::uint8_t> file;
    // Offsets at which a cut loses no part of a block: 0, 5, 11, 21, 38 for the nibble file and 0,
    // 5, 12, 27, 56 for the word file.
    std::vector<std::size_t> blockEnds = {0};
    for (const auto& line : lines) {
      ASSERT_TRUE(EncodePackedLine(line, variant, true, file));
      blockEnds.push_back(file.size());
    }
    for (std::size_t length = 0; length <= file.size(); ++length) {
      SCOPED_TRACE(::testing::Message() << "first " << length << " bytes");
      WriteBytes("cut.bin", {file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)});
      // Counts the blocks that lie wholly within the first length bytes. At length 10 of the
      // nibble file that is 1, ending at 5, so reading must fail: the second start record is
      // whole, but its one delta is missing. Length 0 is a block end too and gives no blocks.
      std::size_t complete = 0;
      while (complete + 1 < blockEnds.size() && blockEnds[complete + 1] <= length) ++complete;
      if (blockEnds[complete] == length) {
        const std::vector<DecodedBlock> blocks = DecodePackedFile("cut.bin", variant);
        ASSERT_EQ(blocks.size(), complete);
        for (std::size_t k = 0; k < complete; ++k) EXPECT_EQ(blocks[k].points.size(), lengths[k]);
      } else {
        try {
          DecodePackedFile("cut.bin", variant);
          ADD_FAILURE() << "a block cut short was read";
        } catch (const base::IoError& error) {
          EXPECT_EQ(error.fileName(), "cut.bin");
          EXPECT_EQ(error.operation(), "gelesen");
        }
      }
    }
  }
}

TEST_F(PackedReaderTest, RefusesWhatWouldLeaveItsBuffers) {
  WriteBytes("ERDE_1.BIN", std::vector<std::uint8_t>(3000, 0x55));
  PackedReader reader;
  OpenPackedFile(reader, "ERDE_1.BIN");
  // 1024 one-byte records would fit in the 3000 bytes, so this refusal comes from the limit of
  // 1023 records, not from the end of the file.
  EXPECT_THROW(ReadDeltaBlock(reader, 1024), base::IoError);
  EXPECT_THROW(ReadDeltaBlock(reader, -1), base::IoError);
  ClosePackedFile(reader);
  EXPECT_TRUE(PackedFileAtEnd(reader));  // nothing open
  EXPECT_THROW(ReadStartRecord(reader), base::IoError);
  EXPECT_THROW(OpenPackedFile(reader, "grenze_1.bin"), base::IoError);
}

}  // namespace
}  // namespace mapfiles
