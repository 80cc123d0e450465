#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/screen.h"
#include "journey/journey_canvas.h"

namespace scene {

// The canvas of a screen: world degrees go through its world window, lines through
// its graphics cursor, everything else straight to its drawing kernel.
class WindowCanvas : public journey::JourneyCanvas {
 public:
  explicit WindowCanvas(graphics::Screen& screen);

  void SetLineWidth(std::int32_t width) override;
  void SetTextJustify(std::int32_t horizontal, std::int32_t vertical) override;
  void SetFont(std::string_view name, std::int32_t sizePoints, bool bold) override;
  long double MapLongitudeDeg(long double longitudeDeg) override;
  std::int32_t WorldToPixelX(long double longitudeDeg) override;
  std::int32_t WorldToPixelY(long double latitudeDeg) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y, base::ColorIndex color) override;
  void SetFillColor(std::int32_t intensity, base::ColorIndex fill, base::ColorIndex outline) override;
  void DrawEllipse(std::int32_t x, std::int32_t y, std::int32_t radiusX, std::int32_t radiusY) override;
  void OutTextXY(std::int32_t x, std::int32_t y, std::string_view text, base::ColorIndex color) override;
  std::int32_t GetMaxX() override;
  std::int32_t GetMaxY() override;

 private:
  graphics::Screen& screen_;
};

}  // namespace scene
