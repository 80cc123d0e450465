/*
 * Checks BorderFill, which paints the 4-connected area around a seed up to a border colour, by
 * comparing whole pictures. Hand-drawn cases go from text through Picture and SeedOf into an
 * image, are filled, and come back through Text, so a failure prints as a readable drawing. Random
 * pictures are compared with ReferenceFill, a plain search that shares no code with the fill under
 * test. Both groups repeat each fill with a very small span capacity, because the result must not
 * depend on how many spans the stack can hold.
 */
#include "graphics/flood_fill.h"

#include <cstddef>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

namespace graphics {
namespace {

// Pictures drawn as text, one character per pixel:
//   #  border colour      .  white      g  grey
//   o  already the fill colour          *  white, the seed
//   X  border colour, the seed
//   F  fill colour (expected results only)
constexpr QRgb Border = qRgb(0, 0, 0);
constexpr QRgb Fill = qRgb(0, 160, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Grey = qRgb(104, 104, 104);

// Both seed marks disappear here: X becomes plain border and * falls through to white like a dot.
// The seed's position therefore has to be taken from the text by SeedOf, not from the image.
QRgb ColourOf(char c) {
  switch (c) {
    case '#':
    case 'X': return Border;
    case 'g': return Grey;
    case 'o':
    case 'F': return Fill;
    default: return White;
  }
}

QImage Picture(const std::vector<std::string>& rows) {
  // The first row sets the width, so the list must not be empty and no row may be shorter than the
  // first.
  QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, ColourOf(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
  return image;
}

QPoint SeedOf(const std::vector<std::string>& rows) {
  for (std::size_t y = 0; y < rows.size(); ++y)
    if (const std::size_t x = rows[y].find_first_of("*X"); x != std::string::npos)
      return {static_cast<int>(x), static_cast<int>(y)};
  // Without a mark the seed lies outside any picture.
  return {-1, -1};
}

// Bounding rectangle of the pixels that differ between two images of one size.
QRect Changed(const QImage& before, const QImage& after) {
  // Starts as a null rectangle, which uniting ignores, so the first differing pixel alone sets the
  // position. It stays null if the images are equal.
  QRect changed;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  return changed;
}

// Every pixel as a character of the legend, fill colour as F; for readable failures.
std::vector<std::string> Text(const QImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // A colour outside the legend shows as a question mark, which no expected picture contains,
      // so a wrongly computed colour cannot pass for white.
      row += p == Border ? '#' : p == Fill ? 'F' : p == Grey ? 'g' : p == White ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// The expected rows are compared with what Text yields. They must write # where the seed stood on
// the border, and F for pixels that had the fill colour from the start.
struct Case {
  const char* name;
  std::vector<std::string> before;
  std::vector<std::string> after;
};

// The pictures keep one row a line.
// clang-format off
const std::vector<Case> Cases = {
    {"enclosed area only",
     {"..........",
      ".######...",
      ".#....#...",
      ".#.*..#...",
      ".######...",
      ".........."},
     {"..........",
      ".######...",
      ".#FFFF#...",
      ".#FFFF#...",
      ".######...",
      ".........."}},
    {"whole image without a border",
     {"......",
      "..*...",
      "......"},
     {"FFFFFF",
      "FFFFFF",
      "FFFFFF"}},
    {"a diagonal line holds the fill back",
     {"...#....",
      "..#.....",
      ".#......",
      "#..*....",
      "........"},
     {"...#FFFF",
      "..#FFFFF",
      ".#FFFFFF",
      "#FFFFFFF",
      "FFFFFFFF"}},
    {"passes through pixels of the fill colour and paints other colours",
     {"#########",
      "#.*.o...#",
      "#...o.g.#",
      "#oooo.g.#",
      "#...#gg.#",
      "#########"},
     {"#########",
      "#FFFFFFF#",
      "#FFFFFFF#",
      "#FFFFFFF#",
      "#FFF#FFF#",
      "#########"}},
    {"maze with turns up and down",
     {"###########",
      "#*..#.....#",
      "###.#.###.#",
      "#...#.#...#",
      "#.###.#.###",
      "#...#.#...#",
      "###.#.###.#",
      "#.....#...#",
      "#######.###",
      "#..#......#",
      "###########"},
     {"###########",
      "#FFF#FFFFF#",
      "###F#F###F#",
      "#FFF#F#FFF#",
      "#F###F#F###",
      "#FFF#F#FFF#",
      "###F#F###F#",
      "#FFFFF#FFF#",
      "#######F###",
      "#..#FFFFFF#",
      "###########"}},
    {"comb of teeth reached from one row",
     {"*........",
      ".#.#.#.#.",
      ".#.#.#.#.",
      "##.#.#.##",
      ".#######.",
      "........."},
     {"FFFFFFFFF",
      "F#F#F#F#F",
      "F#F#F#F#F",
      "##F#F#F##",
      ".#######.",
      "........."}},
    {"seed on the border paints nothing",
     {"..#..",
      "..X..",
      "..#.."},
     {"..#..",
      "..#..",
      "..#.."}},
};
// clang-format on

TEST(BorderFill, PaintsTheConnectedAreaForAnyStackSize) {
  for (const Case& c : Cases) {
    // Capacities of 1 and 3 make the stack run short on pictures with several branches, such as
    // the maze and the comb.
    for (const std::size_t capacity : {DefaultSpanCapacity, std::size_t{1}, std::size_t{3}}) {
      SCOPED_TRACE(std::string(c.name) + ", stack of " + std::to_string(capacity) + " spans");
      const QPoint seed = SeedOf(c.before);
      const QImage original = Picture(c.before);
      QImage image = original;
      const QRect painted = BorderFill(image, seed.x(), seed.y(), Border, Fill, capacity);
      EXPECT_EQ(Text(image), c.after);
      // The returned rectangle has to be tight: in the first case it is x 2 to 5 and y 2 to 3,
      // without the surrounding border. With the seed on the border it must equal a null QRect,
      // not just any empty one.
      EXPECT_EQ(painted, Changed(original, image));
    }
  }
}

TEST(BorderFill, FillInTheBorderColourStopsAtTheBorder) {
  // Painted pixels look like border here, so the fill cannot tell its own work from the wall. It
  // must still reach the open pixel above the seed and leave the two white columns on the right
  // alone.
  QImage image = Picture({"#.#..", "#*#..", "###.."});
  BorderFill(image, 1, 1, Border, Border);
  EXPECT_EQ(Text(image), (std::vector<std::string>{"###..", "###..", "###.."}));
}

TEST(BorderFill, SeedOutsideTheImagePaintsNothing) {
  QImage image = Picture({"...", "..."});
  // One step beyond the left, right and bottom edges, then the smallest int, where computing y - 1
  // would overflow. It is written as a difference because 2147483648 does not fit an int.
  for (const QPoint seed : {QPoint(-1, 0), QPoint(3, 0), QPoint(0, 2), QPoint(0, -2147483647 - 1)})
    EXPECT_TRUE(BorderFill(image, seed.x(), seed.y(), Border, Fill).isEmpty());
  EXPECT_EQ(Text(image), (std::vector<std::string>{"...", "..."}));
}

// Breadth-first search over the 4-neighbours: slow and plain, to check the span fill
// against on tangled pictures.
QImage ReferenceFill(QImage image, QPoint seed) {
  // The image is passed by value, so the caller's original stays unpainted for the fills that are
  // compared later.
  if (image.pixel(seed) == Border) return image;
  const auto width = static_cast<std::size_t>(image.width());
  // Visited pixels need marks of their own: pixels already in the fill colour must be passed
  // through, so colour cannot show where the search has been.
  std::vector<char> seen(width * static_cast<std::size_t>(image.height()), 0);
  auto index = [&](QPoint p) { return static_cast<std::size_t>(p.y()) * width + static_cast<std::size_t>(p.x()); };
  std::queue<QPoint> open;
  open.push(seed);
  seen[index(seed)] = 1;
  while (!open.empty()) {
    const QPoint p = open.front();
    open.pop();
    image.setPixel(p, Fill);
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint q = p + step;
      // The bounds check comes first because index and pixel need a point inside the image.
      if (!image.valid(q) || seen[index(q)] || image.pixel(q) == Border) continue;
      // Marked when queued, not when taken out, so no pixel enters the queue twice.
      seen[index(q)] = 1;
      open.push(q);
    }
  }
  return image;
}

TEST(BorderFill, AgreesWithASearchOnRandomPictures) {
  // The fixed seed gives the same pictures on every run, so a failing round can be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 20; ++round) {
    QImage original(97, 61, QImage::Format_RGB32);
    const unsigned borderPercent = 30 + static_cast<unsigned>(round % 4) * 5;  // near the percolation threshold
    for (int y = 0; y < original.height(); ++y)
      for (int x = 0; x < original.width(); ++x) {
        // At 30 percent border, rolls 0 to 29 give border, 30 to 39 fill colour and 40 to 99
        // white.
        const auto roll = static_cast<unsigned>(random() % 100);
        original.setPixel(x, y, roll < borderPercent ? Border : roll < borderPercent + 10 ? Fill : White);
      }
    const QPoint seed(48, 30);
    // A border pixel at the seed would end the fill at once and leave nothing to compare.
    original.setPixel(seed, White);
    const QImage expected = ReferenceFill(original, seed);
    for (const std::size_t capacity : {DefaultSpanCapacity, std::size_t{2}}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", stack of " + std::to_string(capacity) + " spans");
      QImage image = original;
      BorderFill(image, seed.x(), seed.y(), Border, Fill, capacity);
      EXPECT_TRUE(image == expected);
    }
  }
}

}  // namespace
}  // namespace graphics
