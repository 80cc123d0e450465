#pragma once

#include <cstdint>

#include "base/colors.h"
#include "graphics/kernel.h"

namespace graphics {

// The pen position for connected lines, in pixels; separate from the text cursor.
struct GraphicsCursor {
  std::int32_t x = 0;
  std::int32_t y = 0;

  void MoveTo(std::int32_t toX, std::int32_t toY);
  // Draws from the cursor to (toX, toY) in color (the kernel's pen keeps that
  // colour) and moves the cursor there.
  void LineTo(DrawingKernel& kernel, std::int32_t toX, std::int32_t toY, base::ColorIndex color);
};

}  // namespace graphics
