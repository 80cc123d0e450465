#include "graphics/kernel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QBrush>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "graphics/bitmap_file.h"
#include "graphics/clipping.h"
#include "graphics/flood_fill.h"

namespace graphics {

const std::array<BaseColor, 16> BaseColors = {{
    {0, 0, 0},     // black
    {0, 0, 40},    // blue
    {0, 40, 0},    // green
    {0, 40, 40},   // cyan
    {40, 7, 7},    // red
    {40, 0, 40},   // magenta
    {40, 30, 0},   // brown
    {49, 49, 49},  // light grey
    {26, 26, 26},  // dark grey
    {0, 0, 63},    // light blue
    {9, 63, 9},    // light green
    {0, 63, 63},   // light cyan
    {63, 10, 10},  // light red
    {44, 0, 63},   // light magenta
    {63, 63, 18},  // yellow
    {63, 63, 63},  // white (entry 15 itself is then made pure white)
}};

namespace {

constexpr QRgb White = qRgb(255, 255, 255);

// Geometry handed to the toolkit is first cut at this distance outside the surface
// (plus the pen width), so that coordinates near the 32-bit limits, as a world window
// gives for points far off the map, neither overflow nor cost time. The cut edges
// lie outside the surface, so nothing visible changes.
constexpr double ClipMargin = 1024.0;  // pixels

std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The pixels between left … right and top … bottom (both included) that lie on a
// surface of width × height pixels.
QRect OnSurface(double left, double top, double right, double bottom, int width, int height) {
  const double l = std::max(std::floor(left), 0.0);
  const double t = std::max(std::floor(top), 0.0);
  const double r = std::min(std::ceil(right), width - 1.0);
  const double b = std::min(std::ceil(bottom), height - 1.0);
  if (l > r || t > b) return {};
  return QRect(QPoint(static_cast<int>(l), static_cast<int>(t)), QPoint(static_cast<int>(r), static_cast<int>(b)));
}

// round(intensity × 1.15), halves to the even neighbour, within 0 … 255. Exact in
// integers: in binary floating point 50 × 1.15 comes out as 57.4999… and rounds down.
std::int32_t ScaledIntensity(std::int32_t intensity) {
  const std::int64_t hundredths = std::int64_t{intensity} * 115;
  std::int64_t k = hundredths / 100;
  const std::int64_t rest = hundredths % 100;  // same sign as hundredths
  if (rest > 50 || (rest == 50 && k % 2 != 0)) ++k;
  if (rest < -50 || (rest == -50 && k % 2 != 0)) --k;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(k, 0, 255));
}

// Calls plot(x, y) for every pixel of the one-pixel line from (x1, y1) towards
// (x2, y2) that lies on a width × height surface, with the end point left out, as a
// two-point polyline draws it. Step i = 0 … n − 1 runs along the major axis (n the
// larger of |x2 − x1| and |y2 − y1|, x when they are equal); the minor coordinate
// moves by i · minor / n rounded to the nearest integer, halves away from the start.
// Only the steps whose major coordinate lies on the surface are walked, so a line
// from far outside costs no more than the surface is wide or high. All arithmetic
// is exact in 64 bits.
template <typename Plot>
void ForEachLinePixel(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int width, int height,
                      Plot plot) {
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  const std::uint64_t adx = static_cast<std::uint64_t>(dx < 0 ? -dx : dx);
  const std::uint64_t ady = static_cast<std::uint64_t>(dy < 0 ? -dy : dy);
  const bool alongX = adx >= ady;
  const std::uint64_t n = alongX ? adx : ady;  // < 2^32
  if (n == 0) return;
  const std::uint64_t minor = alongX ? ady : adx;
  const std::int64_t majorStart = alongX ? x1 : y1;
  const std::int64_t minorStart = alongX ? y1 : x1;
  const std::int64_t majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t minorStep = (alongX ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t majorSize = alongX ? width : height;
  const std::int64_t minorSize = alongX ? height : width;

  // Steps whose major coordinate majorStart + majorStep · i lies in 0 … majorSize − 1.
  std::int64_t first = 0;
  std::int64_t last = static_cast<std::int64_t>(n) - 1;
  if (majorStep > 0) {
    first = std::max(first, -majorStart);
    last = std::min(last, majorSize - 1 - majorStart);
  } else {
    first = std::max(first, majorStart - (majorSize - 1));
    last = std::min(last, majorStart);
  }
  if (first > last) return;

  // i · minor = quotient · n + remainder, kept up to date step by step; both
  // factors are below 2^32, so the product fits.
  const std::uint64_t product = static_cast<std::uint64_t>(first) * minor;
  std::uint64_t quotient = product / n;
  std::uint64_t remainder = product % n;
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t offset = static_cast<std::int64_t>(quotient + (2 * remainder >= n ? 1 : 0));
    const std::int64_t major = majorStart + majorStep * i;
    const std::int64_t minorAt = minorStart + minorStep * offset;
    if (minorAt >= 0 && minorAt < minorSize) {
      if (alongX)
        plot(static_cast<int>(major), static_cast<int>(minorAt));
      else
        plot(static_cast<int>(minorAt), static_cast<int>(major));
    }
    remainder += minor;  // minor <= n: at most one carry
    if (remainder >= n) {
      remainder -= n;
      ++quotient;
    }
  }
}

QPen SolidPen(QRgb color, std::int32_t width) {
  return QPen(QBrush(QColor(color)), std::max(width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

void DrawingKernel::Bind(QImage* surface, std::int32_t screenWidth, std::int32_t screenHeight,
                         const QFont& defaultFont) {
  state_.surface = surface;
  if (surface && !surface->isNull()) {
    if (surface->format() != QImage::Format_RGB32) *surface = surface->convertToFormat(QImage::Format_RGB32);
    // The flood fill marks its pixels in the alpha byte, which the toolkit keeps at
    // 0xff in this format; an image that was never painted may hold anything there.
    for (int y = 0; y < surface->height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(surface->scanLine(y));
      for (int x = 0; x < surface->width(); ++x) row[x] |= 0xff000000u;
    }
  }
  state_.screenWidth = screenWidth;
  state_.screenHeight = screenHeight;
  state_.font = defaultFont;
  if (const auto metrics = Metrics()) {
    state_.cellWidth = metrics->horizontalAdvance(QStringLiteral("T"));
    state_.cellHeight = metrics->height();
  }
  state_.textCursor = {state_.cellWidth, state_.cellHeight};
}

void DrawingKernel::SetDamageCallback(std::function<void(const QRect&)> damaged) {
  state_.damaged = std::move(damaged);
}

QRgb DrawingKernel::Entry(base::ColorIndex index) const {
  return state_.palette[static_cast<std::size_t>(std::clamp(index, 0, 255))];
}

std::optional<QFontMetrics> DrawingKernel::Metrics() const {
  // The font database needs a GUI application object.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
  if (state_.surface && !state_.surface->isNull()) return QFontMetrics(state_.font, state_.surface);
  return QFontMetrics(state_.font);
}

void DrawingKernel::Report(const QRect& touched) const {
  if (!state_.surface || !state_.damaged) return;
  const QRect visible = touched & state_.surface->rect();
  if (!visible.isEmpty()) state_.damaged(visible);
}

void DrawingKernel::SetPaletteEntry(base::ColorIndex index, std::int32_t factor, std::int32_t red, std::int32_t green,
                                    std::int32_t blue) {
  if (index < 0 || index > 255) return;
  auto channel = [factor](std::int32_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{factor} * value, 0, 255));
  };
  QRgb color = qRgb(channel(red), channel(green), channel(blue));
  // The palette holds what the surface shows: the colour goes through pixel (0, 0),
  // which keeps it. A 24-bit surface shows every colour as it is.
  if (state_.surface && !state_.surface->isNull()) {
    state_.surface->setPixel(0, 0, color);
    color = state_.surface->pixel(0, 0);
    Report(QRect(0, 0, 1, 1));
  }
  state_.palette[static_cast<std::size_t>(index)] = color;
}

void DrawingKernel::InitPalette() {
  for (int i = 0; i < 256; ++i) {
    const BaseColor& base = BaseColors[static_cast<std::size_t>(i % 16)];
    SetPaletteEntry(i, 4, base.red, base.green, base.blue);
  }
  base::ColorWhite = 15;
  base::ColorBlack = 0;
  base::ColorBlue = 1;
  base::ColorGreen = 2;
  base::ColorCyan = 3;
  base::ColorRed = 4;
  base::ColorMagenta = 5;
  base::ColorBrown = 6;
  base::ColorLightGray = 7;
  base::ColorDarkGray = 8;
  base::ColorLightBlue = 9;
  base::ColorLightGreen = 10;
  base::ColorLightCyan = 11;
  base::ColorLightRed = 12;
  base::ColorLightMagenta = 13;
  base::ColorYellow = 14;
  SetPaletteEntry(15, 1, 255, 255, 255);  // only entry 15 is pure white
  SetTextBackground(base::ColorWhite);
}

void DrawingKernel::ClearScreen() {
  if (!state_.surface) return;
  QImage& image = *state_.surface;
  const QRect area = QRect(0, 0, std::max(state_.screenWidth, 0), std::max(state_.screenHeight, 0)) & image.rect();
  if (area.isEmpty()) return;
  if (area == image.rect()) {
    image.fill(White);
  } else {
    QPainter painter(&image);
    painter.fillRect(area, QColor(White));
  }
  Report(area);
}

std::int32_t DrawingKernel::GetMaxX() const { return state_.surface ? state_.surface->width() - 1 : -1; }

std::int32_t DrawingKernel::GetMaxY() const { return state_.surface ? state_.surface->height() - 1 : -1; }

void DrawingKernel::PutPixel(std::int32_t x, std::int32_t y, base::ColorIndex color) {
  if (!state_.surface || !state_.surface->valid(x, y)) return;
  state_.surface->setPixel(x, y, Entry(color));
  Report(QRect(x, y, 1, 1));
}

void DrawingKernel::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             base::ColorIndex color) {
  state_.penColor = Entry(color);
  if (!state_.surface || state_.surface->isNull()) return;
  QImage& image = *state_.surface;
  if (state_.penWidth <= 1) {
    // Drawn here rather than by the toolkit, whose one-pixel lines include the end
    // point: connected lines must not paint their shared points twice.
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const QRgb pen = state_.penColor;
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    ForEachLinePixel(x1, y1, x2, y2, image.width(), image.height(), [&](int x, int y) {
      reinterpret_cast<QRgb*>(bits + y * bytesPerLine)[x] = pen;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    });
    if (right >= 0) Report(QRect(QPoint(left, top), QPoint(right, bottom)));
    return;
  }
  const double reach = state_.penWidth / 2.0 + 1.0;  // pixels beyond the centre line
  QPointF from(x1, y1);
  QPointF to(x2, y2);
  const QRectF box =
      QRectF(image.rect()).adjusted(-ClipMargin - reach, -ClipMargin - reach, ClipMargin + reach, ClipMargin + reach);
  if (!ClipSegment(from, to, box)) return;
  {
    QPainter painter(&image);
    painter.setPen(SolidPen(state_.penColor, state_.penWidth));
    painter.drawLine(QLineF(from, to));
  }
  const QRectF extent = QRectF(from, to).normalized();
  Report(OnSurface(extent.left() - reach, extent.top() - reach, extent.right() + reach, extent.bottom() + reach,
                   image.width(), image.height()));
}

void DrawingKernel::SetLineWidth(std::int32_t width) { state_.penWidth = std::max(width, 1); }

void DrawingKernel::SetLineColor(base::ColorIndex color) { state_.penColor = Entry(color); }

void DrawingKernel::SetFillColor(std::int32_t intensity, base::ColorIndex color, base::ColorIndex outline) {
  const std::int32_t k = ScaledIntensity(intensity);
  const QRgb base = Entry(color);
  auto scaled = [k](int channel) { return (2 * channel * k + 255) / 510; };  // round(channel × k / 255)
  state_.fillColor = qRgb(scaled(qRed(base)), scaled(qGreen(base)), scaled(qBlue(base)));
  state_.outlineOn = outline != color;
  state_.outlineIndex = outline;
}

void DrawingKernel::FillPolygon(std::int32_t count, const PixelPoint* points) {
  if (!state_.surface || state_.surface->isNull() || count <= 0 || !points) return;
  QImage& image = *state_.surface;
  QPolygonF polygon;
  polygon.reserve(count);
  for (std::int32_t i = 0; i < count; ++i) polygon.append(QPointF(points[i].x, points[i].y));
  const double reach = state_.penWidth / 2.0 + 1.0;
  const QRectF box =
      QRectF(image.rect()).adjusted(-ClipMargin - reach, -ClipMargin - reach, ClipMargin + reach, ClipMargin + reach);
  if (!box.contains(polygon.boundingRect())) polygon = ClipPolygon(polygon, box);
  if (polygon.isEmpty()) return;
  {
    QPainter painter(&image);
    // The outline is the pen as the last line left it, not the outline index.
    painter.setPen(state_.outlineOn ? SolidPen(state_.penColor, state_.penWidth) : QPen(Qt::NoPen));
    painter.setBrush(QColor(state_.fillColor));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
  }
  const QRectF extent = polygon.boundingRect();
  Report(OnSurface(extent.left() - reach, extent.top() - reach, extent.right() + reach, extent.bottom() + reach,
                   image.width(), image.height()));
}

void DrawingKernel::DrawEllipse(std::int32_t centreX, std::int32_t centreY, std::int32_t radiusX,
                                std::int32_t radiusY) {
  if (!state_.surface || state_.surface->isNull()) return;
  QImage& image = *state_.surface;
  const double rx = std::abs(static_cast<double>(radiusX));
  const double ry = std::abs(static_cast<double>(radiusY));
  const double reach = state_.penWidth / 2.0 + 1.0;
  const QRectF bounds(centreX - rx, centreY - ry, 2.0 * rx, 2.0 * ry);
  const QRect touched = OnSurface(bounds.left() - reach, bounds.top() - reach, bounds.right() + reach,
                                  bounds.bottom() + reach, image.width(), image.height());
  if (touched.isEmpty()) return;
  {
    QPainter painter(&image);
    painter.setPen(SolidPen(Entry(state_.outlineIndex), state_.penWidth));
    painter.setBrush(QColor(state_.fillColor));
    painter.drawEllipse(bounds);
  }
  Report(touched);
}

void DrawingKernel::FloodFill(std::int32_t x, std::int32_t y, base::ColorIndex border) {
  if (!state_.surface) return;
  Report(BorderFill(*state_.surface, x, y, Entry(border), state_.fillColor));
}

void DrawingKernel::DrawImage(std::int32_t x, std::int32_t y, const QImage& picture) {
  if (!state_.surface || state_.surface->isNull() || picture.isNull()) return;
  QImage& image = *state_.surface;
  // The visible part worked out in 64 bits: x + width may not fit an int.
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + picture.width(), image.width());
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + picture.height(), image.height());
  if (left >= right || top >= bottom) return;
  const QRect target(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top));
  const QRect source(static_cast<int>(left - x), static_cast<int>(top - y), target.width(), target.height());
  {
    QPainter painter(&image);
    painter.drawImage(target.topLeft(), picture, source);
  }
  Report(target);
}

