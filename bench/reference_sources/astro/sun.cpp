/*
 * Takes the Sun's ecliptic position from the series through Cartesian axes to right ascension and
 * declination, turning only y and z because both systems share the x axis.
 */
#include "astro/sun.h"

#include "astro/coordinates.h"
#include "astro/sun_theory.h"

namespace astro {

EquatorialSun SunEquatorial(long double julianDate, DateRec journeyDate, long double longitude,
                            long double sinObliquity, long double cosObliquity) {
  const EclipticSun ecliptic = SunPosition(JulianCenturies(julianDate));
  EquatorialSun sun;
  sun.noonSiderealTime = LocalSiderealTime(journeyDate, 12.00L, longitude);
  // The series may give a negative longitude; only its direction matters here.
  Cartesian p = PolarToCartesian(ecliptic.distance, ecliptic.longitude, ecliptic.latitude);
  Rotate2D(p.y, p.z, sinObliquity, cosObliquity);  // ecliptic to equatorial axes
  const Spherical equatorial = CartesianToPolar(p.x, p.y, p.z);
  sun.rightAscension = equatorial.longitude;
  sun.declination = equatorial.latitude;
  return sun;
}

}  // namespace astro
