// picture_render: draws the picture map of the Essen surroundings from the text
// sources of picture_extract.js and writes it as a baseline JPEG.
//
//   picture_render SOURCES_DIR REGULAR_FONT BOLD_FONT OUT.jpg
//
// The picture is drawn in the scene's own georeference, scene::PictureDrawWindow: the
// scene puts it with its top-left corner at pixel (0, 0) and draws the path over it
// in that window, so every point of the map lies where the path passes it. The
// ground is dark, since the path and its hour marks are white.
//
// Text is drawn in the two font files given and in nothing else: the toolkit's font
// database gets a fontconfig configuration of its own that names no font folder and
// fixes antialiasing and hinting, so it holds only these two files, and neither the
// fonts installed on the machine nor its font settings can change a pixel. Together
// with the fixed JPEG settings two runs give the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>

#include "graphics/world_window.h"
#include "scene/scene_map.h"
#include "tools/mapgen/picture_render/picture_jpeg.h"
#include "tools/mapgen/sources/map_sources.h"

namespace fs = std::filesystem;

namespace {

// The picture's size in pixels. In PictureDrawWindow it spans about 6.16° to 8.97° E
// and 50.31° to 52.16° N; every path that passes the scene's picture test lies within
// about 6.51° to 7.78° E and 50.85° to 51.74° N, that is columns 99 to 462 and rows
// 182 to 568, with a margin of a hundred pixels and more on every side.
constexpr int PictureWidth = 800;
constexpr int PictureHeight = 800;

// The colours. The path is pure white (the palette's entry 15) and the start marker
// light red: the ground and everything on it stays well below white, the names are
// light but warm, the town dots amber.
const QColor Ground(38, 50, 44);
const QColor GraticuleLine(72, 88, 79);
const QColor Lake(34, 74, 132);
const QColor MajorRiver(86, 150, 225);
const QColor MinorRiver(66, 118, 180);
const QColor Canal(72, 168, 186);
const QColor Border(198, 104, 170);
const QColor TownDot(255, 178, 40);
const QColor TownOutline(16, 20, 18);
const QColor TownName(240, 226, 190);
const QColor Halo(20, 27, 23);
const QColor MarginText(160, 176, 165);

constexpr double GraticuleStepDeg = 0.5;
constexpr int MarginFontPixels = 10;
constexpr int MinFontPixels = 10;  // of a town's name that finds no room in its own size
constexpr double HaloWidth = 3.0;  // pixels, the stroke around a name's outline
constexpr double LabelGap = 2.0;   // pixels kept free around a name, a dot and the edges

// Town dots and names by population, largest first: the first style whose minimum a
// town reaches.
struct TownStyle {
  int minPopulation;
  double dotRadius;  // pixels
  int fontPixels;
  bool bold;
};
constexpr TownStyle TownStyles[] = {
    {500'000, 5.0, 14, true}, {200'000, 4.5, 12, true}, {100'000, 4.0, 11, true},
    {50'000, 3.5, 11, false}, {20'000, 3.0, 10, false}, {0, 2.5, 10, false},
};

// Towns of this many inhabitants and more keep their dots free of other towns' names.
constexpr int ReservedPopulation = 100'000;

// The scale bar: 20 km in four parts, at the latitude of Essen. The picture's
// kilometres per pixel in x change by 2 % between its top and its bottom.
constexpr double ScaleBarKm = 20.0;
constexpr int ScaleBarParts = 4;
constexpr double ScaleBarLatDeg = 51.4;

const QString Attribution[] = {
    QStringLiteral("Gewässer und Grenzen: GSHHG/WDBII 2.3.7 (LGPL-3)"),
    QStringLiteral("Orte: GeoNames (CC BY 4.0)"),
};
const std::string JpegComment =
    "Umgebung von Essen. Gewaesser und Grenzen: GSHHG/WDBII 2.3.7 (LGPL-3); Orte: GeoNames (CC BY 4.0).";

struct Town {
  QString name;
  double lat = 0, lon = 0;  // degrees
  int population = 0;
};

// picture_towns.txt: "#" comment lines, then "name<TAB>lat<TAB>lon<TAB>population".
std::vector<Town> ReadTowns(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  std::vector<Town> towns;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line.starts_with('#')) continue;
    const QStringList fields = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).split('\t');
    bool okLat = false, okLon = false, okPopulation = false;
    if (fields.size() == 4) {
      Town town{fields[0], fields[1].toDouble(&okLat), fields[2].toDouble(&okLon), fields[3].toInt(&okPopulation)};
      if (okLat && okLon && okPopulation && !town.name.isEmpty()) {
        towns.push_back(town);
        continue;
      }
    }
    throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": expected name, lat, lon, population");
  }
  // Largest first; among equals the order of the file.
  std::stable_sort(towns.begin(), towns.end(),
                   [](const Town& a, const Town& b) { return a.population > b.population; });
  return towns;
}

