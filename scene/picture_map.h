#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <QImage>

#include "graphics/kernel.h"

namespace scene {

// The JPEG pictures decoded so far, by file name. A picture is decoded on first use
// and kept for the rest of the run, even when its file changes or goes away later.
struct PictureCache {
  std::map<std::string, QImage, std::less<>> pictures;
};

// Draws the JPEG picture fileName at full size with its top-left corner at pixel
// (x, y) of kernel's surface, decoding it only when cache does not hold it yet.
// Throws base::IoError when the file cannot be read or decoded (see
// ReadJpegFile); then nothing is drawn and nothing is kept, so a later call tries
// again.
void DrawPicture(PictureCache& cache, graphics::DrawingKernel& kernel, const std::string& fileName, std::int32_t x,
                 std::int32_t y);

}  // namespace scene