void DrawingKernel::SetTextJustify(std::int32_t horizontal, std::int32_t vertical) {
  state_.justifyHorizontal = horizontal;
  state_.justifyVertical = vertical;
}

void DrawingKernel::SetTextBackground(base::ColorIndex color) { state_.textBackground = color; }

void DrawingKernel::OutTextXY(std::int32_t x, std::int32_t y, std::string_view text, base::ColorIndex color) {
  state_.fontColor = Entry(color);
  const auto metrics = Metrics();
  if (!state_.surface || state_.surface->isNull() || !metrics) return;
  const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  const std::int64_t width = metrics->horizontalAdvance(shown);
  const std::int64_t height = metrics->height();
  std::int64_t left = x;
  if (state_.justifyHorizontal == 1) left -= width / 2;
  if (state_.justifyHorizontal == 2) left -= width;
  std::int64_t top = y;
  if (state_.justifyVertical == 0) top -= height;
  if (state_.justifyVertical == 1) top -= height / 2;
  DrawTextCell(left, top, width, shown, *metrics, state_.textBackground != -1);
}

void DrawingKernel::DrawPlainText(std::int32_t left, std::int32_t top, std::string_view text, base::ColorIndex color) {
  state_.fontColor = Entry(color);
  const auto metrics = Metrics();
  if (!state_.surface || state_.surface->isNull() || !metrics) return;
  const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  DrawTextCell(left, top, metrics->horizontalAdvance(shown), shown, *metrics, false);
}

