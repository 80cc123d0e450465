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

// Clock time (decimal hours) of the upper culmination; reduced only when negative.
long double TransitTime(long double rightAscension, long double noonSiderealTime) {
  long double transit = ((rightAscension - noonSiderealTime) / SiderealRate + Pi) / Pi * 12.0L;
  if (transit < 0.0L) transit += 24.0L;
  return transit;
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
  const long double transit = TransitTime(state.SunRightAscension, state.NoonSiderealTime);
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
      state.SunAzimuth = AzimuthAtClock(state, state.Sunrise);
      break;
    }
  }
  return dayClass;
}

}  // namespace journey
