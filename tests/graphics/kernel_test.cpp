/*
 * Drives a DrawingKernel through its public calls and judges the result by the pixels it leaves in
 * a 64 × 48 image. The fixture binds the image to the kernel and sets up the palette before each
 * of its tests; InkBox and Count then reduce the picture to a rectangle or a number that can be
 * compared. Pen, fill, font, justification and cursor live in the kernel and survive a refill of
 * the image, so the order of the steps inside a test matters. Extreme coordinates, the damage
 * callback and a kernel with no image bound are covered towards the end.
 */
#include "graphics/kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "base/colors.h"
#include "graphics/drawing_window.h"

namespace graphics {
namespace {

// The extremes of the coordinate type. Max - Min does not fit in 32 bits, so arithmetic on such
// points shows whether the kernel computes in a wide enough type.
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
// qRgb sets the alpha byte to 255, as QImage::pixel does for Format_RGB32, so the two can be
// compared directly.
constexpr QRgb White = qRgb(255, 255, 255);

// Bounding box of the pixels inside area that differ from background.
QRect InkBox(const QImage& image, QRgb background, QRect area) {
  // Keeps pixel() within the image. An area wholly outside becomes an empty rectangle whose bottom
  // lies above its top, so the loops do not run.
  area &= image.rect();
  // Starts as a null rectangle, which a union ignores: the first differing pixel becomes the box,
  // and a picture without ink returns a box for which isEmpty() holds.
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}
QRect InkBox(const QImage& image, QRgb background = White) { return InkBox(image, background, image.rect()); }

// Adds up the comparison itself, which counts as 1 for a match and 0 otherwise; the match is
// exact, alpha included, so blended edge pixels are not counted.
int Count(const QImage& image, QRgb colour, QRect area) {
  area &= image.rect();
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == colour;
  return count;
}
int Count(const QImage& image, QRgb colour) { return Count(image, colour, image.rect()); }

// A 64 × 48 screen with the palette set up, white, in the window's default font.
class KernelOnImage : public ::testing::Test {
 protected:
  // Font substitutions are registered before the first font is asked for. InitPalette follows Bind
  // so that its entries also pass through the image: the palette would fill without one, but the
  // check of pixel (0, 0) in the first test would then prove nothing.
  void SetUp() override {
    RegisterFontSubstitutions();
    image = QImage(64, 48, QImage::Format_RGB32);
    image.fill(White);
    kernel.Bind(&image, 64, 48, graphics::WindowDefaultFont());
    kernel.InitPalette();
  }

  // Reads the palette at the moment of the call, so a changed entry is seen at once. The index
  // must lie inside the palette: a negative one would turn into a huge subscript.
  QRgb Colour(base::ColorIndex index) const { return kernel.Colors()[static_cast<std::size_t>(index)]; }

