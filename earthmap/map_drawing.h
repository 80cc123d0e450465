#pragma once

#include <cstdint>
#include <functional>

#include "base/colors.h"
#include "graphics/screen.h"
#include "mapfiles/map_files.h"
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

struct MapProjection {
  CopyPointProc copyPoint;
  ProjectProc project;
  VisibleFunc isVisible;
};

// Which layers the map shows, in the order they are drawn, and their colours. The
// colours default to the named colour indices as they are when the set is made.
struct MapLayers {
  // 0: "ERDE_0.BIN" (written first from the float or text coastlines when missing);
  // 1 … 9: "ERDE_1.BIN" … up to that digit (more count as 9); below 0: none.
  std::int32_t coastFileCount = 1;
  base::ColorIndex coastColor = base::ColorBlack;
  // Flood fills of the seas at SeaPlaces (map_layers.h).
  bool seaFills = false;
  bool lake1 = false;    // "lake_1.bin": lines and filled polygons
  bool lake2 = false;    // "lake_2.bin"
  bool borders = false;  // "grenze_1.bin"
  base::ColorIndex borderColor = base::ColorLightRed;
  bool graticule = false;
  // Spacing of the graticule, degrees; the first drawing with a graticule builds it,
  // later ones keep that spacing.
  long double graticuleStepDeg = 5.0L;
  base::ColorIndex graticuleColor = base::ColorLightGray;
  bool cities = false;  // the cities of "CITY.DAT" with their names
  base::ColorIndex cityColor = base::ColorLightGray;
};

// What the map drawing builds and keeps between drawings: the graticule.
struct MapDrawing {
  // Circles of latitude and meridians, built on first use; loaded means built.
  mapfiles::PolylineList Graticule;
  long double GraticuleStep = 0.0L;  // radians, the spacing it was built with
};

// Everything the map keeps between drawings: what was loaded from the map files and
// what the drawing built. Its owner (the journey driver, a calculator picture, a
// test) frees it by destroying it.
struct MapData {
  mapfiles::MapFiles files;
  MapDrawing drawing;
};

// Draws the world map in layers on screen (kernel, graphics cursor; the sea fills go
// through its world window) through projection: the coastline files in coastColor,
// the sea fills, "lake_1.bin" (lines and filled polygons), "lake_2.bin", the borders
// in borderColor, the graticule and the cities with their names, each as layers asks.
// A segment across the ±180° seam is not drawn; every other one is, as far as it lies
// on the surface, at any scale. A map file that is missing goes to the missing-map-file
// handler of map.files, which does not return; a damaged one raises base::IoError.
void DrawEarthMap(graphics::Screen& screen, MapData& map, const MapProjection& projection, const MapLayers& layers);

}  // namespace earthmap
