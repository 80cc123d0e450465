#include "mapfiles/packed_writer.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/angles.h"
#include "base/io_error.h"
#include "mapfiles/map_files.h"
#include "tests/support/map_test_support.h"

namespace mapfiles {
namespace {

using base::DegreeFactor;
using base::TwoPi;
using testing::LonDifference;
using testing::ReadBytes;
using testing::WriteBytes;

class PackedWriterTest : public testing::InTemporaryDirectory {
 protected:
  // The names in the working folder: a failed write leaves no temporary file.
  static std::vector<std::string> FilesHere() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(PackedWriterTest, StartAndDeltaRecordBytes) {
  // Point 0 at 1000.3 AngleSteps east on the equator; point 1 10 AngleSteps east and
  // 3 north of it. Codes truncated: longitude 1000 (0x3E8), latitude 4095.5 → 4095
  // (0xFFF), n = 1; the step (10 + 5°/AngleStep = 123.78 → 0x7B, 3 + 2.4°/AngleStep
  // = 57.6 → 0x39) as the word 0x7B39, low byte first.
  const std::vector<MapPoint> points = {MapPointAt(1000.3L * AngleStep, 0.0L),
                                        MapPointAt(1010.3L * AngleStep, 3.0L * AngleStep)};
  PackedWriter writer;
  WritePackedPolyline(writer, MakePolyline(points));
  EXPECT_EQ(writer.bytes, (std::vector<std::uint8_t>{0x83, 0xE8, 0x0F, 0xFF, 0x01, 0x39, 0x7B}));
  // The running position moved by the decoded step, not to point 1.
  EXPECT_NEAR(static_cast<double>(writer.runningLon - points[0].lon),
              static_cast<double>(123 * AngleStep - WordLonOffset), 1e-12);
  EXPECT_NEAR(static_cast<double>(writer.runningLat), static_cast<double>(57 * AngleStep - WordLatOffset), 1e-12);

  PackedWriter single;
  WritePackedPolyline(single, MakePolyline({points.data(), 1}));
  EXPECT_EQ(single.bytes, (std::vector<std::uint8_t>{0x83, 0xE8, 0x0F, 0xFF, 0x00}));  // n = 0, no record

  PackedWriter empty;
  WritePackedPolyline(empty, Polyline{});
  EXPECT_TRUE(empty.bytes.empty());
}

TEST_F(PackedWriterTest, LoadingGivesEveryPointBackWithinTwoAngleSteps) {
  // Five lines of 200 points with steps below 5° in longitude and 2.4° in latitude
  // either way, wandering across longitude 0 and staying within ±80° of latitude.
  auto list = std::make_unique<PolylineList>();
  std::uint32_t seed = 12345;
  const auto uniform = [&seed] {  // in [-1, 1)
    seed = seed * 1664525u + 1013904223u;
    return static_cast<long double>(seed >> 8) / (1u << 23) - 1.0L;
  };
  for (int k = 0; k < 5; ++k) {
    std::vector<MapPoint> points;
    long double lon = 0.1L + 1.3L * k;
    long double lat = -0.6L + 0.3L * k;
    for (int i = 0; i < 200; ++i) {
      points.push_back(MapPointAt(lon, lat));
      lon = std::fmod(lon + 4.99L * DegreeFactor * uniform() + TwoPi, TwoPi);
      lat += 2.39L * DegreeFactor * uniform();
      if (std::fabs(lat) > 1.4L) lat = std::copysign(1.4L, lat);
    }
    list->lines[k] = MakePolyline(points);
  }
  list->lines[5] = Polyline{};  // an empty line has no block
  list->lines[6] = MakePolyline(std::vector<MapPoint>{MapPointAt(3.0L, 0.5L)});
  list->count = 7;
  WritePackedCoastlines(*list, list->count);

  auto files = std::make_unique<MapFiles>();
  LoadPackedCoastlines(*files);
  ASSERT_TRUE(files->CoastLines.loaded);
  ASSERT_EQ(files->CoastLines.count, 6);
  const int source[] = {0, 1, 2, 3, 4, 6};
  // Two AngleSteps, and half a float ulp for each single-precision sum of the reader
  // (its running longitude stays below 16 rad on these lines: ulp 9.5e-7).
  constexpr long double HalfUlp = 4.77e-7L;
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(::testing::Message() << "line " << k);
    const Polyline& original = list->lines[source[k]];
    const Polyline& loaded = files->CoastLines.lines[k];
    ASSERT_EQ(loaded.count, original.count);
    for (std::int32_t i = 0; i < loaded.count; ++i) {
      const MapPoint& p = loaded.points[i];
      const long double tolerance = 2.0L * AngleStep + i * HalfUlp;
      EXPECT_LT(std::fabs(LonDifference(p.lon, original.points[i].lon)), tolerance) << "point " << i;
      EXPECT_LT(std::fabs(static_cast<long double>(p.lat) - original.points[i].lat), tolerance) << "point " << i;
      EXPECT_GE(p.lon, 0.0f);
      EXPECT_LE(p.lon, static_cast<float>(TwoPi));
      EXPECT_EQ(p.rect, MapPointAt(p.lon, p.lat).rect);
    }
  }
}

TEST_F(PackedWriterTest, RefusesLinesItCannotWriteAndKeepsTheOldFile) {
  WriteBytes("ERDE_0.BIN", {0x80, 0x00, 0x10, 0x00, 0x00});
  auto tooLong = std::make_unique<PolylineList>();
  tooLong->lines[0] = MakePolyline(std::vector<MapPoint>(1025, MapPointAt(0.1L, 0.1L)));
  tooLong->count = 1;
  auto notFinite = std::make_unique<PolylineList>();
  std::vector<MapPoint> points(3, MapPointAt(0.1L, 0.1L));
  points[2].lat = std::numeric_limits<float>::quiet_NaN();
  notFinite->lines[1] = MakePolyline(points);
  notFinite->count = 2;
  for (const PolylineList* list : {tooLong.get(), notFinite.get()}) {
    try {
      WritePackedCoastlines(*list, list->count);
      ADD_FAILURE() << "written";
    } catch (const base::IoError& error) {
      EXPECT_EQ(error.fileName(), "ERDE_0.BIN");
      EXPECT_EQ(error.operation(), "geschrieben");
    }
    EXPECT_EQ(ReadBytes("ERDE_0.BIN"), (std::vector<std::uint8_t>{0x80, 0x00, 0x10, 0x00, 0x00}));
    EXPECT_EQ(FilesHere(), std::vector<std::string>{"ERDE_0.BIN"});
  }
  // 1024 points are one full block.
  tooLong->lines[0] = MakePolyline(std::vector<MapPoint>(1024, MapPointAt(0.1L, 0.1L)));
  WritePackedCoastlines(*tooLong, 1);
  EXPECT_EQ(ReadBytes("ERDE_0.BIN").size(), 5u + 2u * 1023u);
}

TEST_F(PackedWriterTest, AFailedWriteIsAnIoError) {
  std::filesystem::create_directory("ERDE_0.BIN");  // cannot be replaced by a file
  auto list = std::make_unique<PolylineList>();
  list->lines[0] = MakePolyline(std::vector<MapPoint>{MapPointAt(0.1L, 0.1L)});
  EXPECT_THROW(WritePackedCoastlines(*list, 1), base::IoError);
  EXPECT_TRUE(std::filesystem::is_directory("ERDE_0.BIN"));
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"ERDE_0.BIN"});
}

}  // namespace
}  // namespace mapfiles