  // Declared before the kernel, which is given its address, so that it is destroyed after the
  // kernel.
  QImage image;
  DrawingKernel kernel;
};

TEST_F(KernelOnImage, PaletteRepeatsTheBaseColoursWithPureWhiteOnlyAt15) {
  struct Case {
    base::ColorIndex index;
    QRgb colour;
  };
  // Index 20 is 16 + 4 and has the colour of 4. Indices 31 and 255 also leave 15 when divided by
  // 16, yet hold 252 in each channel where entry 15 holds 255.
  const Case cases[] = {
      {0, qRgb(0, 0, 0)},      {4, qRgb(160, 28, 28)},  {14, qRgb(252, 252, 72)},  {15, qRgb(255, 255, 255)},
      {16, qRgb(0, 0, 0)},     {20, qRgb(160, 28, 28)}, {31, qRgb(252, 252, 252)}, {255, qRgb(252, 252, 252)},
      {10, qRgb(36, 252, 36)}, {13, qRgb(176, 0, 252)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(Colour(c.index), c.colour);
  }
  EXPECT_EQ(base::ColorWhite, 15);
  EXPECT_EQ(base::ColorYellow, 14);
  EXPECT_EQ(base::ColorBlue, 1);
  EXPECT_EQ(kernel.TextBackground(), 15);
  EXPECT_EQ(image.pixel(0, 0), White);  // the last entry written went through pixel (0, 0)
}

TEST_F(KernelOnImage, PaletteEntryKeepsItsColourInPixelZero) {
  // The second argument multiplies the three that follow: 2 × (10, 20, 30) gives (20, 40, 60).
  kernel.SetPaletteEntry(3, 2, 10, 20, 30);
  EXPECT_EQ(Colour(3), qRgb(20, 40, 60));
  EXPECT_EQ(image.pixel(0, 0), qRgb(20, 40, 60));
  // 4 × 100 = 400 is held to 255, 4 × -1 = -4 to 0, and 4 × 63 = 252 passes unchanged.
  kernel.SetPaletteEntry(5, 4, 100, -1, 63);  // products beyond 0 … 255 are held to the range
  EXPECT_EQ(Colour(5), qRgb(255, 0, 252));
}

TEST_F(KernelOnImage, PutPixelClampsTheIndexAndIgnoresPointsOffTheScreen) {
  kernel.SetPaletteEntry(255, 1, 1, 2, 3);  // tell entry 255 from its neighbours
  kernel.SetPaletteEntry(0, 1, 4, 5, 6);
  struct Case {
    base::ColorIndex given;
    base::ColorIndex painted;
  };
  // Held to the nearest end, not wrapped: 256 modulo 256 would be 0 and 300 would be 44, but both
  // paint entry 255.
  const Case cases[] = {{300, 255}, {256, 255}, {-5, 0}, {9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    kernel.PutPixel(10, 20, c.given);
    EXPECT_EQ(image.pixel(10, 20), Colour(c.painted));
  }
  // Copies of a QImage share their pixels only until one of them is written to, so this snapshot
  // keeps the old picture while the kernel paints. The points tried next include x = 64 and y =
  // 48, the first column and row past the edge.
  const QImage before = image;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {64, 0}, {0, 48}, {Max, Min}})
    kernel.PutPixel(x, y, 4);
  EXPECT_TRUE(image == before);
}

TEST_F(KernelOnImage, FillColourScalesThePaletteColourTowardsBlack) {
  struct Case {
    const char* name;
    std::int32_t intensity;
    base::ColorIndex colour, outline;
    QRgb fill;
    bool outlineOn;
  };
  // The expected values follow from k = 1.15 × intensity, rounded half to even and at most 255,
  // with each channel then becoming channel × k / 255, rounded. For intensity 30, k is 34.5 and so
  // 34; 160 × 34 / 255 = 21.3 gives 21 and 28 × 34 / 255 = 3.7 gives 4. For 50, the exact half
  // 57.5 goes to the even 58, while 1.15 as a double lies just below and would lead to 57. The
  // outline is on exactly when the two indices differ.
  const Case cases[] = {
      {"full intensity, outline off", 255, 9, 9, qRgb(0, 0, 252), false},
      {"full intensity, outline on", 255, 9, 0, qRgb(0, 0, 252), true},
      {"10 gives k = 12", 10, 14, 14, qRgb(12, 12, 3), false},
      {"16 gives k = 18", 16, 15, 4, qRgb(18, 18, 18), true},
      {"30 gives k = 34, half to even", 30, 4, 4, qRgb(21, 4, 4), false},
      {"50 gives k = 58, a half that binary arithmetic misses", 50, 15, 15, qRgb(58, 58, 58), false},
      {"90 gives k = 104, likewise", 90, 15, 15, qRgb(104, 104, 104), false},
      {"221 gives k = 254", 221, 15, 15, qRgb(254, 254, 254), false},
      {"222 and up give 255", 222, 15, 15, qRgb(255, 255, 255), false},
      {"zero gives black", 0, 12, 12, qRgb(0, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kernel.SetFillColor(c.intensity, c.colour, c.outline);
    EXPECT_EQ(kernel.FillColor(), c.fill);
    EXPECT_EQ(kernel.OutlineOn(), c.outlineOn);
    EXPECT_EQ(kernel.OutlineIndex(), c.outline);
  }
}

// Walks each line step by step along its longer axis and compares the one painted pixel with the
// exact position, so it accepts either neighbour where the line passes midway between two pixels.
TEST_F(KernelOnImage, OnePixelLineLeavesOutItsEndPoint) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"right", 5, 5, 20, 5},     {"left", 20, 5, 5, 5},      {"down", 5, 5, 5, 30},    {"up", 5, 30, 5, 5},
      {"diagonal", 5, 5, 25, 25}, {"shallow", 3, 40, 60, 31}, {"steep", 50, 2, 44, 45}, {"one step", 7, 7, 8, 8},
  };
  const QRgb red = Colour(base::ColorRed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.fill(White);
    kernel.DrawLine(c.x1, c.y1, c.x2, c.y2, base::ColorRed);
    EXPECT_EQ(image.pixel(c.x1, c.y1), red);
    EXPECT_EQ(image.pixel(c.x2, c.y2), White);
    // One pixel for every step along the longer axis, each within half a pixel of
    // the exact line.
    const int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
    // Equal distances count as along x. No case has zero length, so the divisor used for the exact
    // position below is never zero.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // From x = 5 to 20 there are 15 steps, hence pixels 5 to 19: the start is painted and the end
    // is not.
    EXPECT_EQ(Count(image, red), steps);
    for (int i = 0; i < steps; ++i) {
      // The coordinate on the longer axis at step i, counted from the start in the line's
      // direction: "left" runs 20, 19, … down to 6.
      const int major = (alongX ? c.x1 : c.y1) + (alongX ? (dx > 0 ? i : -i) : (dy > 0 ? i : -i));
      // A strip one pixel wide across the whole screen at that coordinate. It catches a second
      // pixel in the same step wherever it lies.
      const QRect band = alongX ? QRect(major, 0, 1, 48) : QRect(0, major, 64, 1);
      const QRect ink = InkBox(image, White, band);
      // Stops the test at once, because the position taken from the ink box means something only
      // when the strip holds a single red pixel.
      ASSERT_EQ(Count(image, red, band), 1) << "step " << i;
      // The line solved for the shorter axis. For "shallow", from (3, 40) to (60, 31), the column
      // x = 22 gives 40 - 9 × 19 / 57 = 37.
      const double exact = alongX ? c.y1 + static_cast<double>(dy) * (major - c.x1) / dx
                                  : c.x1 + static_cast<double>(dx) * (major - c.y1) / dy;
      EXPECT_LE(std::abs((alongX ? ink.top() : ink.left()) - exact), 0.5) << "step " << i;
    }
  }
}

TEST_F(KernelOnImage, ZeroLengthLinePaintsNothingButSetsThePen) {
  kernel.SetFillColor(255, base::ColorYellow, base::ColorBlue);
  // Start and end coincide, so leaving out the end leaves no pixel. The colour still becomes the
  // pen's, and the polygon below is outlined in red although its outline index is blue.
  kernel.DrawLine(10, 10, 10, 10, base::ColorRed);
  EXPECT_EQ(Count(image, Colour(base::ColorRed)), 0);
  const PixelPoint square[] = {{20, 20}, {30, 20}, {30, 30}, {20, 30}};
  kernel.FillPolygon(4, square);
  EXPECT_EQ(image.pixel(20, 25), Colour(base::ColorRed));
}

TEST_F(KernelOnImage, LinesFromFarOutsideAreClippedToTheScreen) {
  const QRgb red = Colour(base::ColorRed);
  kernel.DrawLine(Min, 10, Max, 10, base::ColorRed);
  EXPECT_EQ(Count(image, red, QRect(0, 10, 64, 1)), 64);
  EXPECT_EQ(Count(image, red), 64);

  image.fill(White);
  // The line runs along x = y and leaves the screen at the bottom, after 48 rows, before it
  // reaches the last column.
  kernel.DrawLine(Min, Min, Max, Max, base::ColorRed);  // the main diagonal
  EXPECT_EQ(Count(image, red), 48);
  EXPECT_EQ(image.pixel(20, 20), red);

  image.fill(White);
  // On this line y is -1 at the start and only falls. The next one keeps x at Max or one less, so
  // neither meets the screen however its slope is computed.
  kernel.DrawLine(Min, -1, Max, Min, base::ColorRed);  // never on the screen
  kernel.DrawLine(Max, Max, Max - 1, Min, base::ColorRed);
  EXPECT_EQ(Count(image, red), 0);

  kernel.SetLineWidth(3);
  // Drawn from right to left with a pen of 3, so the rows 23 to 25 around y = 24 are covered over
  // all 64 columns.
  kernel.DrawLine(Max, 24, Min, 24, base::ColorRed);
  EXPECT_EQ(Count(image, red, QRect(0, 23, 64, 3)), 3 * 64);
}

TEST_F(KernelOnImage, WidePenCoversItsWidthAndBothEnds) {
  kernel.SetLineWidth(5);
  kernel.DrawLine(10, 24, 50, 24, base::ColorBlue);
  const QRgb blue = Colour(base::ColorBlue);
  // A pen of 5 reaches two rows to either side of y = 24. Rows 20 and 28 are probed below, and the
  // total height of 5 at the end rules out ink in rows 21 and 27 as well.
  for (int y = 22; y <= 26; ++y) EXPECT_EQ(image.pixel(30, y), blue) << y;
  EXPECT_EQ(image.pixel(30, 20), White);
  EXPECT_EQ(image.pixel(30, 28), White);
  // Both ends are painted, with caps reaching half the width beyond them.
  EXPECT_EQ(image.pixel(51, 24), blue);
  EXPECT_EQ(image.pixel(9, 24), blue);
  EXPECT_EQ(image.pixel(55, 24), White);
  EXPECT_EQ(image.pixel(5, 24), White);
  EXPECT_EQ(InkBox(image).height(), 5);
}

TEST_F(KernelOnImage, PolygonOutlineIsTheLastLineColourNotTheOutlineIndex) {
  const PixelPoint square[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {99, 99}};  // only 4 are used
  kernel.SetFillColor(255, base::ColorGreen, base::ColorBlue);
  // Only there to make the pen red: the line paints the single pixel (0, 47), well away from the
  // square.
  kernel.DrawLine(0, 47, 1, 47, base::ColorRed);
  kernel.FillPolygon(4, square);
  EXPECT_EQ(image.pixel(10, 20), Colour(base::ColorRed));
  EXPECT_EQ(image.pixel(30, 30), Colour(base::ColorRed));
  EXPECT_EQ(image.pixel(20, 20), Colour(base::ColorGreen));
  EXPECT_EQ(Count(image, Colour(base::ColorBlue)), 0);
  EXPECT_EQ(image.pixel(40, 40), White);

  image.fill(White);
  // The pen width applies to the outline too: around the edge at x = 10, a width of 3 covers
  // columns 9 to 11.
  kernel.SetLineWidth(3);
  kernel.FillPolygon(4, square);
  EXPECT_EQ(image.pixel(9, 20), Colour(base::ColorRed));
  EXPECT_EQ(image.pixel(11, 20), Colour(base::ColorRed));

  image.fill(White);
  kernel.SetFillColor(255, base::ColorGreen, base::ColorGreen);  // same index: no outline
  kernel.FillPolygon(4, square);
  EXPECT_EQ(Count(image, Colour(base::ColorRed)), 0);
  EXPECT_EQ(image.pixel(10, 20), Colour(base::ColorGreen));
  EXPECT_EQ(image.pixel(20, 20), Colour(base::ColorGreen));
  EXPECT_EQ(kernel.FillColor(), Colour(base::ColorGreen));
}

TEST_F(KernelOnImage, PolygonWithFarVerticesFillsWhatItCovers) {
  kernel.SetFillColor(255, base::ColorYellow, base::ColorBlue);
  kernel.SetLineColor(base::ColorRed);
  // Near the top-left origin this triangle is about half its full width, so the screen lies deep
  // inside it and no edge crosses it. That is why all pixels are expected yellow and none red.
  const PixelPoint huge[] = {{Min, Min}, {Max, Min}, {0, Max}};
  kernel.FillPolygon(3, huge);
  EXPECT_EQ(Count(image, Colour(base::ColorYellow)), 64 * 48);

  image.fill(White);
  // Ends at x = -10, ten columns left of the screen. The call after it passes a count of 0, which
  // must paint nothing even though the array holds points.
  const PixelPoint beside[] = {{Min, 0}, {-10, 0}, {-10, 47}};
  kernel.FillPolygon(3, beside);
  kernel.FillPolygon(0, huge);
  EXPECT_EQ(Count(image, White), 64 * 48);
}

TEST_F(KernelOnImage, SmallEllipseIsADiscInTheFillColourOutlinedInTheOutlineColour) {
  kernel.SetFillColor(255, base::ColorYellow, base::ColorRed);
  // Gives the pen a colour other than the outline's, so that the polygon at the end can show
  // whether the ellipse put the pen back.
  kernel.SetLineColor(base::ColorBlue);
  kernel.DrawEllipse(32, 24, 2, 2);
  const QRgb yellow = Colour(base::ColorYellow), red = Colour(base::ColorRed);
  EXPECT_EQ(image.pixel(32, 24), yellow);
  EXPECT_EQ(image.pixel(31, 23), yellow);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{30, 24}, {34, 24}, {32, 22}, {32, 26}})
    EXPECT_EQ(image.pixel(x, y), red) << x << "," << y;
  // The radius counts from the centre pixel on both sides: 32 ± 2 gives columns 30 to 34 and 24 ±
  // 2 gives rows 22 to 26, five each way. Row 0 and column 0 are left out of the search.
  EXPECT_EQ(InkBox(image, White, QRect(1, 1, 63, 47)), QRect(QPoint(30, 22), QPoint(34, 26)));

  // The outline colour was only borrowed: the pen is blue again.
  const PixelPoint square[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  kernel.FillPolygon(4, square);
  EXPECT_EQ(image.pixel(5, 10), Colour(base::ColorBlue));
}

