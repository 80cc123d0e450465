/*
 * Cuts line segments and polygons to a rectangle whose edges count as inside. Segments are
 * narrowed as a parameter range, polygons rebuilt once per side.
 */
#include "graphics/clipping.h"

#include <algorithm>
#include <utility>

namespace graphics {

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box) {
  double enter = 0.0;
  double leave = 1.0;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  // Per side, the speed towards it and the room left before it. For x from −10 to 30 and a box
  // from 0 to 20, left gives −10 / −40 = 0.25 as enter, right gives 30 / 40 = 0.75 as leave.
  const std::pair<double, double> sides[] = {
      {-dx, a.x() - box.left()}, {dx, box.right() - a.x()}, {-dy, a.y() - box.top()}, {dy, box.bottom() - a.y()}};
  for (const auto& [towards, room] : sides) {
    // Parallel to this side, or a single point: no crossing to divide for, so only the position
    // decides.
    if (towards == 0.0) {
      if (room < 0.0) return false;
      continue;
    }
    const double t = room / towards;
    if (towards < 0.0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter > leave) return false;
  }
  const QPointF start = a;
  a = start + enter * QPointF(dx, dy);
  b = start + leave * QPointF(dx, dy);
  return true;
}

QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& box) {
  QPolygonF result = polygon;
  // Walks the edges, the closing one first. crossing is called only when the ends lie on different
  // sides, which keeps its divisor from being zero.
  auto clipSide = [&result](auto inside, auto crossing) {
    QPolygonF kept;
    for (qsizetype i = 0; i < result.size(); ++i) {
      const QPointF& from = result[i == 0 ? result.size() - 1 : i - 1];
      const QPointF& to = result[i];
      if (inside(to)) {
        if (!inside(from)) kept.append(crossing(from, to));
        kept.append(to);
      } else if (inside(from)) {
        kept.append(crossing(from, to));
      }
    }
    result = kept;
  };
  // Where the edge p–q crosses the vertical line at x, or the horizontal one at y.
  auto atX = [](double x) {
    return [x](const QPointF& p, const QPointF& q) {
      return QPointF(x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x()));
    };
  };
  auto atY = [](double y) {
    return [y](const QPointF& p, const QPointF& q) {
      return QPointF(p.x() + (q.x() - p.x()) * (y - p.y()) / (q.y() - p.y()), y);
    };
  };
  clipSide([&](const QPointF& p) { return p.x() >= box.left(); }, atX(box.left()));
  clipSide([&](const QPointF& p) { return p.x() <= box.right(); }, atX(box.right()));
  clipSide([&](const QPointF& p) { return p.y() >= box.top(); }, atY(box.top()));
  clipSide([&](const QPointF& p) { return p.y() <= box.bottom(); }, atY(box.bottom()));
  return result;
}

}  // namespace graphics
