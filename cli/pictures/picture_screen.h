#pragma once

#include <memory>

#include "cli/options.h"
#include "cli/walk_pictures.h"
#include "journey/parameter_texts.h"

namespace cli {

// The screen of the calculator's pictures: the program's own drawing kernel bound to
// an image of options.width × options.height pixels, treated as the whole screen,
// with the palette and start font of the window program. SetUp is the window's scene
// setup with texts, the map files read from the working directory; the walk draws on
// it as in the window, without pausing between steps. Write saves the image as PNG
// and as BMP (the window's "s" picture), each through a temporary file.
//
// Needs no display: it starts the toolkit on its offscreen platform when no
// application object exists yet. While the screen lives, a missing map file throws
// PictureError (MapFile) in place of ending the program, as does a damaged one.
// One screen at a time: it takes over graphics::Kernel().
std::unique_ptr<PictureScreen> MakePictureScreen(const PictureOptions& options, const journey::ParameterTexts& texts);

}  // namespace cli
