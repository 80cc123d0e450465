#include "earthmap/detail_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include "earthmap/map_layers.h"
#include "graphics/clipping.h"

namespace earthmap {

namespace {

using graphics::PixelPoint;
using mapfiles::DetailPoint;

// Names stand this far right of their dot's centre, as the world map's city names do.
constexpr std::int32_t TownNameOffset = 6;  // pixels
// Free pixels kept between a placed dot or name and the next one.
constexpr std::int32_t LabelGap = 1;  // pixels

// Exact pixel positions of world points (degrees) in the world window, before any
// rounding: the polygons are clipped in them, and only the clipped corners rounded.
class Projection {
 public:
  explicit Projection(const graphics::WorldWindow& world) : world_(world) {}

  QPointF operator()(DetailPoint point) const {
    return {static_cast<double>((point.lonDeg - world_.WorldX1) * world_.ScaleX + world_.PixelX1),
            static_cast<double>((world_.WorldY2 - point.latDeg) * world_.ScaleY + world_.PixelY1)};
  }

  QPolygonF operator()(std::span<const DetailPoint> points) const {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const DetailPoint& point : points) polygon.append((*this)(point));
    return polygon;
  }

 private:
  const graphics::WorldWindow& world_;
};

// The viewport as a box of exact positions: for fills the right and bottom edges one
// pixel beyond the last column and row, since a fill without outline leaves its right
// and bottom edges out; for lines the last column and row themselves.
QRectF FillBox(const graphics::WorldWindow& world) {
  return QRectF(QPointF(world.PixelX1, world.PixelY1), QPointF(world.PixelX2 + 1.0, world.PixelY2 + 1.0));
}

QRectF LineBox(const graphics::WorldWindow& world) {
  return QRectF(QPointF(world.PixelX1, world.PixelY1), QPointF(world.PixelX2, world.PixelY2));
}

PixelPoint Rounded(const QPointF& p) {
  return {static_cast<std::int32_t>(std::lrint(p.x())), static_cast<std::int32_t>(std::lrint(p.y()))};
}

// Whether the boxes share a point; QRectF::intersects counts touching edges as apart,
// and a line along the viewport's edge must still be drawn.
bool Meets(const QRectF& a, const QRectF& b) {
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

void GiveTint(graphics::DrawingKernel& kernel, base::ColorIndex index, graphics::BaseColor tint) {
  // Only when it is not set yet: every setting goes through pixel (0, 0).
  constexpr std::int32_t ChannelFactor = 4;
  const QRgb wanted = qRgb(tint.red * ChannelFactor, tint.green * ChannelFactor, tint.blue * ChannelFactor);
  if (kernel.Colors()[static_cast<std::size_t>(index)] != wanted)
    kernel.SetPaletteEntry(index, ChannelFactor, tint.red, tint.green, tint.blue);
}

// Fills the polygon's part inside box in tint, without outline.
void FillClipped(graphics::DrawingKernel& kernel, const QPolygonF& polygon, const QRectF& box, base::ColorIndex tint) {
  if (polygon.size() < 3 || !Meets(polygon.boundingRect(), box)) return;
  const QPolygonF inside = box.contains(polygon.boundingRect()) ? polygon : graphics::ClipPolygon(polygon, box);
  if (inside.size() < 3) return;
  std::vector<PixelPoint> corners;
  corners.reserve(static_cast<std::size_t>(inside.size()));
  for (const QPointF& p : inside) corners.push_back(Rounded(p));
  kernel.SetFillColor(255, tint, tint);  // equal outline colour: no outline
  kernel.FillPolygon(static_cast<std::int32_t>(corners.size()), corners.data());
}

// Draws the segment's part inside box.
void SegmentClipped(graphics::DrawingKernel& kernel, QPointF from, QPointF to, const QRectF& box,
                    base::ColorIndex color) {
  if (!graphics::ClipSegment(from, to, box)) return;
  const PixelPoint a = Rounded(from);
  const PixelPoint b = Rounded(to);
  kernel.DrawLine(a.x, a.y, b.x, b.y, color);
}

void PolylineClipped(graphics::DrawingKernel& kernel, const QPolygonF& line, const QRectF& box,
                     base::ColorIndex color) {
  if (line.size() < 2 || !Meets(line.boundingRect(), box)) return;
  for (qsizetype i = 1; i < line.size(); ++i) SegmentClipped(kernel, line[i - 1], line[i], box, color);
}

// The shore of a ring: its edges, the closing one included, but those along the tile.
void DrawShore(graphics::DrawingKernel& kernel, const mapfiles::DetailTile& tile, const mapfiles::ShorePolygon& shore,
               const QPolygonF& ring, const QRectF& box, base::ColorIndex color) {
  if (ring.size() < 2 || !Meets(ring.boundingRect(), box)) return;
  const std::size_t n = shore.ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i == 0 ? n - 1 : i - 1;
    if (mapfiles::AlongTileEdge(tile, shore.ring[from], shore.ring[i])) continue;
    SegmentClipped(kernel, ring[static_cast<qsizetype>(from)], ring[static_cast<qsizetype>(i)], box, color);
  }
}

base::ColorIndex SurfaceTint(mapfiles::Surface surface) {
  return surface == mapfiles::Surface::Land ? LandTint : WaterTint;
}

// GSHHG's levels: odd ones enclose land, even ones water.
base::ColorIndex LevelTint(std::uint8_t level) { return level % 2 == 1 ? LandTint : WaterTint; }

// The pixel of p when it lies in area, the rounding included; none otherwise, which
// also keeps points far off from being rounded.
std::optional<PixelPoint> PixelIn(const QRect& area, const QPointF& p) {
  const bool inside = p.x() >= area.left() - 0.5 && p.x() < area.right() + 0.5 && p.y() >= area.top() - 0.5 &&
                      p.y() < area.bottom() + 0.5;
  if (!inside) return std::nullopt;
  return Rounded(p);
}

}  // namespace

