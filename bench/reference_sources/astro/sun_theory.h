#pragma once

namespace astro {

// Geocentric ecliptic position of the Sun, equinox of date.
struct EclipticSun {
  // Ecliptic longitude, radians: 2pi times a sign-keeping fractional part of
  // revolutions, so it lies in (-2pi, 2pi) and is negative for some instants before
  // 2000. Its sine and cosine are those of the true longitude.
  long double longitude;
  long double latitude;  // ecliptic latitude, radians
  long double distance;  // Earth–Sun distance, astronomical units
};

// The Sun for time t in Julian centuries of 36525 days from JD 2451545.0 (Universal
// Time taken as it is). An abridged analytic theory of the Sun: the elliptic motion as
// a series in the mean anomalies of the Earth and the planets, with perturbations by
// Venus, Mars, Jupiter and Saturn, by the Moon, and four long-period terms.
// A pure function: no state, no allocation, every t gives a result.
EclipticSun SunPosition(long double t);

}  // namespace astro
