#include "mapfiles/line_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/angles.h"
#include "mapfiles/map_point.h"
#include "tests/support/map_test_support.h"

namespace mapfiles {
namespace {

using base::HalfPi;
using base::Pi;
using testing::DecodedBlock;
using testing::DecodePackedFile;
using testing::LonDifference;
using testing::WriteBytes;

class LineEncoderTest : public testing::InTemporaryDirectory {};

constexpr long double FloatRounding = 2.5e-7L;  // radians: half a float ulp just above 2·pi

std::vector<MapPoint> Line(const std::vector<std::pair<long double, long double>>& lonLat) {
  std::vector<MapPoint> points;
  for (const auto& [lon, lat] : lonLat) points.push_back(MapPointAt(lon, lat));
  return points;
}

std::vector<MapPoint> Wiggle(int count, long double lonStep, long double latStep) {
  std::vector<MapPoint> points;
  for (int i = 0; i < count; ++i)
    points.push_back(MapPointAt(0.5L + lonStep * i + 0.3L * lonStep * std::sin(0.7L * i),
                                0.2L + latStep * std::cos(0.37L * i) * 40));
  return points;
}

struct Case {
  const char* name;
  std::vector<MapPoint> line;
  bool startFlag;
  std::size_t blocks;  // 0: not checked
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"short steps", Wiggle(60, 0.003L, 0.0001L), true, 1});
  cases.push_back({"long steps in every direction",
                   Line({{0.0L, 0.0L}, {0.5L, 0.3L}, {-0.2L, -0.4L}, {1.0L, 1.2L}, {0.9L, -1.3L}, {0.9L, -1.29L}}),
                   false, 0});
  cases.push_back({"across longitude 180°",
                   Line({{3.0L, 0.1L}, {3.1L, 0.12L}, {-3.1L, 0.15L}, {-3.0L, 0.1L}, {3.05L, 0.0L}}), true, 1});
  cases.push_back(
      {"across longitude 0", Line({{6.2L, -0.5L}, {0.05L, -0.45L}, {6.1L, -0.5L}, {0.3L, -0.4L}}), true, 1});
  cases.push_back({"to both poles", Line({{1.0L, 1.5L}, {1.2L, HalfPi}, {1.4L, 1.0L}, {1.6L, -HalfPi}}), true, 1});
  cases.push_back({"one point", Line({{0.7L, -0.7L}}), true, 1});
  cases.push_back({"the same point three times", Line({{0.7L, 0.7L}, {0.7L, 0.7L}, {0.7L, 0.7L}}), true, 1});
  // 2999 single records: blocks of 1023, 1023 and 951 records.
  cases.push_back({"3000 points in three blocks", Wiggle(3000, 0.0015L, 0.00005L), true, 3});
  // About 200 records per step in the nibble variant: long steps and blocks split.
  std::vector<std::pair<long double, long double>> zigzag;
  for (int i = 0; i < 40; ++i) zigzag.emplace_back(-2.0L + 0.1L * i, i % 2 == 0 ? -0.5L : 0.5L);
  cases.push_back({"long steps over many blocks", Line(zigzag), true, 0});
  return cases;
}

// Checks a decoded line against its source: every source point comes back in order
// within tolerance, and the points between two of them lie on the straight way.
void ExpectLineBack(const std::vector<MapPoint>& source, const std::vector<std::pair<float, float>>& decoded,
                    long double lonTolerance, long double latTolerance) {
  const long double lineTolerance = std::hypot(lonTolerance, latTolerance);
  std::size_t next = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "source point " << i);
    const long double lon = source[i].lon;
    const long double lat = source[i].lat;
    const auto near = [&](const std::pair<float, float>& p) {
      return std::fabs(LonDifference(p.first, lon)) <= lonTolerance && std::fabs(p.second - lat) <= latTolerance;
    };
    const std::size_t from = next;
    while (next < decoded.size() && !near(decoded[next])) ++next;
    ASSERT_LT(next, decoded.size()) << "not found after decoded point " << from;
    if (i == 0) {
      ASSERT_EQ(next, 0u);
    } else {
      // Between the point before (as decoded) and this one: on the segment.
      const auto& a = decoded[from - 1];
      const long double uLon = LonDifference(lon, a.first);
      const long double uLat = lat - a.second;
      const long double length2 = uLon * uLon + uLat * uLat;
      for (std::size_t k = from; k < next; ++k) {
        const long double vLon = LonDifference(decoded[k].first, a.first);
        const long double vLat = decoded[k].second - a.second;
        const long double t = length2 > 0 ? (vLon * uLon + vLat * uLat) / length2 : 0.0L;
        EXPECT_GE(t, 0.0L);
        EXPECT_LE(t, 1.0L);
        EXPECT_LE(std::hypot(vLon - t * uLon, vLat - t * uLat), lineTolerance) << "decoded point " << k;
      }
    }
    ++next;
  }
  EXPECT_EQ(next, decoded.size()) << "decoded points after the last source point";
}

