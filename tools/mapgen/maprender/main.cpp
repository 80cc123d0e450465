// maprender: draws the map files of a folder into a PNG, for looking at them.
//
//   maprender DATA_DIR OUT.png [WIDTH [WEST SOUTH EAST NORTH]]
//
// A plain longitude–latitude picture of the window WEST … EAST by SOUTH … NORTH
// (degrees; default the whole Earth, -180 -90 180 90), WIDTH pixels wide (default
// 2048). Each packed file is drawn as the program's map drawing reads it:
// blocks with StartFlag 0 joined to the block before, no segment between points more
// than 180° of longitude apart (across the ±180° seam), lake_1.bin blocks filled as
// the polygon of their first n points, with the two extra fills from the last points
// of blocks 18 … 23 and 79 … 81 (painted magenta here, so that one sees whether they
// collapse). Layers:
// ERDE_1.BIN black, lake_1.bin and lake_2.bin blue, grenze_1.bin red, the cities of
// CITY.DAT grey with their names. ERDE_0.BIN (longitudes 0 … 360) goes in green,
// shifted by 360° where it lies east of 180°.

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include "mapfiles/map_files.h"
#include "mapfiles/packed_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr double DegPerRad = 180.0 / std::numbers::pi;
constexpr double SeamDeg = 180.0;  // a segment whose ends lie further apart crosses the seam

struct Frame {
  int width = 2048;
  double west = -180, south = -90, east = 180, north = 90;            // degrees
  double shiftDeg = 0;                                                // added to every longitude
  double Scale() const { return width / (east - west); }              // pixels per degree
  double Lon(float lon) const { return lon * DegPerRad + shiftDeg; }  // degrees, as drawn
  int Height() const { return static_cast<int>(std::lround((north - south) * Scale())); }
  QPointF Pixel(float lon, float lat) const {
    return {std::round((Lon(lon) - west) * Scale()), std::round((north - lat * DegPerRad) * Scale())};
  }
};

void DrawPackedFile(QPainter& painter, const Frame& frame, const fs::path& file, const QColor& color, bool fillLakes) {
  mapfiles::PackedReader reader;
  // The variant by the file's own name, not by the folders above it.
  mapfiles::OpenPackedFile(reader, file.string(), mapfiles::VariantOfFile(file.filename().string()));
  painter.setPen(QPen(color, 1));
  QPointF previous;
  double previousLon = 0;  // degrees, as drawn
  bool havePrevious = false;
  QPolygonF hexagon(6);
  QPolygonF triangle(3);
  int k = 0;
  const auto moveTo = [&](const mapfiles::RunningPosition& p) {
    previous = frame.Pixel(p.lon, p.lat);
    previousLon = frame.Lon(p.lon);
    havePrevious = true;
  };
  const auto lineTo = [&](const mapfiles::RunningPosition& p) {
    if (havePrevious && std::abs(frame.Lon(p.lon) - previousLon) <= SeamDeg) {
      painter.drawLine(previous, frame.Pixel(p.lon, p.lat));
    }
    moveTo(p);
  };
  while (!mapfiles::PackedFileAtEnd(reader)) {
    const mapfiles::StartRecord start = mapfiles::ReadStartRecord(reader);
    mapfiles::ReadDeltaBlock(reader, start.n);
    ++k;
    mapfiles::RunningPosition p = mapfiles::StartOf(start);
    QPolygonF table;
    table << frame.Pixel(p.lon, p.lat);
    if (start.startFlag) {
      moveTo(p);
    } else {
      lineTo(p);
    }
    for (std::int32_t i = 0; i < start.n; ++i) {
      mapfiles::Advance(p, mapfiles::BlockDelta(reader, i));
      table << frame.Pixel(p.lon, p.lat);
      lineTo(p);
    }
    if (!fillLakes) continue;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (start.n > 0) painter.drawPolygon(table.data(), start.n);
    painter.setBrush(QColor(255, 0, 255));
    if (k >= 18 && k <= 23) hexagon[k - 18] = table.back();
    if (k == 26) painter.drawPolygon(hexagon);
    if (k >= 79 && k <= 81) triangle[k - 79] = table.back();
    if (k == 83) painter.drawPolygon(triangle);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 1));
  }
  mapfiles::ClosePackedFile(reader);
}

void DrawCities(QPainter& painter, const Frame& frame, const fs::path& file) {
  auto files = std::make_unique<mapfiles::MapFiles>();
  mapfiles::LoadCities(*files, file.string());
  if (!files->CityList.loaded) return;
  const mapfiles::Polyline& cities = files->CityList.lines[0];
  painter.setPen(QColor(96, 96, 96));
  QFont font = painter.font();
  font.setPixelSize(std::max(8, frame.width / 256));
  painter.setFont(font);
  for (std::int32_t j = 0; j < cities.count; ++j) {
    const QPointF at = frame.Pixel(cities.points[j].lon, cities.points[j].lat);
    painter.fillRect(QRectF(at.x() - 1, at.y() - 1, 3, 3), QColor(96, 96, 96));
    const std::string& name = files->CityNames[static_cast<std::size_t>(j)];
    painter.drawText(at + QPointF(6, font.pixelSize() / 2.0 - 1),
                     QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4 && argc != 8) {
    std::fprintf(stderr, "usage: maprender DATA_DIR OUT.png [WIDTH [WEST SOUTH EAST NORTH]]\n");
    return 2;
  }
  // Text needs a QGuiApplication; the offscreen platform needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    const fs::path data = argv[1];
    Frame frame;
    if (argc >= 4) frame.width = std::stoi(argv[3]);
    if (argc == 8) {
      frame.west = std::stod(argv[4]);
      frame.south = std::stod(argv[5]);
      frame.east = std::stod(argv[6]);
      frame.north = std::stod(argv[7]);
    }
    QImage image(frame.width, frame.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const auto draw = [&](const char* name, QColor color, bool fill, const Frame& f) {
      if (fs::exists(data / name)) DrawPackedFile(painter, f, data / name, color, fill);
    };
    // ERDE_0.BIN holds 0 … 360°: drawn once as it is and once a turn to the west.
    Frame shifted = frame;
    shifted.shiftDeg = -360.0;
    draw("ERDE_0.BIN", QColor(0, 170, 0), false, frame);
    draw("ERDE_0.BIN", QColor(0, 170, 0), false, shifted);
    draw("ERDE_1.BIN", Qt::black, false, frame);
    draw("lake_1.bin", QColor(80, 140, 255), true, frame);
    draw("lake_2.bin", QColor(80, 140, 255), false, frame);
    draw("grenze_1.bin", QColor(230, 60, 60), false, frame);
    if (fs::exists(data / "CITY.DAT")) DrawCities(painter, frame, data / "CITY.DAT");
    painter.end();
    if (!image.save(QString::fromStdString(argv[2]), "PNG")) {
      std::fprintf(stderr, "maprender: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "maprender: %s\n", e.what());
    return 1;
  }
}
