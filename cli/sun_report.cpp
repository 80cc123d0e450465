/*
 * Turns one place and instant into a filled SunReport, in two independent passes. The first
 * follows the Sun at the requested instant from ecliptic through equatorial to horizontal
 * coordinates. The second fills a fresh JourneyState and takes day class, sunrise and sunset from
 * it, so the requested time of day does not affect them.
 */
#include "cli/sun_report.h"

#include <cmath>

#include "astro/coordinates.h"
#include "astro/maths.h"
#include "astro/sun.h"
#include "astro/sun_theory.h"
#include "journey/journey_state.h"
#include "journey/walk.h"

namespace cli {

SunReport ComputeSunReport(const SunOptions& options) {
  SunReport report{};
  const long double latitude = options.latitudeDeg * astro::DegreeFactor;
  const long double longitude = options.longitudeDeg * astro::DegreeFactor;
  const long double sinObliquity = std::sin(journey::Obliquity);
  const long double cosObliquity = std::cos(journey::Obliquity);

  report.date = options.date;
  // Clock times arrive as hours.minutes: 12.30 becomes 12.5 here.
  report.clockHours = astro::HmToHours(options.clockHm);
  // A given Julian date replaces only this value; date and clockHm still feed the sidereal time
  // below, so they must name the same instant.
  report.julianDate = options.julianDate ? *options.julianDate : astro::JulianDate(options.date, options.clockHm);

  const astro::EclipticSun ecliptic = astro::SunPosition(astro::JulianCenturies(report.julianDate));
  // The series keeps the sign of its revolutions; the report gives the usual range.
  report.eclipticLongitude = ecliptic.longitude < 0.0L ? ecliptic.longitude + astro::TwoPi : ecliptic.longitude;
  report.eclipticLatitude = ecliptic.latitude;
  report.distanceAu = ecliptic.distance;

  // Starts again from the Julian date; the ecliptic values above are only reported.
  const astro::EquatorialSun sun =
      astro::SunEquatorial(report.julianDate, options.date, longitude, sinObliquity, cosObliquity);
  report.rightAscension = sun.rightAscension;
  report.declination = sun.declination;
  const astro::Horizontal sky =
      astro::EquatorialToHorizontal(sun.rightAscension, sun.declination, std::sin(latitude), std::cos(latitude),
                                    astro::LocalSiderealTime(options.date, options.clockHm, longitude));
  report.azimuth = sky.azimuth;
  report.altitude = sky.altitude;

  // As PrepareJourney does it: the Sun of 12.00 on the date, then sunrise.
  journey::JourneyState state;
  // Longitude comes first, both in radians.
  state.Position = {longitude, latitude};
  state.JourneyDate = options.date;
  state.SinObliquity = sinObliquity;
  state.CosObliquity = cosObliquity;
  // Must precede SunRiseSet, which works from the Sun held in state and leaves its times there.
  journey::UpdateSunEquatorial(state, astro::JulianDate(options.date, 12.00L));
  report.dayClass = journey::SunRiseSet(state);
  report.sunrise = state.Sunrise;
  report.sunset = state.Sunset;
  return report;
}

}  // namespace cli
