// The map files shipped in data/: they load with the map module's readers, hold
// plausible amounts, stay on the map, and the coarse coastlines are what the
// program itself makes of ECLGRAPH.DAT.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapfiles/map_files.h"
#include "mapfiles/packed_records.h"
#include "mapfiles/packed_writer.h"
#include "tests/support/temporary_directory.h"
#include "tools/mapgen/sources/packed_check.h"

namespace mapgen::sources {
namespace {

namespace fs = std::filesystem;
using test_support::InTemporaryFolder;
using test_support::ReadText;

constexpr double Pi = std::numbers::pi;
constexpr double DegPerRad = 180.0 / Pi;
constexpr double Step = static_cast<double>(mapfiles::AngleStep);  // radians

std::string Shipped(const std::string& name) { return (fs::path(SONNENPFAD_DATA_DIR) / name).string(); }

class ShippedDataTest : public InTemporaryFolder {};

TEST(ShippedData, PackedFilesHoldPlausibleAmounts) {
  struct Case {
    const char* file;
    std::size_t minLines, maxLines;      // lines after joining continued blocks
    std::size_t minRecords, maxRecords;  // DeltaRecords
  };
  const Case cases[] = {
      {"ERDE_1.BIN", 1000, 2000, 50000, 80000}, {"grenze_1.bin", 150, 250, 15000, 25000},
      {"lake_1.bin", 200, 400, 2000, 5000},     {"lake_2.bin", 400, 900, 1500, 5000},
      {"ERDE_0.BIN", 130, 160, 4000, 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<DecodedBlock> blocks = ReadPackedBlocks(Shipped(c.file));
    std::size_t records = 0;
    for (const DecodedBlock& b : blocks) records += b.points.size() - 1;
    const std::size_t lines = JoinBlocks(blocks).size();
    EXPECT_GE(lines, c.minLines);
    EXPECT_LE(lines, c.maxLines);
    EXPECT_GE(records, c.minRecords);
    EXPECT_LE(records, c.maxRecords);
  }
}

TEST(ShippedData, NibbleFilesStayOnTheMapWithoutJumps) {
  // One nibble record moves at most 15.2 · 2 AngleSteps in longitude and 7.6 in
  // latitude; a continued block begins where its next record would have gone.
  const double maxLonStep = 30.4 * Step + 1e-6;
  const double maxLatStep = 7.6 * Step + 1e-6;
  for (const char* file : {"ERDE_1.BIN", "grenze_1.bin", "lake_1.bin", "lake_2.bin"}) {
    SCOPED_TRACE(file);
    std::size_t offMap = 0;
    std::size_t jumps = 0;
    for (const auto& line : JoinBlocks(ReadPackedBlocks(Shipped(file)))) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        // Lines end on ±180°, which the codes reach to within a rounding.
        if (std::abs(line[i].lon) > Pi + Step || std::abs(line[i].lat) > Pi / 2 + 1e-6) ++offMap;
        if (i > 0 && (std::abs(line[i].lon - line[i - 1].lon) > maxLonStep ||
                      std::abs(line[i].lat - line[i - 1].lat) > maxLatStep)) {
          ++jumps;
        }
      }
    }
    EXPECT_EQ(offMap, 0u);
    EXPECT_EQ(jumps, 0u);
  }
}

// Whether the closed line encloses (lon, lat), radians: even-odd crossings of a ray
// eastwards.
bool Encloses(const std::vector<mapfiles::RunningPosition>& ring, double lon, double lat) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const double xi = ring[i].lon, yi = ring[i].lat, xj = ring[j].lon, yj = ring[j].lat;
    if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

TEST(ShippedData, CoastlinesCloseRoundTheBigLakes) {
  // A point in each lake lies inside a closed coastline of less than 15° in either
  // direction: the lake's shore, not the coast of its continent.
  struct Lake {
    const char* name;
    double lonDeg, latDeg;
  };
  const Lake lakes[] = {
      {"Superior", -87.5, 47.7}, {"Michigan", -87.0, 44.0}, {"Huron", -82.4, 44.8},     {"Erie", -81.2, 42.2},
      {"Ontario", -77.9, 43.7},  {"Victoria", 33.0, -1.0},  {"Tanganyika", 29.5, -6.0}, {"Malawi", 34.5, -12.0},
      {"Baikal", 108.0, 53.5},   {"Ladoga", 31.5, 61.0},    {"Titicaca", -69.4, -15.8},
  };
  std::vector<std::vector<mapfiles::RunningPosition>> rings;
  for (auto& line : JoinBlocks(ReadPackedBlocks(Shipped("ERDE_1.BIN")))) {
    const auto [west, east] =
        std::minmax_element(line.begin(), line.end(), [](auto& a, auto& b) { return a.lon < b.lon; });
    const auto [south, north] =
        std::minmax_element(line.begin(), line.end(), [](auto& a, auto& b) { return a.lat < b.lat; });
    const bool closed = std::abs(line.back().lon - line.front().lon) <= 2 * Step + 1e-6 &&
                        std::abs(line.back().lat - line.front().lat) <= Step + 1e-6;
    const double limit = 15 / DegPerRad;  // Superior, Michigan and Huron make one ring of 12°
    if (closed && east->lon - west->lon < limit && north->lat - south->lat < limit) rings.push_back(std::move(line));
  }
  for (const Lake& lake : lakes) {
    const bool enclosed = std::any_of(rings.begin(), rings.end(), [&](const auto& ring) {
      return Encloses(ring, lake.lonDeg / DegPerRad, lake.latDeg / DegPerRad);
    });
    EXPECT_TRUE(enclosed) << lake.name;
  }
}

TEST(ShippedData, FilledLakesAreClosedRingsWithEmptyCornerBlocks) {
  const std::vector<DecodedBlock> blocks = ReadPackedBlocks(Shipped("lake_1.bin"));
  ASSERT_GT(blocks.size(), 83u);
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    SCOPED_TRACE(::testing::Message() << "block " << number);
    const DecodedBlock& b = blocks[k];
    EXPECT_TRUE(b.startFlag);  // a lake never spills into a second block
    const std::size_t n = b.points.size() - 1;
    EXPECT_LE(n, static_cast<std::size_t>(mapfiles::MaxDeltaCount));
    if ((number >= 18 && number <= 23) || (number >= 79 && number <= 81)) {
      // The drawing gathers these block ends into a hexagon and a triangle: they
      // collapse onto the end of the block before.
      EXPECT_EQ(n, 0u);
      EXPECT_LE(std::abs(b.points[0].lon - blocks[k - 1].points.back().lon), Step / 2 + 1e-6);
      EXPECT_LE(std::abs(b.points[0].lat - blocks[k - 1].points.back().lat), Step / 4 + 1e-6);
      continue;
    }
    // Filled as the polygon of the first n points; the last point closes the ring.
    EXPECT_GE(n, 3u);
    EXPECT_LE(std::abs(b.points.back().lon - b.points.front().lon), 2 * Step + 1e-6);
    EXPECT_LE(std::abs(b.points.back().lat - b.points.front().lat), Step + 1e-6);
  }
}

