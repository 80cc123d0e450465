#pragma once

#include <cstdint>
#include <string>

#include "astro/time.h"

namespace cli {

// A calendar day and a time of that day, decimal hours in [0, 24).
struct ClockInstant {
  astro::DateRec date;
  long double clockHours;
};

// The calendar date and time of day, Universal Time, of a Julian date; the inverse
// of astro::JulianDate with the same calendars: Julian before 15 October 1582,
// Gregorian from then on. Exact for every Julian date from 0 (1 January -4712,
// 12 h UT) to about 1e11.
ClockInstant UniversalInstantOfJulianDate(long double julianDate);

// The same instant on the program's clock, UT + 1 h: the date is the clock's date,
// so a Julian date of 23.30 UT is 0.30 on the next day.
ClockInstant ClockInstantOfJulianDate(long double julianDate);

// ISO 8601 timestamp of a Julian date in Universal Time, to the millisecond:
// "2004-12-22T07:35:12.345Z". Years in astronomical numbering, four digits at
// least, negative years with a "-" ("-0500-03-01T…"), as XML Schema writes them.
std::string IsoTimestamp(long double julianDate);

// The whole seconds of a clock time in decimal hours, its magnitude rounded to the
// nearest second as ClockText shows it.
std::int64_t ClockSeconds(long double hours);

// A clock time in decimal hours as h:mm:ss, rounded to the second; negative times
// and times beyond 24 h stay as they are ("-1:05:00", "25:10:00").
std::string ClockText(long double hours);

}  // namespace cli
