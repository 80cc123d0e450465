#include "graphics/flood_fill.h"

#include <algorithm>
#include <vector>

namespace graphics {

namespace {

constexpr QRgb Opaque = 0xff000000u;   // alpha byte of every pixel of a Format_RGB32 image
constexpr QRgb RgbBits = 0x00ffffffu;  // red, green and blue

// Columns left … right (both included) of row y, to be searched for fillable runs.
// The row was reached from row y − dy, whose painted run covered at least these
// columns.
struct Span {
  int y;
  int left;
  int right;
  int dy;  // +1 downwards, -1 upwards
};

class Filler {
 public:
  Filler(QImage& image, QRgb border, QRgb fill, std::size_t capacity)
      : bits_(image.bits()),
        bytesPerLine_(image.bytesPerLine()),
        width_(image.width()),
        height_(image.height()),
        border_(Opaque | (border & RgbBits)),
        painted_(fill & RgbBits),
        capacity_(std::max<std::size_t>(capacity, 1)) {}

  QRect Fill(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !Fillable(Row(y)[x])) return {};
    Seed(x, y);
    for (;;) {
      while (!stack_.empty()) {
        const Span span = stack_.back();
        stack_.pop_back();
        Search(span);
      }
      if (!dropped_) break;
      dropped_ = false;
      Rescan();
    }
    const QRect touched(QPoint(minX_, minY_), QPoint(maxX_, maxY_));
    MakeOpaque(touched);
    return touched;
  }

 private:
  QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * bytesPerLine_); }

  // Not yet painted (still opaque) and not of the border colour.
  bool Fillable(QRgb pixel) const { return pixel >= Opaque && pixel != border_; }

  // Paints the fillable run of row y through column x; returns its first and last column.
  std::pair<int, int> PaintRun(QRgb* row, int x, int y) {
    int left = x;
    while (left > 0 && Fillable(row[left - 1])) --left;
    int right = x;
    while (right + 1 < width_ && Fillable(row[right + 1])) ++right;
    std::fill(row + left, row + right + 1, painted_);
    minX_ = std::min(minX_, left);
    maxX_ = std::max(maxX_, right);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
    return {left, right};
  }

  void Push(int y, int left, int right, int dy) {
    if (y < 0 || y >= height_) return;
    if (stack_.size() >= capacity_) {
      dropped_ = true;
      return;
    }
    stack_.push_back({y, left, right, dy});
  }

  // A run whose neighbours in both rows are still unknown.
  void Seed(int x, int y) {
    const auto [left, right] = PaintRun(Row(y), x, y);
    Push(y - 1, left, right, -1);
    Push(y + 1, left, right, +1);
  }

  void Search(const Span& span) {
    QRgb* row = Row(span.y);
    int x = span.left;
    while (x <= span.right) {
      if (!Fillable(row[x])) {
        ++x;
        continue;
      }
      const auto [left, right] = PaintRun(row, x, span.y);
      Push(span.y + span.dy, left, right, span.dy);
      // Back towards the row we came from, only where the run reaches beyond the
      // parent's columns: under the parent itself everything is painted already.
      if (left < span.left) Push(span.y - span.dy, left, span.left - 1, -span.dy);
      if (right > span.right) Push(span.y - span.dy, span.right + 1, right, -span.dy);
      x = right + 2;  // right + 1 is not fillable
    }
  }

  // After spans were dropped: seeds the fill again at every fillable pixel next to
  // a painted one, within one pixel around the painted area.
  void Rescan() {
    const int top = std::max(minY_ - 1, 0);
    const int bottom = std::min(maxY_ + 1, height_ - 1);
    const int left = std::max(minX_ - 1, 0);
    const int right = std::min(maxX_ + 1, width_ - 1);
    auto painted = [](QRgb pixel) { return pixel < Opaque; };
    for (int y = top; y <= bottom; ++y) {
      QRgb* row = Row(y);
      const QRgb* above = y > 0 ? Row(y - 1) : nullptr;
      const QRgb* below = y + 1 < height_ ? Row(y + 1) : nullptr;
      for (int x = left; x <= right; ++x) {
        if (!Fillable(row[x])) continue;
        const bool nextToPainted = (x > 0 && painted(row[x - 1])) || (x + 1 < width_ && painted(row[x + 1])) ||
                                   (above && painted(above[x])) || (below && painted(below[x]));
        if (nextToPainted) Seed(x, y);
      }
    }
  }

  void MakeOpaque(const QRect& area) const {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      QRgb* row = Row(y);
      for (int x = area.left(); x <= area.right(); ++x) row[x] |= Opaque;
    }
  }

  uchar* bits_;
  qsizetype bytesPerLine_;
  int width_;
  int height_;
  QRgb border_;   // as it appears in the image
  QRgb painted_;  // the fill colour with a zero alpha byte: painted during this fill
  std::size_t capacity_;
  std::vector<Span> stack_;
  bool dropped_ = false;
  int minX_ = width_, maxX_ = -1, minY_ = height_, maxY_ = -1;
};

}  // namespace

QRect BorderFill(QImage& image, int x, int y, QRgb border, QRgb fill, std::size_t spanCapacity) {
  if (image.format() != QImage::Format_RGB32 || image.isNull()) return {};
  return Filler(image, border, fill, spanCapacity).Fill(x, y);
}

}  // namespace graphics
