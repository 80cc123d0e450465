/*
 * Checks the step from calendar date and clock time to Julian date, the conversion between decimal
 * hours and the hours.minutes notation, and the sidereal time built on such a date and clock.
 * Expected values are textbook figures or follow from a rule such as "the next day is exactly one
 * greater". Clock arguments are one hour ahead of Universal Time and carry minutes in the
 * decimals, so 1.00 means midnight UT and 13.00 noon UT.
 */
#include "astro/time.h"

#include <cmath>

#include <gtest/gtest.h>

#include "astro/maths.h"

namespace astro {
namespace {

// One date and clock reading with the Julian date it must give.
struct JulianDateCase {
  const char* name;
  DateRec date;
  // Minutes stand in the first two decimals and further digits are fractions of a minute: 20.264
  // is 20 h 26.4 min, so 19 h 26.4 min UT, or 0.81 of a day.
  long double clockHm;  // UT + 1 h
  long double expected;
};

TEST(JulianDate, TextbookDatesAndTheCalendarSwitch) {
  // The dates the calendar reform skipped are accepted and continue the Julian count: 10 October
  // 1582 is six days after the 4th, 2299165.5. That is also the number of the Gregorian 20
  // October, so day numbers overlap around the switch.
  const JulianDateCase cases[] = {
      {"J2000.0 is noon UT of 1 January 2000", {1, 1, 2000}, 13.00L, 2451545.0L},
      {"Sputnik launch, 1957 October 4.81 UT", {4, 10, 1957}, 20.264L, 2436116.31L},
      {"333 January 27, 12 h UT (Julian)", {27, 1, 333}, 13.00L, 1842713.0L},
      {"-1000 July 12, 12 h UT (Julian)", {12, 7, -1000}, 13.00L, 1356001.0L},
      {"1600 December 31, 0 h UT", {31, 12, 1600}, 1.00L, 2305812.5L},
      {"-4711 January 1, 0 h UT", {1, 1, -4711}, 1.00L, 365.5L},
      {"first Gregorian day", {15, 10, 1582}, 1.00L, 2299160.5L},
      {"last Julian day", {4, 10, 1582}, 1.00L, 2299159.5L},
      {"skipped days count as Julian", {10, 10, 1582}, 1.00L, 2299165.5L},
  };
  for (const JulianDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // 1e-6 of a day is about 0.09 s, far finer than the clock notation's minutes.
    EXPECT_NEAR(static_cast<double>(JulianDate(c.date, c.clockHm)), static_cast<double>(c.expected), 1e-6);
  }
}

// The calendar is chosen from the local date, before the hour is taken off for Universal Time. The
// Julian date therefore falls by almost ten days between the two instants below, although they are
// only an hour and a half apart on the clock.
TEST(JulianDate, GregorianTestUsesTheFractionOfTheDay) {
  // 14 October 1582 at 23.00 (22 h UT) is still a Julian date: ten days after 4 October.
  EXPECT_NEAR(static_cast<double>(JulianDate({14, 10, 1582}, 23.00L)), 2299169.5 + 22.0 / 24.0, 1e-6);
  // 15 October at 0.30 is Gregorian although its Universal Time still falls on the 14th.
  EXPECT_NEAR(static_cast<double>(JulianDate({15, 10, 1582}, 0.30L)), 2299160.5 - 0.5 / 24.0, 1e-6);
}

TEST(JulianDate, ConsecutiveDaysAcrossLeapDaysAndYears) {
  // Covers a leap day in 2000, none in 1900 under the Gregorian rule, one in 1500 under the Julian
  // rule, and the step from year -1 to year 0, which exists in this count.
  const DateRec pairs[][2] = {
      {{28, 2, 2000}, {29, 2, 2000}}, {{29, 2, 2000}, {1, 3, 2000}},  {{28, 2, 1900}, {1, 3, 1900}},
      {{29, 2, 1500}, {1, 3, 1500}},  {{31, 12, 1999}, {1, 1, 2000}}, {{31, 12, -1}, {1, 1, 0}},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0].Year);
    const long double first = JulianDate(pair[0], 1.00L);
    // Exact equality is justified because midnight values end in .5, which binary represents
    // without rounding.
    EXPECT_EQ(JulianDate(pair[1], 1.00L) - first, 1.0L);
    EXPECT_EQ(first - std::floor(first), 0.5L) << "midnight UT ends in .5";
  }
}

