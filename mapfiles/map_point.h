#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace mapfiles {

// One vertex of map data: seven single-precision floats, 28 bytes, in this order.
// The rectangular part rect and the spherical part (lon, lat, radius) describe the
// same point; every MapPoint kept in a list or handed to a caller has both filled.
// All map points lie on the unit sphere, so radius is 1.
struct MapPoint {
  // rect[0] radius (the same value as the field radius);
  // rect[1] x = radius·cos(lat)·cos(lon), rect[2] y = radius·cos(lat)·sin(lon),
  // rect[3] z = radius·sin(lat): x towards longitude 0 on the equator, z to the north pole.
  std::array<float, 4> rect{};
  float lon = 0.0f;     // radians, east positive
  float lat = 0.0f;     // radians, north positive
  float radius = 0.0f;  // 1 for map points
};
static_assert(sizeof(MapPoint) == 28, "a MapPoint is seven 4-byte floats without padding");

// Bounds of the tables that hold map data in memory.
inline constexpr std::int32_t MaxPolylines = 701;     // entries of a PolylineList
inline constexpr std::int32_t PointBufferSize = 201;  // points of one polyline in memory

// One line of map data: count points in an array owned by the Polyline, exactly count
// long. An empty Polyline has count 0 and no array.
struct Polyline {
  std::int32_t count = 0;
  std::unique_ptr<MapPoint[]> points;
};

// A fixed table of Polylines: the coastlines, the graticule; the city list keeps all
// its cities in entry 0. count entries are in use; loaded tells that the table was
// filled (for the graticule: built).
struct PolylineList {
  std::array<Polyline, MaxPolylines> lines;
  std::int32_t count = 0;
  bool loaded = false;
};

// Scratch table in which a polyline being loaded or built is assembled point by point.
using PointTable = std::array<MapPoint, PointBufferSize>;

// A Polyline holding a copy of points, in an array of exactly points.size() entries
// (none for an empty span). points.size() must fit 32 bits.
Polyline MakePolyline(std::span<const MapPoint> points);

// The points of a Polyline (empty for count 0).
std::span<const MapPoint> Points(const Polyline& line);

// Releases the arrays of the first count Polylines of list and sets their counts and
// the list's count to 0; clears loaded. Does nothing unless list.loaded is set.
void ReleasePolylines(PolylineList& list);

// The map point (lon, lat, radius 1) with its rectangular part; lon and lat (radians)
// are rounded to single precision first, and rect is computed from the rounded values
// by the formulas at MapPoint, in extended precision (base::SinCos), each rounded to
// single precision.
MapPoint MapPointAt(long double lon, long double lat);

}  // namespace mapfiles