TEST_F(KernelOnImage, EllipseIsInscribedAroundItsCentre) {
  kernel.SetFillColor(255, base::ColorCyan, base::ColorBlack);
  kernel.DrawEllipse(30, 20, 20, 10);
  // Columns 30 ± 20 and rows 20 ± 10, both ends included, so the figure is 41 × 21 pixels and its
  // outline lies inside that box.
  EXPECT_EQ(InkBox(image, White, QRect(1, 1, 63, 47)), QRect(QPoint(10, 10), QPoint(50, 30)));
  EXPECT_EQ(image.pixel(30, 20), Colour(base::ColorCyan));
  EXPECT_EQ(image.pixel(10, 20), Colour(base::ColorBlack));

  image.fill(White);
  // The right edge, Max + 100, has no 32-bit value. If it wrapped round, the ellipse could appear
  // on the screen; the same holds for Min less a radius of 1000 in the next call.
  kernel.DrawEllipse(Max, Max, 100, 100);
  kernel.DrawEllipse(Min, 0, 1000, 5);
  EXPECT_EQ(Count(image, White), 64 * 48);
  // The vertical radius is negative and its magnitude exceeds Max, so negating it in 32 bits would
  // overflow. The disc must still cover the screen, with its outline beyond the edges.
  kernel.DrawEllipse(32, 24, Max, Min);  // a disc far larger than the screen
  EXPECT_EQ(Count(image, Colour(base::ColorCyan)), 64 * 48);
}