const TownStyle& StyleOf(const Town& town) {
  return *std::find_if(std::begin(TownStyles), std::end(TownStyles),
                       [&](const TownStyle& s) { return town.population >= s.minPopulation; });
}

const QStringList GenericFamilies{QStringLiteral("Monospace"), QStringLiteral("Sans Serif"), QStringLiteral("Serif")};

// The fonts: the two files in a font database that holds nothing else.
class Fonts {
 public:
  Fonts(const fs::path& regular, const fs::path& bold) {
    const QString regularFamily = Add(regular);
    if (Add(bold) != regularFamily) throw std::runtime_error("the two fonts are not of one family");
    for (const QString& family : QFontDatabase::families()) {
      // Beside the fonts added the toolkit lists its generic names, which resolve to them.
      if (family != regularFamily && !GenericFamilies.contains(family)) {
        throw std::runtime_error("the font database holds another font: " + family.toStdString());
      }
    }
    family_ = regularFamily;
  }

  QFont Font(int pixels, bool bold) const {
    QFont font(family_);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
  }

 private:
  static QString Add(const fs::path& file) {
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.size() != 1) throw std::runtime_error("cannot load the font " + file.string());
    return families.front();
  }

  QString family_;
};

// The picture: its painter, the georeference and the rectangles already taken by
// text and town dots.
class Picture {
 public:
  Picture(QImage& image, const Fonts& fonts) : painter_(&image), fonts_(fonts) {
    scene::SetFixedWindow(world_, scene::PictureDrawWindow);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.fillRect(image.rect(), Ground);
  }

  // The painter's position of a point (degrees): the scene draws it at pixel
  // WorldToPixelX/Y of the drawing window, the nearest to this value, and the
  // painter puts the centre of pixel n at n + 0.5.
  QPointF At(double lon, double lat) const {
    return {static_cast<double>((lon - world_.WorldX1) * world_.ScaleX + world_.PixelX1) + 0.5,
            static_cast<double>((world_.WorldY2 - lat) * world_.ScaleY + world_.PixelY1) + 0.5};
  }
  double LonAtColumn(double x) const {
    return static_cast<double>(world_.WorldX1 + (x - world_.PixelX1) / world_.ScaleX);
  }
  double LatAtRow(double y) const { return static_cast<double>(world_.WorldY2 - (y - world_.PixelY1) / world_.ScaleY); }

  void Lines(const std::vector<mapgen::sources::SourceLine>& lines, const QColor& color, double width,
             const QList<qreal>& dashes = {}) {
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (!dashes.isEmpty()) pen.setDashPattern(dashes);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    for (const mapgen::sources::SourceLine& line : lines) painter_.drawPolyline(Polygon(line));
  }

  void Areas(const std::vector<mapgen::sources::SourceLine>& rings, const QColor& fill, const QColor& shore) {
    painter_.setPen(QPen(shore, 1.0));
    painter_.setBrush(fill);
    for (const mapgen::sources::SourceLine& ring : rings) painter_.drawPolygon(Polygon(ring));
    painter_.setBrush(Qt::NoBrush);
  }

  // Meridians and parallels every GraticuleStepDeg, thin, under everything else.
  void GraticuleLines() {
    painter_.setPen(QPen(GraticuleLine, 1.0));
    for (double lon : GraticuleValues(LonAtColumn(0), LonAtColumn(PictureWidth))) {
      const double x = At(lon, 0).x();
      painter_.drawLine(QPointF(x, 0), QPointF(x, PictureHeight));
    }
    for (double lat : GraticuleValues(LatAtRow(PictureHeight), LatAtRow(0))) {
      const double y = At(0, lat).y();
      painter_.drawLine(QPointF(0, y), QPointF(PictureWidth, y));
    }
  }

