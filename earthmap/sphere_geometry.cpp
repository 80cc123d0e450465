/*
 * Rotates map points in place and derives their angles from the rectangular part, so a conversion
 * must follow the last rotation.
 */
#include "earthmap/sphere_geometry.h"

#include <cmath>
#include <cstddef>

namespace earthmap {

void RectToSphere(mapfiles::MapPoint& point) {
  const long double x = point.rect[1];
  const long double y = point.rect[2];
  const long double z = point.rect[3];
  point.radius = point.rect[0];
  point.lat = static_cast<float>(astro::ArcTan2(z, std::sqrt(x * x + y * y)));
  const long double lon = astro::ArcTan2(y, x);
  point.lon = static_cast<float>(lon);
  // Adds to the unrounded angle, so rounding happens once: x = 0, y = −1 gives −π/2, stored as
  // 3π/2.
  if (point.lon < 0.0f) point.lon = static_cast<float>(lon + astro::TwoPi);
}

void RotatePoint(const astro::Matrix3& m, mapfiles::MapPoint& point) {
  // Copied first because the loop overwrites coordinates that later rows still need.
  const long double v[3] = {point.rect[1], point.rect[2], point.rect[3]};
  for (std::size_t r = 0; r < 3; ++r)
    point.rect[r + 1] = static_cast<float>(m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2]);
}

}  // namespace earthmap
