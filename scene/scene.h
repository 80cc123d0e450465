#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "earthmap/map_drawing.h"
#include "graphics/screen.h"
#include "journey/journey_state.h"
#include "journey/parameter_texts.h"
#include "mapfiles/detail_map.h"
#include "scene/picture_map.h"

namespace scene {

// The font family of the window's title page. The page leaves it set at its body size,
// and the start screen writes the cities' names in it: a screen that shows no title
// page sets it with graphics::SetTitlePageBodyFont to draw the scene as the window does.
// A family name only: the page chooses its sizes (points) itself.
inline constexpr std::string_view TitlePageFont = "Courier";

// What the scene keeps from walk to walk: the world map's loaded files and graticule,
// the picture maps decoded so far and the detail map file, opened by the first walk
// that needs it (a file that cannot be opened is tried again by the next).
struct SceneMaps {
  earthmap::MapData worldMap;
  PictureCache pictures;
  std::optional<mapfiles::DetailMap> detailMap;
};

// The program run's choices for the maps of all its walks, from its command line.
struct SceneOptions {
  // --world-map: every walk that the picture map does not fit gets the plain world
  // map sized to its path.
  bool plainWorldMap = false;
  // The installed program's data folder (base::ProgramPaths::installedDataFolder),
  // where the detail map file is found when the working folder has none; empty: the
  // working folder only.
  std::string installedDataFolder;
};

// The world map as the start screen shows it, in screen's world window: coastline file
// 1 in black, the borders in light red, the cities on request; no graticule, lakes or
// sea fills. Map file failures as for DrawEarthMap.
void DrawWorldMap(graphics::Screen& screen, earthmap::MapData& map, bool withCities);

// Prepares the walk (PrepareJourney) and draws its start screen on screen: the
// picture map when the file texts.PictureFileName is readable and the planned path
// (state.PathExtremes) fits it; else, unless options.plainWorldMap, the detail map
// (DrawDetailMap, in the window of SetDetailWindow) when the path fits it
// (PathFitsDetailMap); else the world map sized to the planned path. Then the start
// marker; the date, start point and speed as typed; the help line. Leaves set the
// screen's world window in which the path is drawn, and state.PictureMap,
// LastPixelX/Y, HelpLineHeight and MapRight/MapBottom (the picture, or the window's
// viewport). A picture map that is readable but cannot be decoded is passed over as
// if it were missing. A detail map file (DetailMapPath(options.installedDataFolder))
// that is missing or damaged gives the world map sized to the path in its place, and
// its base::IoError is raised once the start screen is complete. A missing world map
// file ends the program through the missing-file handler of maps.worldMap.files. A
// damaged one stops the world map where it is; the rest of the start screen is drawn
// and the window left set as for a whole map, then base::IoError is raised (the
// detail map's, when both failed), so the walk can go on after it.
void SceneSetup(graphics::Screen& screen, SceneMaps& maps, journey::JourneyState& state,
                const journey::ParameterTexts& texts, const SceneOptions& options);

// Draws the scene again once the walker has left the map (state.OffTheMap): the start
// screen as SceneSetup draws it, its map chosen for journey::WalkedExtremes (the
// whole path so far), then the path so far, walked again from the start on the new map. Leaves
// state as the walk left it, with the new map's fields (state.OffTheMap cleared).
// Map file failures as for SceneSetup, raised once the path is drawn.
void RedrawScene(graphics::Screen& screen, SceneMaps& maps, journey::JourneyState& state,
                 const journey::ParameterTexts& texts, const SceneOptions& options);

}  // namespace scene