TEST_F(KernelOnImage, FloodFillStopsAtTheBorderColour) {
  // A closed polyline: every line leaves out its end, which the next one starts at.
  const int corners[][2] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}, {10, 10}};
  for (int i = 0; i < 4; ++i)
    kernel.DrawLine(corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], base::ColorBlue);
  kernel.PutPixel(20, 20, base::ColorRed);  // another colour inside is painted over
  // Equal indices switch the outline off, so only the fill colour can appear.
  kernel.SetFillColor(255, base::ColorYellow, base::ColorYellow);
  kernel.FloodFill(25, 15, base::ColorBlue);
  // The border occupies columns 10 and 40 and rows 10 and 30, which leaves columns 11 to 39 and
  // rows 11 to 29 inside: 29 × 19 pixels, the red one included.
  EXPECT_EQ(Count(image, Colour(base::ColorYellow)), 29 * 19);
  EXPECT_EQ(InkBox(image, White, QRect(1, 1, 63, 47)), QRect(QPoint(10, 10), QPoint(40, 30)));
  EXPECT_EQ(image.pixel(10, 10), Colour(base::ColorBlue));

  kernel.SetFillColor(255, base::ColorGreen, base::ColorGreen);
  kernel.FloodFill(50, 40, base::ColorBlue);
  // Started outside, the fill takes the whole screen except the border's box, 31 × 21 pixels,
  // whose inside keeps its yellow.
  EXPECT_EQ(Count(image, Colour(base::ColorGreen)), 64 * 48 - 31 * 21);
  EXPECT_EQ(image.pixel(25, 15), Colour(base::ColorYellow));
}

