#pragma once

#include <cstdint>
#include <string>

#include "astro/maths.h"
#include "earthmap/map_drawing.h"
#include "graphics/world_window.h"
#include "journey/journey_state.h"
#include "mapfiles/detail_map.h"
#include "mapfiles/map_point.h"

namespace scene {

// A fixed world window: pixel ranges as WorldWindow::SetViewport takes them, world
// ranges in degrees (x east longitude, y latitude) as SetWorld takes them.
struct FixedWindow {
  std::int32_t pixelX1, pixelX2, pixelY1, pixelY2;
  long double lonDeg1, lonDeg2, latDeg1, latDeg2;
};

// The georeference of the picture map "UmgebungEssenk.jpg", drawn with its top-left
// corner at pixel (0, 0). The fit test uses its own, finer window; the path is drawn
// in the other one.
inline constexpr FixedWindow PictureTestWindow{260, 523, 204, 633, 7.0L, 7.5L, 51.0L, 51.5L};
inline constexpr FixedWindow PictureDrawWindow{240, 525, 68, 502, 7.0L, 8.0L, 51.0L, 52.0L};
// In PictureTestWindow the planned path must lie right of column 0, left of column
// PictureFitRight, below row 0 and above row PictureFitBottom, edges excluded.
inline constexpr std::int32_t PictureFitRight = 670;   // pixels
inline constexpr std::int32_t PictureFitBottom = 764;  // pixels

// A map sized to a path is at least this high (degrees of latitude, about 2 km), so
// that a walk of a few steps still shows its surroundings.
inline constexpr long double MapMinSide = 0.02L;
// A map sized to a path gives the path's box this share of its square, centred in it:
// a margin of a twentieth of the square on every side.
inline constexpr long double PathShare = 0.9L;

// The side of the square in which a map sized to the path is drawn, pixels less one,
// on a screen of (maxX + 1) × (maxY + 1) pixels: its smaller side, with the square at
// its top-left corner and the strip beside or below it free for the texts.
constexpr std::int32_t MapSquareSide(std::int32_t maxX, std::int32_t maxY) { return maxX < maxY ? maxX : maxY; }

void SetFixedWindow(graphics::WorldWindow& world, const FixedWindow& window);

// Sets PictureTestWindow and tells whether the picture map is to be used: pictureFile
// is readable (base::FileReadable) and the planned path fits the picture, tested
// in this order (West, East, South, North), stopping at the first that fails.
bool PathFitsPicture(graphics::WorldWindow& world, const journey::PathExtremes& extremes,
                     const std::string& pictureFile);

// Whether the world map of the planned path is the whole world: the path spans more
// than 180° of longitude (as one that crosses ±180° does).
bool ShowsTheWholeWorld(const journey::PathExtremes& extremes);

// The world window of the world map for a screen of (maxX + 1) × (maxY + 1) pixels,
// world in degrees. A planned path within 180° of longitude is drawn in the square
// viewport 0 … MapSquareSide × 0 … MapSquareSide, on the world rectangle of
// PathView(extremes), as the detail map. Where it ShowsTheWholeWorld, that is 2 : 1
// across the full width: viewport 0 … maxX × 0 … maxX div 2.
// Expects maxX, maxY ≥ 1 and finite extremes with the start inside them.
void SetMapWindow(graphics::WorldWindow& world, const journey::PathExtremes& extremes, std::int32_t maxX,
                  std::int32_t maxY);

// The detail map is drawn for planned paths that span less than this in latitude and
// in longitude (radians, 3°); longer ones keep the world map, whose coarse lines suit them.
inline constexpr long double DetailMapMaxSpan = 3.0L * astro::DegreeFactor;
// The world rectangle of a map sized to the path, degrees (x east longitude, y latitude).
struct PathViewBox {
  long double west, east, south, north;
};

// The world rectangle for the planned path in a square viewport: the path's box
// centred, its larger side (a degree of longitude counted as cos φ of one of
// latitude, φ the middle latitude) PathShare of the square's side, and at least
// MapMinSide high; longitude spans 1 / cos φ times as much as latitude, so that a
// kilometre east is as long as a kilometre north at the middle latitude.
PathViewBox PathView(const journey::PathExtremes& extremes);

// Whether the planned path gets the detail map (where the picture map does not apply
// and --world-map is off): it spans less than DetailMapMaxSpan in latitude and in
// longitude, and its detail view stays clear of the poles, so that the map covers the
// whole view. A view across ±180° is drawn with the tiles of both sides.
bool PathFitsDetailMap(const journey::PathExtremes& extremes);

// Sets the detail map's world window for a screen of (maxX + 1) × (maxY + 1) pixels:
// the square viewport of MapSquareSide on PathView(extremes).
void SetDetailWindow(graphics::WorldWindow& world, const journey::PathExtremes& extremes, std::int32_t maxX,
                     std::int32_t maxY);

// The longitude (degrees) as world, whose x is east longitude, shows it: the same
// meridian, whole turns added or removed so that it lies within half a turn of the
// middle of world's longitudes. A map across ±180° (one sized to a path that crosses
// it) runs on beyond 180° or below -180°.
long double MapLongitudeDeg(const graphics::WorldWindow& world, long double longitudeDeg);

// The tiles to read for the world window: its world rectangle.
mapfiles::DetailBox WindowBox(const graphics::WorldWindow& world);

// The detail map file: mapfiles::DetailMapFile in the working folder where it is
// there, else in installedDataFolder (unless that is empty), so that an installation
// need not copy it to every working folder.
std::string DetailMapPath(const std::string& installedDataFolder);

// The projection through which the world map is drawn on world, for
// earthmap::DrawEarthMap: every point is shown as it is stored, at the pixel of
// ProjectMapPoint. world must outlive the projection.
earthmap::MapProjection WorldMapProjection(const graphics::WorldWindow& world);

// Pixel of the point's lon and lat (radians) in world: a lon above pi counts as
// lon − 2·pi, so that map data in 0 … 2·pi lands on a world window of −180° … 180°.
void ProjectMapPoint(const graphics::WorldWindow& world, const mapfiles::MapPoint& point, std::int32_t& x,
                     std::int32_t& y);

}  // namespace scene
