#include "cli/time_text.h"

#include <string>

#include <gtest/gtest.h>

#include "astro/time.h"

namespace cli {
namespace {

TEST(IsoTimestamp, JulianDatesOfKnownInstants) {
  struct Case {
    long double julianDate;
    const char* expected;
  };
  // Instants and Julian dates from the worked examples of J. Meeus, Astronomical
  // Algorithms, chapter 7; Julian calendar before 15 October 1582.
  const Case cases[] = {
      {2451545.0L, "2000-01-01T12:00:00.000Z"},
      {2436116.31L, "1957-10-04T19:26:24.000Z"},
      {1842713.0L, "0333-01-27T12:00:00.000Z"},
      {2299160.5L, "1582-10-15T00:00:00.000Z"},  // the first Gregorian day …
      {2299159.5L, "1582-10-04T00:00:00.000Z"},  // … follows the last Julian one
      {1356001.0L, "-1000-07-12T12:00:00.000Z"},
      {1355866.5L, "-1000-02-29T00:00:00.000Z"},  // a Julian leap day
      {1355671.4L, "-1001-08-17T21:36:00.000Z"},
      {0.0L, "-4712-01-01T12:00:00.000Z"},
      // Just before midnight rounds up into the next day, not to 24:00:00.
      {2451544.4999999999L, "2000-01-01T00:00:00.000Z"},
      {2451545.4999999999L, "2000-01-02T00:00:00.000Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(IsoTimestamp(c.julianDate), c.expected);
  }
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
    SCOPED_TRACE(std::to_string(c.date.Day) + "." + std::to_string(c.date.Month) + "." + std::to_string(c.date.Year));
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

}  // namespace
}  // namespace cli