  // Degree labels: longitudes along the top edge, latitudes along the left one.
  void GraticuleLabels() {
    const QFont font = fonts_.Font(MarginFontPixels, false);
    const QFontMetricsF metrics(font);
    for (double lon : GraticuleValues(LonAtColumn(0), LonAtColumn(PictureWidth))) {
      const QString text = DegreeText(lon, QStringLiteral("O"));
      const QRectF ink = metrics.tightBoundingRect(text);
      const double x = At(lon, 0).x();
      Label(text, font, QPointF(x - ink.width() / 2 - ink.left(), 3 - ink.top()), MarginText);
    }
    for (double lat : GraticuleValues(LatAtRow(PictureHeight), LatAtRow(0))) {
      const QString text = DegreeText(lat, QStringLiteral("N"));
      const QRectF ink = metrics.tightBoundingRect(text);
      const double y = At(0, lat).y();
      Label(text, font, QPointF(3 - ink.left(), y - ink.height() / 2 - ink.top()), MarginText);
    }
  }

  // A bar of ScaleBarKm in alternating light and dark parts in the lower left
  // corner, its kilometre marks above it.
  void ScaleBar() {
    const double kmPerPixel = KmPerDegreeOfLongitude(ScaleBarLatDeg) / static_cast<double>(world_.ScaleX);
    const double length = ScaleBarKm / kmPerPixel;
    const double left = 12, bottom = PictureHeight - 12, height = 5;
    const double part = length / ScaleBarParts;
    painter_.setPen(QPen(Halo, 1.0));
    for (int i = 0; i < ScaleBarParts; ++i) {
      painter_.setBrush(i % 2 == 0 ? TownName : Halo);
      painter_.drawRect(QRectF(left + i * part, bottom - height, part, height));
    }
    painter_.setBrush(Qt::NoBrush);
    taken_.emplace_back(left, bottom - height, length, height);
    const QFont font = fonts_.Font(MarginFontPixels, false);
    const QFontMetricsF metrics(font);
    for (int i = 0; i <= ScaleBarParts; i += 2) {
      QString text = QString::number(ScaleBarKm * i / ScaleBarParts);
      if (i == ScaleBarParts) text += QStringLiteral(" km");
      const QRectF ink = metrics.tightBoundingRect(QString::number(ScaleBarKm * i / ScaleBarParts));
      Label(text, font, QPointF(left + i * part - ink.width() / 2 - ink.left(), bottom - height - 3), MarginText);
    }
  }

  // The sources, right-aligned in the lower right corner.
  void Attributions() {
    const QFont font = fonts_.Font(MarginFontPixels, false);
    const QFontMetricsF metrics(font);
    double baseline = PictureHeight - 6 - metrics.lineSpacing() * (std::size(Attribution) - 1);
    for (const QString& text : Attribution) {
      Label(text, font, QPointF(PictureWidth - 6 - metrics.horizontalAdvance(text), baseline), MarginText);
      baseline += metrics.lineSpacing();
    }
  }

  // The towns, each as a dot with its name beside it (PlaceTowns). Every town of
  // ReservedPopulation and more inside the picture must find room for its name.
  void Towns(const std::vector<Town>& towns) {
    const Placement placement = PlaceTowns(towns);
    if (!placement.droppedLarge.empty()) {
      throw std::runtime_error("no room for the name of " + placement.droppedLarge.front()->name.toStdString());
    }
    painter_.setPen(QPen(TownOutline, 1.0));
    painter_.setBrush(TownDot);
    for (const PlacedTown& placed : placement.towns) {
      painter_.drawEllipse(placed.dot.center(), placed.dot.width() / 2, placed.dot.height() / 2);
    }
    painter_.setBrush(Qt::NoBrush);
    for (const PlacedTown& placed : placement.towns) Label(placed.town->name, placed.font, placed.origin, TownName);
  }

 private:
  struct PlacedTown {
    const Town* town;
    QRectF dot;
    QFont font;
    QPointF origin;  // of the name's baseline
  };
  struct Placement {
    std::vector<PlacedTown> towns;
    std::vector<const Town*> droppedLarge;  // towns of ReservedPopulation and more left out
  };

