/*
 * Fills a matrix that turns column vectors about z by a radians.
 */
#include "astro/maths.h"

#include <cmath>

#include "astro/extended_trig.h"

namespace astro {

void RotationMatrixZ(Matrix3& m, long double a) {
  m = {};
  m[2][2] = 1.0L;
  m[0][0] = Cos(a);
  m[0][1] = -Sin(a);
  m[1][0] = Sin(a);
  m[1][1] = Cos(a);
}

}  // namespace astro
