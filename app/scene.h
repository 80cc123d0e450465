#pragma once

#include "app/picture_map.h"
#include "earthmap/map_drawing.h"
#include "graphics/screen.h"
#include "journey/journey_state.h"
#include "journey/parameter_texts.h"

namespace app {

// What the scene keeps from walk to walk: the world map's loaded files and graticule,
// and the picture maps decoded so far.
struct SceneMaps {
  earthmap::MapData worldMap;
  PictureCache pictures;
};

// The program run's choices for the maps of all its walks, from its command line.
struct SceneOptions {
  // --world-map: every walk that the picture map does not fit gets the plain world
  // map sized to its path.
  bool plainWorldMap = false;
};

// Prepares the walk (PrepareJourney) and draws its start screen on screen: the
// picture map when the file texts.PictureFileName is readable and the planned path
// fits it, else the world map sized to the planned path; the start marker; the date,
// start point and speed as typed; the help line. Leaves set the screen's world
// window in which the path is drawn, and state.PictureMap, LastPixelX/Y, HelpLineHeight. A
// picture map that is readable but cannot be decoded is passed over for the world
// map. A missing map file ends the program through the missing-file handler of
// maps.worldMap.files. A damaged one stops the world map where it is; the rest of
// the start screen is drawn and the window left set as for a whole map, then
// base::IoError is raised, so the walk can go on after it. With the world map and the
// picture map as its only maps, the scene draws the same whatever options say.
void SceneSetup(graphics::Screen& screen, SceneMaps& maps, journey::JourneyState& state,
                const journey::ParameterTexts& texts, const SceneOptions& options);

}  // namespace app
