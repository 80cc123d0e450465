/*
 * Converts map vertices between spherical and rectangular form and manages the arrays behind
 * polylines. The two forms of a point are not kept in step automatically: RotatePoint turns only
 * x, y and z, so a turned point has to pass through RectToSphere before its lon and lat are used.
 * MapPointAt works the other way and fills rect through SphereToRect.
 */
#include "mapfiles/map_point.h"

#include <cmath>
#include <cstddef>

#include "astro/extended_trig.h"

namespace mapfiles {

Polyline MakePolyline(std::span<const MapPoint> points) {
  Polyline line;
  if (points.empty()) return line;
  line.count = static_cast<std::int32_t>(points.size());
  line.points = std::make_unique_for_overwrite<MapPoint[]>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) line.points[i] = points[i];
  return line;
}

std::span<const MapPoint> Points(const Polyline& line) {
  // A negative count must not reach the cast, which would turn it into a huge length.
  if (line.count <= 0 || !line.points) return {};
  return {line.points.get(), static_cast<std::size_t>(line.count)};
}

void ReleasePolylines(PolylineList& list) {
  if (!list.loaded) return;
  // Assigning an empty Polyline frees the array and zeroes its count in one step.
  for (std::int32_t i = 0; i < list.count && i < MaxPolylines; ++i) list.lines[i] = Polyline{};
  list.count = 0;
  list.loaded = false;
}

void SphereToRect(MapPoint& point) {
  const astro::SineCosine lon = astro::SinCos(point.lon);
  const astro::SineCosine lat = astro::SinCos(point.lat);
  const long double r = point.radius;
  point.rect[0] = point.radius;
  point.rect[1] = static_cast<float>(r * lat.cosine * lon.cosine);
  point.rect[2] = static_cast<float>(r * lat.cosine * lon.sine);
  point.rect[3] = static_cast<float>(r * lat.sine);
}

void RectToSphere(MapPoint& point) {
  const long double x = point.rect[1];
  const long double y = point.rect[2];
  const long double z = point.rect[3];
  point.radius = point.rect[0];
  point.lat = static_cast<float>(astro::ArcTan2(z, std::sqrt(x * x + y * y)));
  const long double lon = astro::ArcTan2(y, x);
  point.lon = static_cast<float>(lon);
  // For x = 0, y = -1 the angle -pi/2 becomes 3·pi/2, about 4.712.
  if (point.lon < 0.0f) point.lon = static_cast<float>(lon + astro::TwoPi);
}

void RotatePoint(const astro::Matrix3& m, MapPoint& point) {
  // The old coordinates are copied first because the loop overwrites rect while later rows still
  // need them.
  const long double v[3] = {point.rect[1], point.rect[2], point.rect[3]};
  for (std::size_t r = 0; r < 3; ++r)
    point.rect[r + 1] = static_cast<float>(m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2]);
}

MapPoint MapPointAt(long double lon, long double lat) {
  MapPoint point;
  point.lon = static_cast<float>(lon);
  point.lat = static_cast<float>(lat);
  point.radius = 1.0f;
  SphereToRect(point);
  return point;
}

}  // namespace mapfiles