TEST_F(KernelOnImage, FloodFillWorksOnAnImageNeverPaintedBefore) {
  // A fresh image holds whatever memory held, alpha byte included.
  QImage fresh(16, 8, QImage::Format_RGB32);
  // A checkerboard of two values, both with an alpha byte of 0, which writing through scanLine
  // leaves as it is. A fill that compared whole pixels carelessly could take its own result for
  // unpainted ground, or the reverse.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) reinterpret_cast<QRgb*>(fresh.scanLine(y))[x] = (x + y) % 2 ? 0x00123456u : 0u;
  kernel.Bind(&fresh, 16, 8, graphics::WindowDefaultFont());
  kernel.SetFillColor(255, base::ColorYellow, base::ColorYellow);
  // Red occurs nowhere in the picture, so there is no border to stop at and all 128 pixels must be
  // reached.
  kernel.FloodFill(3, 3, base::ColorRed);
  EXPECT_EQ(Count(fresh, Colour(base::ColorYellow)), 16 * 8);
}

TEST_F(KernelOnImage, JustificationPlacesTheTextCell) {
  // With a background colour the cell itself is painted, so its place is exact.
  kernel.SetTextBackground(base::ColorYellow);
  const std::int32_t w = kernel.TextWidth("HH");
  const std::int32_t h = kernel.TextHeight("HH");
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  struct Case {
    const char* name;
    std::int32_t horizontal, vertical;
    int left, top;  // expected corner of the cell for text at (32, 24)
  };
  // Horizontal 0, 1 and 2 put the left edge, the middle and the right edge of the cell at x;
  // vertical 0, 1 and 2 put the bottom, the middle and the top at y. Halves are cut off: a width
  // of 15 centred on 32 starts at 32 - 7 = 25.
  const Case cases[] = {
      {"start, bottom", 0, 0, 32, 24 - h},   {"centre, centre", 1, 1, 32 - w / 2, 24 - h / 2},
      {"end, top", 2, 2, 32 - w, 24},        {"start, top", 0, 2, 32, 24},
      {"end, bottom", 2, 0, 32 - w, 24 - h},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.fill(White);
    kernel.SetTextJustify(c.horizontal, c.vertical);
    kernel.OutTextXY(32, 24, "HH", base::ColorBlack);
    // The box can equal the cell only while the cell lies wholly on the image, so around (32, 24)
    // the text must stay within 32 × 24 pixels. A longer text or a larger default font would break
    // this check, not the placement.
    EXPECT_EQ(InkBox(image), QRect(c.left, c.top, w, h));
  }
}

TEST_F(KernelOnImage, GlyphsSitInsideTheirJustifiedCell) {
  kernel.SetTextBackground(-1);
  kernel.SetTextJustify(1, 1);
  kernel.OutTextXY(32, 24, "HH", base::ColorBlack);
  const QRect centred = InkBox(image);
  ASSERT_FALSE(centred.isEmpty());
  // Glyphs need not fill their cell evenly, so the centre of the ink may differ a little from that
  // of the cell.
  EXPECT_NEAR(centred.center().x(), 32, 2);
  EXPECT_NEAR(centred.center().y(), 24, kernel.TextHeight("HH") / 4.0);

  image.fill(White);
  kernel.SetTextJustify(2, 2);
  kernel.OutTextXY(40, 10, "HH", base::ColorBlack);
  const QRect topRight = InkBox(image);
  ASSERT_FALSE(topRight.isEmpty());
  // Text ending at x = 40 has 39 as its last column. The lower bound of 36 allows up to three
  // blank columns at the right of the last glyph.
  EXPECT_LE(topRight.right(), 39);
  EXPECT_GE(topRight.right(), 36);
  EXPECT_GE(topRight.top(), 10);
  EXPECT_LE(topRight.bottom(), 10 + kernel.TextHeight("HH"));
}

TEST_F(KernelOnImage, TransparentBackgroundLeavesThePixelsBetweenGlyphs) {
  const QRgb cyan = Colour(base::ColorLightCyan);
  image.fill(cyan);
  const std::int32_t w = kernel.TextWidth("H H");
  const std::int32_t h = kernel.TextHeight("H H");
  // With the initial justification the point (10, 30) is the cell's bottom-left corner, so the
  // cell begins h rows above it.
  const QRect cell(10, 30 - h, w, h);

  kernel.SetTextBackground(-1);
  kernel.OutTextXY(10, 30, "H H", base::ColorBlack);
  // The screen was filled with cyan, so any white pixel here would come from a painted text
  // background.
  EXPECT_EQ(Count(image, White), 0);
  EXPECT_GT(Count(image, cyan, cell), w * h / 2);
  EXPECT_FALSE(InkBox(image, cyan, cell).isEmpty());

  image.fill(cyan);
  kernel.SetTextBackground(base::ColorWhite);
  kernel.OutTextXY(10, 30, "H H", base::ColorBlack);
  // Over an opaque background no pixel of the cell keeps its old colour, including those between
  // the glyphs.
  EXPECT_EQ(Count(image, cyan, cell), 0);
  EXPECT_GT(Count(image, White, cell), w * h / 2);
}