struct ClockCase {
  long double input;
  long double expected;
};

TEST(ClockNotation, ConversionsKeepSignAndNeverCarry) {
  // The fraction of an hour becomes minutes: 0.9 h is 54 min, so 7.9 gives 7.54, and 23.99 gives
  // 59.4 min, written 23.5940.
  const ClockCase toHm[] = {{7.5L, 7.30L}, {-7.5L, -7.30L}, {7.9L, 7.54L}, {0.0L, 0.0L}, {23.99L, 23.5940L}};
  for (const ClockCase& c : toHm)
    EXPECT_NEAR(static_cast<double>(HoursToHm(c.input)), static_cast<double>(c.expected), 1e-15) << (double)c.input;
  // Sixty minutes are accepted on the way back: 7.60 is 7 h + 60 min = 8.0.
  const ClockCase toHours[] = {{7.30L, 7.5L}, {-7.30L, -7.5L}, {7.60L, 8.0L}, {12.00L, 12.0L}};
  for (const ClockCase& c : toHours)
    EXPECT_NEAR(static_cast<double>(HmToHours(c.input)), static_cast<double>(c.expected), 1e-15) << (double)c.input;
  // Going there and back must return the start for negative hours and for values beyond a day as
  // well.
  for (long double h = -30.0L; h < 30.0L; h += 0.173L)
    EXPECT_NEAR(static_cast<double>(HmToHours(HoursToHm(h))), static_cast<double>(h), 1e-15) << (double)h;
}

TEST(LocalSiderealTime, TextbookGreenwichSiderealTimes) {
  // Meeus, examples 12.a and 12.b: 1987 April 10 at 0 h UT is 13h10m46.3668s of mean
  // sidereal time, at 19h21m00s UT 8h34m57.0896s. The linear formula is good to ~0.1 s.
  constexpr long double SecondOfTimeInRadians = Pi / 43200.0L;
  const long double atMidnight = LocalSiderealTime({10, 4, 1987}, 1.00L, 0.0L);
  EXPECT_NEAR(static_cast<double>(atMidnight / SecondOfTimeInRadians), 13 * 3600 + 10 * 60 + 46.3668, 0.2);
  // 20.21 on the clock is 19 h 21 min UT, the instant of the second textbook example.
  const long double evening = LocalSiderealTime({10, 4, 1987}, 20.21L, 0.0L);
  EXPECT_NEAR(static_cast<double>(evening / SecondOfTimeInRadians), 8 * 3600 + 34 * 60 + 57.0896, 0.2);
}

TEST(LocalSiderealTime, EastLongitudeAddsAndResultStaysInOneTurn) {
  const DateRec date{22, 12, 2004};
  const long double greenwich = LocalSiderealTime(date, 9.15L, 0.0L);
  const long double east = LocalSiderealTime(date, 9.15L, 7.0L * DegreeFactor);
  // Both angles are reduced to one turn separately, so their plain difference may be off by 2π;
  // the remainder removes that.
  EXPECT_NEAR(static_cast<double>(std::remainder(east - greenwich, TwoPi)), static_cast<double>(7.0L * DegreeFactor),
              1e-15);
  // The clock deliberately runs below 0 and beyond 24 hours. The result must still lie in [0, 2π),
  // with the upper end excluded.
  for (long double lon = -Pi; lon <= Pi; lon += 0.31L)
    for (long double clock = -5.0L; clock < 40.0L; clock += 3.37L) {
      const long double theta = LocalSiderealTime(date, clock, lon);
      EXPECT_GE(theta, 0.0L);
      EXPECT_LT(theta, TwoPi);
    }
}

}  // namespace
}  // namespace astro
