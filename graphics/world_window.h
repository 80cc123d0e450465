#pragma once

#include <cstdint>

namespace graphics {

// Maps a rectangle of world coordinates (in this program degrees: x east longitude,
// y latitude) linearly onto a rectangle of pixels, with the world's y axis pointing
// up: WorldY2 goes to PixelY1 and WorldY1 to PixelY2. All arithmetic is extended.
struct WorldWindow {
  std::int32_t PixelX1 = 0;
  std::int32_t PixelX2 = 0;
  std::int32_t PixelY1 = 0;
  std::int32_t PixelY2 = 0;
  long double WorldX1 = 0.0L;
  long double WorldX2 = 0.0L;
  long double WorldY1 = 0.0L;
  long double WorldY2 = 0.0L;
  long double ScaleX = 0.0L;  // pixels per world unit, set only by SetWorld
  long double ScaleY = 0.0L;

  // Stores the pixel rectangle; the scales keep the values the last SetWorld gave
  // them, so call SetWorld after it.
  void SetViewport(std::int32_t pixelX1, std::int32_t pixelX2, std::int32_t pixelY1, std::int32_t pixelY2);
  // Stores the world rectangle and computes the scales from the viewport in force.
  // Equal bounds on either axis are the caller's error: the scale is then not
  // finite and every point maps to 2147483647.
  void SetWorld(long double worldX1, long double worldX2, long double worldY1, long double worldY2);

  // Pixel column of world x, rounded to nearest with halves to even; 2147483647
  // whenever the exact value would not lie strictly within ±2147483647, whatever its
  // sign, so a point far off to the left lands far off to the right (off screen).
  std::int32_t WorldToPixelX(long double x) const;
  // Pixel row of world y, likewise; larger y gives smaller (higher) rows.
  std::int32_t WorldToPixelY(long double y) const;
};

}  // namespace graphics
