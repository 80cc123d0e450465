#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/colors.h"
#include "earthmap/map_drawing.h"
#include "graphics/kernel.h"
#include "graphics/screen.h"
#include "mapfiles/map_files.h"
#include "mapfiles/map_point.h"
#include "mapfiles/packed_records.h"

// The layers of the world map one by one. DrawEarthMap (map_drawing.h) runs them in
// order; each draws on the screen it is given.

namespace earthmap {

// Pixel points of one block of a packed file: the start point and up to 1023 more.
inline constexpr std::size_t BlockPointCapacity = mapfiles::MaxDeltaCount + 2;

// Spacing of the samples along a circle of latitude and along a meridian.
inline constexpr long double GraticuleSampleStep = 0.17453292519943295L;  // radians, 10°

// The sea places of FillSeas, in the world window's units, degrees: the window of this
// program is always set up in degrees, so the places are given in them too and land in
// their seas on any whole-earth map. (The scene itself leaves the sea fills off.)
struct SeaPlace {
  long double lonDeg;  // east positive
  long double latDeg;  // north positive
};
inline constexpr std::array<SeaPlace, 7> SeaPlaces = {{
    {0.0L, 0.0L},    // Atlantic, Gulf of Guinea
    {20.0L, 35.0L},  // Mediterranean
    {40.0L, 18.0L},  // Red Sea
    {50.0L, 28.0L},  // Persian Gulf
    {35.0L, 43.0L},  // Black Sea
    {36.0L, 46.0L},  // Sea of Azov
    {28.0L, 40.5L},  // Sea of Marmara
}};

// Draws the packed map file fileName in color on screen through projection, block by
// block as it is decoded. A segment with a hidden end, or one across the ±180° seam
// (its ends more than 180° of longitude apart once longitudes east of 180° count as
// west of 0°), is not drawn and the pen just moves; hidden points are still projected
// and the pen moves to them. Every other segment is drawn as far as it lies on the
// surface; one that misses the surface, or has an end at x or y 2147483647 (where
// the world window puts a point too far off to place), only moves the pen. A block
// with StartFlag 0 continues the line of the block before, one with StartFlag 1
// starts a new line; every file begins with the pen moved. "lake_1.bin" (that name
// exactly) also fills, in the fill colour as it is, without outline, each block's
// polygon of its first n points (start point and the first n − 1 decoded ones, n its
// DeltaRecords), a hexagon from the last points of blocks 18 … 23 after block 26 and a
// triangle from those of blocks 79 … 81 after block 83. A word-variant file ("_0" in the name) that is
// missing is written first from the loaded coastlines (LoadCoastlines, then
// WritePackedCoastlines to "ERDE_0.BIN"). A file that is still missing is reported
// through the handler of files (MissingMapFileMessage), which ends the program. A
// damaged file throws base::IoError; what was drawn stays.
void DrawMapFile(graphics::Screen& screen, mapfiles::MapFiles& files, const MapProjection& projection,
                 const std::string& fileName, base::ColorIndex color);

// Sets ColorWhite := ColorBlack (it stays so), so that the fills stop at black, and
// flood-fills each of SeaPlaces, in this order, in ColorLightBlue at full intensity:
// at (WorldToPixelX(lonDeg), WorldToPixelY(latDeg)) of the screen's world window.
void FillSeas(graphics::Screen& screen);

// Builds drawing.Graticule with spacing step (radians) in buffer: circles of
// latitude from just above the south pole up to just below the north pole, then
// meridian circles turned about the polar axis from −90° on in steps of step up to
// 90° + step/2, each a polyline of the 37 samples at 0°, 10°, … 360°, a meridian
// circle from the south pole through its meridian and the north pole and back along
// the opposite meridian. The running angles are single floats, each sum and each
// comparison done in extended precision. Returns at once when built with this step;
// built with another, it is freed first. A step that is not a positive finite number
// builds no lines; a step so fine that its lines do not fit the table's 701 entries
// keeps the first 701 (circles first). Sets loaded.
void BuildGraticule(MapDrawing& drawing, mapfiles::PointTable& buffer, long double step);

// Releases the graticule's lines and clears loaded; nothing happens unless it is built.
void FreeGraticule(MapDrawing& drawing);

// Draws the first count Polylines of list in color on screen through projection. Point 0 of each is projected and
// the pen moved there, visible or not. A later point that isVisible rejects is not
// projected and leaves the pen where it is; the next visible point then begins a new
// line. A segment between two visible points is drawn, as far as it lies on the
// surface, unless it crosses the ±180° seam, as in DrawMapFile.
void DrawPolylines(graphics::Screen& screen, const mapfiles::PolylineList& list, std::int32_t count,
                   const MapProjection& projection, base::ColorIndex color);

// Draws on screen, through projection, every visible city of cityList (entry 0) as a dot in cityColor with its name
// from names beside it: the name's glyphs only, in cityColor, the top-left corner of
// its text at (x + 6, y − CellHeight div 2), so it stands right of the dot and centred
// on it. Hidden cities are not projected. Leaves the line colour cityColor and the
// text justification (0, 1).
void DrawCityMarkers(graphics::Screen& screen, const mapfiles::PolylineList& cityList,
                     const std::vector<std::string>& names, const MapProjection& projection,
                     base::ColorIndex cityColor);

// A 3 × 3 block of pixels centred on (x, y).
void DrawCityDot(graphics::DrawingKernel& kernel, std::int32_t x, std::int32_t y, base::ColorIndex color);

}  // namespace earthmap
