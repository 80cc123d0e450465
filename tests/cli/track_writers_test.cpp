/*
 * Checks the track writers by what they write: the tests build points by hand, send them through a
 * writer into a scratch file and read the text back. GeoJSON is then parsed as JSON, CSV is split
 * into its fields and GPX is searched as plain text. CrossingOfAntimeridian, which finds where a
 * path passes 180° of longitude, is tested on its own first. Expected times come from IsoTimestamp
 * or are written out as literals.
 */
#include "cli/track_writers.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/time_text.h"

namespace cli {
namespace {

double D(long double x) { return static_cast<double>(x); }

// Clock time and Julian date both advance by 0.2 hours, 12 minutes, per step: step 1 is at 8.2 h.
// Step 0 has the instant 06:00 UT on 22.12.2004, which the GPX test expects as text.
TrackPoint Point(std::int32_t step, long double latitudeDeg, long double longitudeDeg) {
  return {step, 8.0L + 0.2L * step, 2453361.75L + 0.2L / 24.0L * step, latitudeDeg, longitudeDeg};
}

// Everything a writer produced for the points, read back from a scratch stream.
std::string Written(TrackFormat format, const std::vector<TrackPoint>& points, const OutputClock& clock = {}) {
  // The file belongs to this function, which closes it at the end; tmpfile's file then vanishes by
  // itself. If none can be opened the result is empty, and the tests fail on the missing text.
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return {};
  {
    // The inner scope destroys the writer before the file is rewound and closed, so it cannot
    // touch the file afterwards. Finish has to come after the last point and before the text is
    // read back.
    auto writer = MakeTrackWriter(format, file, TrackInfo{{22, 12, 2004}, clock});
    for (const TrackPoint& p : points) writer->Add(p);
    EXPECT_TRUE(writer->Finish());
  }
  std::rewind(file);
  std::string text;
  char buffer[4096];
  // The buffer holds no terminating zero, so exactly the n bytes read are appended.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::stringstream fieldStream(row);
  for (std::string field; std::getline(fieldStream, field, ',');) fields.push_back(field);
  // getline yields nothing after a trailing comma: "a,b," would give two fields instead of three.
  // The empty last field is added by hand. Quoted fields are not handled.
  if (row.ends_with(',')) fields.emplace_back();
  return fields;
}

TEST(CrossingOfAntimeridian, TheShortWayRound) {
  struct Case {
    const char* name;
    long double fromLon, fromLat, toLon, toLat;
    // The fraction is the part of the way covered at the edge, and the edge is the side being
    // left. From 179.9 to -179.9 the short way is 0.2°, of which 0.1° lies before the edge:
    // fraction 0.5, latitude 51.4 - 0.5 * 0.2 = 51.3. From -179.8 to 179.9 it is 0.2° of 0.3°,
    // hence 2/3.
    double fraction, latitude, edge;
  };
  const Case cases[] = {
      {"eastwards over +180", 179.9L, 51.4L, -179.9L, 51.2L, 0.5, 51.3, 180.0},
      {"westwards over -180", -179.8L, 0.0L, 179.9L, 1.0L, 2.0 / 3.0, 2.0 / 3.0, -180.0},
      {"from the edge itself", 180.0L, 10.0L, -179.0L, 11.0L, 0.0, 10.0, 180.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto crossing = CrossingOfAntimeridian(Point(0, c.fromLat, c.fromLon), Point(1, c.toLat, c.toLon));
    ASSERT_TRUE(crossing);
    EXPECT_NEAR(D(crossing->fraction), c.fraction, 1e-12);
    EXPECT_NEAR(D(crossing->latitudeDeg), c.latitude, 1e-12);
    EXPECT_EQ(D(crossing->leavingLongitudeDeg), c.edge);
  }
  // A change of sign alone is no crossing: from 10 to -10 the short way leads over 0. Nor is a
  // start on the edge that turns back to its own side, as from 180 to 179.9.
  EXPECT_FALSE(CrossingOfAntimeridian(Point(0, 0, 10), Point(1, 0, -10)));
  EXPECT_FALSE(CrossingOfAntimeridian(Point(0, 0, 90), Point(1, 0, -90))) << "exactly 180° apart";
  EXPECT_FALSE(CrossingOfAntimeridian(Point(0, 0, 180), Point(1, 0, 179.9L)));
}

TEST(GeoJsonWriter, CutsThePathAtEachCrossingWithTimesShapedLikeTheCoordinates) {
  // The path crosses eastwards between steps 1 and 2 and back westwards between steps 3 and 4,
  // which gives three parts of 3, 4 and 2 positions.
  const std::vector<TrackPoint> points = {Point(0, 10, 179.0L), Point(1, 11, 179.8L), Point(2, 12, -179.8L),
                                          Point(3, 13, -179.5L), Point(4, 14, 179.9L)};
  const nlohmann::json json = nlohmann::json::parse(Written(TrackFormat::GeoJson, points));
  ASSERT_EQ(json["type"], "Feature");
  ASSERT_EQ(json["geometry"]["type"], "MultiLineString");
  const nlohmann::json& parts = json["geometry"]["coordinates"];
  ASSERT_EQ(parts.size(), 3u);
  // Each part ends at the edge where the next begins, at the same latitude.
  EXPECT_EQ(parts[0].back()[0], 180.0);
  EXPECT_EQ(parts[1].front()[0], -180.0);
  EXPECT_NEAR(parts[0].back()[1].get<double>(), 11.5, 1e-12);
  EXPECT_EQ(parts[1].front()[1], parts[0].back()[1]);
  EXPECT_EQ(parts[1].back()[0], -180.0);
  EXPECT_EQ(parts[2].front()[0], 180.0);
  // From -179.5 to 179.9 is 0.6° the short way, 0.5° of it before the edge, so the latitude climbs
  // from 13 by 0.5 / 0.6 to about 13.83.
  EXPECT_NEAR(parts[1].back()[1].get<double>(), 13.0 + 0.5 / 0.6, 1e-12);
  EXPECT_EQ(parts[2].front()[1], parts[1].back()[1]);

  const nlohmann::json& properties = json["properties"];
  EXPECT_EQ(properties["steps"], 4);
  int realPoints = 0;
  for (const char* name : {"step", "clock_hours", "ut"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(properties[name].size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      ASSERT_GE(parts[i].size(), 2u);
      EXPECT_EQ(properties[name][i].size(), parts[i].size());
    }
  }
  // Each of the two crossings adds a position to the part it ends and to the part it begins. Of
  // the 9 positions 4 are therefore null here, and the 5 given points remain.
  for (const auto& part : properties["step"])
    for (const auto& step : part) realPoints += step.is_null() ? 0 : 1;
  EXPECT_EQ(realPoints, 5);
  EXPECT_TRUE(properties["step"][0].back().is_null()) << "the crossing point is no step";
  // The crossing halfway between steps 1 and 2 lies halfway in time.
  EXPECT_NEAR(properties["clock_hours"][1][0].get<double>(), 8.3, 1e-12);
  EXPECT_EQ(properties["ut"][0][0], IsoTimestamp(UtcTimestampOfJulianDate(points[0].julianDate)));
}

TEST(GpxWriter, LongitudeStaysBelow180) {
  const std::string gpx = Written(TrackFormat::Gpx, {Point(0, 1, 180.0L), Point(1, -2.5L, 179.5L)});
  // 180 and -180 are the same meridian, but GPX allows only longitudes below 180, so the point on
  // the edge is written with the other sign.
  EXPECT_NE(gpx.find(R"(<trkpt lat="1" lon="-180">)"), std::string::npos) << gpx;
  EXPECT_NE(gpx.find(R"(<trkpt lat="-2.5" lon="179.5">)"), std::string::npos) << gpx;
  EXPECT_NE(gpx.find("<time>2004-12-22T06:00:00.000Z</time>"), std::string::npos) << gpx;
}

TEST(CsvWriter, NumbersReadBackToTheSameExtendedValue) {
  // The values carry more digits than a double can hold, so a writer that rounded to double on the
  // way would fail the exact comparisons below.
  const TrackPoint p{7, 8.611881695525257123L, 2453361.8588L, 51.441863234567890123L, -0.000012345678901234567L};
  std::istringstream csv(Written(TrackFormat::Csv, {p}));
  std::string header, row;
  std::getline(csv, header);
  std::getline(csv, row);
  EXPECT_EQ(header, "step,clock_hours,ut,jd,lat_deg,lon_deg");
  const std::vector<std::string> fields = Fields(row);
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[0], "7");
  EXPECT_EQ(std::strtold(fields[1].c_str(), nullptr), p.clockHours);
  EXPECT_EQ(fields[2], IsoTimestamp(UtcTimestampOfJulianDate(p.julianDate)));
  EXPECT_EQ(std::strtold(fields[3].c_str(), nullptr), p.julianDate);
  EXPECT_EQ(std::strtold(fields[4].c_str(), nullptr), p.latitudeDeg);
  EXPECT_EQ(std::strtold(fields[5].c_str(), nullptr), p.longitudeDeg);
}

// A point whose year a format cannot write keeps its place and loses only its time:
// GPX has no year 0 or before, RFC 3339 and the CSV's ISO 8601 only four digits.
TEST(TrackWriters, LeaveOutTheTimesOfYearsTheFormatCannotWrite) {
  struct Case {
    long double julianDate;
    const char* iso;  // the instant's text
    // Two separate flags, because the limits differ at both ends: year 0 can be written with four
    // digits but not in GPX, and year 10000 the other way round.
    bool gpx, fourDigits;
  };
  const Case cases[] = {
      {1721059.0L, "-0001-12-31T12:00:00.000Z", false, false}, {1721059.5L, "0000-01-01T00:00:00.000Z", false, true},
      {1721425.5L, "0001-01-01T00:00:00.000Z", true, true},    {5373484.0L, "9999-12-31T12:00:00.000Z", true, true},
      {5373484.5L, "10000-01-01T00:00:00.000Z", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iso);
    const TrackPoint point{0, 8.0L, c.julianDate, 10.0L, 20.0L};
    const std::string gpx = Written(TrackFormat::Gpx, {point});
    EXPECT_EQ(gpx.find(std::string("<time>") + c.iso + "</time>") != std::string::npos, c.gpx) << gpx;
    // Together with the line before, this rules out a time element with some other text: where the
    // year cannot be written there must be none at all.
    EXPECT_EQ(gpx.find("<time>") != std::string::npos, c.gpx);
    const nlohmann::json geoJson = nlohmann::json::parse(Written(TrackFormat::GeoJson, {point}));
    EXPECT_EQ(geoJson["properties"]["ut"][0][0], c.fourDigits ? nlohmann::json(c.iso) : nlohmann::json(nullptr));
    std::istringstream csv(Written(TrackFormat::Csv, {point}));
    std::string row;
    // The first line read is the header; the second call replaces it with the row of the point.
    std::getline(csv, row);
    std::getline(csv, row);
    const std::vector<std::string> fields = Fields(row);
    // A missing time leaves its field empty but keeps the comma, so the columns after it do not
    // shift.
    ASSERT_EQ(fields.size(), 6u) << row;
    EXPECT_EQ(fields[2], c.fourDigits ? c.iso : "");
    EXPECT_EQ(std::strtold(fields[3].c_str(), nullptr), c.julianDate);
  }
}

// The clock_hours of every format follow the clock the writer is given.
TEST(TrackWriters, ClockHoursInTheGivenZone) {
  const std::optional<OutputClock> tokyo = OutputClock::OfZone("Asia/Tokyo");
  ASSERT_TRUE(tokyo);
  const TrackPoint point = Point(0, 35.7L, 139.7L);  // 8 h of the program's clock
  const std::string csv = Written(TrackFormat::Csv, {point}, *tokyo);
  // Tokyo is 9 hours ahead of UT and the program's clock 1 hour, so 8 h becomes 8 + 9 - 1 = 16.
  // The substr skips the header line.
  EXPECT_EQ(Fields(csv.substr(csv.find('\n') + 1))[1], "16");
  EXPECT_NE(Written(TrackFormat::Gpx, {point}, *tokyo).find("<sp:clock_hours>16</sp:clock_hours>"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(Written(TrackFormat::GeoJson, {point}, *tokyo))["properties"]["clock_hours"][0][0],
            16.0);
}

}  // namespace
}  // namespace cli
