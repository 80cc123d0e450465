/*
 * Gets the central angle from the spherical law of cosines.
 */
#include "astro/coordinates.h"

#include <cmath>

#include "astro/extended_trig.h"
#include "astro/maths.h"

namespace astro {

long double AngularDistance(long double longitude1, long double latitude1, long double longitude2,
                            long double latitude2) {
  // Only the longitude difference enters, so 350° and 10° count as 20° apart.
  return ArcCos(Sin(latitude1) * Sin(latitude2) + Cos(latitude1) * Cos(latitude2) * Cos(longitude1 - longitude2));
}

}  // namespace astro
