#pragma once

#include <QPointF>
#include <QRectF>

namespace graphics {

// Cuts the segment a–b to box (Liang–Barsky: the part of the segment inside each
// side's half-plane, narrowed side by side); false when nothing of it lies inside,
// and then a and b are left as they were.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box);

}  // namespace graphics
