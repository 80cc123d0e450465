/*
 * Draws connected lines by keeping each end point as the next start.
 */
#include "graphics/graphics_cursor.h"

namespace graphics {

void GraphicsCursor::MoveTo(std::int32_t toX, std::int32_t toY) {
  x = toX;
  y = toY;
}

void GraphicsCursor::LineTo(DrawingKernel& kernel, std::int32_t toX, std::int32_t toY, base::ColorIndex color) {
  // At pen width 1 the end pixel stays unpainted, left to a following segment.
  kernel.DrawLine(x, y, toX, toY, color);
  MoveTo(toX, toY);
}

}  // namespace graphics
