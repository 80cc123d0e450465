// Drawing a whole picture into the kernel's surface.
#include <cstdint>
#include <limits>
#include <vector>

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include "graphics/kernel.h"

namespace graphics {
namespace {

constexpr QRgb White = qRgb(255, 255, 255);

// A 4 × 3 picture in which every pixel has a colour of its own.
QImage NumberedPicture() {
  // Red tells the column (10, 70, 130, 190) and green the row (20, 100, 180), so a shifted or
  // mirrored copy shows up. No pixel is white, the surface's background.
  QImage picture(4, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) picture.setPixel(x, y, qRgb(10 + 60 * x, 20 + 80 * y, 200));
  return picture;
}

TEST(DrawImage, CopiesThePartOnTheSurfaceAndReportsIt) {
  struct Case {
    const char* name;
    std::int32_t x, y;
    QRect visible;  // on the surface; empty when nothing lands there
  };
  // At these positions, adding the picture's size or negating the offset overflows 32 bits.
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {"inside", 2, 1, QRect(2, 1, 4, 3)},
      {"cut at the top left", -2, -1, QRect(0, 0, 2, 2)},
      {"cut at the bottom right", 8, 6, QRect(8, 6, 2, 2)},
      {"beyond the right edge", 10, 0, QRect()},
      {"at the largest coordinates", Max, Max, QRect()},
      {"at the smallest coordinates", Min, Min, QRect()},
  };
  const QImage picture = NumberedPicture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage surface(10, 8, QImage::Format_RGB32);
    // A new QImage has undefined content, and the pixels outside the visible part are compared
    // with white.
    surface.fill(White);
    DrawingKernel kernel;
    kernel.Bind(&surface, 10, 8, QFont());
    std::vector<QRect> damage;
    kernel.SetDamageCallback([&damage](const QRect& r) { damage.push_back(r); });

    kernel.DrawImage(c.x, c.y, picture);

    for (int y = 0; y < surface.height(); ++y) {
      for (int x = 0; x < surface.width(); ++x) {
        // Surface minus position gives the picture's pixel: drawn at -2, -1, the surface's corner
        // must show picture pixel 2, 1.
        const QRgb expected = c.visible.contains(x, y) ? picture.pixel(static_cast<int>(x - std::int64_t{c.x}),
                                                                       static_cast<int>(y - std::int64_t{c.y}))
                                                       : White;
        ASSERT_EQ(surface.pixel(x, y), expected) << "at " << x << "," << y;
      }
    }
    if (c.visible.isEmpty()) {
      EXPECT_TRUE(damage.empty());
    } else {
      // One report, already cut to the surface: at 8, 6 on the 10 × 8 surface only 2 × 2 of the 4
      // × 3 pixels remain.
      ASSERT_EQ(damage.size(), 1u);
      EXPECT_EQ(damage[0], c.visible);
    }
  }
}

TEST(DrawImage, TransparentPixelsLeaveTheSurfaceAndItsAlphaAsTheyWere) {
  QImage surface(3, 1, QImage::Format_RGB32);
  surface.fill(qRgb(1, 2, 3));
  DrawingKernel kernel;
  kernel.Bind(&surface, 3, 1, QFont());
  QImage picture(3, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(200, 100, 50, 255));
  // Lies between two opaque pixels, so a copy that ignored alpha would leave black here.
  picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
  picture.setPixel(2, 0, qRgba(90, 90, 90, 255));

  kernel.DrawImage(0, 0, picture);

  // Reads the stored words directly, since QImage::pixel returns an alpha of 0xff for this format
  // whatever the memory holds.
  const QRgb* row = reinterpret_cast<const QRgb*>(surface.constScanLine(0));
  // The flood fill relies on an alpha byte of 0xff in every pixel of the surface.
  EXPECT_EQ(row[0], 0xffc86432u);
  // Still the background 1, 2, 3 with its alpha byte intact.
  EXPECT_EQ(row[1], 0xff010203u);
  EXPECT_EQ(row[2], 0xff5a5a5au);
}

}  // namespace
}  // namespace graphics
