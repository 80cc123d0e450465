#pragma once

#include <cstddef>

#include <QImage>
#include <QRect>

namespace graphics {

// Room on the fill's stack of pending spans (16 bytes each, so 256 KiB). Ordinary
// areas need a few dozen spans; a tangled area that needs more is still filled
// completely (see BorderFill), only more slowly.
inline constexpr std::size_t DefaultSpanCapacity = 16384;  // spans

// Border flood fill: paints with fill every pixel that is 4-connected to (x, y) and
// whose colour is not border; pixels of the border colour stop the fill. Pixels that
// already have the fill colour, or any other colour, are painted and passed through.
// 4-connected because the lines drawn on the screen are 8-connected: a diagonal
// line must hold the fill back.
//   image         Format_RGB32 with every alpha byte 0xff, as the toolkit's own
//                 painting keeps it (other formats are left alone and nothing is
//                 painted; a pixel stored with another alpha counts as painted)
//   x, y          seed pixel; outside the image or of the border colour: nothing
//   border, fill  colours compared and written by their red, green and blue only
//   spanCapacity  bound of the span stack, at least 1; the fill's only memory
// Returns the bounding rectangle of the painted pixels, empty when none were painted.
//
// Scanline fill with an explicit stack of spans: each run of a row is painted
// once, and only the parts of the neighbouring rows not already known to be
// painted are queued. Painted pixels are marked by a zero alpha byte until the
// fill ends, so that pixels already in the fill colour are not mistaken for
// visited ones. When the stack is full a span is dropped and, after the stack has
// run empty, the painted area is scanned for unpainted fillable pixels next to
// painted ones, which seed the fill again; so memory stays bounded by
// spanCapacity and the result is the same for every capacity.
QRect BorderFill(QImage& image, int x, int y, QRgb border, QRgb fill, std::size_t spanCapacity = DefaultSpanCapacity);

}  // namespace graphics
