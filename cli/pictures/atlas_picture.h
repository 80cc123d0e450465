#pragma once

#include <ostream>

#include "cli/options.h"
#include "cli/walk_pictures.h"

namespace cli {

// An AtlasPictureWriter: the scene's world map of the whole world at 2 : 1 across the
// picture's width (coastlines of ERDE_1.BIN in black, the borders of grenze_1.bin in
// light red, from the working directory), every path over it in the colour of its
// distance on the viridis scale from 0 to a round number of km at or above the longest
// path, the longer paths on top, each with a dot at its start; below the map the title
// and the scale's legend in km. Written as PNG through a temporary file, or to
// standardOutput for StandardOutputName. A missing or damaged map file throws
// PictureError (MapFile), a file that cannot be written PictureError (Write). Needs
// no display, as MakePictureScreen.
void WriteAtlasPicture(const AtlasPicture& atlas, const PictureOptions& options, std::ostream& standardOutput);

}  // namespace cli
