#include "cli/pictures/atlas_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include "base/io_error.h"
#include "base/message_text.h"
#include "cli/pictures/picture_support.h"
#include "earthmap/map_drawing.h"
#include "graphics/drawing_window.h"
#include "graphics/screen.h"
#include "scene/scene.h"

namespace cli {

namespace {

// The viridis colour scale at 0, 0.1, …, 1: perceptually uniform, readable in grey
// and by the colour-blind. Between the samples the colour is interpolated linearly.
constexpr std::array<QRgb, 11> Viridis = {0x440154, 0x482475, 0x414487, 0x355f8d, 0x2a788e, 0x21918c,
                                          0x22a884, 0x44bf70, 0x7ad151, 0xbddf26, 0xfde725};

QColor ScaleColor(double fraction) {
  const double at = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(Viridis.size() - 1);
  const auto lower = static_cast<std::size_t>(std::min(std::floor(at), static_cast<double>(Viridis.size() - 2)));
  const double t = at - static_cast<double>(lower);
  const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  const QColor from(Viridis[lower]);
  const QColor to(Viridis[lower + 1]);
  return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())};
}

// The scale's end: the least round number at or above the longest distance, one of
// these times a power of ten, each of whose fifths (the legend's marks) is round too
// (1 km where nobody walked).
double ScaleEnd(double longestKm) {
  if (!(longestKm > 0.0)) return 1.0;
  const double power = std::pow(10.0, std::floor(std::log10(longestKm)));
  for (const double mantissa : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0})
    if (mantissa * power >= longestKm) return mantissa * power;
  return 10.0 * power;
}

// The world map as the scene draws it for a path around the world: the whole world,
// 2 : 1, across the full width, with the start screen's layers, without cities.
void DrawWholeWorldMap(graphics::Screen& screen) {
  earthmap::MapData map;
  map.files.missingMapFile = ThrowForMissingMapFile;
  const std::int32_t maxX = screen.kernel.GetMaxX();
  screen.world.SetViewport(0, maxX, 0, maxX / 2);
  screen.world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
  try {
    scene::DrawWorldMap(screen, map, false);
  } catch (const base::IoError& error) {
    throw PictureError(PictureError::Kind::MapFile, base::Latin1ToUtf8(error.what()));
  }
}

QPoint Pixel(const graphics::WorldWindow& world, float latDeg, float lonDeg) {
  return {world.WorldToPixelX(lonDeg), world.WorldToPixelY(latDeg)};
}

// A path as lines; a step across ±180° is split at the map's edge, so that it does
// not cross the whole map.
void DrawPath(QPainter& painter, const graphics::WorldWindow& world, const std::vector<AtlasPoint>& points) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const AtlasPoint a = points[i - 1];
    const AtlasPoint b = points[i];
    if (std::fabs(b.lonDeg - a.lonDeg) <= 180.0F) {
      painter.drawLine(Pixel(world, a.latDeg, a.lonDeg), Pixel(world, b.latDeg, b.lonDeg));
      continue;
    }
    const float edge = a.lonDeg > 0.0F ? 180.0F : -180.0F;
    const float unwrappedB = b.lonDeg + 2.0F * edge;  // b seen from a's side of the edge
    const float t = (edge - a.lonDeg) / (unwrappedB - a.lonDeg);
    const float latAtEdge = a.latDeg + t * (b.latDeg - a.latDeg);
    painter.drawLine(Pixel(world, a.latDeg, a.lonDeg), Pixel(world, latAtEdge, edge));
    painter.drawLine(Pixel(world, latAtEdge, -edge), Pixel(world, b.latDeg, b.lonDeg));
  }
}

