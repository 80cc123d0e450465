#pragma once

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
void Rotate2D(long double& x, long double& y, long double sine, long double cosine);

// Rectangular coordinates of the point at radius r, longitude-like angle lon and
// latitude-like angle lat (radians).
Cartesian PolarToCartesian(long double radius, long double longitude, long double latitude);

// Spherical coordinates of (x, y, z); the origin gives radius 0 and both angles 0.
Spherical CartesianToPolar(long double x, long double y, long double z);

// A direction in the observer's sky.
struct Horizontal {
  long double azimuth;   // radians from south, positive towards west, in [-pi, pi]
  long double altitude;  // radians above the horizon, in [-pi/2, pi/2]
};

// The sky direction of right ascension and declination (radians) for an observer with
// the given sine and cosine of latitude, at local sidereal time localSiderealTime
// (radians). The azimuth is the half-angle form; where it is 0/0 (Sun exactly due
// north, or in the zenith) it is pi.
Horizontal EquatorialToHorizontal(long double rightAscension, long double declination, long double sinLatitude,
                                  long double cosLatitude, long double localSiderealTime);

// Central angle (radians, in [0, pi]) between two points given by longitude and
// latitude in radians. Rounding that pushes the cosine past 1 gives 0, not NaN.
long double AngularDistance(long double longitude1, long double latitude1, long double longitude2,
                            long double latitude2);

}  // namespace astro
