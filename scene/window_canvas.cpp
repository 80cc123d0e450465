/*
 * Lets the walk draw on a screen: text, colours and shapes go to its kernel, conversions to its
 * world window, and the pen to its cursor. The world window has to be set before the walk converts
 * any position.
 */
#include "scene/window_canvas.h"

#include "scene/scene_map.h"

namespace scene {

WindowCanvas::WindowCanvas(graphics::Screen& screen) : screen_(screen) {}

void WindowCanvas::SetLineWidth(std::int32_t width) { screen_.kernel.SetLineWidth(width); }

void WindowCanvas::SetTextJustify(std::int32_t horizontal, std::int32_t vertical) {
  screen_.kernel.SetTextJustify(horizontal, vertical);
}

void WindowCanvas::SetFont(std::string_view name, std::int32_t sizePoints, bool bold) {
  // The kernel takes the weight as a number, 1 for bold.
  screen_.kernel.SetFont(name, sizePoints, bold ? 1 : 0);
}

long double WindowCanvas::MapLongitudeDeg(long double longitudeDeg) {
  // The scene:: is needed, since the plain name would find this method itself.
  return scene::MapLongitudeDeg(screen_.world, longitudeDeg);
}

// In a window from 179° to 183°, longitude -178° has to arrive as 182°, which MapLongitudeDeg
// yields.
std::int32_t WindowCanvas::WorldToPixelX(long double longitudeDeg) { return screen_.world.WorldToPixelX(longitudeDeg); }

std::int32_t WindowCanvas::WorldToPixelY(long double latitudeDeg) { return screen_.world.WorldToPixelY(latitudeDeg); }

void WindowCanvas::MoveTo(std::int32_t x, std::int32_t y) { screen_.cursor.MoveTo(x, y); }

void WindowCanvas::LineTo(std::int32_t x, std::int32_t y, base::ColorIndex color) {
  // The line starts where the cursor stands; the start screen leaves it on the start mark.
  screen_.cursor.LineTo(screen_.kernel, x, y, color);
}

void WindowCanvas::SetFillColor(std::int32_t intensity, base::ColorIndex fill, base::ColorIndex outline) {
  screen_.kernel.SetFillColor(intensity, fill, outline);
}

void WindowCanvas::DrawEllipse(std::int32_t x, std::int32_t y, std::int32_t radiusX, std::int32_t radiusY) {
  screen_.kernel.DrawEllipse(x, y, radiusX, radiusY);
}

void WindowCanvas::OutTextXY(std::int32_t x, std::int32_t y, std::string_view text, base::ColorIndex color) {
  screen_.kernel.OutTextXY(x, y, text, color);
}

std::int32_t WindowCanvas::GetMaxX() { return screen_.kernel.GetMaxX(); }

std::int32_t WindowCanvas::GetMaxY() { return screen_.kernel.GetMaxY(); }

}  // namespace scene
