/*
 * Checks the way from source text to the map files that the mapfiles readers load. Source lines
 * are read, made denser or cut into pieces in memory, and written as ECLGRAPH.DAT; cities are
 * written as CITY.DAT. Both written files are checked twice, as text and by loading them through
 * mapfiles, so that writer and reader must agree on units, direction and encoding. Input that does
 * not fit a format has to raise std::runtime_error.
 */
#include "tools/mapgen/sources/map_sources.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapfiles/map_files.h"
#include "tests/support/temporary_directory.h"

namespace mapgen::sources {
namespace {

using test_support::InTemporaryFolder;
using test_support::ReadText;
using test_support::WriteText;

// The sources hold degrees, the loaded map points radians.
constexpr double RadPerDeg = std::numbers::pi / 180.0;

class MapSourcesTest : public InTemporaryFolder {};

// Comment lines add no points, and the two empty lines in a row separate only once instead of
// producing an empty line between them. The last line ends with the file, without an empty line
// after it. The values compared with EXPECT_EQ are exact in binary.
TEST_F(MapSourcesTest, ReadsLinesSeparatedByEmptyLines) {
  WriteText(File("a.lines"), "# coast\n"
                             "1.5 2.25\n"
                             "-3 4\n"
                             "\n"
                             "\n"
                             "# between\n"
                             "179.999999 -89.5\n");
  const std::vector<SourceLine> lines = ReadLines(File("a.lines"));
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(lines[0][0].lon, 1.5);
  EXPECT_EQ(lines[0][0].lat, 2.25);
  EXPECT_EQ(lines[0][1].lon, -3.0);
  ASSERT_EQ(lines[1].size(), 1u);
  EXPECT_EQ(lines[1][0].lat, -89.5);
}

TEST_F(MapSourcesTest, RefusesMalformedSourceLines) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    bool lines;  // a .lines file, else cities.txt
  };
  // Each text breaks one rule. Coordinates in a .lines file are separated by a space and a tab is
  // refused, while cities need tabs between name, latitude and longitude. Comments are accepted in
  // .lines files but not after a city.
  const Case cases[] = {
      {"one number", "a.lines", "1.5 2\n3\n", true},
      {"text for a number", "a.lines", "1.5 north\n", true},
      {"tab between the numbers", "a.lines", "1.5\t2\n", true},
      {"city without longitude", "c.txt", "Essen\t51.45\n", false},
      {"city latitude no number", "c.txt", "Essen\tNord\t7.01\n", false},
      {"comment among the cities", "c.txt", "Essen\t51.45\t7.01\n# late\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(File(c.file), c.text);
    if (c.lines) {
      EXPECT_THROW(ReadLines(File(c.file)), std::runtime_error);
    } else {
      EXPECT_THROW(ReadCities(File(c.file)), std::runtime_error);
    }
  }
  EXPECT_THROW(ReadLines(File("missing.lines")), std::runtime_error);
}

TEST(Densify, KeepsEveryStepWithinTheLimitsAndThePointsOnTheLine) {
  struct Case {
    const char* name;
    SourceLine line;
    std::size_t points;  // after densifying with 4.5° and 2.0°
  };
  // The direction that needs more steps decides for both. From (350, 10) to (340, -3), longitude
  // needs 10 / 4.5, so 3 steps, and latitude 13 / 2, so 7; that gives 8 points. A step of exactly
  // the limit is allowed: 9° takes two steps of 4.5°, not three.
  const Case cases[] = {
      {"short steps stay", {{0, 0}, {1, 1}, {2, 0.5}}, 3},
      {"long in longitude", {{0, 0}, {10, 0}}, 4},
      {"exactly the limit", {{0, 0}, {9, 0}}, 3},
      {"long in latitude", {{0, 0}, {1, 5}}, 4},
      {"both, westward and south", {{350, 10}, {340, -3}}, 8},
      {"a single point", {{5, 5}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SourceLine dense = Densify(c.line, 4.5, 2.0);
    ASSERT_EQ(dense.size(), c.points);
    EXPECT_EQ(dense.front().lon, c.line.front().lon);
    EXPECT_EQ(dense.back().lat, c.line.back().lat);
    // Every source point is kept, in order; the points between lie on its segment.
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < c.line.size(); ++i) {
      const GeoPoint a = c.line[i];
      const GeoPoint b = c.line[i + 1];
      ASSERT_EQ(dense[k].lon, a.lon);
      // Walks from a to the point equal to b, so source points must come through unchanged to the
      // last bit. The points passed on the way are the inserted ones.
      for (++k; dense[k].lon != b.lon || dense[k].lat != b.lat; ++k) {
        const GeoPoint p = dense[k];
        // The cross product of a→p and a→b is zero when p lies on the line through a and b.
        const double cross = (p.lon - a.lon) * (b.lat - a.lat) - (p.lat - a.lat) * (b.lon - a.lon);
        EXPECT_NEAR(cross, 0.0, 1e-9) << "point " << k;
      }
    }
    for (std::size_t i = 1; i < dense.size(); ++i) {
      // Absolute differences, since lines may run west or south. The small allowance covers
      // rounding in the inserted points.
      EXPECT_LE(std::abs(dense[i].lon - dense[i - 1].lon), 4.5 + 1e-12);
      EXPECT_LE(std::abs(dense[i].lat - dense[i - 1].lat), 2.0 + 1e-12);
    }
  }
}

TEST(CutIntoPieces, EvenPiecesThatMeetEndToEnd) {
  struct Case {
    std::size_t points;
    std::size_t pieces;
  };
  // Neighbouring pieces share a point, so a piece of 201 points covers 200 steps and the count is
  // (points - 1) / 200 rounded up: 401 points fit in 2 pieces, 402 need 3. A single point has no
  // step but still gives one piece.
  const Case cases[] = {{1, 1}, {2, 1}, {201, 1}, {202, 2}, {401, 2}, {402, 3}, {1000, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points << " points");
    SourceLine line;
    // Every longitude differs and is exact in binary, so a lost, repeated or swapped point shows
    // up in the plain comparisons below.
    for (std::size_t i = 0; i < c.points; ++i) line.push_back({0.5 * static_cast<double>(i), 1.0});
    const std::vector<SourceLine> pieces = CutIntoPieces(line, 201);
    ASSERT_EQ(pieces.size(), c.pieces);
    SourceLine joined = pieces[0];
    std::size_t shortest = pieces[0].size();
    std::size_t longest = pieces[0].size();
    for (std::size_t k = 1; k < pieces.size(); ++k) {
      ASSERT_EQ(pieces[k].front().lon, pieces[k - 1].back().lon);
      // Skips the first point of each further piece, already present as the end of the one before.
      joined.insert(joined.end(), pieces[k].begin() + 1, pieces[k].end());
      shortest = std::min(shortest, pieces[k].size());
      longest = std::max(longest, pieces[k].size());
    }
    EXPECT_LE(longest, 201u);
    // Lengths must be even, not full pieces and a short rest: 202 points become 101 and 102, not
    // 201 and 2.
    EXPECT_LE(longest - shortest, 1u);
    ASSERT_EQ(joined.size(), line.size());
    for (std::size_t i = 0; i < line.size(); ++i) EXPECT_EQ(joined[i].lon, line[i].lon);
  }
}

TEST_F(MapSourcesTest, EclgraphConvertsBackToTheEastwardPoints) {
  const std::vector<SourceLine> lines = {
      {{0, 50}, {10.5, 51.25}, {359.9, -20}},
      {{180, 0}, {360, 1}},
  };
  WriteEclgraph(File("ECLGRAPH.DAT"), lines);
  // Longitude is written as 360 minus the eastward value, before the latitude: 0 becomes 360.0000,
  // 10.5 becomes 349.5000 and 359.9 becomes 0.1000.
  EXPECT_EQ(ReadText(File("ECLGRAPH.DAT")).substr(0, 41), "360.0000\n50.0000\n349.5000\n51.2500\n0.1000\n");
  EXPECT_TRUE(ReadText(File("ECLGRAPH.DAT")).ends_with("900\n0\n999\n999\n"));

  // The text file is converted to the binary ERDE.BIN first, as that is what ReadFloatCoastlines
  // loads.
  mapfiles::ConvertEclgraph(File("ECLGRAPH.DAT"), File("ERDE.BIN"));
  auto files = std::make_unique<mapfiles::MapFiles>();
  mapfiles::ReadFloatCoastlines(*files, File("ERDE.BIN"));
  ASSERT_EQ(files->CoastLines.count, 2);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const mapfiles::Polyline& loaded = files->CoastLines.lines[k];
    ASSERT_EQ(loaded.count, static_cast<std::int32_t>(lines[k].size()));
    // Both ends of the turn are kept apart: 0 must load as 0 and 360 as 2π, since the comparison
    // does not wrap. Rounding to four decimals may cost 0.00005°, about 9e-7 rad, and a float near
    // 2π another 2.4e-7, which stays below 2e-6.
    for (std::size_t i = 0; i < lines[k].size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "line " << k << " point " << i);
      // Four decimals, then single precision.
      EXPECT_NEAR(loaded.points[i].lon, lines[k][i].lon * RadPerDeg, 2e-6);
      EXPECT_NEAR(loaded.points[i].lat, lines[k][i].lat * RadPerDeg, 2e-6);
    }
  }
}

