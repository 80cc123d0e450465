#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace graphics {

// Cuts the segment a–b to box (Liang–Barsky: the part of the segment inside each
// side's half-plane, narrowed side by side); false when nothing of it lies inside,
// and then a and b are left as they were.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box);

// Cuts a closed polygon to box (Sutherland–Hodgman, one side of the box after the
// other). Inside the box every point keeps its winding number, so the fill of the
// visible part is unchanged; the new edges run along the box.
QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& box);

}  // namespace graphics
