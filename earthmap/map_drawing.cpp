#include "earthmap/map_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "astro/extended_trig.h"
#include "astro/maths.h"
#include "base/files.h"
#include "earthmap/map_layers.h"
#include "earthmap/sphere_geometry.h"
#include "graphics/clipping.h"
#include "mapfiles/packed_reader.h"
#include "mapfiles/packed_writer.h"

namespace earthmap {

namespace {

using base::ColorIndex;
using graphics::PixelPoint;

constexpr std::string_view Lake1File = "lake_1.bin";
constexpr std::string_view Lake2File = "lake_2.bin";
constexpr std::string_view BorderFile = "grenze_1.bin";
constexpr std::int32_t MaxCoastFiles = 9;  // "ERDE_1.BIN" … "ERDE_9.BIN"

// Intensity of the lake fills: SetFillColor scales the colour by 16 · 1.15 / 255, so
// the lakes come out a deep, almost black blue.
constexpr std::int32_t LakeFillIntensity = 16;
constexpr std::int32_t SeaFillIntensity = 255;

// The lakes of "lake_1.bin" closed from block ends.
constexpr std::int32_t HexagonFirstBlock = 18;
constexpr std::int32_t HexagonLastBlock = 23;
constexpr std::int32_t HexagonFillBlock = 26;
constexpr std::int32_t TriangleFirstBlock = 79;
constexpr std::int32_t TriangleLastBlock = 81;
constexpr std::int32_t TriangleFillBlock = 83;

// City names stand this far right of the dot's centre.
constexpr std::int32_t CityNameOffset = 6;  // pixels

// Longitude (radians) as the longitude–latitude maps of this program show it: east of
// 180° counts as west of 0°, so that the map runs from −180° to 180°. The word files
// store 0 … 2·pi, the nibble files start their blocks in −pi … pi, and a line that goes
// on across 180° is not brought back into either range.
// The float nearest pi lies just above it and so counts as east of 180°.
long double MapLongitude(float lon) { return lon > astro::Pi ? lon - astro::TwoPi : lon; }

// Whether a segment between points at these longitudes crosses the map's seam at ±180°:
// on the map its ends lie more than 180° apart, and it would be drawn the long way,
// right across the map, in place of its short way round the back.
bool AcrossSeam(float fromLon, float toLon) {
  return std::fabs(MapLongitude(toLon) - MapLongitude(fromLon)) > astro::Pi;
}

// Where a line can paint a pixel of the surface: the surface grown by the reach of the
// pen, half its width rounded up and a pixel for the rounding of a line's steps to
// pixels. A segment that misses this rectangle paints nothing.
struct View {
  std::int64_t left, top, right, bottom;  // pixels
};

View ViewOf(const graphics::DrawingKernel& kernel) {
  const std::int64_t reach = (std::int64_t{kernel.LineWidth()} + 1) / 2 + 1;
  return {-reach, -reach, kernel.GetMaxX() + reach, kernel.GetMaxY() + reach};
}

// The sides of view that p lies beyond, one bit each: left, right, above, below.
unsigned Outcode(PixelPoint p, const View& view) {
  return (p.x < view.left ? 1U : 0U) | (p.x > view.right ? 2U : 0U) | (p.y < view.top ? 4U : 0U) |
         (p.y > view.bottom ? 8U : 0U);
}

// Whether the segment from a to b meets view. Most segments have an end inside it or
// both ends beyond one of its sides; the others are clipped to it. Exact in double for
// 32-bit ends.
bool MeetsView(PixelPoint a, PixelPoint b, const View& view) {
  const unsigned codeA = Outcode(a, view);
  if (codeA == 0) return true;
  const unsigned codeB = Outcode(b, view);
  if (codeB == 0) return true;
  if ((codeA & codeB) != 0) return false;
  QPointF from(a.x, a.y);
  QPointF to(b.x, b.y);
  const QRectF box(QPointF(static_cast<double>(view.left), static_cast<double>(view.top)),
                   QPointF(static_cast<double>(view.right), static_cast<double>(view.bottom)));
  return graphics::ClipSegment(from, to, box);
}

// Where the world window puts a point too far off to place, on whichever side it lies
// (WorldToPixelX, WorldToPixelY): a segment to or from it has no direction to be drawn
// in. In a view of a few metres the coastlines some way off come there.
constexpr std::int32_t UnplacedPixel = std::numeric_limits<std::int32_t>::max();

bool Placed(PixelPoint p) { return p.x != UnplacedPixel && p.y != UnplacedPixel; }

// A segment from the pen to `to`: drawn when both ends are placed and it meets view,
// where the kernel paints just its steps on the surface; a segment between far-off
// points costs no more than these tests. Either way the pen ends at `to` in color, as a
// drawn line leaves it.
void SegmentTo(graphics::Screen& screen, const View& view, PixelPoint to, ColorIndex color) {
  graphics::GraphicsCursor& cursor = screen.cursor;
  const PixelPoint from{cursor.x, cursor.y};
  if (Placed(from) && Placed(to) && MeetsView(from, to, view)) {
    cursor.LineTo(screen.kernel, to.x, to.y, color);
  } else {
    screen.kernel.SetLineColor(color);
    cursor.MoveTo(to.x, to.y);
  }
}

std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Closes the reader's file however the drawing of a file ends.
class FileCloser {
 public:
  explicit FileCloser(mapfiles::PackedReader& reader) : reader_(reader) {}
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;
  ~FileCloser() { mapfiles::ClosePackedFile(reader_); }

