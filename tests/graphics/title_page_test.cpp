#include "graphics/title_page.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "graphics/drawing_window.h"
#include "tests/support/deadline.h"

namespace graphics {
namespace {

// The column the page centres its lines on: GetMaxX div 2 of a 640-pixel-wide screen.
constexpr int CentreColumn = 639 / 2;

// Rows and columns of a band of the image that hold non-white pixels.
struct InkBox {
  int left = -1, right = -1, top = -1, bottom = -1;
  bool empty() const { return left < 0; }
};

InkBox InkIn(const QImage& image, int fromY, int toY) {
  InkBox box;
  for (int y = std::max(fromY, 0); y < std::min(toY, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        if (box.empty() || x < box.left) box.left = x;
        if (x > box.right) box.right = x;
        if (box.top < 0) box.top = y;
        box.bottom = y;
      }
  return box;
}

class TitlePage : public ::testing::Test {
 protected:
  void SetUp() override {
    image = QImage(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    kernel.Bind(&image, 640, 480, graphics::WindowDefaultFont());
    kernel.InitPalette();
    kernel.SetTextJustify(0, 0);
  }

  std::string Write(const std::string& content) {
    std::string path = dir.filePath("title.txt").toStdString();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  QTemporaryDir dir;
  QImage image;
  DrawingKernel kernel;
};

TEST_F(TitlePage, MissingFileChangesNothing) {
  const PixelPoint before = kernel.TextCursor();
  ShowTitlePage(kernel, dir.filePath("missing.txt").toStdString(), "Courier", "1.0", base::ColorBlack);
  EXPECT_EQ(kernel.TextCursor().y, before.y);
  EXPECT_TRUE(InkIn(image, 1, 480).empty());
}

TEST_F(TitlePage, EmptyFileOnlyMovesTheTextCursor) {
  const std::int32_t cell = kernel.CellHeight();
  ShowTitlePage(kernel, Write(""), "Courier", "1.0", base::ColorBlack);
  EXPECT_EQ(kernel.TextCursor().x, 0);
  EXPECT_EQ(kernel.TextCursor().y, 2 * cell);
  EXPECT_TRUE(InkIn(image, 1, 480).empty());
}

TEST_F(TitlePage, OneLineIsACentredBoldTitleWithoutVersion) {
  ShowTitlePage(kernel, Write("Titel\n"), "Courier", "1.0", base::ColorBlack);
  const InkBox title = InkIn(image, 1, 480);
  ASSERT_FALSE(title.empty());
  EXPECT_NEAR((title.left + title.right) / 2.0, CentreColumn, 3.0);
  EXPECT_LE(title.bottom, 2 * kernel.CellHeight());  // bottom edge on y = 2 × CellHeight
  EXPECT_EQ(kernel.TextCursor().x, 0);
}

TEST_F(TitlePage, TitleSubtitleVersionAndLeftAlignedBody) {
  ShowTitlePage(kernel, Write("Titel\r\nUntertitel\nerste Zeile\nzweite Zeile\n"), "Courier", "5. Oktober 2016",
                base::ColorBlack);
  const std::int32_t body = kernel.CellHeight();  // 12-point line height, the font left set
  const PixelPoint cursor = kernel.TextCursor();
  EXPECT_EQ(cursor.x, 0);
  // Title band, then subtitle, version line and two body lines of 12-point height.
  const InkBox lastLine = InkIn(image, cursor.y - 2 * body, cursor.y - body + 1);
  ASSERT_FALSE(lastLine.empty());
  EXPECT_LT(lastLine.left, 5) << "body lines start at the left edge";
  const InkBox versionLine = InkIn(image, cursor.y - 4 * body, cursor.y - 3 * body + 1);
  ASSERT_FALSE(versionLine.empty());
  EXPECT_NEAR((versionLine.left + versionLine.right) / 2.0, CentreColumn, 4.0) << "the version line is centred";
  EXPECT_GT(versionLine.right - versionLine.left, 100) << "\"(Version: 5. Oktober 2016)\" is a long line";
}

// A screen that shows no title page gets the font and justification of one all the
// same: text drawn after either is the same to the pixel.
TEST_F(TitlePage, TheBodyFontIsTheOneAPageLeaves) {
  ShowTitlePage(kernel, Write("Titel\nUntertitel\nZeile\n"), "Courier", "1.0", base::ColorBlack);
  QImage withoutPage(640, 480, QImage::Format_RGB32);
  DrawingKernel other;
  other.Bind(&withoutPage, 640, 480, graphics::WindowDefaultFont());
  other.InitPalette();
  other.InitScreen("Times Roman", 10, 0);
  other.SetTextJustify(1, 1);

  SetTitlePageBodyFont(other, "Courier");

  kernel.ClearScreen();
  for (DrawingKernel* drawing : {&kernel, &other}) drawing->OutTextXY(300, 400, "Essen, Bochum", base::ColorBlack);
  EXPECT_EQ(other.CellHeight(), kernel.CellHeight());
  EXPECT_FALSE(InkIn(image, 1, 480).empty());
  EXPECT_EQ(withoutPage, image);
}

// Hostile title texts: what is no regular file is no title page; a line without end
// is drawn as its first MaxTitleLineLength bytes, and a text of endless lines ends
// with the screen.
TEST_F(TitlePage, HostileTextsAreBoundedOrAbsent) {
  const std::string pipe = dir.filePath("pipe.txt").toStdString();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // its writer side is opened nowhere
  const std::string zero = dir.filePath("zero.txt").toStdString();
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  const test_support::Deadline deadline(20);
  for (const std::string& name : {pipe, zero}) {
    SCOPED_TRACE(name);
    const PixelPoint before = kernel.TextCursor();
    ShowTitlePage(kernel, name, "Courier", "1.0", base::ColorBlack);
    EXPECT_EQ(kernel.TextCursor().y, before.y);
    EXPECT_TRUE(InkIn(image, 0, 480).empty());
  }

  // A title of a million bytes draws exactly as its first MaxTitleLineLength bytes,
  // and the lines after it follow.
  const std::string head(MaxTitleLineLength, 'T');
  ShowTitlePage(kernel, Write(head + "\nUntertitel\n"), "Courier", "1.0", base::ColorBlack);
  const QImage cutByHand = image.copy();
  const PixelPoint cursorByHand = kernel.TextCursor();
  image.fill(Qt::white);
  ShowTitlePage(kernel, Write(head + std::string(1'000'000, 'x') + "\nUntertitel\n"), "Courier", "1.0",
                base::ColorBlack);
  EXPECT_EQ(image, cutByHand);
  EXPECT_EQ(kernel.TextCursor().y, cursorByHand.y);

  // Lines beyond the bottom of the screen end the page.
  image.fill(Qt::white);
  std::string manyLines;
  for (int i = 0; i < 200'000; ++i) manyLines += "Zeile\n";
  ShowTitlePage(kernel, Write(manyLines), "Courier", "1.0", base::ColorBlack);
  EXPECT_LE(kernel.TextCursor().y, 480 + 2 * kernel.CellHeight());
  EXPECT_FALSE(InkIn(image, 440, 480).empty()) << "the page runs to the bottom of the screen";
}

// Beside the program first, then the installation's data folder; with neither the
// path beside the program, which draws nothing.
TEST(TitleTextFile, BesideTheProgramThenInTheInstalledDataFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const std::string bin = root.filePath("bin").toStdString();
  const std::string data = root.filePath("share/sonnenpfad").toStdString();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(bin)) && QDir().mkpath(QString::fromStdString(data)));
  const base::ProgramPaths paths = base::DeriveProgramPaths(bin + "/sonnenpfad");
  const std::string beside = bin + "/sonnenpfad.txt";
  const std::string installed = paths.installedDataFolder + "/sonnenpfad.txt";

  EXPECT_EQ(TitleTextFile(paths), beside) << "neither";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(beside))) << "a folder of that name is no text";
  EXPECT_EQ(TitleTextFile(paths), beside);
  ASSERT_TRUE(QDir().rmdir(QString::fromStdString(beside)));
  std::ofstream(installed) << "Titel\n";
  EXPECT_EQ(TitleTextFile(paths), installed);
  std::ofstream(beside) << "Titel\n";
  EXPECT_EQ(TitleTextFile(paths), beside);
}

}  // namespace
}  // namespace graphics
