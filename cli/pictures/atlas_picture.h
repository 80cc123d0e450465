#pragma once

#include <memory>

#include "cli/options.h"
#include "cli/walk_pictures.h"

namespace cli {

// An AtlasPictureFactory: the scene's world map of the whole world at 2 : 1 across the
// picture's width (coastlines of ERDE_1.BIN in black, the borders of grenze_1.bin in
// light red, from the working directory), drawn at once; a missing or damaged map file
// throws PictureError (MapFile). Write draws every path over it in the colour of its
// distance on the viridis scale from 0 to a round number of km at or above the longest
// path, the longer paths on top, each with a dot at its start, and below the map the
// title and the scale's legend in km; it writes the PNG through a temporary file, or
// to the standard output. Needs no display, as MakePictureScreen.
std::unique_ptr<AtlasPictureWriter> MakeAtlasPicture(const PictureOptions& options);

}  // namespace cli
