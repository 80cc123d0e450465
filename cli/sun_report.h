#pragma once

#include "astro/time.h"
#include "cli/options.h"
#include "journey/sunrise.h"

namespace cli {

// The Sun seen from one place at one instant, and the sunrise of that date as a walk
// from there would find it. Angles in radians.
struct SunReport {
  long double julianDate;         // the instant, UT
  astro::DateRec date;            // its date on the clock (UT + 1 h)
  long double clockHours;         // its clock time, decimal hours
  long double eclipticLongitude;  // in [0, 2pi)
  long double eclipticLatitude;
  long double distanceAu;      // Earth–Sun distance, astronomical units
  long double rightAscension;  // in [0, 2pi), axes turned by the program's fixed obliquity
  long double declination;
  long double azimuth;         // from south, positive towards west, in [-pi, pi]
  long double altitude;        // of the Sun's centre, no refraction
  journey::DayClass dayClass;  // of the date at the place
  long double sunrise;         // decimal clock hours, not reduced into 0 … 24
  long double sunset;
};

// The Sun for options accepted by ParseCommandLine. The instant is options.julianDate
// when given, otherwise options.clockHm on options.date. Day class, sunrise and
// sunset are computed as a walk prepares them: the Sun's equatorial position at
// 12.00 clock time of the date, given to journey::SunRiseSet.
SunReport ComputeSunReport(const SunOptions& options);

}  // namespace cli
