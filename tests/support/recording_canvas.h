/*
 * Stands in for a screen when code that draws through JourneyCanvas is tested. Moves, lines,
 * ellipses and texts are appended to one list in call order, while the font and the horizontal
 * justification keep just their latest value. Tests read these public members directly or through
 * Texts and Count. Nothing empties the list, so a canvas used twice holds the events of both uses.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "journey/journey_canvas.h"

namespace journey::testing {

// A canvas that records what a walk draws. World degrees map to pixels at
// pixelsPerDegree, y growing downwards, on a screen of maxX × maxY.
class RecordingCanvas final : public journey::JourneyCanvas {
 public:
  enum class Kind { MoveTo, LineTo, Ellipse, Text };
  struct Event {
    Kind kind;
    std::int32_t x;
    std::int32_t y;
    std::string text;
    base::ColorIndex color;
  };

  explicit RecordingCanvas(long double pixelsPerDegree = 10.0L, std::int32_t maxX = 1279, std::int32_t maxY = 1023)
      : pixelsPerDegree_(pixelsPerDegree), maxX_(maxX), maxY_(maxY) {}

  std::vector<Event> events;
  // Stays −1 until SetTextJustify is called; the vertical value is dropped.
  std::int32_t justifyHorizontal = -1;
  std::string fontName;
  std::int32_t fontSize = 0;
  bool fontBold = false;

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Event& e : events)
      if (e.kind == Kind::Text) texts.push_back(e.text);
    return texts;
  }
  int Count(Kind kind) const {
    int n = 0;
    for (const Event& e : events) n += e.kind == kind;
    return n;
  }

  void SetLineWidth(std::int32_t) override {}
  void SetTextJustify(std::int32_t horizontal, std::int32_t) override { justifyHorizontal = horizontal; }
  void SetFont(std::string_view name, std::int32_t sizePoints, bool bold) override {
    fontName = name;
    fontSize = sizePoints;
    fontBold = bold;
  }
  // As a map of the whole world, −180° … 180°, shows it.
  long double MapLongitudeDeg(long double longitudeDeg) override {
    // Subtracts the nearest whole number of turns: 190 becomes −170. In the default rounding mode
    // ties go to the even turn, so 180 stays 180 but 540 becomes −180.
    return longitudeDeg - 360.0L * std::nearbyint(longitudeDeg / 360.0L);
  }
  std::int32_t WorldToPixelX(long double longitudeDeg) override {
    return static_cast<std::int32_t>(std::lround(longitudeDeg * pixelsPerDegree_));
  }
  std::int32_t WorldToPixelY(long double latitudeDeg) override {
    // Negated because y grows downwards: at 10 pixels a degree, latitude 50.04 gives −500. Pixel
    // (0, 0) is longitude 0 on the equator, so northern places have negative y.
    return static_cast<std::int32_t>(std::lround(-latitudeDeg * pixelsPerDegree_));
  }
  void MoveTo(std::int32_t x, std::int32_t y) override { events.push_back({Kind::MoveTo, x, y, {}, 0}); }
  void LineTo(std::int32_t x, std::int32_t y, base::ColorIndex color) override {
    events.push_back({Kind::LineTo, x, y, {}, color});
  }
  void SetFillColor(std::int32_t, base::ColorIndex, base::ColorIndex) override {}
  void DrawEllipse(std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) override {
    events.push_back({Kind::Ellipse, x, y, {}, 0});
  }
  void OutTextXY(std::int32_t x, std::int32_t y, std::string_view text, base::ColorIndex color) override {
    // Copies the text, since the view need not outlive the call.
    events.push_back({Kind::Text, x, y, std::string(text), color});
  }
  std::int32_t GetMaxX() override { return maxX_; }
  std::int32_t GetMaxY() override { return maxY_; }

 private:
  long double pixelsPerDegree_;
  std::int32_t maxX_;
  std::int32_t maxY_;
};

}  // namespace journey::testing