// Both ends, 0 and 360, are valid, as the test before writes them; half a degree beyond either is
// refused.
TEST_F(MapSourcesTest, EclgraphRefusesLongitudesOutsideTheTurn) {
  EXPECT_THROW(WriteEclgraph(File("ECLGRAPH.DAT"), {{{-0.5, 10}}}), std::runtime_error);
  EXPECT_THROW(WriteEclgraph(File("ECLGRAPH.DAT"), {{{360.5, 10}}}), std::runtime_error);
}

// Names and comments go in as UTF-8 and come out as Latin-1, so ü shrinks from two bytes to one.
// Some literals are split because a following d or b would be read as part of the hex escape.
TEST_F(MapSourcesTest, CityFileLoadsWithItsLatin1Names) {
  CitySource source;
  source.comments = {"St\xC3\xA4"
                     "dte",
                     "Contains data from GeoNames (www.geonames.org), CC BY 4.0"};
  source.cities = {{"M\xC3\xBCnchen", "48.1374", "11.5755"},
                   {"K\xC3\xB6ln", "50.9333", "6.9500"},
                   {"Ho-Chi-Minh-Stadt", "10.8231", "106.6297"},
                   {"Abcdefghijklmnopqrst", "-1.5", "-2.5"}};
  WriteCityDat(File("CITY.DAT"), source);
  const std::string text = ReadText(File("CITY.DAT"));
  EXPECT_TRUE(text.starts_with("% St\xE4"
                               "dte\n% Contains data from GeoNames (www.geonames.org), CC BY 4.0\n\n"
                               "M\xFCnchen,48.1374,11.5755\n"))
      << text;

  auto files = std::make_unique<mapfiles::MapFiles>();
  mapfiles::LoadCities(*files, File("CITY.DAT"));
  ASSERT_TRUE(files->CityList.loaded);
  ASSERT_EQ(files->CityList.lines[0].count, 4);
  // The loader hands the Latin-1 bytes on unconverted. The last name has exactly 20 bytes, the
  // longest that is kept whole.
  const std::vector<std::string> names = {"M\xFCnchen", "K\xF6ln", "Ho-Chi-Minh-Stadt", "Abcdefghijklmnopqrst"};
  EXPECT_EQ(files->CityNames, names);
  EXPECT_NEAR(files->CityList.lines[0].points[0].lat, 48.1374 * RadPerDeg, 1e-7);
  EXPECT_NEAR(files->CityList.lines[0].points[0].lon, 11.5755 * RadPerDeg, 1e-7);
  EXPECT_NEAR(files->CityList.lines[0].points[3].lon, -2.5 * RadPerDeg, 1e-7);
}

TEST_F(MapSourcesTest, CityFileRefusesWhatTheLoaderWouldCutOrSplit) {
  struct Case {
    const char* name;
    std::string cityName;
  };
  // A comma would end the name field early. The umlaut name takes 22 bytes in UTF-8 but 21 in
  // Latin-1, still one too many. In the last name, Ł and ź lie beyond U+00FF and have no Latin-1
  // byte.
  const Case cases[] = {
      {"comma", "Washington, D.C."},
      {"21 bytes", "Abcdefghijklmnopqrstu"},
      {"21 characters, the first an umlaut", "\xC3\x84"
                                             "bcdefghijklmnopqrstu"},
      {"not Latin-1", "\xC5\x81\xC3\xB3"
                      "d\xC5\xBA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CitySource source;
    source.cities = {{c.cityName, "1", "2"}};
    EXPECT_THROW(WriteCityDat(File("CITY.DAT"), source), std::runtime_error);
  }
  // Each of these entries keeps the rules for a single name.
  CitySource tooMany;
  tooMany.cities.assign(200, {"Ort", "1", "2"});
  EXPECT_THROW(WriteCityDat(File("CITY.DAT"), tooMany), std::runtime_error);
}

}  // namespace
}  // namespace mapgen::sources
