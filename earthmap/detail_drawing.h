#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QRect>

#include "base/colors.h"
#include "graphics/kernel.h"
#include "graphics/screen.h"
#include "graphics/world_window.h"
#include "mapfiles/detail_map.h"

// The detail map: the surroundings of a walk of a few dozen kilometres drawn from the
// tiles of the detail map file, through the screen's world window (degrees) and
// clipped to its viewport.

namespace earthmap {

// The light tints that tell land from water. The sixteen base colours have none, so
// the detail map takes two palette entries of its own: InitPalette fills entries
// 16 … 255 with copies of the base colours, which no drawing names by these numbers.
inline constexpr base::ColorIndex LandTint = 16;
inline constexpr base::ColorIndex WaterTint = 17;
// The tints in the palette's 6-bit channels (0 … 63; the palette holds them × 4).
inline constexpr graphics::BaseColor LandTintColor{62, 60, 52};   // pale sand
inline constexpr graphics::BaseColor WaterTintColor{52, 58, 63};  // pale blue

// A town whose name the detail map shows: its dot's centre and the cell of its name,
// in pixels.
struct TownLabel {
  std::string name;  // Latin-1
  graphics::PixelPoint dot;
  QRect nameBox;
};

// The towns of tiles whose names fit in area at the scale of world, larger towns first
// (by falling population, equal ones by name): a town is taken when its dot (3 × 3
// pixels) and its name's cell, in the kernel's current font, lie inside area and
// keep at least a pixel of space from every dot and name taken before. The name
// stands right of the dot and centred on it, as the world map's city names do.
std::vector<TownLabel> PlaceTownLabels(const std::vector<mapfiles::DetailTile>& tiles,
                                       const graphics::WorldWindow& world, const graphics::DrawingKernel& kernel,
                                       const QRect& area);

// Draws the tiles on screen through its world window, clipped to the window's
// viewport, so that nothing outside it changes: the ground of each tile and its
// shoreline rings by rising level, filled in the tints (odd levels land, even ones
// water); the rivers; the borders; the shorelines and lake shores (not the tile edges
// that close a ring cut by its tile); the towns of PlaceTownLabels with their names.
// Gives LandTint and WaterTint their tints first. Leaves the pen one pixel wide and the
// line colour that of the last line drawn.
void DrawDetailMap(graphics::Screen& screen, const std::vector<mapfiles::DetailTile>& tiles);

}  // namespace earthmap
