#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

#include "base/colors.h"

namespace graphics {

// 256 device colours addressed by ColorIndex.
using Palette = std::array<QRgb, 256>;

// The sixteen base colours, three 6-bit channels (0 … 63) red, green, blue each;
// the palette holds them multiplied by 4.
struct BaseColor {
  std::uint8_t red, green, blue;
};
extern const std::array<BaseColor, 16> BaseColors;

// A pixel point of the drawing surface: x to the right, y downwards, (0, 0) top left.
struct PixelPoint {
  std::int32_t x;
  std::int32_t y;
};

// An immediate-mode, palette-based drawing kernel over one image: pixels, lines,
// polygons, ellipses, flood fill, justified and flowing text, screen clearing and
// saving a rectangle as a BMP file. It draws at once into the bound image and
// reports each touched rectangle to the damage callback, so that a window showing
// the image can copy just that part to the screen. Texts are Latin-1 byte strings.
// All coordinates and sizes are in pixels, x to the right, y downwards.
//
// Pixels, lines, polygons and ellipses are drawn without antialiasing, so palette
// colours land on the surface exactly; only text is smoothed. Coordinates anywhere
// in the 32-bit range are clipped to the surface. A colour index outside 0 … 255 is
// the caller's error; it is clamped into that range, as PutPixel does by rule, so
// that no palette entry outside the table is read. Until Bind every drawing
// operation does nothing and GetMaxX and GetMaxY give −1; the state (palette, fill
// colour, pen, text cursor) is still kept.
class DrawingKernel {
 public:
  DrawingKernel() = default;
  DrawingKernel(const DrawingKernel&) = delete;
  DrawingKernel& operator=(const DrawingKernel&) = delete;

  // Binds the drawing surface. screenWidth and screenHeight are the whole screen's
  // size (ClearScreen covers it; WriteLine stops moving down there); the cell metrics
  // are measured in defaultFont, and the text cursor starts at (CellWidth, CellHeight).
  // A surface of another format is converted to Format_RGB32 in place, and every
  // pixel's unused alpha byte is set to 0xff, as the flood fill expects. Palette, pen,
  // fill colour and text settings stay as they were.
  void Bind(QImage* surface, std::int32_t screenWidth, std::int32_t screenHeight, const QFont& defaultFont);
  // Called with every rectangle that a drawing operation touched, clipped to the
  // surface; never with an empty one.
  void SetDamageCallback(std::function<void(const QRect&)> damaged);

  // Palette[index] := (factor·red, factor·green, factor·blue) as the surface shows
  // it, learnt through pixel (0, 0), which keeps the colour. Products are held to
  // 0 … 255; an index outside 0 … 255 changes nothing.
  void SetPaletteEntry(base::ColorIndex index, std::int32_t factor, std::int32_t red, std::int32_t green,
                       std::int32_t blue);
  // Entries i = 0 … 255 := BaseColors[i mod 16] × 4, then entry 15 pure white; gives
  // the named colour indices their values and sets the text background to white.
  // Leaves pixel (0, 0) white.
  void InitPalette();
  // Paints (0, 0) … (ScreenWidth − 1, ScreenHeight − 1), as far as the surface
  // reaches, white. Cursors, pen and fill colour stay.
  void ClearScreen();
  std::int32_t GetMaxX() const;  // surface width − 1
  std::int32_t GetMaxY() const;  // surface height − 1
  // Paints one pixel in Palette[color], with color clamped into 0 … 255.
  void PutPixel(std::int32_t x, std::int32_t y, base::ColorIndex color);
  // Sets the pen colour to Palette[color] (it stays set) and draws the line with the
  // current pen width. A one-pixel line paints one pixel per step along its longer
  // axis, each within half a pixel of the exact line, from (x1, y1) up to but without
  // (x2, y2), so connected lines paint their shared points once; a line of length 0
  // paints nothing. A wider line is stroked with round ends and covers both end points.
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, base::ColorIndex color);
  // Pen width in pixels; widths below 1 count as 1.
  void SetLineWidth(std::int32_t width);
  void SetLineColor(base::ColorIndex color);
  // FillColor := Palette[color] with every channel scaled by k / 255, where
  // k = intensity × 1.15 rounded to the nearest integer, halves to even, within
  // 0 … 255 (10 → 12, 50 → 58, 221 → 254, 222 and up → 255). The brush takes that
  // colour. OutlineOn := outline ≠ color; OutlineIndex := outline.
  void SetFillColor(std::int32_t intensity, base::ColorIndex color, base::ColorIndex outline);
  // Fills the closed polygon through points[0 … count − 1] in FillColor (even-odd
  // rule) and, while OutlineOn, outlines it with the pen as the last line left it:
  // colour and width of DrawLine, LineTo, SetLineColor and SetLineWidth, not
  // OutlineIndex. Without outline the right and bottom edges are not filled.
  void FillPolygon(std::int32_t count, const PixelPoint* points);
  // Fills the ellipse inscribed in (centreX − radiusX, centreY − radiusY) …
  // (centreX + radiusX, centreY + radiusY) with the brush and outlines it with the
  // current pen width in Palette[OutlineIndex]; the pen colour is restored. The
  // outline passes through both corners' columns and rows, so the ellipse is
  // 2 · radius + 1 pixels across, symmetric about its centre.
  void DrawEllipse(std::int32_t centreX, std::int32_t centreY, std::int32_t radiusX, std::int32_t radiusY);
  // Paints with the brush every pixel 4-connected to (x, y) that is not of the colour
  // Palette[border]; see BorderFill in graphics/flood_fill.h.
  void FloodFill(std::int32_t x, std::int32_t y, base::ColorIndex border);
  // Paints picture at full size with its top-left corner at (x, y), as far as it lies
  // on the surface; where picture is transparent the surface shows through.
  void DrawImage(std::int32_t x, std::int32_t y, const QImage& picture);
  // horizontal 0: text starts at x, 1: centred on x, 2: ends at x; vertical 0: its
  // bottom edge at y, 1: centred on y, 2: its top edge at y.
  void SetTextJustify(std::int32_t horizontal, std::int32_t vertical);
  // Colour index painted behind text, or -1 for none.
  void SetTextBackground(base::ColorIndex color);
  // Draws text in Palette[color] (the font colour stays set) in a cell of TextWidth ×
  // TextHeight pixels placed by the justification, the halves truncated; the cell is
  // first filled in Palette[TextBackground] unless that is -1.
  void OutTextXY(std::int32_t x, std::int32_t y, std::string_view text, base::ColorIndex color);
  // Draws only the glyphs of text in Palette[color] (the font colour stays set), with
  // the top-left corner of its cell at (left, top): neither the justification nor the
  // text background applies. For labels that must not hide what lies under them.
  void DrawPlainText(std::int32_t left, std::int32_t top, std::string_view text, base::ColorIndex color);
  // Font name (Latin-1; see RegisterFontSubstitutions), size in points (a size
  // below 1 keeps the toolkit's default size), bold when bold == 1. CellWidth and
  // CellHeight become the width and height of "T" in the new font.
  void SetFont(std::string_view name, std::int32_t sizePoints, std::int32_t bold);
  void SetTextCursor(std::int32_t x, std::int32_t y);
  // Flowing text in ColorBlack as it is at the call: starts a new line at x =
  // CellWidth, CellHeight lower, when the text would end beyond GetMaxX; then moves
  // the cursor right by the text's width.
  void WriteText(std::string_view text);
  // Writes text in ColorBlack at the cursor without wrapping, then moves the cursor to
  // x = CellWidth and, while it is above ScreenHeight, one CellHeight down.
  void WriteLine(std::string_view text);
  // SetFont, then ClearScreen.
  void InitScreen(std::string_view fontName, std::int32_t sizePoints, std::int32_t bold);
  // Writes the rectangle with both corners included as a 24-bit BMP, pixel for pixel
  // (see WriteBitmapFile); through a temporary file in the same folder, so a failure
  // leaves no broken file. Throws IoError on failure. Unbound, it writes nothing.
  void SaveScreenBitmap(const std::string& fileName, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2);

