#include "tools/mapgen/sources/map_encoding.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "mapfiles/packed_records.h"
#include "tests/support/temporary_directory.h"
#include "tools/mapgen/sources/packed_check.h"

namespace mapgen::sources {
namespace {

using test_support::InTemporaryFolder;
using test_support::WriteBytes;

constexpr double Pi = std::numbers::pi;
constexpr double AngleStepDeg = 360.0 / 8191.0;
constexpr long double Step = mapfiles::AngleStep;  // radians

class MapEncodingTest : public InTemporaryFolder {
 protected:
  std::vector<DecodedBlock> Decode(const std::vector<std::uint8_t>& bytes, const char* name = "lines.bin") {
    WriteBytes(File(name), bytes);
    return ReadPackedBlocks(File(name));
  }
};

// A closed square ring of side `size` degrees with its south-west corner at (lon, lat).
SourceLine Square(double lon, double lat, double size) {
  return {{lon, lat}, {lon + size, lat}, {lon + size, lat + size}, {lon, lat + size}, {lon, lat}};
}

TEST_F(MapEncodingTest, LinesOnTheAntimeridianStayOnTheirSide) {
  // Lines cut at ±180° begin or end there; a reader must find them on the side of
  // the map they belong to, not a turn away.
  struct Case {
    const char* name;
    SourceLine line;
  };
  const Case cases[] = {
      {"from 180° westward", {{180, 65}, {179.5, 65.2}, {178.9, 65.1}}},
      {"from -180° eastward", {{-180, 65}, {-179.5, 65.2}, {-178.9, 65.1}}},
      {"to 180°", {{179.2, -16.4}, {179.9, -16.5}, {180, -16.52}}},
      {"to -180°", {{-179.2, -16.4}, {-179.9, -16.5}, {-180, -16.52}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<DecodedBlock> blocks = Decode(EncodeLines({c.line}));
    ASSERT_EQ(blocks.size(), 1u);
    const LineError error = CompareLine(blocks[0].points, c.line, false);
    EXPECT_EQ(error.unmatched, 0u);
    EXPECT_LE(error.sourceLon, 1.001);
    EXPECT_LE(error.sourceLat, 0.501);
    for (const auto& p : blocks[0].points) {
      EXPECT_LE(std::abs(p.lon), Pi + 1.01 * Step);
      EXPECT_GT(p.lon * c.line.front().lon, 0.0f);
    }
  }
}

TEST_F(MapEncodingTest, LongLinesContinueInBlocksThatJoin) {
  // 3000 points a little more than one record apart: three blocks and more.
  SourceLine line;
  for (int i = 0; i < 3000; ++i) line.push_back({-170 + 0.06 * i, 10 + 5 * std::sin(0.01 * i)});
  const std::vector<DecodedBlock> blocks = Decode(EncodeLines({line}));
  ASSERT_GE(blocks.size(), 3u);
  EXPECT_TRUE(blocks[0].startFlag);
  for (std::size_t k = 1; k < blocks.size(); ++k) EXPECT_FALSE(blocks[k].startFlag) << "block " << k;
  const auto joined = JoinBlocks(blocks);
  ASSERT_EQ(joined.size(), 1u);
  const LineError error = CompareLine(joined[0], line, false);
  EXPECT_EQ(error.unmatched, 0u);
  EXPECT_LE(error.sourceLon, 1.001);
  EXPECT_LE(error.sourceLat, 0.501);
}

TEST_F(MapEncodingTest, FilledLakesLeaveTheCornerBlocksEmpty) {
  std::vector<SourceLine> rings;
  for (int i = 0; i < 90; ++i) rings.push_back(Square(-170 + 3.5 * i, -40 + 0.7 * i, 0.5 + 0.01 * i));
  const std::vector<DecodedBlock> blocks = Decode(EncodeFilledLakes(rings));
  ASSERT_EQ(blocks.size(), 99u);  // 90 lakes, 6 + 3 empty blocks

  std::size_t ring = 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    SCOPED_TRACE(::testing::Message() << "block " << number);
    const DecodedBlock& b = blocks[k];
    EXPECT_TRUE(b.startFlag);
    const bool corner = (number >= 18 && number <= 23) || (number >= 79 && number <= 81);
    EXPECT_EQ(IsCornerBlock(number), corner);
    if (corner) {
      // n = 0 on the last point of the block before, to the nearest StartRecord code.
      ASSERT_EQ(b.points.size(), 1u);
      const auto& before = blocks[k - 1].points.back();
      EXPECT_LE(std::abs(b.points[0].lon - before.lon), Step / 2 + 1e-6);
      EXPECT_LE(std::abs(b.points[0].lat - before.lat), Step / 4 + 1e-6);
      continue;
    }
    const LineError error = CompareLine(b.points, rings[ring], false);
    EXPECT_EQ(error.unmatched, 0u);
    EXPECT_LE(error.sourceLon, 1.001);
    EXPECT_LE(error.sourceLat, 0.501);
    ++ring;
  }
  EXPECT_EQ(ring, rings.size());
}

TEST_F(MapEncodingTest, FewLakesNeedNoEmptyBlocks) {
  std::vector<SourceLine> rings;
  for (int i = 0; i < 17; ++i) rings.push_back(Square(10 + i, 50, 0.4));
  const std::vector<DecodedBlock> blocks = Decode(EncodeFilledLakes(rings));
  ASSERT_EQ(blocks.size(), 17u);
  for (const DecodedBlock& b : blocks) EXPECT_GT(b.points.size(), 4u);
  EXPECT_TRUE(EncodeFilledLakes({}).empty());
}

TEST_F(MapEncodingTest, FilledLakesRefuseWhatCannotBeFilledWhole) {
  struct Case {
    const char* name;
    SourceLine ring;
  };
  const Case cases[] = {
      {"not closed", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"two corners", {{0, 0}, {1, 0}, {0, 0}}},
      // Round most of the Earth: about 1200 records, more than one block holds.
      {"more than one block", {{-170, -80}, {-10, -80}, {-10, 80}, {-170, 80}, {-170, -80}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(EncodeFilledLakes({Square(0, 0, 1), c.ring}), std::runtime_error);
  }
}

TEST_F(MapEncodingTest, ComparisonFindsLinesThatAreOff) {
  const SourceLine line = {{10, 20}, {10.3, 20.1}, {10.9, 20.05}, {11, 19.7}, {12.5, 19}};
  const std::vector<DecodedBlock> blocks = Decode(EncodeLines({line}));
  ASSERT_EQ(blocks.size(), 1u);
  const std::vector<mapfiles::RunningPosition>& decoded = blocks[0].points;

  const LineError same = CompareLine(decoded, line, false);
  EXPECT_EQ(same.unmatched, 0u);
  EXPECT_LE(same.sourceLon, 1.001);
  EXPECT_LE(same.sourceLat, 0.501);

  // The source three AngleSteps further east: the decoded points are that far off.
  SourceLine shifted = line;
  for (GeoPoint& p : shifted) p.lon += 3 * AngleStepDeg;
  EXPECT_GE(CompareLine(decoded, shifted, false).sourceLon, 2.0);

  // A decoded line one turn away: off the map as drawn, the same place once the
  // longitudes are taken modulo a turn.
  std::vector<mapfiles::RunningPosition> turned = decoded;
  for (auto& p : turned) p.lon = static_cast<float>(p.lon + 2 * Pi);
  EXPECT_EQ(CompareLine(turned, line, false).unmatched, line.size());
  const LineError wrapped = CompareLine(turned, line, true);
  EXPECT_EQ(wrapped.unmatched, 0u);
  EXPECT_LE(wrapped.sourceLon, 1.01);

  // Fewer decoded points than source points cannot hold every source point.
  const std::vector<mapfiles::RunningPosition> cut(decoded.begin(), decoded.begin() + 3);
  EXPECT_EQ(CompareLine(cut, line, false).unmatched, line.size());
}

}  // namespace
}  // namespace mapgen::sources
