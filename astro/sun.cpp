/*
 * Turns a Julian date into the Sun's right ascension and declination: the series' ecliptic
 * position becomes rectangular, is tilted by the obliquity and is turned back into angles.
 * SunEquatorial adds the local sidereal time.
 */
#include "astro/sun.h"

#include "astro/coordinates.h"
#include "astro/sun_theory.h"

namespace astro {

EquatorialDirection SunDirection(long double julianDate, long double sinObliquity, long double cosObliquity) {
  const EclipticSun ecliptic = SunPosition(JulianCenturies(julianDate));
  Cartesian p = PolarToCartesian(ecliptic.distance, ecliptic.longitude, ecliptic.latitude);
  // x, the axis both systems share, stays put; (y, z) = (1, 0) becomes (cosObliquity,
  // sinObliquity).
  Rotate2D(p.y, p.z, sinObliquity, cosObliquity);  // ecliptic to equatorial axes
  const Spherical equatorial = CartesianToPolar(p.x, p.y, p.z);
  return {equatorial.longitude, equatorial.latitude};
}

EquatorialSun SunEquatorial(long double julianDate, DateRec journeyDate, long double longitude,
                            long double sinObliquity, long double cosObliquity) {
  const EquatorialDirection direction = SunDirection(julianDate, sinObliquity, cosObliquity);
  // The sidereal time follows journeyDate, not julianDate.
  return {direction.rightAscension, direction.declination, LocalSiderealTime(journeyDate, 12.00L, longitude)};
}

}  // namespace astro