TEST_F(KernelOnImage, PlainTextIsOnlyTheGlyphsWithTheCellsCornerWhereGiven) {
  // The glyphs of OutTextXY with a transparent background and the cell's top-left
  // corner at (x, y), whatever justification and background are in force.
  const QRgb cyan = Colour(base::ColorLightCyan);
  image.fill(cyan);
  kernel.SetTextBackground(-1);
  // Justification (0, 2) places the cell's top-left corner at the given point, the position
  // DrawPlainText uses, so both calls can take the same coordinates.
  kernel.SetTextJustify(0, 2);
  kernel.OutTextXY(10, 12, "Hg", base::ColorRed);
  const QImage expected = image;
  // Without ink in the expected picture, the comparison below would also pass for a DrawPlainText
  // that paints nothing.
  ASSERT_LT(Count(expected, cyan), 64 * 48);

  image.fill(cyan);
  // Both settings would show if DrawPlainText obeyed them: a yellow cell, and text moved left and
  // up. The background must also still be in force afterwards.
  kernel.SetTextBackground(base::ColorYellow);
  kernel.SetTextJustify(2, 0);
  kernel.DrawPlainText(10, 12, "Hg", base::ColorRed);
  EXPECT_TRUE(image == expected);
  EXPECT_EQ(kernel.TextBackground(), base::ColorYellow);
}

TEST_F(KernelOnImage, WriteTextWrapsOnlyBeyondTheLastColumn) {
  const std::int32_t w = kernel.TextWidth("Ab");
  struct Case {
    const char* name;
    std::int32_t startX;
    PixelPoint after;
  };
  // The limit itself still fits: with w = 16 and GetMaxX() = 63, a start at 47 ends at 63 and
  // stays on its line. A start at 48 moves the whole text down one cell to x = CellWidth(), and
  // the cursor ends w further right.
  const Case cases[] = {
      {"ends exactly at GetMaxX", kernel.GetMaxX() - w, {kernel.GetMaxX(), 30}},
      {"one pixel further", kernel.GetMaxX() - w + 1, {kernel.CellWidth() + w, 30 + kernel.CellHeight()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.fill(White);
    kernel.SetTextCursor(c.startX, 30);
    kernel.WriteText("Ab");
    EXPECT_EQ(kernel.TextCursor().x, c.after.x);
    EXPECT_EQ(kernel.TextCursor().y, c.after.y);
    // The text's bottom edge is at the cursor's line.
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), c.after.x - w - 1);
    EXPECT_LE(ink.right(), c.after.x);
    EXPECT_LT(ink.bottom(), c.after.y);
    EXPECT_GE(ink.top(), c.after.y - kernel.TextHeight("Ab"));
  }
}

TEST_F(KernelOnImage, FlowingTextIsWrittenInTheCurrentColorBlack) {
  // ColorBlack is a variable shared by the whole program. Its old value is put back when the test
  // leaves its scope, by whatever path, so that tests running later still get black.
  struct Restore {
    base::ColorIndex saved = base::ColorBlack;
    ~Restore() { base::ColorBlack = saved; }
  } restore;
  base::ColorBlack = base::ColorRed;
  kernel.SetTextCursor(2, 20);
  kernel.WriteText("HHH");
  kernel.WriteLine("HHH");
  EXPECT_GT(Count(image, Colour(base::ColorRed)), 0);
  EXPECT_EQ(Count(image, qRgb(0, 0, 0)), 0);
}

TEST_F(KernelOnImage, WriteLineMovesDownUntilTheBottomOfTheScreen) {
  const std::int32_t cell = kernel.CellHeight();
  struct Case {
    std::int32_t y, after;
  };
  // 47 is the last row of the screen and still moves on; from 48 the cursor stays. Max shows that
  // the cell height is not added first, which would overflow.
  const Case cases[] = {{20, 20 + cell}, {47, 47 + cell}, {48, 48}, {60, 60}, {Max, Max}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    image.fill(White);
    kernel.SetTextCursor(30, c.y);
    kernel.WriteLine("HH");
    EXPECT_EQ(kernel.TextCursor().x, kernel.CellWidth());
    EXPECT_EQ(kernel.TextCursor().y, c.after);
    // At y = 48 the text stands on the lower edge, so its glyphs are still visible. Further down
    // this depends on the font's height, so nothing is claimed.
    if (c.y <= 48) {
      EXPECT_FALSE(InkBox(image).isEmpty());  // written even on the last line
    }
  }
}

