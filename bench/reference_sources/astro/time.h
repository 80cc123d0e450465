#pragma once

#include <cstdint>

namespace astro {

// A calendar date, astronomical year numbering (1 BC is year 0). Dates from
// 15 October 1582 on are Gregorian, earlier ones Julian. No field is validated here.
struct DateRec {
  std::int32_t Day;
  std::int32_t Month;  // 1 … 12
  std::int32_t Year;
};

// Clock time of the program is zone time UT + 1 h (Central European standard time,
// no daylight saving), for every place on Earth. Two notations are used for it:
//   h.mm           integer part hours, first two decimals minutes: 7.30 = 7 h 30 min
//   decimal hours  plain hours: 7.5 = 7 h 30 min
// JulianDate and LocalSiderealTime take h.mm; the walk counts in decimal hours.

// h.mm to decimal hours; the sign is kept (-7.30 gives -7.5) and minutes of 60 or
// more are not rejected (7.60 gives 8 hours, up to rounding).
long double HmToHours(long double clockHm);

// Decimal hours to h.mm. The minutes are truncated, never rounded, so they never
// carry into the hour: 7.9 hours gives 7.54.
long double HoursToHm(long double hours);

// Julian date (days, Universal Time) of the clock time clockHm (h.mm, UT + 1 h) on
// date. Gregorian from 15 October 1582, Julian before; the switch compares the date
// with its fraction of the day. Correct for every year from -4711 on.
long double JulianDate(DateRec date, long double clockHm);

// Julian centuries of 36525 days from JD 2451545.0.
long double JulianCenturies(long double julianDate);

// Local sidereal time, radians in [0, 2pi), at clock time clockHm (h.mm) on date
// for longitude (radians, east positive).
long double LocalSiderealTime(DateRec date, long double clockHm, long double longitude);

}  // namespace astro