TEST_F(LineEncoderTest, EveryPointComesBackWithinHalfAQuantum) {
  for (const PackedVariant variant : {PackedVariant::Nibble, PackedVariant::Word}) {
    // Half the longitude quantum of a DeltaRecord; the latitude quantum is one AngleStep in both.
    const long double lonTolerance = (variant == PackedVariant::Nibble ? AngleStep : AngleStep / 2) + FloatRounding;
    const long double latTolerance = AngleStep / 2 + FloatRounding;
    for (const Case& c : Cases()) {
      SCOPED_TRACE(::testing::Message() << (variant == PackedVariant::Word ? "word: " : "nibble: ") << c.name);
      std::vector<std::uint8_t> file;
      ASSERT_TRUE(EncodePackedLine(c.line, variant, c.startFlag, file));
      WriteBytes("line.bin", file);
      const std::vector<DecodedBlock> blocks = DecodePackedFile("line.bin", variant);
      ASSERT_FALSE(blocks.empty());
      if (c.blocks != 0) {
        EXPECT_EQ(blocks.size(), c.blocks);
      }
      EXPECT_EQ(blocks[0].startFlag, c.startFlag);
      std::vector<std::pair<float, float>> decoded;
      for (std::size_t k = 0; k < blocks.size(); ++k) {
        if (k > 0) {
          EXPECT_FALSE(blocks[k].startFlag) << "block " << k;
        }
        decoded.insert(decoded.end(), blocks[k].points.begin(), blocks[k].points.end());
      }
      ExpectLineBack(c.line, decoded, lonTolerance, latTolerance);
    }
  }
}

TEST_F(LineEncoderTest, LongStepsAndLinesAreSplit) {
  // A nibble record reaches -7.4 … +7.6 AngleSteps in latitude; kept a quantum inside,
  // 1 rad north takes ceil(1 / 6.6 AngleSteps) = 198 records and 1 rad south
  // ceil(1 / 6.4 AngleSteps) = 204. 20 steps north and 19 south fill eight blocks.
  std::vector<std::pair<long double, long double>> zigzag;
  for (int i = 0; i < 40; ++i) zigzag.emplace_back(0.0L, i % 2 == 0 ? -0.5L : 0.5L);
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(EncodePackedLine(Line(zigzag), PackedVariant::Nibble, true, file));
  WriteBytes("ERDE_1.BIN", file);
  const std::vector<DecodedBlock> blocks = DecodePackedFile("ERDE_1.BIN", PackedVariant::Nibble);
  std::size_t points = 0;
  for (const DecodedBlock& b : blocks) points += b.points.size();
  EXPECT_EQ(points, 1u + 20u * 198u + 19u * 204u);
  EXPECT_EQ(blocks.size(), 8u);
  EXPECT_EQ(blocks[0].points.size(), 1024u);  // full blocks of 1023 records
}

TEST_F(LineEncoderTest, LinesOnTheMapEdgeStartOnTheirOwnEdge) {
  // Rounded to single precision, ±180° (and 360°) lie a hair beyond the end of the
  // range; the start point must stay on its own edge, not jump a turn to the other.
  struct Edge {
    const char* name;
    PackedVariant variant;
    long double lon;      // the line's first point, at the edge
    long double inwards;  // the second point's longitude
  };
  const Edge edges[] = {
      {"nibble, +180°", PackedVariant::Nibble, Pi, Pi - 0.01L},
      {"nibble, -180°", PackedVariant::Nibble, -Pi, -Pi + 0.01L},
      {"word, 360°", PackedVariant::Word, base::TwoPi, base::TwoPi - 0.01L},
      {"word, 0°", PackedVariant::Word, 0.0L, 0.01L},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    const std::vector<MapPoint> line = Line({{e.lon, 0.3L}, {e.inwards, 0.31L}});
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodePackedLine(line, e.variant, true, bytes));
    std::array<std::uint8_t, StartRecordSize> head{};
    std::copy_n(bytes.begin(), head.size(), head.begin());
    const StartRecord start = DecodeStartRecord(head, e.variant);
    EXPECT_NEAR(static_cast<double>(start.lon), static_cast<double>(line[0].lon), static_cast<double>(AngleStep));
  }
}

TEST_F(LineEncoderTest, EmptyAndNonFiniteLines) {
  std::vector<std::uint8_t> file = {1, 2, 3};
  EXPECT_TRUE(EncodePackedLine({}, PackedVariant::Nibble, true, file));
  EXPECT_EQ(file, (std::vector<std::uint8_t>{1, 2, 3}));
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    std::vector<MapPoint> line = Line({{0.1L, 0.1L}, {0.2L, 0.2L}});
    line[1].lat = bad;
    EXPECT_FALSE(EncodePackedLine(line, PackedVariant::Word, true, file));
    line[1].lat = 0.2f;
    line[0].lon = bad;
    EXPECT_FALSE(EncodePackedLine(line, PackedVariant::Nibble, true, file));
  }
  EXPECT_EQ(file, (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace mapfiles