TEST_F(KernelOnImage, ClearScreenPaintsTheScreenAreaWhiteAndKeepsTheState) {
  image.fill(qRgb(1, 2, 3));
  kernel.SetTextCursor(5, 6);
  kernel.SetFillColor(255, base::ColorRed, base::ColorBlue);
  kernel.ClearScreen();
  EXPECT_EQ(Count(image, White), 64 * 48);
  EXPECT_EQ(kernel.TextCursor().x, 5);
  EXPECT_EQ(kernel.TextCursor().y, 6);
  EXPECT_EQ(kernel.FillColor(), Colour(base::ColorRed));
  EXPECT_TRUE(kernel.OutlineOn());

  image.fill(qRgb(1, 2, 3));
  kernel.Bind(&image, 32, 16, graphics::WindowDefaultFont());  // a screen smaller than the image
  kernel.ClearScreen();
  // The fill colour serves as background here, so the box shows exactly the part that ClearScreen
  // painted.
  EXPECT_EQ(InkBox(image, qRgb(1, 2, 3)), QRect(0, 0, 32, 16));
  kernel.SetDamageCallback([](const QRect&) {});
  // The bound size reaches past the 64 × 48 image on both sides, with a damage callback set.
  // Painting must stop at the edges of the image.
  kernel.Bind(&image, 1000, 1000, graphics::WindowDefaultFont());  // and one larger
  kernel.ClearScreen();
  EXPECT_EQ(Count(image, White), 64 * 48);
}

TEST_F(KernelOnImage, FontSetsTheCellMetrics) {
  kernel.SetFont("Courier", 8, 0);
  const std::int32_t smallWidth = kernel.CellWidth(), smallHeight = kernel.CellHeight();
  EXPECT_EQ(smallWidth, kernel.TextWidth("T"));
  EXPECT_EQ(smallHeight, kernel.TextHeight("T"));
  kernel.SetFont("Courier", 24, 0);
  EXPECT_GT(kernel.CellWidth(), smallWidth);
  EXPECT_GT(kernel.CellHeight(), smallHeight);
  // Equal widths for narrow and wide letters show that the substituted face is really fixed-pitch;
  // the Times face below must fail the same comparison.
  EXPECT_EQ(kernel.TextWidth("iiii"), kernel.TextWidth("WWWW"));  // a fixed-pitch face

  kernel.SetFont("Times Roman", 12, 0);
  EXPECT_LT(kernel.TextWidth("iiii"), kernel.TextWidth("WWWW"));

  kernel.SetFont("MS Sans Serif", 12, 0);
  const std::int32_t regular = kernel.TextWidth("Sonnenpfad");
  kernel.SetFont("MS Sans Serif", 12, 2);  // only 1 means bold
  EXPECT_EQ(kernel.TextWidth("Sonnenpfad"), regular);
  kernel.SetFont("MS Sans Serif", 12, 1);
  EXPECT_GT(kernel.TextWidth("Sonnenpfad"), regular);
}

TEST_F(KernelOnImage, InitScreenSetsTheFontAndClears) {
  image.fill(qRgb(1, 2, 3));
  kernel.InitScreen("Courier", 24, 1);
  EXPECT_EQ(Count(image, White), 64 * 48);
  EXPECT_GT(kernel.CellHeight(), 24);  // 24 points at 96 dots per inch are 32 pixels
}

TEST_F(KernelOnImage, SavedScreenReadsBackAsTheImage) {
  kernel.SetFillColor(200, base::ColorLightMagenta, base::ColorBlue);
  kernel.DrawEllipse(20, 20, 15, 9);
  kernel.DrawLine(0, 47, 63, 0, base::ColorBrown);
  kernel.OutTextXY(5, 40, "Sonne", base::ColorGreen);
  QTemporaryDir dir;
  const std::string file = dir.filePath("bild01.bmp").toStdString();
  // Both corners are included, so (0, 0) to (63, 47) saves 64 × 48 pixels.
  kernel.SaveScreenBitmap(file, 0, 0, kernel.GetMaxX(), kernel.GetMaxY());
  const QImage read(QString::fromStdString(file), "BMP");
  // Also catches a file that could not be read, since a null image has the size 0 × 0.
  ASSERT_EQ(read.size(), image.size());
  // QImage's comparison treats different pixel formats as different pictures, and the reader
  // chooses its own, so the format is matched first.
  EXPECT_TRUE(read.convertToFormat(QImage::Format_RGB32) == image);
}