  // Read access for the window, the prompts and tests.
  std::int32_t CellWidth() const;
  std::int32_t CellHeight() const;
  PixelPoint TextCursor() const;
  std::int32_t ScreenWidth() const;
  std::int32_t ScreenHeight() const;
  std::int32_t LineWidth() const;  // pixels, at least 1
  const Palette& Colors() const;
  QRgb FillColor() const;
  bool OutlineOn() const;
  base::ColorIndex OutlineIndex() const;
  base::ColorIndex TextBackground() const;
  // Width (the advance) and height (ascent + descent, the same for every text) in
  // pixels of text in the current font, as drawn on the surface; 0 while no GUI
  // application object exists.
  std::int32_t TextWidth(std::string_view text) const;
  std::int32_t TextHeight(std::string_view text) const;

 private:
  // Everything the kernel keeps, with its start-up values. Pen style and brush style
  // change only for the span of one operation (a polygon without outline, a text with
  // clear background) and are solid otherwise, and the brush colour is always the
  // fill colour, so none of these needs a field of its own.
  struct State {
    QImage* surface = nullptr;  // Format_RGB32; nullptr: nothing is drawn
    std::function<void(const QRect&)> damaged;
    std::int32_t screenWidth = 0;          // pixels
    std::int32_t screenHeight = 0;         // pixels
    Palette palette{};                     // all black until InitPalette
    QRgb fillColor = qRgb(255, 255, 255);  // also the brush colour
    bool outlineOn = true;
    base::ColorIndex outlineIndex = 0;
    base::ColorIndex textBackground = 0;  // -1: transparent
    std::int32_t justifyHorizontal = 0;   // 0 text starts at x, 1 centred on x, 2 ends at x
    std::int32_t justifyVertical = 0;     // 0 bottom edge at y, 1 centred on y, 2 top edge at y
    PixelPoint textCursor{0, 0};
    std::int32_t cellWidth = 0;   // pixels, width of "T" in the current font
    std::int32_t cellHeight = 0;  // pixels, height of "T" in the current font
    QRgb penColor = qRgb(0, 0, 0);
    std::int32_t penWidth = 1;  // pixels
    QFont font;
    QRgb fontColor = qRgb(0, 0, 0);
  };

  // Palette entry of an index clamped into 0 … 255, so that a caller's bad index
  // never reads outside the palette.
  QRgb Entry(base::ColorIndex index) const;
  // Metrics of the current font as drawn on the surface; none while unbound and no
  // application object exists to ask the font database.
  std::optional<QFontMetrics> Metrics() const;
  // Passes the part of touched that lies on the surface to the damage callback.
  void Report(const QRect& touched) const;
  // Draws shown, width pixels wide, in the font colour with the top-left corner of its
  // cell at (left, top), the cell first filled in Palette[TextBackground] when
  // withBackground; reports the damage. Requires a bound surface.
  void DrawTextCell(std::int64_t left, std::int64_t top, std::int64_t width, const QString& shown,
                    const QFontMetrics& metrics, bool withBackground);

  State state_;
};

// Registers the font substitutions that make the program's font names look the same
// on every machine: "Times Roman" → Liberation Serif, "Courier" → Liberation Mono,
// "MS Sans Serif" → Liberation Sans, "System" → DejaVu Sans Mono. Called at start-up,
// before the first text is drawn; later calls change nothing.
void RegisterFontSubstitutions();

}  // namespace graphics