void DrawingKernel::DrawTextCell(std::int64_t left, std::int64_t top, std::int64_t width, const QString& shown,
                                 const QFontMetrics& metrics, bool withBackground) {
  QImage& image = *state_.surface;
  const std::int64_t height = metrics.height();
  // Glyphs may reach a little beyond their cell (overhangs, accents); a line of text
  // height on every side covers them.
  const QRect touched = OnSurface(static_cast<double>(left - height), static_cast<double>(top - height),
                                  static_cast<double>(left + width + height), static_cast<double>(top + 2 * height),
                                  image.width(), image.height());
  if (touched.isEmpty()) return;  // far off the surface: the cell's corner may not even be an int
  const QRect cell(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height));
  {
    QPainter painter(&image);
    if (withBackground) painter.fillRect(cell, QColor(Entry(state_.textBackground)));
    painter.setFont(state_.font);
    painter.setPen(QColor(state_.fontColor));
    painter.drawText(QPoint(cell.left(), cell.top() + metrics.ascent()), shown);
  }
  Report(touched);
}

void DrawingKernel::SetFont(std::string_view name, std::int32_t sizePoints, std::int32_t bold) {
  QFont font(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  if (sizePoints > 0) font.setPointSize(sizePoints);  // the toolkit refuses other sizes
  font.setBold(bold == 1);
  state_.font = font;
  if (const auto metrics = Metrics()) {
    state_.cellWidth = metrics->horizontalAdvance(QStringLiteral("T"));
    state_.cellHeight = metrics->height();
  }
}

void DrawingKernel::SetTextCursor(std::int32_t x, std::int32_t y) { state_.textCursor = {x, y}; }

void DrawingKernel::WriteText(std::string_view text) {
  const std::int32_t width = TextWidth(text);
  PixelPoint& cursor = state_.textCursor;
  if (std::int64_t{cursor.x} + width > GetMaxX()) {
    cursor.x = state_.cellWidth;
    cursor.y = Saturated(std::int64_t{cursor.y} + state_.cellHeight);
  }
  OutTextXY(cursor.x, cursor.y, text, base::ColorBlack);
  cursor.x = Saturated(std::int64_t{cursor.x} + width);
}

void DrawingKernel::WriteLine(std::string_view text) {
  PixelPoint& cursor = state_.textCursor;
  OutTextXY(cursor.x, cursor.y, text, base::ColorBlack);
  cursor.x = state_.cellWidth;
  if (cursor.y < state_.screenHeight) cursor.y = Saturated(std::int64_t{cursor.y} + state_.cellHeight);
}

void DrawingKernel::InitScreen(std::string_view fontName, std::int32_t sizePoints, std::int32_t bold) {
  SetFont(fontName, sizePoints, bold);
  ClearScreen();
}

void DrawingKernel::SaveScreenBitmap(const std::string& fileName, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                     std::int32_t y2) {
  if (!state_.surface) return;
  WriteBitmapFile(fileName, *state_.surface, x1, y1, x2, y2);
}

std::int32_t DrawingKernel::CellWidth() const { return state_.cellWidth; }

std::int32_t DrawingKernel::CellHeight() const { return state_.cellHeight; }

PixelPoint DrawingKernel::TextCursor() const { return state_.textCursor; }

std::int32_t DrawingKernel::ScreenWidth() const { return state_.screenWidth; }

std::int32_t DrawingKernel::ScreenHeight() const { return state_.screenHeight; }

std::int32_t DrawingKernel::LineWidth() const { return state_.penWidth; }

const Palette& DrawingKernel::Colors() const { return state_.palette; }

QRgb DrawingKernel::FillColor() const { return state_.fillColor; }

bool DrawingKernel::OutlineOn() const { return state_.outlineOn; }

base::ColorIndex DrawingKernel::OutlineIndex() const { return state_.outlineIndex; }

base::ColorIndex DrawingKernel::TextBackground() const { return state_.textBackground; }

std::int32_t DrawingKernel::TextWidth(std::string_view text) const {
  const auto metrics = Metrics();
  if (!metrics) return 0;
  return metrics->horizontalAdvance(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

std::int32_t DrawingKernel::TextHeight(std::string_view text) const {
  static_cast<void>(text);  // every text of a font is as high as the font
  const auto metrics = Metrics();
  return metrics ? metrics->height() : 0;
}

void RegisterFontSubstitutions() {
  static const bool registered = [] {
    QFont::insertSubstitutions(QStringLiteral("Times Roman"), {QStringLiteral("Liberation Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier"), {QStringLiteral("Liberation Mono")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("System"), {QStringLiteral("DejaVu Sans Mono")});
    return true;
  }();
  static_cast<void>(registered);
}

}  // namespace graphics
