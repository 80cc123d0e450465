#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/colors.h"
#include "mapfiles/map_point.h"

namespace earthmap {

// The projection of the map, supplied by the caller: the map drawing knows none of
// its own. Every line of every layer but the sea fills goes through these three.
// copyPoint makes from a stored point the point the other two receive (a plain
// 28-byte copy, or a transformed one such as a turned globe).
using CopyPointProc = std::function<void(const mapfiles::MapPoint& source, mapfiles::MapPoint& destination)>;
// Whether the point is to be shown.
using VisibleFunc = std::function<bool(const mapfiles::MapPoint& point)>;
// The pixel column x and row y of the point.
using ProjectProc = std::function<void(const mapfiles::MapPoint& point, std::int32_t& x, std::int32_t& y)>;

// Draws the world map in layers through graphics::Kernel(), graphics::Cursor() and
// graphics::World(): the coastline files (coastFileCount 0: "ERDE_0.BIN", written
// first from the float or text coastlines when missing; 1 … 9: "ERDE_1.BIN" …; below
// 0: none) in coastColor, the sea fills, "lake_1.bin" (lines and filled polygons),
// "lake_2.bin", the borders "grenze_1.bin" in borderColor, the graticule of
// graticuleStep degrees (built once, on the first call that asks for it) and the
// cities of "CITY.DAT" with their names. Segments whose end points differ by 200
// pixels or more in x or y are not drawn. A map file that is missing goes to the
// missing-map-file handler, which does not return; a damaged one raises IoError.
void DrawEarthMap(const CopyPointProc& copyPoint, const ProjectProc& project, const VisibleFunc& isVisible,
                  base::ColorIndex coastColor, bool withBorders, bool withGraticule, bool withCities,
                  long double graticuleStep, base::ColorIndex borderColor, base::ColorIndex graticuleColor,
                  base::ColorIndex cityColor, std::int32_t coastFileCount, bool fillSeas, bool withLake1,
                  bool withLake2);

}  // namespace earthmap
