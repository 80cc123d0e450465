/*
 * Builds map points and manages the point arrays that Polylines own. MapPointAt fills the
 * spherical fields first, then SphereToRect derives rect from them. MakePolyline copies its input
 * into a newly allocated array, Points lends a view that is valid only while that array lives, and
 * ReleasePolylines frees the arrays of a loaded table.
 */
#include "mapfiles/map_point.h"

#include <cstddef>

#include "base/extended_trig.h"

namespace mapfiles {

namespace {

// Sets rect from the spherical part: rect[0] := radius, x, y, z by the formulas at
// MapPoint, computed in extended precision and rounded to single precision.
void SphereToRect(MapPoint& point) {
  const base::SineCosine lon = base::SinCos(point.lon);
  const base::SineCosine lat = base::SinCos(point.lat);
  const long double r = point.radius;
  point.rect[0] = point.radius;
  point.rect[1] = static_cast<float>(r * lat.cosine * lon.cosine);
  point.rect[2] = static_cast<float>(r * lat.cosine * lon.sine);
  point.rect[3] = static_cast<float>(r * lat.sine);
}

}  // namespace

Polyline MakePolyline(std::span<const MapPoint> points) {
  Polyline line;
  if (points.empty()) return line;
  line.count = static_cast<std::int32_t>(points.size());
  line.points = std::make_unique_for_overwrite<MapPoint[]>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) line.points[i] = points[i];
  return line;
}

std::span<const MapPoint> Points(const Polyline& line) {
  // A negative count is turned away before the cast, which would make -1 a huge length.
  if (line.count <= 0 || !line.points) return {};
  return {line.points.get(), static_cast<std::size_t>(line.count)};
}

void ReleasePolylines(PolylineList& list) {
  if (!list.loaded) return;
  // Assigning an empty Polyline frees the entry's array; the second bound stops a count above 701
  // from indexing past the table.
  for (std::int32_t i = 0; i < list.count && i < MaxPolylines; ++i) list.lines[i] = Polyline{};
  list.count = 0;
  list.loaded = false;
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
