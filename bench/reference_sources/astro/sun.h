#pragma once

#include "astro/time.h"

namespace astro {

// The Sun's equatorial position for one instant, together with the side result that
// sunrise needs.
struct EquatorialSun {
  long double rightAscension;    // radians, in [0, 2pi)
  long double declination;       // radians
  long double noonSiderealTime;  // local sidereal time at clock time 12.00 of the
                                 // journey date at the given longitude, radians
};

// Right ascension and declination of the Sun at julianDate (Universal Time), from the
// analytic series turned from ecliptic to equatorial axes by the fixed obliquity whose
// sine and cosine are given. journeyDate and longitude (radians, east positive) only
// feed noonSiderealTime.
EquatorialSun SunEquatorial(long double julianDate, DateRec journeyDate, long double longitude,
                            long double sinObliquity, long double cosObliquity);

}  // namespace astro