TEST_F(ShippedDataTest, CoarseCoastlinesAreWhatTheProgramMakesOfEclgraph) {
  // ECLGRAPH.DAT → ERDE.BIN by the program's converter, byte for byte.
  mapfiles::ConvertEclgraph(Shipped("ECLGRAPH.DAT"), File("ERDE.BIN"));
  EXPECT_EQ(ReadText(File("ERDE.BIN")), ReadText(Shipped("ERDE.BIN")));

  // ERDE.BIN → ERDE_0.BIN by the program's writer, byte for byte.
  auto fromFloats = std::make_unique<mapfiles::MapFiles>();
  mapfiles::ReadFloatCoastlines(*fromFloats, Shipped("ERDE.BIN"));
  const mapfiles::PolylineList& floats = fromFloats->CoastLines;
  mapfiles::WritePackedCoastlines(floats, floats.count, File("ERDE_0.BIN"));
  EXPECT_EQ(ReadText(File("ERDE_0.BIN")), ReadText(Shipped("ERDE_0.BIN")));

  // The word records need steps inside -5° … +6.2° and -2.4° … +8.8°.
  for (std::int32_t k = 0; k < floats.count; ++k) {
    const mapfiles::Polyline& line = floats.lines[k];
    ASSERT_GE(line.count, 2);
    ASSERT_LE(line.count, mapfiles::PointBufferSize);
    for (std::int32_t i = 1; i < line.count; ++i) {
      const double dLon = std::remainder(line.points[i].lon - line.points[i - 1].lon, 2 * Pi) * DegPerRad;
      const double dLat = (line.points[i].lat - line.points[i - 1].lat) * DegPerRad;
      EXPECT_LE(std::abs(dLon), 4.5 + 1e-4) << "line " << k << " point " << i;
      EXPECT_LE(std::abs(dLat), 2.0 + 1e-4) << "line " << k << " point " << i;
    }
  }

  // The program loads ERDE_0.BIN back to within two AngleSteps of ERDE.BIN.
  auto fromPacked = std::make_unique<mapfiles::MapFiles>();
  mapfiles::LoadPackedCoastlines(*fromPacked, Shipped("ERDE_0.BIN"));
  const mapfiles::PolylineList& packed = fromPacked->CoastLines;
  ASSERT_EQ(packed.count, floats.count);
  double worstLon = 0;
  double worstLat = 0;
  for (std::int32_t k = 0; k < packed.count; ++k) {
    ASSERT_EQ(packed.lines[k].count, floats.lines[k].count) << "line " << k;
    for (std::int32_t i = 0; i < packed.lines[k].count; ++i) {
      const mapfiles::MapPoint& p = packed.lines[k].points[i];
      const mapfiles::MapPoint& q = floats.lines[k].points[i];
      worstLon = std::max(worstLon, std::abs(std::remainder(p.lon - q.lon, 2 * Pi)));
      worstLat = std::max(worstLat, std::abs(static_cast<double>(p.lat) - q.lat));
    }
  }
  EXPECT_LE(worstLon, 2 * Step);
  EXPECT_LE(worstLat, 2 * Step);
}