std::vector<TownLabel> PlaceTownLabels(const std::vector<mapfiles::DetailTile>& tiles,
                                       const graphics::WorldWindow& world, const graphics::DrawingKernel& kernel,
                                       const QRect& area) {
  std::vector<const mapfiles::DetailTown*> towns;
  for (const mapfiles::DetailTile& tile : tiles)
    for (const mapfiles::DetailTown& town : tile.towns) towns.push_back(&town);
  std::sort(towns.begin(), towns.end(), [](const mapfiles::DetailTown* a, const mapfiles::DetailTown* b) {
    return std::tie(b->population, a->name) < std::tie(a->population, b->name);
  });

  const Projection project(world);
  const std::int32_t height = kernel.TextHeight("T");
  std::vector<TownLabel> placed;
  std::vector<QRect> taken;  // the dots and names placed, each grown by the gap
  const auto clear = [&taken](const QRect& box) {
    const QRect grown = box.adjusted(-LabelGap, -LabelGap, LabelGap, LabelGap);
    return std::none_of(taken.begin(), taken.end(), [&grown](const QRect& t) { return t.intersects(grown); });
  };
  for (const mapfiles::DetailTown* town : towns) {
    const std::optional<PixelPoint> at = PixelIn(area, project(town->place));
    if (!at) continue;
    const PixelPoint dot = *at;
    const QRect dotBox(dot.x - 1, dot.y - 1, 3, 3);
    const QRect nameBox(dot.x + TownNameOffset, dot.y - height / 2, kernel.TextWidth(town->name), height);
    if (!area.contains(dotBox) || !area.contains(nameBox) || !clear(dotBox) || !clear(nameBox)) continue;
    taken.push_back(dotBox);
    taken.push_back(nameBox);
    placed.push_back({town->name, dot, nameBox});
  }
  return placed;
}

void DrawDetailMap(graphics::Screen& screen, const std::vector<mapfiles::DetailTile>& tiles) {
  graphics::DrawingKernel& kernel = screen.kernel;
  const graphics::WorldWindow& world = screen.world;
  GiveTint(kernel, LandTint, LandTintColor);
  GiveTint(kernel, WaterTint, WaterTintColor);
  kernel.SetLineWidth(1);
  const Projection project(world);
  const QRectF fillBox = FillBox(world);
  const QRectF lineBox = LineBox(world);

  // The rings of every tile, projected once for their fill and their shore.
  std::vector<std::vector<QPolygonF>> rings(tiles.size());
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    const mapfiles::DetailTile& tile = tiles[t];
    const DetailPoint corners[] = {{static_cast<float>(tile.west), static_cast<float>(tile.south)},
                                   {static_cast<float>(tile.west + 1), static_cast<float>(tile.south)},
                                   {static_cast<float>(tile.west + 1), static_cast<float>(tile.south + 1)},
                                   {static_cast<float>(tile.west), static_cast<float>(tile.south + 1)}};
    FillClipped(kernel, project(corners), fillBox, SurfaceTint(tile.ground));
    for (const mapfiles::ShorePolygon& shore : tile.shores) {
      rings[t].push_back(project(shore.ring));
      FillClipped(kernel, rings[t].back(), fillBox, LevelTint(shore.level));
    }
  }
  for (const mapfiles::LineKind kind : {mapfiles::LineKind::River, mapfiles::LineKind::Border}) {
    const base::ColorIndex color = kind == mapfiles::LineKind::River ? base::ColorCyan : base::ColorLightRed;
    for (const mapfiles::DetailTile& tile : tiles)
      for (const mapfiles::DetailLine& line : tile.lines)
        if (line.kind == kind) PolylineClipped(kernel, project(line.points), lineBox, color);
  }
  for (std::size_t t = 0; t < tiles.size(); ++t)
    for (std::size_t r = 0; r < tiles[t].shores.size(); ++r)
      DrawShore(kernel, tiles[t], tiles[t].shores[r], rings[t][r], lineBox, base::ColorDarkGray);

  const QRect area(QPoint(world.PixelX1, world.PixelY1), QPoint(world.PixelX2, world.PixelY2));
  for (const TownLabel& label : PlaceTownLabels(tiles, world, kernel, area)) {
    DrawCityDot(kernel, label.dot.x, label.dot.y, base::ColorBlack);
    kernel.DrawPlainText(label.nameBox.left(), label.nameBox.top(), label.name, base::ColorBlack);
  }
}

}  // namespace earthmap
