#include "journey/sunrise.h"

#include <cmath>

#include "astro/coordinates.h"
#include "astro/extended_trig.h"
#include "astro/maths.h"
#include "astro/time.h"

namespace journey {

namespace {

using astro::HalfPi;
using astro::Pi;

constexpr long double SiderealRate = 1.0027379093L;  // sidereal per solar time

DayClass ClassifyDay(long double latitude, long double declination) {
  DayClass dayClass = DayClass::RisesAndSets;
  if (latitude > 0.0L) {
    if (declination > HalfPi - latitude) dayClass = DayClass::AlwaysAbove;
    if (declination < latitude - HalfPi) dayClass = DayClass::AlwaysBelow;
  } else {
    if (declination < -HalfPi - latitude) dayClass = DayClass::AlwaysAbove;
    if (declination > latitude + HalfPi) dayClass = DayClass::AlwaysBelow;
  }
  return dayClass;
}

constexpr long double SiderealDayHours = 24.0L / SiderealRate;  // clock hours between two transits

// Clock time (decimal hours) of local mean noon at longitude (radians, east positive):
// the clock's meridian is 15° E, and every 15° further west the Sun culminates an hour later.
long double LocalNoon(long double longitude) { return 12.0L - (longitude / astro::DegreeFactor - 15.0L) / 15.0L; }

// Clock time (decimal hours) of the upper culmination nearest the local noon of the date.
// The hour angle α − θ is known only up to whole turns, and a turn of the sky takes one
// sidereal day of clock time: the first value is moved by whole sidereal days to the one
// nearest that noon. Far west it stays beyond 24 h, far east the rise may fall before 0.00.
long double TransitTime(long double rightAscension, long double noonSiderealTime, long double longitude) {
  const long double transit = ((rightAscension - noonSiderealTime) / SiderealRate + Pi) / Pi * 12.0L;
  const long double siderealDays = std::round((LocalNoon(longitude) - transit) / SiderealDayHours);
  return transit + siderealDays * SiderealDayHours;
}

long double AzimuthAtClock(const JourneyState& state, long double clockHours) {
  const long double latitude = state.Position.Latitude;
  const long double siderealTime =
      astro::LocalSiderealTime(state.JourneyDate, astro::HoursToHm(clockHours), state.Position.Longitude);
  const astro::Horizontal sun = astro::EquatorialToHorizontal(state.SunRightAscension, state.SunDeclination,
                                                              astro::Sin(latitude), astro::Cos(latitude), siderealTime);
  return sun.azimuth;
}

}  // namespace

DayClass SunRiseSet(JourneyState& state) {
  const long double latitude = state.Position.Latitude;
  const long double declination = state.SunDeclination;
  const DayClass dayClass = ClassifyDay(latitude, declination);
  const long double transit = TransitTime(state.SunRightAscension, state.NoonSiderealTime, state.Position.Longitude);
  switch (dayClass) {
    case DayClass::AlwaysBelow:
      state.Sunrise = transit;
      state.Sunset = transit;
      break;
    case DayClass::AlwaysAbove:
      state.Sunrise = transit - 12.0L;
      state.Sunset = transit + 12.0L;
      break;
    case DayClass::RisesAndSets: {
      // Cosine of the hour angle at which the Sun's centre stands at RiseAltitude.
      const long double cosHourAngle = (astro::Sin(RiseAltitude) - astro::Sin(latitude) * astro::Sin(declination)) /
                                       astro::Cos(latitude) / astro::Cos(declination);
      if (std::fabs(cosHourAngle) > 1.0L) {  // never down to RiseAltitude: a day-long day
        state.Sunrise = 0.0L;
        state.Sunset = 24.0L;
      } else {
        const long double halfDay = astro::ArcCos(cosHourAngle) / Pi * 12.0L;
        state.Sunrise = transit - halfDay / SiderealRate;
        state.Sunset = transit + halfDay / SiderealRate;
      }
      break;
    }
  }
  // The walk's first step goes towards the Sun at the start: its rise, its lower
  // culmination under a sun that does not set, its transit on a day without sunrise.
  state.SunAzimuth = AzimuthAtClock(state, state.Sunrise);
  return dayClass;
}

}  // namespace journey
