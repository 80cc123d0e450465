#include "astro/time.h"

#include <cmath>
#include <cstdint>

#include "astro/maths.h"
#include "astro/truncation.h"

namespace astro {

namespace {

using detail::TruncateTowardZero;

constexpr long double MinutesPerHourFraction = 0.6L;          // 60 min per hour, written as h.mm
constexpr long double HourInDays = 0.041666666666666666668L;  // the zone's offset from UT
constexpr long double FirstGregorianDay = 15821015.0L;        // 15 October 1582 as yyyymmdd
constexpr long double SiderealRate = 1.0027379093L;           // sidereal hours per solar hour
// Greenwich sidereal time at 1984 January 1, 0 h UT (JD 2445700.5), and its daily advance.
constexpr long double SiderealEpochJulianDate = 2445700.5L;
constexpr long double SiderealTimeAtEpoch = 6.656306L;        // hours
constexpr long double SiderealAdvancePerDay = 0.0657098242L;  // hours

}  // namespace

long double HmToHours(long double clockHm) {
  const long double hours = TruncateTowardZero(clockHm);
  return hours + (clockHm - hours) / MinutesPerHourFraction;
}

long double HoursToHm(long double hours) {
  const long double sign = hours < 0.0L ? -1.0L : 1.0L;
  const long double magnitude = std::fabs(hours);
  const long double whole = TruncateTowardZero(magnitude);
  return sign * (whole + (magnitude - whole) * MinutesPerHourFraction);
}

long double JulianDate(DateRec date, long double clockHm) {
  const long double day = date.Day + HmToHours(clockHm) / 24.0L;
  const long double dateNumber = date.Year * 10000.0L + date.Month * 100.0L + day;
  std::int64_t year = std::int64_t{date.Year} + 4712;
  std::int64_t month = std::int64_t{date.Month} + 1;
  if (month <= 3) {  // January and February count as months 13 and 14 of the year before
    year -= 1;
    month += 12;
  }
  long double correction = -63.5L;
  if (dateNumber >= FirstGregorianDay) {
    const std::int64_t century = (year + 88) / 100;
    const std::int64_t leapCenturies = century / 4;  // whole: only every fourth century year is a leap year
    correction = static_cast<long double>(leapCenturies) + (correction + 38.0L - century);
  }
  // Whole days, exact integers in extended precision, so their sum is exact as well.
  const long double yearDays = TruncateTowardZero(year * 365.25L);
  const long double monthDays = TruncateTowardZero(30.6001L * month);
  return (yearDays + monthDays) + day + correction - HourInDays;
}

long double JulianCenturies(long double julianDate) { return (julianDate - 2451545.0L) / 36525.0L; }

long double LocalSiderealTime(DateRec date, long double clockHm, long double longitude) {
  const long double midnightUt = JulianDate(date, 1.00L);
  long double hours = (midnightUt - SiderealEpochJulianDate) * SiderealAdvancePerDay + SiderealTimeAtEpoch +
                      longitude * 12.0L / Pi + (HmToHours(clockHm) - 1.0L) * SiderealRate;
  hours = 24.0L * (hours / 24.0L - TruncateTowardZero(hours / 24.0L));
  if (hours < 0.0L) hours += 24.0L;
  return hours / 12.0L * Pi;
}

}  // namespace astro
