#pragma once

#include <memory>
#include <string>

#include "cli/options.h"
#include "cli/walk_pictures.h"
#include "journey/parameter_texts.h"

namespace cli {

// The screen of the calculator's pictures: a screen of its own (the window program's
// drawing kernel, world window and cursor) bound to an image of options.width ×
// options.height pixels, treated as the whole screen, with the palette of the window
// program and the font its title page leaves set, in which the scene draws the
// cities' names. SetUp is the window's scene setup with texts and options.worldMap,
// the map files read from the working directory (the detail map's also from
// installedDataFolder, as the window finds it; empty for none); the walk draws on it
// as in the window, without pausing between steps. Write saves the image as PNG and as BMP (the
// window's "s" picture), each through a temporary file.
//
// Needs no display: it starts the toolkit on its offscreen platform when no
// application object exists yet. A missing map file throws PictureError (MapFile) in
// place of ending the program, as does a damaged one.
std::unique_ptr<PictureScreen> MakePictureScreen(const PictureOptions& options, const journey::ParameterTexts& texts,
                                                 const std::string& installedDataFolder);

}  // namespace cli