 private:
  mapfiles::PackedReader& reader_;
};

// What the drawing of one packed file keeps from point to point and from block to block.
struct FileDrawing {
  graphics::Screen& screen;
  const MapProjection& projection;
  View view;
  std::int32_t block = 0;    // StartRecords read so far, counting from 1
  float previousLon = 0.0f;  // radians, of the point shown
  bool previousVisible = false;
  std::array<PixelPoint, BlockPointCapacity> blockPoints{};
  // "lake_1.bin" closes two lakes from the last points of blocks: 18 … 23 make a
  // hexagon, filled after block 26, and 79 … 81 a triangle, filled after block 83.
  std::array<PixelPoint, 6> hexagon{};
  std::array<PixelPoint, 3> triangle{};
};

// One point of a packed file through the projection: into the block's table, and a
// segment from the previous point or a pen move.
void DrawFilePoint(FileDrawing& drawing, const mapfiles::RunningPosition& position, std::size_t index,
                   bool continuesLine, base::ColorIndex color) {
  const mapfiles::MapPoint point = mapfiles::MapPointAt(position.lon, position.lat);
  mapfiles::MapPoint shown = point;
  drawing.projection.copyPoint(point, shown);
  const bool visible = drawing.projection.isVisible(shown);
  PixelPoint pixel{0, 0};
  drawing.projection.project(shown, pixel.x, pixel.y);
  drawing.blockPoints[index] = pixel;
  if (continuesLine && drawing.previousVisible && visible && !AcrossSeam(drawing.previousLon, shown.lon)) {
    SegmentTo(drawing.screen, drawing.view, pixel, color);
  } else {
    drawing.screen.cursor.MoveTo(pixel.x, pixel.y);
  }
  drawing.previousLon = shown.lon;
  drawing.previousVisible = visible;
}

// The fills of "lake_1.bin" after its block drawing.block of n DeltaRecords.
void FillLakeBlock(FileDrawing& drawing, std::int32_t n) {
  graphics::DrawingKernel& kernel = drawing.screen.kernel;
  // The block's last point closes the polygon and is not one of its corners.
  if (n > 0) kernel.FillPolygon(n, drawing.blockPoints.data());
  const std::int32_t k = drawing.block;
  const PixelPoint last = drawing.blockPoints[static_cast<std::size_t>(n)];
  if (k >= HexagonFirstBlock && k <= HexagonLastBlock)
    drawing.hexagon[static_cast<std::size_t>(k - HexagonFirstBlock)] = last;
  if (k == HexagonFillBlock)
    kernel.FillPolygon(static_cast<std::int32_t>(drawing.hexagon.size()), drawing.hexagon.data());
  if (k >= TriangleFirstBlock && k <= TriangleLastBlock)
    drawing.triangle[static_cast<std::size_t>(k - TriangleFirstBlock)] = last;
  if (k == TriangleFillBlock)
    kernel.FillPolygon(static_cast<std::int32_t>(drawing.triangle.size()), drawing.triangle.data());
}

// Samples the 37 points λ = 0°, 10°, … 360° into buffer with sample(point, λ), which
// sets the rectangular part. λ is a single float; when a step takes it beyond 2·pi it
// becomes 2·pi rounded to single precision, itself just above 2·pi, which ends the
// sampling. Returns the number of points.
template <typename Sample>
std::size_t SampleCircle(mapfiles::PointTable& buffer, Sample sample) {
  std::size_t m = 0;
  float lambda = 0.0f;
  while (lambda <= astro::TwoPi && m < buffer.size()) {
    mapfiles::MapPoint& point = buffer[m++];
    point = mapfiles::MapPoint{};
    sample(point, lambda);
    lambda = static_cast<float>(lambda + GraticuleSampleStep);
    if (lambda > astro::TwoPi) lambda = static_cast<float>(astro::TwoPi);
  }
  return m;
}

bool GraticuleFull(const mapfiles::PolylineList& list) { return list.count >= mapfiles::MaxPolylines; }

void AddGraticuleLine(mapfiles::PolylineList& list, const mapfiles::PointTable& buffer, std::size_t m) {
  list.lines[static_cast<std::size_t>(list.count)] =
      mapfiles::MakePolyline(std::span<const mapfiles::MapPoint>(buffer.data(), m));
  ++list.count;
}

void AddCirclesOfLatitude(mapfiles::PolylineList& list, mapfiles::PointTable& buffer, long double s) {
  // Down from the equator in steps of s to the last circle above the south pole. More
  // steps than the table has lines could not be stored anyway; the bound also ends
  // the walk when s is too small to change a float.
  float phi = 0.0f;
  for (std::int32_t i = 0; i < mapfiles::MaxPolylines && phi - s > -astro::HalfPi; ++i)
    phi = static_cast<float>(phi - s);
  while (phi < astro::HalfPi && !GraticuleFull(list)) {
    const astro::SineCosine latitude = astro::SinCos(phi);
    const auto sinPhi = static_cast<float>(latitude.sine);
    const auto cosPhi = static_cast<float>(latitude.cosine);
    const std::size_t m = SampleCircle(buffer, [&](mapfiles::MapPoint& point, float lambda) {
      const astro::SineCosine longitude = astro::SinCos(lambda);
      point.rect = {1.0f, static_cast<float>(longitude.cosine * cosPhi), static_cast<float>(longitude.sine * cosPhi),
                    sinPhi};
      RectToSphere(point);
    });
    AddGraticuleLine(list, buffer, m);
    phi = static_cast<float>(phi + s);
  }
}

void AddMeridians(mapfiles::PolylineList& list, mapfiles::PointTable& buffer, long double s) {
  // The template great circle through the poles: from the south pole through
  // longitude 0° on the equator (λ = 90°), the north pole (λ = 180°) and longitude
  // 180° (λ = 270°) back to the south pole.
  const std::size_t m = SampleCircle(buffer, [](mapfiles::MapPoint& point, float lambda) {
    const astro::SineCosine angle = astro::SinCos(lambda);
    point.rect = {1.0f, static_cast<float>(angle.sine), 0.0f, static_cast<float>(-angle.cosine)};
  });
  const std::span<mapfiles::MapPoint> circle(buffer.data(), m);

  // t₀, the first turn: the last multiple of −s not below −pi/2. The template is
  // turned to t₀ − s, and every pass turns it on by s before it is stored.
  float t = 0.0f;
  for (std::int32_t i = 0; i < mapfiles::MaxPolylines && t - s >= -astro::HalfPi; ++i) t = static_cast<float>(t - s);
  astro::Matrix3 turn{};
  astro::RotationMatrixZ(turn, t - s);
  for (mapfiles::MapPoint& point : circle) RotatePoint(turn, point);

  astro::RotationMatrixZ(turn, s);
  do {
    for (mapfiles::MapPoint& point : circle) {
      RotatePoint(turn, point);
      RectToSphere(point);
    }
    AddGraticuleLine(list, buffer, m);
    t = static_cast<float>(t + s);
  } while (astro::HalfPi + s / 2.0L >= t && !GraticuleFull(list));
}

}  // namespace

void DrawMapFile(graphics::Screen& screen, mapfiles::MapFiles& files, const MapProjection& projection,
                 const std::string& fileName, base::ColorIndex color) {
  const mapfiles::PackedVariant variant = mapfiles::VariantOfFile(fileName);
  if (variant == mapfiles::PackedVariant::Word && !base::FileReadable(fileName)) {
    mapfiles::LoadCoastlines(files);
    mapfiles::WritePackedCoastlines(files.CoastLines, files.CoastLines.count, std::string(mapfiles::PackedCoastFile));
  }
  if (!base::FileReadable(fileName)) mapfiles::ReportMissingMapFile(files, mapfiles::MissingMapFileMessage(fileName));

  mapfiles::PackedReader& reader = files.Reader;
  mapfiles::OpenPackedFile(reader, fileName, variant);
  const FileCloser closer(reader);
  const bool fillsLakes = fileName == Lake1File;
  FileDrawing drawing{.screen = screen, .projection = projection, .view = ViewOf(screen.kernel)};
  while (!mapfiles::PackedFileAtEnd(reader)) {
    const mapfiles::StartRecord start = mapfiles::ReadStartRecord(reader);
    ++drawing.block;
    mapfiles::RunningPosition position = StartOf(start);
    DrawFilePoint(drawing, position, 0, !reader.StartFlag, color);
    mapfiles::ReadDeltaBlock(reader, start.n);
    for (std::int32_t i = 0; i < start.n; ++i) {
      Advance(position, mapfiles::BlockDelta(reader, i));
      DrawFilePoint(drawing, position, static_cast<std::size_t>(i) + 1, true, color);
    }
    if (fillsLakes) FillLakeBlock(drawing, start.n);
  }
}

void FillSeas(graphics::Screen& screen) {
  base::ColorWhite = base::ColorBlack;
  graphics::DrawingKernel& kernel = screen.kernel;
  kernel.SetFillColor(SeaFillIntensity, base::ColorLightBlue, base::ColorLightBlue);
  const graphics::WorldWindow& world = screen.world;
  for (const SeaPlace& place : SeaPlaces)
    kernel.FloodFill(world.WorldToPixelX(place.lonDeg), world.WorldToPixelY(place.latDeg), base::ColorWhite);
}

void BuildGraticule(MapDrawing& drawing, mapfiles::PointTable& buffer, long double step) {
  mapfiles::PolylineList& list = drawing.Graticule;
  if (list.loaded && step == drawing.GraticuleStep) return;
  FreeGraticule(drawing);
  drawing.GraticuleStep = step;
  list.count = 0;
  if (std::isfinite(step) && step > 0.0L) {
    AddCirclesOfLatitude(list, buffer, step);
    if (!GraticuleFull(list)) AddMeridians(list, buffer, step);
  }
  list.loaded = true;
}

void FreeGraticule(MapDrawing& drawing) { mapfiles::ReleasePolylines(drawing.Graticule); }

void DrawPolylines(graphics::Screen& screen, const mapfiles::PolylineList& list, std::int32_t count,
                   const MapProjection& projection, base::ColorIndex color) {
  const auto& [copyPoint, project, isVisible] = projection;
  graphics::GraphicsCursor& cursor = screen.cursor;
  const View view = ViewOf(screen.kernel);
  const std::int32_t lines = std::clamp(count, 0, mapfiles::MaxPolylines);
  for (std::int32_t l = 0; l < lines; ++l) {
    const std::span<const mapfiles::MapPoint> points = Points(list.lines[static_cast<std::size_t>(l)]);
    if (points.empty()) continue;
    mapfiles::MapPoint shown = points[0];
    copyPoint(points[0], shown);
    bool previousVisible = isVisible(shown);
    float previousLon = shown.lon;
    PixelPoint start{0, 0};
    project(shown, start.x, start.y);
    cursor.MoveTo(start.x, start.y);
    for (const mapfiles::MapPoint& point : points.subspan(1)) {
      shown = point;
      copyPoint(point, shown);
      if (!isVisible(shown)) {
        previousVisible = false;  // not projected; the pen stays
        continue;
      }
      PixelPoint pixel{0, 0};
      project(shown, pixel.x, pixel.y);
      if (previousVisible && !AcrossSeam(previousLon, shown.lon)) {
        SegmentTo(screen, view, pixel, color);
      } else {
        cursor.MoveTo(pixel.x, pixel.y);
      }
      previousLon = shown.lon;
      previousVisible = true;
    }
  }
}

void DrawCityMarkers(graphics::Screen& screen, const mapfiles::PolylineList& cityList,
                     const std::vector<std::string>& names, const MapProjection& projection,
                     base::ColorIndex cityColor) {
  const auto& [copyPoint, project, isVisible] = projection;
  graphics::DrawingKernel& kernel = screen.kernel;
  kernel.SetLineColor(cityColor);
  kernel.SetTextJustify(0, 1);
  const std::span<const mapfiles::MapPoint> cities = Points(cityList.lines[0]);
  for (std::size_t j = 0; j < cities.size(); ++j) {
    mapfiles::MapPoint shown = cities[j];
    copyPoint(cities[j], shown);
    if (!isVisible(shown)) continue;
    PixelPoint pixel{0, 0};
    project(shown, pixel.x, pixel.y);
    DrawCityDot(kernel, pixel.x, pixel.y, cityColor);
    if (j >= names.size()) continue;
    // Plain text, so that neither the justification nor the text background applies.
    kernel.DrawPlainText(Saturated(std::int64_t{pixel.x} + CityNameOffset),
                         Saturated(std::int64_t{pixel.y} - kernel.CellHeight() / 2), names[j], cityColor);
  }
}

void DrawCityDot(graphics::DrawingKernel& kernel, std::int32_t x, std::int32_t y, base::ColorIndex color) {
  for (std::int64_t i = -1; i <= 1; ++i)
    for (std::int64_t j = -1; j <= 1; ++j) {
      const std::int64_t px = x + i;
      const std::int64_t py = y + j;
      // A pixel beyond the 32-bit range lies off every surface.
      if (px != Saturated(px) || py != Saturated(py)) continue;
      kernel.PutPixel(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py), color);
    }
}

