/*
 * Forwards drawing, coordinate conversion and waiting to the objects that do the work, keeping no
 * drawing logic of its own. Fonts, fills, ellipses, text and screen limits go to the kernel,
 * degrees to pixels go through the world window, and line drawing goes through the cursor. A
 * caller thus converts longitude and latitude first and passes the resulting pixels to the drawing
 * calls.
 */
#include "app/window_canvas.h"

#include "base/delay.h"

namespace app {

// C++ leaves the evaluation order of these three arguments open, so no accessor may depend on
// another having run first.
WindowCanvas::WindowCanvas() : WindowCanvas(graphics::Kernel(), graphics::World(), graphics::Cursor()) {}

WindowCanvas::WindowCanvas(graphics::DrawingKernel& kernel, graphics::WorldWindow& world,
                           graphics::GraphicsCursor& cursor)
    : kernel_(kernel), world_(world), cursor_(cursor) {}

void WindowCanvas::SetLineWidth(std::int32_t width) { kernel_.SetLineWidth(width); }

void WindowCanvas::SetTextJustify(std::int32_t horizontal, std::int32_t vertical) {
  kernel_.SetTextJustify(horizontal, vertical);
}

void WindowCanvas::SetFont(std::string_view name, std::int32_t sizePoints, bool bold) {
  kernel_.SetFont(name, sizePoints, bold ? 1 : 0);
}

std::int32_t WindowCanvas::WorldToPixelX(long double longitudeDeg) { return world_.WorldToPixelX(longitudeDeg); }

std::int32_t WindowCanvas::WorldToPixelY(long double latitudeDeg) { return world_.WorldToPixelY(latitudeDeg); }

void WindowCanvas::MoveTo(std::int32_t x, std::int32_t y) { cursor_.MoveTo(x, y); }

void WindowCanvas::LineTo(std::int32_t x, std::int32_t y, base::ColorIndex color) {
  // The cursor is handed this canvas's kernel, so lines use the same kernel as ellipses and text.
  cursor_.LineTo(kernel_, x, y, color);
}

void WindowCanvas::SetFillColor(std::int32_t intensity, base::ColorIndex fill, base::ColorIndex outline) {
  kernel_.SetFillColor(intensity, fill, outline);
}

void WindowCanvas::DrawEllipse(std::int32_t x, std::int32_t y, std::int32_t radiusX, std::int32_t radiusY) {
  kernel_.DrawEllipse(x, y, radiusX, radiusY);
}

void WindowCanvas::OutTextXY(std::int32_t x, std::int32_t y, std::string_view text, base::ColorIndex color) {
  kernel_.OutTextXY(x, y, text, color);
}

std::int32_t WindowCanvas::GetMaxX() { return kernel_.GetMaxX(); }

std::int32_t WindowCanvas::GetMaxY() { return kernel_.GetMaxY(); }

void WindowCanvas::Delay(std::int32_t milliseconds) { base::Delay(milliseconds); }

}  // namespace app
