#include "graphics/world_window.h"

#include <cmath>

namespace graphics {

namespace {

constexpr std::int32_t OffScreen = 2147483647;

std::int32_t ToPixel(long double v) {
  if (!(std::fabs(v) < static_cast<long double>(OffScreen))) return OffScreen;  // also NaN
  // The FPU's default rounding, which the program never changes: halves to even.
  // lrint converts in that mode directly, without switching the control word.
  return static_cast<std::int32_t>(std::lrint(v));
}

}  // namespace

void WorldWindow::SetViewport(std::int32_t pixelX1, std::int32_t pixelX2, std::int32_t pixelY1, std::int32_t pixelY2) {
  PixelX1 = pixelX1;
  PixelX2 = pixelX2;
  PixelY1 = pixelY1;
  PixelY2 = pixelY2;
}

void WorldWindow::SetWorld(long double worldX1, long double worldX2, long double worldY1, long double worldY2) {
  WorldX1 = worldX1;
  WorldX2 = worldX2;
  WorldY1 = worldY1;
  WorldY2 = worldY2;
  ScaleX = (static_cast<long double>(PixelX2) - PixelX1) / (worldX2 - worldX1);
  ScaleY = (static_cast<long double>(PixelY2) - PixelY1) / (worldY2 - worldY1);
}

std::int32_t WorldWindow::WorldToPixelX(long double x) const { return ToPixel((x - WorldX1) * ScaleX + PixelX1); }

std::int32_t WorldWindow::WorldToPixelY(long double y) const { return ToPixel((WorldY2 - y) * ScaleY + PixelY1); }

}  // namespace graphics
