/*
 * Writes small generated pictures with WriteBitmapFile into a temporary folder and examines what
 * is left there. The header and the start of the pixel data are compared byte by byte, while whole
 * pictures go back through Qt's BMP reader, so that an independent decoder judges them. Rectangles
 * are given by inclusive corners and may reach beyond the picture. Calls that must fail have to
 * throw base::IoError and leave no new entry, which is why folder listings are compared too.
 */
#include "graphics/bitmap_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "base/io_error.h"
#include "tests/support/permission_override.h"

namespace graphics {
namespace {

// A picture in which every pixel differs from its neighbours, so that a shifted,
// mirrored or channel-swapped copy cannot pass.
QImage Pattern(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // Nothing wraps at 256 for the sizes used here: the last pixel of the 23 by 17 picture has red
  // 22 * 7 = 154, green 16 * 11 = 176 and blue 66 + 80 = 146. Red alone therefore fixes the column
  // and green the row.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x * 3 + y * 5) % 256));
  return image;
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Lowest byte first. The top byte is made unsigned before its shift so that values from 0x80 on
  // stay out of an int's sign bit. The index is not checked, so callers compare the size first.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Names in a folder, hidden ones included.
QStringList EntriesOf(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

class BitmapFile : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  QStringList Entries() const { return EntriesOf(dir.path()); }

  QTemporaryDir dir;
};

TEST_F(BitmapFile, HeadersDescribeA24BitBottomUpBitmap) {
  const QImage image = Pattern(5, 3);  // 15 bytes a row, padded to 16
  WriteBitmapFile(Path("a.bmp"), image, 0, 0, 4, 2);
  const std::vector<std::uint8_t> b = Bytes(Path("a.bmp"));
  // Has to end the test on a mismatch, because the lines below index up to byte 69. The 54 bytes
  // are 14 of file header and 40 of info header.
  ASSERT_EQ(b.size(), 54u + 3 * 16);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(U32(b, 2), b.size());  // file size
  EXPECT_EQ(U32(b, 10), 54u);      // pixel data offset
  EXPECT_EQ(U32(b, 14), 40u);      // info header size
  EXPECT_EQ(U32(b, 18), 5u);       // width
  EXPECT_EQ(U32(b, 22), 3u);       // height, positive: bottom-up
  EXPECT_EQ(U16(b, 26), 1u);       // planes
  EXPECT_EQ(U16(b, 28), 24u);      // bits per pixel
  EXPECT_EQ(U32(b, 30), 0u);       // uncompressed
  EXPECT_EQ(U32(b, 34), 3u * 16);  // pixel data size
  // First stored row is the bottom row, pixels blue, green, red; then padding.
  const QRgb bottomLeft = image.pixel(0, 2);
  // Pattern gives pixel (0, 2) red 0, green 22 and blue 10, so the bytes from offset 54 must be
  // 10, 22, 0.
  EXPECT_EQ(b[54], qBlue(bottomLeft));
  EXPECT_EQ(b[55], qGreen(bottomLeft));
  EXPECT_EQ(b[56], qRed(bottomLeft));
  EXPECT_EQ(b[54 + 15], 0);
}

TEST_F(BitmapFile, ReadsBackPixelForPixel) {
  const QImage image = Pattern(23, 17);
  struct Area {
    const char* name;
    int left, top, right, bottom;
  };
  // Both corners belong to the area: columns 3 to 9 are 7 pixels, 21 bytes padded to 24, and the
  // last area's 22 pixels are 66 bytes padded to 68.
  const Area areas[] = {
      {"whole image", 0, 0, 22, 16},
      {"inner part, odd width", 3, 4, 9, 12},
      {"single pixel", 22, 16, 22, 16},
      {"one row, 4 bytes of padding short", 0, 5, 21, 5},
  };
  for (const Area& a : areas) {
    SCOPED_TRACE(a.name);
    WriteBitmapFile(Path("b.bmp"), image, a.left, a.top, a.right, a.bottom);
    const QImage read(QString::fromStdString(Path("b.bmp")), "BMP");
    ASSERT_FALSE(read.isNull());
    const QImage expected = image.copy(QRect(QPoint(a.left, a.top), QPoint(a.right, a.bottom)));
    EXPECT_EQ(read.size(), expected.size());
    EXPECT_TRUE(read.convertToFormat(QImage::Format_RGB32) == expected);
  }
}

TEST_F(BitmapFile, PartsOutsideTheImageAreBlack) {
  const QImage image = Pattern(4, 4);
  // Columns -2 to 5 and rows 2 to 5 make 8 by 4 pixels. Image pixel (x, y) lands at (x + 2, y -
  // 2), so the corner (3, 3) is found at (5, 1).
  WriteBitmapFile(Path("c.bmp"), image, -2, 2, 5, 5);
  const QImage read = QImage(QString::fromStdString(Path("c.bmp")), "BMP").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(read.size(), QSize(8, 4));
  EXPECT_EQ(read.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(read.pixel(7, 3), qRgb(0, 0, 0));
  EXPECT_EQ(read.pixel(2, 0), image.pixel(0, 2));
  EXPECT_EQ(read.pixel(5, 1), image.pixel(3, 3));
}

TEST_F(BitmapFile, ReplacesAnExistingFileAndLeavesNothingElse) {
  std::ofstream(Path("d.bmp")) << "an older, longer file that is not a bitmap at all";
  WriteBitmapFile(Path("d.bmp"), Pattern(2, 2), 0, 0, 1, 1);
  EXPECT_EQ(Bytes(Path("d.bmp")).size(), 54u + 2 * 8);
  EXPECT_EQ(Entries(), QStringList{"d.bmp"});
}

TEST_F(BitmapFile, FailureThrowsAndLeavesNoFile) {
  const QImage image = Pattern(3, 3);
  // A folder already bearing the target's name stays in place for all the cases, so it is the one
  // entry expected after each of them.
  ASSERT_TRUE(QDir(dir.path()).mkdir("target.bmp"));
  struct Failure {
    const char* name;
    std::string fileName;
    int right, bottom;
  };
  const Failure failures[] = {
      {"missing folder", Path("missing/e.bmp"), 2, 2},
      {"target is a folder", Path("target.bmp"), 2, 2},
      {"empty rectangle", Path("e.bmp"), -1, 2},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    try {
      WriteBitmapFile(f.fileName, image, 0, 0, f.right, f.bottom);
      ADD_FAILURE() << "no IoError";
    } catch (const base::IoError& error) {
      EXPECT_EQ(error.fileName(), f.fileName);
      EXPECT_EQ(error.operation(), "geschrieben");
    }
    EXPECT_EQ(Entries(), QStringList{"target.bmp"});  // no temporary file, no partial target
    // A file dropped into the target folder instead of replacing it would not show in the outer
    // listing.
    EXPECT_TRUE(EntriesOf(QString::fromStdString(Path("target.bmp"))).isEmpty());
  }
}

TEST_F(BitmapFile, UnwritableFolderThrowsAndLeavesNoFile) {
  const std::string sub = Path("locked");
  ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
  // Read and execute without write: the folder can still be entered and listed, but no entry can
  // be created in it.
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(sub), QFile::ReadOwner | QFile::ExeOwner));
  // A process with root's override ignores the mode just set and the write would succeed, so the
  // expectation holds only where PermissionsApply says so.
  const test_support::WithoutPermissionOverride unprivileged;
  if (!unprivileged.PermissionsApply()) GTEST_SKIP() << "running as root, and CAP_DAC_OVERRIDE could not be dropped";
  EXPECT_THROW(WriteBitmapFile(sub + "/f.bmp", Pattern(2, 2), 0, 0, 1, 1), base::IoError);
  EXPECT_TRUE(EntriesOf(QString::fromStdString(sub)).isEmpty());
  QFile::setPermissions(QString::fromStdString(sub), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
}  // namespace graphics
