#include "graphics/clipping.h"

#include <algorithm>
#include <utility>

namespace graphics {

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box) {
  double enter = 0.0;
  double leave = 1.0;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const std::pair<double, double> sides[] = {
      {-dx, a.x() - box.left()}, {dx, box.right() - a.x()}, {-dy, a.y() - box.top()}, {dy, box.bottom() - a.y()}};
  for (const auto& [towards, room] : sides) {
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

}  // namespace graphics