  // The towns in their order (largest first), each with its name on one of
  // sixteen places around its dot where the name is clear of every name and dot
  // placed so far, of the texts already drawn and of the picture's edges. The dots
  // of the towns of ReservedPopulation and more are kept free from the start, so
  // that the name of a neighbour cannot cover them. A town whose dot or name finds
  // no room is left out: the names never overlap.
  Placement PlaceTowns(const std::vector<Town>& towns) const {
    std::vector<QRectF> taken = taken_;
    std::vector<bool> reserved;
    for (const Town& town : towns) {
      const QRectF dot = DotRect(town);
      reserved.push_back(town.population >= ReservedPopulation && Free(dot, taken));
      if (reserved.back()) taken.push_back(dot);
    }
    Placement placement;
    for (std::size_t i = 0; i < towns.size(); ++i) {
      const Town& town = towns[i];
      const TownStyle& style = StyleOf(town);
      const QRectF dot = DotRect(town);
      if (reserved[i]) {
        std::erase(taken, dot);  // its own dot is no obstacle to its name
      } else if (town.population >= ReservedPopulation || !Free(dot, taken)) {
        if (town.population >= ReservedPopulation && InPicture(dot)) placement.droppedLarge.push_back(&town);
        continue;
      }
      // In its own size or, where that finds no room, down to MinFontPixels.
      bool placed = false;
      for (int pixels = style.fontPixels; pixels >= MinFontPixels && !placed; --pixels) {
        const QFont font = fonts_.Font(pixels, style.bold);
        const QRectF ink = QFontMetricsF(font).tightBoundingRect(town.name);
        const std::vector<QRectF> places = LabelPlaces(dot.center(), style.dotRadius + LabelGap, ink.size());
        const auto place = std::find_if(places.begin(), places.end(), [&](const QRectF& r) { return Free(r, taken); });
        if (place == places.end()) continue;
        taken.push_back(dot);
        taken.push_back(*place);
        placement.towns.push_back({&town, dot, font, place->topLeft() - ink.topLeft()});
        placed = true;
      }
      if (!placed && town.population >= ReservedPopulation && InPicture(dot)) placement.droppedLarge.push_back(&town);
    }
    return placement;
  }

  QRectF DotRect(const Town& town) const {
    const double r = StyleOf(town).dotRadius;
    const QPointF centre = At(town.lon, town.lat);
    return {centre.x() - r, centre.y() - r, 2 * r, 2 * r};
  }

