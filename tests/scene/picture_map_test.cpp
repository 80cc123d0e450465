/*
 * Checks that DrawPicture puts a JPEG on the kernel's surface pixel for pixel and keeps the
 * decoded picture in the PictureCache it is given. The tests write small flat pictures, draw them
 * onto a white 20 × 10 surface and read pixels back. Changing, removing or mending the file
 * between draws shows whether cache or file supplied the picture.
 */
#include "scene/picture_map.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "base/io_error.h"
#include "graphics/kernel.h"
#include "tests/support/map_test_support.h"

namespace scene {
namespace {

constexpr QRgb White = qRgb(255, 255, 255);

void SaveFlatJpeg(const std::string& name, QRgb colour) {
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(QColor(colour));
  ASSERT_TRUE(picture.save(QString::fromStdString(name), "JPG", 100));
}

// JPEG is lossy even at quality 100, so each channel may be off by 6; the two colours the cache
// test must tell apart differ by 160 in red and blue.
bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 && std::abs(qBlue(a) - qBlue(b)) <= 6;
}

class PictureMap : public mapfiles::testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    surface.fill(White);
    kernel.Bind(&surface, 20, 10, QFont());
  }

  QImage surface{20, 10, QImage::Format_RGB32};
  graphics::DrawingKernel kernel;
};

TEST_F(PictureMap, DrawsAtFullSizeAndDecodesEachFileOnce) {
  SaveFlatJpeg("map.jpg", qRgb(200, 40, 40));
  PictureCache cache;
  DrawPicture(cache, kernel, "map.jpg", 3, 2);
  // The 6 × 4 picture at (3, 2) covers columns 3 to 8 and rows 2 to 5, so column 9, row 6 and
  // column 2 stay white.
  EXPECT_TRUE(Near(surface.pixel(3, 2), qRgb(200, 40, 40)));
  EXPECT_TRUE(Near(surface.pixel(8, 5), qRgb(200, 40, 40)));
  EXPECT_EQ(surface.pixel(9, 5), White);
  EXPECT_EQ(surface.pixel(8, 6), White);
  EXPECT_EQ(surface.pixel(2, 2), White);

  // The file changes (or goes away): the picture decoded first stays in use.
  SaveFlatJpeg("map.jpg", qRgb(40, 40, 200));
  DrawPicture(cache, kernel, "map.jpg", 12, 2);
  EXPECT_TRUE(Near(surface.pixel(12, 2), qRgb(200, 40, 40)));
  std::remove("map.jpg");
  EXPECT_NO_THROW(DrawPicture(cache, kernel, "map.jpg", 0, 6));
  EXPECT_TRUE(Near(surface.pixel(0, 6), qRgb(200, 40, 40)));
}

TEST_F(PictureMap, AFailedDecodeDrawsAndKeepsNothing) {
  std::ofstream("map.jpg") << "kein JPEG";
  PictureCache cache;
  EXPECT_THROW(DrawPicture(cache, kernel, "map.jpg", 0, 0), base::IoError);
  // An entry left here could keep the next call from reading the mended file.
  EXPECT_TRUE(cache.pictures.empty());
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x) ASSERT_EQ(surface.pixel(x, y), White);

  // Mended, the file is read on the next call.
  SaveFlatJpeg("map.jpg", qRgb(40, 160, 40));
  DrawPicture(cache, kernel, "map.jpg", 0, 0);
  EXPECT_TRUE(Near(surface.pixel(1, 1), qRgb(40, 160, 40)));
}

}  // namespace
}  // namespace scene
