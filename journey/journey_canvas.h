#pragma once

#include <cstdint>
#include <string_view>

#include "base/colors.h"

namespace journey {

// What the walk and its summary draw with: the drawing kernel and the world window
// behind one small interface, so that whole walks run without a window. Pixels are
// client pixels, x to the right and y downwards; world coordinates are degrees
// (x east longitude, y latitude). Texts are Latin-1 byte strings.
class JourneyCanvas {
 public:
  virtual ~JourneyCanvas() = default;

  virtual void SetLineWidth(std::int32_t width) = 0;
  // horizontal: 0 left, 1 centre, 2 right; vertical: 0 bottom, 1 centre, 2 top.
  virtual void SetTextJustify(std::int32_t horizontal, std::int32_t vertical) = 0;
  virtual void SetFont(std::string_view name, std::int32_t sizePoints, bool bold) = 0;
  // The longitude (degrees) as the map shows it: the same meridian, whole turns
  // added or removed so that it lies within half a turn of the map's middle.
  virtual long double MapLongitudeDeg(long double longitudeDeg) = 0;
  virtual std::int32_t WorldToPixelX(long double longitudeDeg) = 0;
  virtual std::int32_t WorldToPixelY(long double latitudeDeg) = 0;
  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  virtual void LineTo(std::int32_t x, std::int32_t y, base::ColorIndex color) = 0;
  virtual void SetFillColor(std::int32_t intensity, base::ColorIndex fill, base::ColorIndex outline) = 0;
  virtual void DrawEllipse(std::int32_t x, std::int32_t y, std::int32_t radiusX, std::int32_t radiusY) = 0;
  virtual void OutTextXY(std::int32_t x, std::int32_t y, std::string_view text, base::ColorIndex color) = 0;
  virtual std::int32_t GetMaxX() = 0;
  virtual std::int32_t GetMaxY() = 0;
};

// Draws nothing: the canvas of headless walks. Pixels and sizes are all 0.
class NullJourneyCanvas : public JourneyCanvas {
 public:
  void SetLineWidth(std::int32_t) override {}
  void SetTextJustify(std::int32_t, std::int32_t) override {}
  void SetFont(std::string_view, std::int32_t, bool) override {}
  long double MapLongitudeDeg(long double longitudeDeg) override { return longitudeDeg; }
  std::int32_t WorldToPixelX(long double) override { return 0; }
  std::int32_t WorldToPixelY(long double) override { return 0; }
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t, base::ColorIndex) override {}
  void SetFillColor(std::int32_t, base::ColorIndex, base::ColorIndex) override {}
  void DrawEllipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void OutTextXY(std::int32_t, std::int32_t, std::string_view, base::ColorIndex) override {}
  std::int32_t GetMaxX() override { return 0; }
  std::int32_t GetMaxY() override { return 0; }
};

}  // namespace journey