TEST_F(KernelOnImage, DamageCoversEveryChangedPixel) {
  struct Case {
    const char* name;
    std::function<void(DrawingKernel&)> draw;
  };
  // Two of the corners lie off the screen, which tests that the reported area is cut to the image.
  const PixelPoint triangle[] = {{-5, 3}, {50, 10}, {20, 60}};
  const std::vector<Case> cases = {
      {"pixel", [](DrawingKernel& k) { k.PutPixel(63, 47, base::ColorRed); }},
      {"palette entry", [](DrawingKernel& k) { k.SetPaletteEntry(40, 1, 9, 8, 7); }},
      {"line", [](DrawingKernel& k) { k.DrawLine(60, 3, 2, 40, base::ColorRed); }},
      {"wide line",
       [](DrawingKernel& k) {
         k.SetLineWidth(7);
         k.DrawLine(60, 3, 2, 40, base::ColorRed);
         // The cases share one kernel, and the loop does not reset the line width.
         k.SetLineWidth(1);
       }},
      {"polygon",
       [&triangle](DrawingKernel& k) {
         k.SetFillColor(255, base::ColorBlue, base::ColorGreen);
         k.FillPolygon(3, triangle);
       }},
      {"ellipse",
       [](DrawingKernel& k) {
         k.SetFillColor(255, base::ColorBlue, base::ColorGreen);
         k.DrawEllipse(60, 40, 9, 12);
       }},
      {"flood fill",
       [](DrawingKernel& k) {
         // The end point is left out, so the line has to run to x = 64 to close row 20 up to
         // column 63. The fill from (30, 30) then stays below it.
         k.DrawLine(0, 20, 64, 20, base::ColorRed);
         k.SetFillColor(255, base::ColorBlue, base::ColorBlue);
         k.FloodFill(30, 30, base::ColorRed);
       }},
      {"text on a background",
       [](DrawingKernel& k) {
         k.SetTextBackground(base::ColorYellow);
         k.OutTextXY(50, 47, "Jg", base::ColorRed);
       }},
      {"transparent centred text",
       [](DrawingKernel& k) {
         k.SetTextBackground(-1);
         k.SetTextJustify(1, 1);
         k.OutTextXY(0, 0, "Wolke", base::ColorRed);
       }},
      {"plain text", [](DrawingKernel& k) { k.DrawPlainText(50, 40, "Jg", base::ColorRed); }},
      {"flowing text", [](DrawingKernel& k) { k.WriteLine("Sonnenpfad"); }},
      {"clear screen", [](DrawingKernel& k) { k.ClearScreen(); }},
  };
  std::vector<QRect> reported;
  kernel.SetDamageCallback([&reported](const QRect& r) { reported.push_back(r); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A colour that none of the cases paints, so that each painted pixel differs from the
    // snapshot.
    image.fill(qRgb(1, 2, 3));
    // Undoes what earlier cases left behind in the kernel; the reports are cleared after that, so
    // only those of the current case are counted.
    kernel.SetTextBackground(base::ColorWhite);
    kernel.SetTextJustify(0, 0);
    kernel.SetTextCursor(kernel.CellWidth(), kernel.CellHeight());
    reported.clear();
    const QImage before = image;
    c.draw(kernel);
    int changed = 0, uncovered = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        if (image.pixel(x, y) == before.pixel(x, y)) continue;
        ++changed;
        // Counts a changed pixel when no reported rectangle contains it. Several rectangles may
        // share the work, and reporting too much is allowed as long as it stays on the image.
        uncovered += std::none_of(reported.begin(), reported.end(), [&](const QRect& r) { return r.contains(x, y); });
      }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(uncovered, 0);
    for (const QRect& r : reported) EXPECT_TRUE(image.rect().contains(r)) << r.x() << "," << r.y();
  }
}

TEST_F(KernelOnImage, DrawingFarOffTheScreenChangesNothing) {
  std::vector<QRect> reported;
  kernel.SetDamageCallback([&reported](const QRect& r) { reported.push_back(r); });
  kernel.SetFillColor(255, base::ColorBlue, base::ColorRed);
  const PixelPoint far[] = {{Min, Min}, {Min + 10, Min}, {Min, Min + 10}};
  kernel.FillPolygon(3, far);
  kernel.DrawEllipse(Max, Max, 100, 100);
  kernel.DrawLine(Max, Max, Max - 3000, Max, base::ColorRed);
  kernel.FloodFill(Min, 0, base::ColorRed);
  // Each justification shifts the cell a different way: at Max a cell extending to the right
  // passes the end of the range, at Min one extending to the left does.
  for (const auto& [h, v] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}}) {
    kernel.SetTextJustify(h, v);
    kernel.OutTextXY(Min, Min, "Mond", base::ColorRed);
    kernel.OutTextXY(Max, Max, "Mond", base::ColorRed);
  }
  kernel.DrawPlainText(Min, Min, "Mond", base::ColorRed);
  kernel.DrawPlainText(Max, Max, "Mond", base::ColorRed);
  kernel.SetTextCursor(Max, Max);
  kernel.WriteText("Stern");
  EXPECT_EQ(Count(image, White), 64 * 48);
  // Stricter than the pixel count: an empty or off-screen rectangle would already be a false
  // report.
  EXPECT_TRUE(reported.empty());
}

TEST(UnboundKernel, DoesNothingAndDoesNotFail) {
  DrawingKernel kernel;
  int reports = 0;
  kernel.SetDamageCallback([&reports](const QRect&) { ++reports; });
  // The last column is the width less one, so a width of 0 gives -1.
  EXPECT_EQ(kernel.GetMaxX(), -1);
  EXPECT_EQ(kernel.GetMaxY(), -1);
  kernel.InitPalette();
  EXPECT_EQ(kernel.Colors()[15], White);  // the palette itself needs no surface
  EXPECT_EQ(kernel.Colors()[31], qRgb(252, 252, 252));
  kernel.ClearScreen();
  kernel.PutPixel(0, 0, 4);
  kernel.DrawLine(0, 0, 10, 10, 4);
  kernel.SetFillColor(255, 4, 1);
  const PixelPoint points[] = {{0, 0}, {5, 0}, {0, 5}};
  kernel.FillPolygon(3, points);
  kernel.DrawEllipse(5, 5, 3, 3);
  kernel.FloodFill(1, 1, 4);
  kernel.SetFont("Courier", 12, 0);
  kernel.OutTextXY(5, 5, "Text", 0);
  kernel.WriteText("Text");
  kernel.WriteLine("Text");
  QTemporaryDir dir;
  const QString file = dir.filePath("leer.bmp");
  // With no image bound there is nothing to save, and not even an empty file may be left behind.
  kernel.SaveScreenBitmap(file.toStdString(), 0, 0, 10, 10);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace graphics