void DrawPaths(QPainter& painter, const graphics::WorldWindow& world, const AtlasPicture& atlas, double scaleEnd,
               int lineWidth) {
  std::vector<const AtlasPath*> order;
  for (const AtlasPath& path : atlas.paths)
    if (!path.points.empty()) order.push_back(&path);
  std::stable_sort(order.begin(), order.end(),
                   [](const AtlasPath* a, const AtlasPath* b) { return a->distanceKm < b->distanceKm; });
  for (const AtlasPath* path : order) {
    const QColor color = ScaleColor(path->distanceKm / scaleEnd);
    painter.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    DrawPath(painter, world, path->points);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(color);
    const AtlasPoint start = path->points.front();
    painter.drawEllipse(Pixel(world, start.latDeg, start.lonDeg), lineWidth + 1, lineWidth + 1);
    painter.setBrush(Qt::NoBrush);
  }
}

QString KmText(double km) { return QString::number(km, 'g', 6) + " km"; }

// Below the map: the title on the left, the scale on the right with five divisions.
void DrawTitleAndLegend(QPainter& painter, const QImage& image, const std::string& title, double scaleEnd) {
  const int top = image.width() / 2 + 1;
  const int rows = image.height() - top;
  QFont font("DejaVu Sans");
  font.setPixelSize(std::max(10, rows / 5));
  painter.setFont(font);
  painter.setPen(Qt::black);
  const int margin = rows / 6;
  const QRect titleBox(margin, top + margin, image.width() / 2 - 2 * margin, rows - 2 * margin);
  painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromStdString(title));

  const int barLeft = image.width() / 2 + margin;
  const int barRight = image.width() - 3 * margin;
  const QRect bar(barLeft, top + margin, barRight - barLeft, rows / 4);
  QLinearGradient gradient(bar.left(), 0, bar.right(), 0);
  for (std::size_t i = 0; i < Viridis.size(); ++i)
    gradient.setColorAt(static_cast<double>(i) / static_cast<double>(Viridis.size() - 1), QColor(Viridis[i]));
  painter.fillRect(bar, gradient);
  painter.drawRect(bar);
  constexpr int Divisions = 5;
  for (int i = 0; i <= Divisions; ++i) {
    const int x = bar.left() + bar.width() * i / Divisions;
    painter.drawLine(x, bar.bottom(), x, bar.bottom() + margin / 2);
    const QRect label(x - bar.width() / Divisions, bar.bottom() + margin / 2, 2 * bar.width() / Divisions,
                      rows - bar.height() - 2 * margin);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, KmText(scaleEnd * i / Divisions));
  }
}

// The atlas's image with the map drawn on it, waiting for the walks.
class OffscreenAtlasPicture final : public AtlasPictureWriter {
 public:
  explicit OffscreenAtlasPicture(const PictureOptions& options) : options_(options), image_(NewPictureImage(options)) {
    screen_.kernel.Bind(&image_, options.width, options.height, graphics::WindowDefaultFont());
    screen_.kernel.InitPalette();
    screen_.kernel.ClearScreen();
    DrawWholeWorldMap(screen_);
  }

  void Write(const AtlasPicture& atlas, std::ostream& standardOutput) override {
    float longest = 0.0F;
    for (const AtlasPath& path : atlas.paths) longest = std::max(longest, path.distanceKm);
    const double scaleEnd = ScaleEnd(longest);
    {
      QPainter painter(&image_);
      DrawPaths(painter, screen_.world, atlas, scaleEnd, std::max(1, options_.width / 1000));
      DrawTitleAndLegend(painter, image_, atlas.title, scaleEnd);
    }
    WritePng(image_, options_.pngPath, standardOutput);
  }

 private:
  // First made and last destroyed: the toolkit outlives the image and its fonts.
  OffscreenToolkit toolkit_;
  PictureOptions options_;
  QImage image_;
  graphics::Screen screen_;
};

}  // namespace

std::unique_ptr<AtlasPictureWriter> MakeAtlasPicture(const PictureOptions& options) {
  return std::make_unique<OffscreenAtlasPicture>(options);
}

}  // namespace cli