  QPolygonF Polygon(const mapgen::sources::SourceLine& line) const {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(line.size()));
    for (const mapgen::sources::GeoPoint& p : line) polygon << At(p.lon, p.lat);
    return polygon;
  }

  static std::vector<double> GraticuleValues(double low, double high) {
    std::vector<double> values;
    for (double v = std::ceil(low / GraticuleStepDeg) * GraticuleStepDeg; v < high; v += GraticuleStepDeg) {
      values.push_back(v);
    }
    return values;
  }

  // "7°", "7°30′" with its hemisphere letter (east is "O" in German).
  static QString DegreeText(double deg, const QString& hemisphere) {
    const int minutes = static_cast<int>(std::lround(deg * 60));
    QString text = QString::number(minutes / 60) + QStringLiteral("°");
    if (minutes % 60 != 0) text += QString::number(minutes % 60) + QStringLiteral("′");
    return text + QStringLiteral(" ") + hemisphere;
  }

  // On the WGS 84 ellipsoid: the radius of the parallel, times pi / 180.
  static double KmPerDegreeOfLongitude(double latDeg) {
    constexpr double EquatorKm = 6378.137;
    constexpr double E2 = 0.00669437999014;  // first eccentricity squared
    const double phi = latDeg * std::numbers::pi / 180;
    return std::numbers::pi / 180 * EquatorKm * std::cos(phi) / std::sqrt(1 - E2 * std::sin(phi) * std::sin(phi));
  }

  // The rectangles of a name of the given ink size beside a dot, gap pixels from its
  // centre, in the order tried: right and left, centred on the dot, raised to end at
  // its centre and lowered to begin there; the four diagonals; above and below,
  // centred, starting at the dot and ending at it.
  static std::vector<QRectF> LabelPlaces(QPointF dot, double gap, QSizeF ink) {
    const double w = ink.width(), h = ink.height(), d = gap * std::numbers::sqrt2 / 2;
    const double x = dot.x(), y = dot.y();
    return {
        {x + gap, y - h / 2, w, h}, {x - gap - w, y - h / 2, w, h}, {x + gap, y - h, w, h},
        {x + gap, y, w, h},         {x - gap - w, y - h, w, h},     {x - gap - w, y, w, h},
        {x + d, y - d - h, w, h},   {x + d, y + d, w, h},           {x - d - w, y - d - h, w, h},
        {x - d - w, y + d, w, h},   {x - w / 2, y - gap - h, w, h}, {x - w / 2, y + gap, w, h},
        {x - d, y - gap - h, w, h}, {x - d, y + gap, w, h},         {x + d - w, y - gap - h, w, h},
        {x + d - w, y + gap, w, h},
    };
  }

  static bool InPicture(const QRectF& rect) { return QRectF(0, 0, PictureWidth, PictureHeight).contains(rect); }

  // Inside the picture and clear of everything taken, LabelGap around it included.
  static bool Free(const QRectF& rect, const std::vector<QRectF>& taken) {
    const QRectF around = rect.adjusted(-LabelGap, -LabelGap, LabelGap, LabelGap);
    return InPicture(around) &&
           std::none_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(around); });
  }

  // A text with its baseline starting at origin, on a dark halo that keeps it
  // readable over lines and other colours; its ink rectangle is taken.
  void Label(const QString& text, const QFont& font, QPointF origin, const QColor& color) {
    QPainterPath outline;
    outline.addText(origin, font, text);
    painter_.strokePath(outline, QPen(Halo, HaloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.setPen(color);
    painter_.setFont(font);
    painter_.drawText(origin, text);
    taken_.push_back(QFontMetricsF(font).tightBoundingRect(text).translated(origin));
  }

  QPainter painter_;
  const Fonts& fonts_;
  graphics::WorldWindow world_;
  std::vector<QRectF> taken_;
};

// A fontconfig configuration without font folders, with a cache folder of its own,
// grey antialiasing and light hinting.
void WriteFontconfigFile(const fs::path& file, const fs::path& cacheDir) {
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      << "  <cachedir>" << cacheDir.string() << "</cachedir>\n"
      << "  <match target=\"pattern\">\n"
      << "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
      << "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
      << "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
      << "    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>\n"
      << "  </match>\n</fontconfig>\n";
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

QImage DrawPicture(const fs::path& sources, const Fonts& fonts) {
  QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
  Picture picture(image, fonts);
  const auto lines = [&](const char* name) { return mapgen::sources::ReadLines(sources / name); };
  picture.GraticuleLines();
  picture.Lines(lines("picture_rivers_minor.lines"), MinorRiver, 1.1);
  picture.Lines(lines("picture_canals.lines"), Canal, 1.6);
  picture.Lines(lines("picture_rivers_major.lines"), MajorRiver, 2.4);
  picture.Areas(lines("picture_lakes.lines"), Lake, MajorRiver);
  picture.Lines(lines("picture_borders.lines"), Border, 1.6, {4, 2});
  // The margins' texts first, so that the town names keep clear of them.
  picture.GraticuleLabels();
  picture.ScaleBar();
  picture.Attributions();
  picture.Towns(ReadTowns(sources / "picture_towns.txt"));
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: picture_render SOURCES_DIR REGULAR_FONT BOLD_FONT OUT.jpg\n");
    return 2;
  }
  try {
    // The toolkit's font database is fontconfig's: given a configuration of its own
    // that names no font folder and fixes the rendering, it holds only the fonts
    // added below and draws them alike on every machine, whatever fonts and font
    // settings the machine has.
    QTemporaryDir fontconfig;
    if (!fontconfig.isValid()) throw std::runtime_error("cannot create a temporary folder");
    const QString configFile = fontconfig.filePath(QStringLiteral("fonts.conf"));
    WriteFontconfigFile(configFile.toStdString(), fontconfig.filePath(QStringLiteral("cache")).toStdString());
    qputenv("FONTCONFIG_FILE", configFile.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform wants a private runtime folder; the temporary one is.
    qputenv("XDG_RUNTIME_DIR", fontconfig.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    const Fonts fonts(argv[2], argv[3]);
    const QImage image = DrawPicture(argv[1], fonts);
    mapgen::picture_render::WriteBaselineJpeg(image, JpegComment, argv[4]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picture_render: %s\n", e.what());
    return 1;
  }
}
