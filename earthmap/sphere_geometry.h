#pragma once

#include "astro/maths.h"
#include "mapfiles/map_point.h"

// The geometry of map points that the graticule is built with: circles sampled in
// their rectangular part, turned about the polar axis and brought back to longitude
// and latitude. Extended precision throughout, each result rounded to single precision.

namespace earthmap {

// Sets the spherical part from rect: radius := rect[0]; lat := atan2(z, √(x² + y²)) in
// [-pi/2, pi/2]; lon := atan2(y, x), plus 2·pi when that angle rounded to single
// precision is negative, so lon lies in [0, 2·pi] (a hair below 0 lands on the float
// just above 2·pi). A point on the polar axis gets lon 0, the origin lat 0 as well.
void RectToSphere(mapfiles::MapPoint& point);

// Turns the rectangular point: (x, y, z) := m·(x, y, z), in extended precision, m a
// rotation as astro::RotationMatrixZ makes it. rect[0] and the spherical part are left
// unchanged; RectToSphere brings them up to date.
void RotatePoint(const astro::Matrix3& m, mapfiles::MapPoint& point);

}  // namespace earthmap
