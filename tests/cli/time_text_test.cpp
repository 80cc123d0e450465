#include "cli/time_text.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "astro/time.h"

namespace cli {
namespace {

TEST(IsoTimestamp, JulianDatesAsProlepticGregorianInstants) {
  struct Case {
    long double julianDate;
    const char* expected;
  };
  // Julian dates of the worked examples of J. Meeus, Astronomical Algorithms,
  // chapter 7 (there dated in the Julian calendar before 15 October 1582), written
  // on the proleptic Gregorian calendar that ISO 8601 uses for every year.
  const Case cases[] = {
      {2451545.0L, "2000-01-01T12:00:00.000Z"},
      {2436116.31L, "1957-10-04T19:26:24.000Z"},
      {1842713.0L, "0333-01-28T12:00:00.000Z"},   // 27 January 333 of the Julian calendar
      {2299160.5L, "1582-10-15T00:00:00.000Z"},   // the first Gregorian day …
      {2299159.5L, "1582-10-14T00:00:00.000Z"},   // … and the last Julian one, 4 October
      {1356001.0L, "-1000-07-03T12:00:00.000Z"},  // 12 July -1000, Julian
      {1355866.5L, "-1000-02-19T00:00:00.000Z"},  // the Julian leap day 29 February -1000
      {1355671.4L, "-1001-08-07T21:36:00.000Z"},
      {0.0L, "-4713-11-24T12:00:00.000Z"},
      {1721059.5L, "0000-01-01T00:00:00.000Z"},
      {5373484.5L, "10000-01-01T00:00:00.000Z"},
      // Far beyond chrono's years, where the 400-year cycle carries the count on.
      {5373484.5L + 146097.0L * 100.0L, "50000-01-01T00:00:00.000Z"},
      // Just before midnight rounds up into the next day, not to 24:00:00.
      {2451544.4999999999L, "2000-01-01T00:00:00.000Z"},
      {2451545.4999999999L, "2000-01-02T00:00:00.000Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(IsoTimestamp(UtcTimestampOfJulianDate(c.julianDate)), c.expected);
  }
}

// The offsets of the zone's database on the instants, and the clock times on the
// date that the calculator prints from them.
TEST(OutputClock, ZoneTimesOnTheDate) {
  const std::optional<OutputClock> tokyo = OutputClock::OfZone("Asia/Tokyo");
  const std::optional<OutputClock> utc = OutputClock::OfZone("UTC");
  const std::optional<OutputClock> berlin = OutputClock::OfZone("Europe/Berlin");
  ASSERT_TRUE(tokyo && utc && berlin);
  EXPECT_FALSE(OutputClock::OfZone("Mars/Olympus"));
  EXPECT_FALSE(OutputClock::OfZone(""));
  const OutputClock program;
  EXPECT_FALSE(program.IsZone());
  EXPECT_EQ(tokyo->ZoneName(), "Asia/Tokyo");

  const long double winter = 2453361.5L;      // 22.12.2004, 0 h UT
  const long double summer = 2453177.5L;      // 21.6.2004, 0 h UT
  const long double summer2100 = 2488250.5L;  // 1.7.2100, 0 h UT: the rule after the table's last change
  struct Case {
    const OutputClock& clock;
    long double julianDate;
    double offset;
  };
  const Case cases[] = {
      {program, winter, 1.0},
      {program, summer, 1.0},
      {*utc, winter, 0.0},
      {*tokyo, winter, 9.0},
      {*berlin, winter, 1.0},
      {*berlin, summer, 2.0},
      {*berlin, summer2100, 2.0},
      {*berlin, 1e11L, 1.0},               // beyond 9999: the rules of its end, in winter
      {*berlin, -1e11L, 3208.0 / 3600.0},  // before the year 1: Berlin's local mean time, 0:53:28
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock.ZoneName() + " " + std::to_string(static_cast<double>(c.julianDate)));
    EXPECT_EQ(static_cast<double>(c.clock.UtcOffsetHours(c.julianDate)), c.offset);
    EXPECT_EQ(static_cast<double>(c.clock.HoursOnDate(8.5L, c.julianDate)), 8.5 + c.offset - 1.0);
  }
}

// A zone name becomes a path under the zone folder: only names inside it that lead to
// a zone file are zones, and the name stays as it was typed.
TEST(OutputClock, ZoneNames) {
  const char* const zones[] = {
      "Asia/Tokyo", "Japan", "US/Eastern", "UTC", "Etc/UTC", "Etc/GMT+9", "America/Port-au-Prince"};
  for (const char* name : zones) {
    const std::optional<OutputClock> clock = OutputClock::OfZone(name);
    ASSERT_TRUE(clock) << name;
    EXPECT_EQ(clock->ZoneName(), name);
  }
  const char* const notZones[] = {
      "../../etc/localtime",
      "/usr/share/zoneinfo/UTC",
      "Asia//Tokyo",
      "Asia/./Tokyo",
      "Asia/Tokyo/",
      "Asia",
      "zone.tab",     // no name of a zone
      "leapseconds",  // a file of the folder that is no zone file
      "right/UTC",    // a clock that counts leap seconds
      "asia/tokyo",
  };
  for (const char* name : notZones) EXPECT_FALSE(OutputClock::OfZone(name)) << name;
}

TEST(ClockInstantOfJulianDate, InvertsJulianDateOnTheClock) {
  struct Case {
    astro::DateRec date;
    long double clockHm;
  };
  const Case cases[] = {
      {{22, 12, 2004}, 12.00L}, {{1, 1, 2000}, 0.00L},   {{31, 12, 1999}, 23.59L},
      {{29, 2, 2000}, 0.30L},   {{15, 10, 1582}, 1.00L}, {{4, 10, 1582}, 23.00L},
      {{1, 3, -500}, 6.15L},    {{1, 1, -4711}, 0.00L},  {{31, 12, 9999}, 18.45L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateText(c.date));
    const ClockInstant instant = ClockInstantOfJulianDate(astro::JulianDate(c.date, c.clockHm));
    EXPECT_EQ(instant.date.Day, c.date.Day);
    EXPECT_EQ(instant.date.Month, c.date.Month);
    EXPECT_EQ(instant.date.Year, c.date.Year);
    EXPECT_NEAR(static_cast<double>(instant.clockHours), static_cast<double>(astro::HmToHours(c.clockHm)), 1e-6);
  }
  // The clock is an hour ahead of UT: 23.30 UT is already the next day.
  const ClockInstant late = ClockInstantOfJulianDate(2453362.4791666667L);  // 22.12.2004, 23.30 UT
  EXPECT_EQ(late.date.Day, 23);
  EXPECT_NEAR(static_cast<double>(late.clockHours), 0.5, 1e-6);
  EXPECT_EQ(UniversalInstantOfJulianDate(2453362.4791666667L).date.Day, 22);
}

TEST(ClockText, RoundsToTheSecondAndKeepsTheSign) {
  EXPECT_EQ(ClockText(8.5L), "8:30:00");
  EXPECT_EQ(ClockText(8.611881695525257L), "8:36:43");
  EXPECT_EQ(ClockText(-1.0L - 5.0L / 60.0L), "-1:05:00");
  EXPECT_EQ(ClockText(25.0L + 10.0L / 60.0L), "25:10:00");
  EXPECT_EQ(ClockText(-0.0001L), "0:00:00");
}

TEST(DateText, DayMonthYearWithoutLeadingZeros) {
  EXPECT_EQ(DateText({22, 12, 2004}), "22.12.2004");
  EXPECT_EQ(DateText({1, 3, 5}), "1.3.5");
  EXPECT_EQ(DateText({1, 1, -4000}), "1.1.-4000");
  EXPECT_EQ(DateText({31, 12, 30000}), "31.12.30000");
}

}  // namespace
}  // namespace cli
