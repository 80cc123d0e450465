#pragma once

#include <cmath>

#include "astro/extended_trig.h"
#include "astro/maths.h"

namespace astro {

// Azimuths are measured from south, positive towards west: 0 south, +pi/2 west,
// -pi/2 east, ±pi north. Hour angles are positive west of the meridian.

struct Cartesian {
  long double x, y, z;
};

struct Spherical {
  long double radius;
  long double longitude;  // radians, in [0, 2pi)
  long double latitude;   // radians, in [-pi/2, pi/2]
};

// Turns the pair (x, y) in place by the angle whose sine and cosine are given.
inline void Rotate2D(long double& x, long double& y, long double sine, long double cosine) {
  const long double oldX = x;
  x = cosine * oldX - sine * y;
  y = sine * oldX + cosine * y;
}

// Rectangular coordinates of the point at radius r, longitude-like angle lon and
// latitude-like angle lat (radians).
inline Cartesian PolarToCartesian(long double radius, long double longitude, long double latitude) {
  const SineCosine lat = SinCos(latitude);
  const SineCosine lon = SinCos(longitude);
  return {radius * lat.cosine * lon.cosine, radius * lat.cosine * lon.sine, radius * lat.sine};
}

// Spherical coordinates of (x, y, z); the origin gives radius 0 and both angles 0.
inline Spherical CartesianToPolar(long double x, long double y, long double z) {
  Spherical polar;
  polar.radius = std::sqrt(x * x + y * y + z * z);
  polar.latitude = ArcTan2(z, std::sqrt(x * x + y * y));
  polar.longitude = ArcTan2(y, x);
  if (polar.longitude < 0.0L) polar.longitude += TwoPi;
  return polar;
}

// A direction in the observer's sky.
struct Horizontal {
  long double azimuth;   // radians from south, positive towards west, in [-pi, pi]
  long double altitude;  // radians above the horizon, in [-pi/2, pi/2]
};

// The sky direction of right ascension and declination (radians) for an observer with
// the given sine and cosine of latitude, at local sidereal time localSiderealTime
// (radians). The azimuth is the half-angle form; where it is 0/0 (Sun exactly due
// north, or in the zenith) it is pi.
inline Horizontal EquatorialToHorizontal(long double rightAscension, long double declination, long double sinLatitude,
                                         long double cosLatitude, long double localSiderealTime) {
  const long double hourAngle = localSiderealTime - rightAscension;
  const SineCosine dec = SinCos(declination);
  const long double sinDeclination = dec.sine;
  const long double cosDeclination = dec.cosine;
  const SineCosine hour = SinCos(hourAngle);
  const long double cosHourAngle = hour.cosine;
  const long double altitude = ArcSin(sinDeclination * sinLatitude + cosDeclination * cosLatitude * cosHourAngle);
  const long double u = sinDeclination * cosLatitude - cosDeclination * sinLatitude * cosHourAngle;
  // numerator / divisor = cos h·sin A / (cos h·(1 + cos A)) = tan(A/2).
  const long double numerator = cosDeclination * hour.sine;
  const long double divisor = Cos(altitude) - u;
  const long double azimuth = divisor == 0.0L ? std::copysign(Pi, numerator) : 2.0L * ArcTan(numerator / divisor);
  return {azimuth, altitude};
}

// Central angle (radians, in [0, pi]) between two points given by longitude and
// latitude in radians. Rounding that pushes the cosine past 1 gives 0, not NaN.
long double AngularDistance(long double longitude1, long double latitude1, long double longitude2,
                            long double latitude2);

}  // namespace astro