void DrawEarthMap(graphics::Screen& screen, MapData& map, const MapProjection& projection, const MapLayers& layers) {
  mapfiles::MapFiles& files = map.files;
  const auto drawFile = [&](std::string_view name, base::ColorIndex color) {
    DrawMapFile(screen, files, projection, std::string(name), color);
  };

  if (layers.coastFileCount == 0) drawFile(mapfiles::PackedCoastFile, layers.coastColor);
  // Counts above 9 draw the nine files there are digits for.
  for (std::int32_t g = 1; g <= std::min(layers.coastFileCount, MaxCoastFiles); ++g)
    drawFile("ERDE_" + std::string(1, static_cast<char>('0' + g)) + ".BIN", layers.coastColor);

  if (layers.seaFills) FillSeas(screen);
  // Equal fill and outline colour: the lakes get no outline.
  screen.kernel.SetFillColor(LakeFillIntensity, base::ColorLightBlue, base::ColorLightBlue);
  if (layers.lake1) drawFile(Lake1File, base::ColorLightBlue);
  if (layers.lake2) drawFile(Lake2File, base::ColorLightBlue);
  if (layers.borders) drawFile(BorderFile, layers.borderColor);

  if (layers.graticule) {
    MapDrawing& drawing = map.drawing;
    // Built once: later drawings keep the first spacing, whatever step they pass.
    if (!drawing.Graticule.loaded)
      BuildGraticule(drawing, files.PointBuffer, layers.graticuleStepDeg * astro::DegreeFactor);
    DrawPolylines(screen, drawing.Graticule, drawing.Graticule.count, projection, layers.graticuleColor);
  }

  if (layers.cities) {
    mapfiles::LoadCities(files);
    if (files.CityList.loaded) DrawCityMarkers(screen, files.CityList, files.CityNames, projection, layers.cityColor);
  }
}

}  // namespace earthmap
