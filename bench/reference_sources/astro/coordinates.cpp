/*
 * Converts between rectangular and spherical coordinates, and from equatorial ones to the
 * observer's sky. The functions keep no state and work in radians; the inverse functions of
 * astro/maths.h take care of arguments rounded past ±1 and of the origin.
 */
#include "astro/coordinates.h"

#include <cmath>

#include "astro/extended_trig.h"
#include "astro/maths.h"

namespace astro {

void Rotate2D(long double& x, long double& y, long double sine, long double cosine) {
  const long double oldX = x;
  // The old x is needed for y too: with sine 1 and cosine 0, (1, 0) becomes (0, 1).
  x = cosine * oldX - sine * y;
  y = sine * oldX + cosine * y;
}

Cartesian PolarToCartesian(long double radius, long double longitude, long double latitude) {
  const SineCosine lat = SinCos(latitude);
  const SineCosine lon = SinCos(longitude);
  return {radius * lat.cosine * lon.cosine, radius * lat.cosine * lon.sine, radius * lat.sine};
}

Spherical CartesianToPolar(long double x, long double y, long double z) {
  Spherical polar;
  polar.radius = std::sqrt(x * x + y * y + z * z);
  polar.latitude = ArcTan2(z, std::sqrt(x * x + y * y));
  polar.longitude = ArcTan2(y, x);
  // ArcTan2 gives negative angles for y < 0: -π/2 becomes 3π/2.
  if (polar.longitude < 0.0L) polar.longitude += TwoPi;
  return polar;
}

Horizontal EquatorialToHorizontal(long double rightAscension, long double declination, long double sinLatitude,
                                  long double cosLatitude, long double localSiderealTime) {
  const long double hourAngle = localSiderealTime - rightAscension;
  const SineCosine dec = SinCos(declination);
  const long double sinDeclination = dec.sine;
  const long double cosDeclination = dec.cosine;
  const SineCosine hour = SinCos(hourAngle);
  const long double cosHourAngle = hour.cosine;
  const long double altitude = ArcSin(sinDeclination * sinLatitude + cosDeclination * cosLatitude * cosHourAngle);
  // With azimuths counted from south, u is -cos h·cos A, hence the plus sign in the divisor below.
  const long double u = sinDeclination * cosLatitude - cosDeclination * sinLatitude * cosHourAngle;
  // numerator / divisor = cos h·sin A / (cos h·(1 + cos A)) = tan(A/2).
  const long double numerator = cosDeclination * hour.sine;
  const long double divisor = Cos(altitude) - u;
  // Doubling the arctangent covers both halves of the sky without a quadrant test: numerator 1 and
  // divisor 1 give π/2, due west.
  const long double azimuth = divisor == 0.0L ? std::copysign(Pi, numerator) : 2.0L * std::atan(numerator / divisor);
  return {azimuth, altitude};
}

long double AngularDistance(long double longitude1, long double latitude1, long double longitude2,
                            long double latitude2) {
  return ArcCos(Sin(latitude1) * Sin(latitude2) + Cos(latitude1) * Cos(latitude2) * Cos(longitude1 - longitude2));
}

}  // namespace astro