TEST(ShippedData, CitiesLoadWithGermanNamesAndAttribution) {
  auto files = std::make_unique<mapfiles::MapFiles>();
  mapfiles::LoadCities(*files, Shipped("CITY.DAT"));
  ASSERT_TRUE(files->CityList.loaded);
  const mapfiles::Polyline& cities = files->CityList.lines[0];
  ASSERT_EQ(cities.count, 199);

  // The attribution heads the comment block, and the line that ends the block is
  // empty, so that no city is lost with it.
  const std::string text = ReadText(Shipped("CITY.DAT"));
  const std::size_t blockEnd = text.find("\n\n");
  ASSERT_NE(blockEnd, std::string::npos);
  const std::string comments = text.substr(0, blockEnd + 1);
  EXPECT_NE(comments.find("Contains data from GeoNames (www.geonames.org), CC BY 4.0"), std::string::npos);
  for (std::size_t at = 0; at < comments.size(); at = comments.find('\n', at) + 1) EXPECT_EQ(comments[at], '%');

  for (const std::string& name : files->CityNames) {
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), mapfiles::CityNameLength) << name;
  }

  // A few cities against their well-known places; names in Latin-1.
  struct Case {
    const char* name;
    double latDeg, lonDeg;
  };
  const Case cases[] = {
      {"Berlin", 52.52, 13.40},    {"Neu-Delhi", 28.64, 77.22},      {"Rostow am Don", 47.23, 39.72},
      {"Moskau", 55.76, 37.62},    {"Peking", 39.90, 116.40},        {"Tokio", 35.69, 139.69},
      {"Kairo", 30.04, 31.24},     {"Wien", 48.21, 16.37},           {"Mexiko-Stadt", 19.43, -99.13},
      {"Kapstadt", -33.92, 18.42}, {"Buenos Aires", -34.60, -58.38}, {"Sydney", -33.87, 151.21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto it = std::find(files->CityNames.begin(), files->CityNames.end(), c.name);
    ASSERT_NE(it, files->CityNames.end());
    const mapfiles::MapPoint& p = cities.points[it - files->CityNames.begin()];
    EXPECT_NEAR(p.lat * DegPerRad, c.latDeg, 0.2);
    EXPECT_NEAR(p.lon * DegPerRad, c.lonDeg, 0.2);
  }
}

TEST(ShippedData, NoticeNamesEverySourceAndFile) {
  const std::string notice = ReadText(Shipped("NOTICE.md"));
  for (const char* text : {"ERDE_1.BIN", "grenze_1.bin", "ECLGRAPH.DAT", "ERDE.BIN", "ERDE_0.BIN", "lake_1.bin",
                           "lake_2.bin", "CITY.DAT", "Natural Earth", "public domain", "ISC", "Michael Bostock",
                           "Contains data from GeoNames (www.geonames.org), CC BY 4.0", "GSHHG", "LGPL-3"}) {
    EXPECT_NE(notice.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace mapgen::sources
