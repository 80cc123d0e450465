#pragma once

#include "graphics/graphics_cursor.h"
#include "graphics/kernel.h"
#include "graphics/world_window.h"

namespace graphics {

// What the program draws on: the drawing kernel, the world window that places map
// and path on it (degrees to pixels) and the graphics cursor of connected lines. The
// window program's main owns one and hands it to the drawing window, which binds the
// kernel to its picture; the calculator's pictures and the tests own their own.
struct Screen {
  DrawingKernel kernel;
  WorldWindow world;
  GraphicsCursor cursor;
};

}  // namespace graphics
