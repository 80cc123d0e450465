// Faults the program and the calculator meet while they run, and what they do then:
// map files that vanish or are cut short between two walks, a picture that cannot be
// saved, a picture map that is no JPEG, keys beyond the key buffer's capacity and
// walks of millions of steps.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/journey_driver.h"
#include "astro/maths.h"
#include "base/colors.h"
#include "base/io_error.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "graphics/kernel.h"
#include "graphics/world_window.h"
#include "mapfiles/line_encoder.h"
#include "mapfiles/map_files.h"
#include "mapfiles/map_point.h"
#include "mapfiles/packed_records.h"
#include "scene/picture_map.h"
#include "tests/app/program_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/permission_override.h"
#include "tests/support/scripted_user.h"

extern char** environ;

namespace app {
namespace {

using test_support::CopyProgramData;
using test_support::FileSizeLimit;
using test_support::InkPixels;
using test_support::IsColour;
using test_support::Keep;
using test_support::PixelsOfColour;
using test_support::ScriptedUser;
using test_support::ShippedFile;
using test_support::WaitFor;

// --- The program in process ------------------------------------------------------

// The whole folder as a listing, hidden files too: what a failed save may not leave.
QStringList Listing(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Where the path of a walk lies on a screen: its light-blue pixels.
QImage PathMask(const graphics::DrawingKernel& kernel, const QImage& screen) {
  QImage mask(screen.size(), QImage::Format_Mono);
  mask.fill(0);
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      if (IsColour(kernel, screen, x, y, base::ColorLightBlue)) mask.setPixel(x, y, 1);
  return mask;
}

// Pixels of the text cell that differ from the text drawn alone, with the same
// justification (horizontal, bottom), font and colour at (x, y), on a white screen;
// -1 when the text alone would show no ink. The start texts and the help line are
// drawn with a white background, so their cells hide the map below them.
int TextCellDifference(const QImage& screen, std::int32_t x, std::int32_t y, std::int32_t horizontal, const char* font,
                       std::int32_t size, std::int32_t bold, std::string_view text, base::ColorIndex colour) {
  QImage alone(screen.size(), QImage::Format_RGB32);
  alone.fill(Qt::white);
  graphics::DrawingKernel kernel;
  kernel.Bind(&alone, alone.width(), alone.height(), graphics::WindowDefaultFont());
  kernel.InitPalette();
  kernel.SetTextJustify(horizontal, 0);
  kernel.SetFont(font, size, bold);
  kernel.OutTextXY(x, y, text, colour);
  const std::int32_t width = kernel.TextWidth(text), height = kernel.TextHeight(text);
  const QRect cell = QRect(horizontal == 2 ? x - width : x, y - height, width, height) & screen.rect();
  if (InkPixels(alone, cell) == 0) return -1;
  int different = 0;
  for (int row = cell.top(); row <= cell.bottom(); ++row)
    for (int column = cell.left(); column <= cell.right(); ++column)
      different += screen.pixel(column, row) != alone.pixel(column, row);
  return different;
}

// The program as it runs, in process. I/O errors that a tick lets out are collected
// instead of shown in a box.
// The faults of the world map's files are met by walks on the world map: --world-map,
// as the default walk would otherwise get the detail map.
class FaultsInTheProgram : public test_support::ProgramInProcess {
 protected:
  FaultsInTheProgram() { startScene.plainWorldMap = true; }

  // One I/O error as the error box would have shown it, and the moment it came.
  struct ReportedError {
    std::string fileName;
    std::string operation;
    QImage screen;
    std::int64_t steps;
  };

  void SetUp() override {
    ProgramInProcess::SetUp();
    window->reportIoError = [this](const base::IoError& error) {
      errors.push_back({error.fileName(), error.operation(), window->Image().copy(), Steps()});
    };
  }

  // Answers the prompts of the next walk (Esc first when a walk is on), and waits
  // until the walk has been set up.
  void StartWalk(const std::vector<std::optional<QString>>& answers) {
    const bool again = State().InitDone;
    ScriptedUser user(answers);
    if (again) Press('\x1b');
    ASSERT_TRUE(WaitFor([&] { return user.Done() && State().InitDone && !State().InputRequested; }));
  }

  bool WalkToTheSummary() {
    return WaitFor([this] { return State().Journey.SummaryShown; });
  }

  QString WorkFile(const char* name) const { return workDir.filePath(QString::fromLatin1(name)); }

  std::vector<ReportedError> errors;
};

// --- Map files between two walks -----------------------------------------------------

// Whether a packed map file of the nibble variant, cut to length bytes, ends inside a
// block (its StartRecord or its DeltaRecords), so that the cut shows. A file cut
// exactly behind a block is a shorter map, not a damaged one.
bool CutInsideABlock(const std::vector<char>& bytes, std::size_t length) {
  std::size_t block = 0;
  while (block < length) {
    if (block + 5 > bytes.size()) return false;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[block + i]); };
    const std::size_t n = static_cast<std::size_t>((byte(2) >> 6) << 8 | byte(4));
    const std::size_t end = block + 5 + n;
    if (length < end) return true;
    block = end;
  }
  return false;
}

std::vector<char> FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = file.readAll();
  return {all.begin(), all.end()};
}

struct CutCase {
  const char* name;
  const char* file;
  std::size_t (*length)(std::size_t size);  // bytes kept of a file of size bytes
};

// A map file cut short between two walks: the second walk's start screen meets it,
// the error box names the file, and the program carries on with the new walk on the
// map drawn so far — start marker, start texts and help line included — exactly as
// the first walk went.
TEST_F(FaultsInTheProgram, AMapFileCutShortBetweenWalksGivesTheErrorBoxAndTheWalkGoesOn) {
  const CutCase cases[] = {
      {"coastlines cut to half", "ERDE_1.BIN", [](std::size_t size) { return size / 2; }},
      {"coastlines cut to an odd byte count", "ERDE_1.BIN", [](std::size_t size) { return size * 2 / 3 | 1; }},
      {"coastlines cut inside the first record", "ERDE_1.BIN", [](std::size_t) -> std::size_t { return 3; }},
      {"borders cut to half", "grenze_1.bin", [](std::size_t size) { return size / 2; }},
      {"borders cut to an odd byte count", "grenze_1.bin", [](std::size_t size) { return size * 2 / 3 | 1; }},
  };
  StartWalk(std::vector<std::optional<QString>>(8, Keep));
  ASSERT_TRUE(WalkToTheSummary());
  ASSERT_TRUE(errors.empty());
  const std::int64_t walked = Steps();
  const QImage firstPath = PathMask(Kernel(), window->Image());

  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<char> whole = FileBytes(ShippedFile(c.file));
    const std::size_t length = c.length(whole.size());
    ASSERT_TRUE(CutInsideABlock(whole, length)) << "the fixture's cut at " << length << " bytes must not end a block";
    ASSERT_TRUE(QFile::resize(WorkFile(c.file), static_cast<qint64>(length)));
    errors.clear();

    StartWalk(std::vector<std::optional<QString>>(8, Keep));
    ASSERT_TRUE(WaitFor([&] { return !errors.empty(); })) << "no error box";
    ASSERT_EQ(errors.size(), 1u);
    const ReportedError& error = errors.front();
    EXPECT_EQ(error.fileName, c.file);
    EXPECT_EQ(error.operation, "gelesen");

    // The start screen as far as the map goes: the marker and the texts are there.
    const QImage& screen = error.screen;
    const journey::JourneyState& journey = State().Journey;
    EXPECT_EQ(error.steps, 0) << "the error came from the start screen, before the first step";
    const graphics::WorldWindow& world = programScreen.world;
    const std::int32_t x0 = world.WorldToPixelX(journey.Start.Longitude / astro::DegreeFactor);
    const std::int32_t y0 = world.WorldToPixelY(journey.Start.Latitude / astro::DegreeFactor);
    EXPECT_TRUE(IsColour(Kernel(), screen, x0, y0, base::ColorLightRed)) << "start marker at " << x0 << "," << y0;
    EXPECT_TRUE(IsColour(Kernel(), screen, x0 + 2, y0, base::ColorLightRed));
    const std::int32_t mx = Kernel().GetMaxX(), my = Kernel().GetMaxY();
    graphics::DrawingKernel measure;
    QImage scratch(8, 8, QImage::Format_RGB32);
    measure.Bind(&scratch, 8, 8, graphics::WindowDefaultFont());
    measure.SetFont("Courier", 12, 1);
    const std::int32_t cw = measure.CellWidth();
    EXPECT_EQ(TextCellDifference(screen, mx - 10, 2 * cw, 2, "Courier", 12, 1, "22.12.2004", base::ColorBlack), 0)
        << "the date";
    EXPECT_EQ(TextCellDifference(screen, mx, my, 2, "Courier", 12, 0,
                                 "\"Esc\": neue Eingabe, \"s\": Speichtung des Bildes, \"Strg-C\": Abbruch des "
                                 "Programms ",
                                 base::ColorLightRed),
              0)
        << "the help line";

    // And the walk: the same as the first, along the same pixels from the marker on.
    ASSERT_TRUE(WalkToTheSummary());
    EXPECT_EQ(Steps(), walked);
    EXPECT_EQ(errors.size(), 1u) << "the error is reported once";
    EXPECT_TRUE(PathMask(Kernel(), window->Image()) == firstPath) << "the path differs from the first walk's";

    ASSERT_TRUE(QFile::remove(WorkFile(c.file)));
    ASSERT_TRUE(QFile::copy(ShippedFile(c.file), WorkFile(c.file)));
  }
}

// The same fault at the very first walk: the error box, then the walk, not the prompts
// again (which would meet the same file each time and never let a walk start).
TEST_F(FaultsInTheProgram, AMapFileCutShortBeforeTheFirstWalkGivesTheErrorBoxAndTheWalkGoesOn) {
  ASSERT_TRUE(QFile::resize(WorkFile("ERDE_1.BIN"), QFileInfo(WorkFile("ERDE_1.BIN")).size() / 2));
  StartWalk(std::vector<std::optional<QString>>(8, Keep));
  ASSERT_TRUE(WaitFor([&] { return !errors.empty(); })) << "no error box";
  EXPECT_EQ(errors.front().fileName, "ERDE_1.BIN");
  ASSERT_TRUE(WalkToTheSummary());
  EXPECT_EQ(errors.size(), 1u) << "the error is reported once";
}

// The program in a child: two walks with the default answers, and the map file lost
// between them. Runs in the child of a death test; never returns. It reports on the
// standard error what the error box said and whether the message stands on the
// window as a line of text; the program's own ending is its exit status.
[[noreturn]] void TwoWalksLosingAMapFileBetween(const char* lost, bool onlyTheMessageOnTheScreen) {
  constexpr int FixtureFailed = 7;  // the child could not set up or walk the first walk
  constexpr int WentOn = 3;         // the program went on without the map file
  // No terminal: the message is confirmed in its error box, not by a line of input.
  const int noInput = ::open("/dev/null", O_RDONLY);
  if (noInput < 0 || ::dup2(noInput, STDIN_FILENO) < 0) std::_Exit(FixtureFailed);

  QTemporaryDir folder;
  if (!folder.isValid() || !CopyProgramData(folder.path())) std::_Exit(FixtureFailed);
  // The program ends by std::exit, past the folder's destructor.
  static std::string folderPath;
  folderPath = folder.path().toStdString();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folderPath, ignored);
  });
  QDir::setCurrent(folder.path());
  graphics::Screen screen;
  graphics::TGrundfenster window(screen, base::DeriveProgramPaths(folder.filePath("sonnenpfad").toStdString()));
  graphics::TEingabeDialog dialog(window);
  JourneyDriver driver(window, dialog, FastestPace, {.plainWorldMap = true, .installedDataFolder = ""});

  // What the box says, and what the window shows behind it: the message, written at
  // the text cursor as one line, is the ink in the cell row above the cursor.
  const std::string message = mapfiles::MissingMapFileMessage(lost);
  QTimer boxReader;
  QObject::connect(&boxReader, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    const graphics::DrawingKernel& kernel = screen.kernel;
    const QImage& picture = window.Image();
    const int cell = kernel.CellHeight();
    const int lineBottom = kernel.TextCursor().y - cell;
    const QRect line(0, lineBottom - cell, kernel.CellWidth() + kernel.TextWidth(message), cell + 1);
    const int inLine = InkPixels(picture, line);
    const int elsewhere = InkPixels(picture, picture.rect()) - inLine;
    const bool shown = inLine > 100 && (!onlyTheMessageOnTheScreen || elsewhere == 0);
    std::fprintf(stderr, "box:[%s] line:[%s] (%d pixels of ink in the line, %d elsewhere)\n",
                 box->text().toLatin1().constData(), shown ? "on the window" : "missing", inLine, elsewhere);
    box->accept();
  });
  boxReader.start(5);

  {
    ScriptedUser first(std::vector<std::optional<QString>>(8, Keep));
    if (!WaitFor([&driver] { return driver.State().Journey.SummaryShown; })) std::_Exit(FixtureFailed);
  }
  std::fprintf(stderr, "first walk done\n");
  if (!QFile::remove(folder.filePath(QString::fromLatin1(lost)))) std::_Exit(FixtureFailed);
  ScriptedUser second(std::vector<std::optional<QString>>(8, Keep));
  QTest::keyClick(&window, Qt::Key_Escape);
  WaitFor([] { return false; });
  std::fprintf(stderr, "the program went on without %s\n", lost);
  std::_Exit(WentOn);
}

// A map file that vanishes between two walks ends the program when the next walk's
// map is drawn: the message as a line on the window, confirmed in an error box (no
// terminal), and exit status 1.
TEST(FaultsBetweenWalksDeathTest, AMapFileThatVanishesEndsTheProgramWithItsMessage) {
  const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh child, not a fork of Qt's threads
  // The child ends by std::exit from inside the message loop, as the program does.
  const char* const lsanNow = std::getenv("LSAN_OPTIONS");
  const std::optional<std::string> previousLsan =
      lsanNow != nullptr ? std::optional<std::string>(lsanNow) : std::nullopt;
  ::setenv("LSAN_OPTIONS", test_support::ChildLsanOptions().c_str(), 1);
  const struct {
    const char* file;
    bool onlyTheMessageOnTheScreen;  // the coastlines come first: nothing else is drawn yet
    const char* expected;
  } cases[] = {
      {"ERDE_1.BIN", true, "first walk done.*box:\\[ \"ERDE_1\\.BIN\" nicht gefunden ! \\] line:\\[on the window\\]"},
      {"grenze_1.bin", false,
       "first walk done.*box:\\[ \"grenze_1\\.bin\" nicht gefunden ! \\] line:\\[on the window\\]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EXIT(TwoWalksLosingAMapFileBetween(c.file, c.onlyTheMessageOnTheScreen), ::testing::ExitedWithCode(1),
                c.expected);
  }
  GTEST_FLAG_SET(death_test_style, previousStyle);
  if (previousLsan) {
    ::setenv("LSAN_OPTIONS", previousLsan->c_str(), 1);
  } else {
    ::unsetenv("LSAN_OPTIONS");
  }
}

// --- Saving a picture that cannot be written ----------------------------------------

// A folder made read-only (0555) for as long as it exists, writable again afterwards.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) { ::chmod(path_.c_str(), 0555); }
  ~ReadOnlyFolder() { ::chmod(path_.c_str(), 0755); }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // Whether creating a file in it fails as it must, with EACCES.
  bool RefusesNewFiles() const {
    const std::string probe = path_ + "/probe.tmp";
    const int file = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (file >= 0) {
      ::close(file);
      ::unlink(probe.c_str());
      return false;
    }
    return errno == EACCES;
  }

 private:
  std::string path_;
};

// "s" saves the screen as sonnenpfad01.bmp, sonnenpfad02.bmp, … in the working
// folder. When a picture cannot be written — the folder takes no files, or the
// file system refuses the picture part way — the error box names it, the walk goes
// on, and nothing is left in the folder, no part of the picture and no temporary
// file. The next "s" saves the next picture, complete.
TEST_F(FaultsInTheProgram, APictureThatCannotBeSavedLeavesNothingBehindAndTheWalkGoesOn) {
  StartWalk({Keep, Keep, Keep, Keep, Keep, Keep, "0.02", Keep});  // 2000 steps
  ASSERT_TRUE(WaitFor([this] { return Steps() >= 10; }));
  const QStringList before = Listing(workDir.path());

  const auto saveFails = [&](const char* picture) {
    errors.clear();
    Press('s');
    ASSERT_TRUE(WaitFor([&] { return !errors.empty(); })) << "no error box";
    const std::int64_t stepsAtTheError = errors.front().steps;
    ASSERT_FALSE(State().Journey.SummaryShown) << "the walk should still be on";
    EXPECT_TRUE(WaitFor([&] { return Steps() >= stepsAtTheError + 20; })) << "the walk stopped after the error";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().fileName, picture);
    EXPECT_EQ(errors.front().operation, "geschrieben");
    EXPECT_EQ(Listing(workDir.path()), before) << "the failed save left something behind";
  };
  const auto saveSucceeds = [&](const char* picture) {
    errors.clear();
    Press('s');
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(WorkFile(picture)) || !errors.empty(); }));
    EXPECT_TRUE(errors.empty());
    QStringList expected = before;
    expected.append(QString::fromLatin1(picture));
    expected.sort();
    EXPECT_EQ(Listing(workDir.path()), expected);
    const QImage saved(WorkFile(picture));
    EXPECT_EQ(saved.size(), window->size()) << "the whole screen";
    ASSERT_TRUE(QFile::remove(WorkFile(picture)));
  };

  {
    SCOPED_TRACE("a file size limit far below the picture's size");
    std::signal(SIGXFSZ, SIG_IGN);  // as the program's main does
    FileSizeLimit limit(rlim_t{64} * 1024);
    saveFails("sonnenpfad01.bmp");
  }
  saveSucceeds("sonnenpfad02.bmp");  // the failed picture used up its number
  {
    SCOPED_TRACE("a folder without write permission");
    test_support::WithoutPermissionOverride unprivileged;
    ReadOnlyFolder folder(workDir.path().toStdString());
    if (!folder.RefusesNewFiles())
      GTEST_SKIP() << "the folder takes new files even at mode 0555: running as root, and the thread's "
                      "CAP_DAC_OVERRIDE could not be dropped";
    saveFails("sonnenpfad03.bmp");
  }
  ASSERT_TRUE(WalkToTheSummary());

  // After the summary "s" still saves the screen, pixel for pixel.
  const QImage screen = window->Image().copy();
  Press('s');
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(WorkFile("sonnenpfad04.bmp")); }));
  EXPECT_EQ(QImage(WorkFile("sonnenpfad04.bmp")).convertToFormat(QImage::Format_RGB32), screen);
}

// --- A picture map that is no JPEG ---------------------------------------------------

constexpr QRgb PictureGreen = qRgb(60, 140, 60);  // the colour of the test's pictures

bool NearPictureGreen(QRgb c) {
  return std::abs(qRed(c) - 60) <= 12 && std::abs(qGreen(c) - 140) <= 12 && std::abs(qBlue(c) - 60) <= 12;
}

int PictureGreenPixels(const QImage& screen) {
  int count = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) count += NearPictureGreen(screen.pixel(x, y));
  return count;
}

// A picture of flat green under name, larger than the part of the screen it covers.
bool WritePicture(const QString& name, const char* format) {
  QImage picture(700, 800, QImage::Format_RGB32);
  picture.fill(QColor(PictureGreen));
  return picture.save(name, format, 95);
}

bool WriteBytes(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// One line of a packed map file through the points (degrees).
void WriteMapLine(const QString& name, const std::vector<std::pair<double, double>>& lonLatDeg) {
  std::vector<mapfiles::MapPoint> points;
  for (const auto& [lon, lat] : lonLatDeg)
    points.push_back(mapfiles::MapPointAt(lon * astro::DegreeFactor, lat * astro::DegreeFactor));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(
      mapfiles::EncodePackedLine(points, mapfiles::VariantOfFile(name.section('/', -1).toStdString()), true, bytes));
  ASSERT_TRUE(
      WriteBytes(name, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))));
}

// Under the picture map's name a file that cannot be decoded: the walk, which fits the
// picture, is drawn over the world map instead — its coastline and border drawn, the
// path in the world map's light blue, no pixel of the picture. A good picture under
// the same name is drawn, which shows that the cases would see one.
TEST_F(FaultsInTheProgram, APictureMapThatIsNoJpegFallsBackToTheWorldMap) {
  // A world map with lines across the default walk's map window (around 7.0° E and
  // 51.14° to 51.45° N), where the shipped map has none: a coastline along 51.25° N,
  // crossed late in the walk, and a border along 7.15° E, east of the first steps.
  std::vector<std::pair<double, double>> coast, border;
  for (int i = 0; i <= 40; ++i) coast.emplace_back(6.0 + 0.05 * i, 51.25);
  for (int i = 0; i <= 10; ++i) border.emplace_back(7.15, 51.1 + 0.04 * i);
  WriteMapLine(WorkFile("ERDE_1.BIN"), coast);
  WriteMapLine(WorkFile("grenze_1.bin"), border);

  const QString picture = WorkFile("UmgebungEssenk.jpg");
  struct Case {
    const char* name;
    std::function<bool()> write;
    bool drawn;  // the picture map is used
  };
  const Case cases[] = {
      {"a text file", [&] { return WriteBytes(picture, "Das ist keine Karte.\n"); }, false},
      {"an empty file", [&] { return WriteBytes(picture, {}); }, false},
      {"a PNG picture", [&] { return WritePicture(picture, "PNG"); }, false},
      {"a JPEG cut to half",
       [&] {
         if (!WritePicture(picture, "JPG")) return false;
         QFile file(picture);
         return file.resize(file.size() / 2);
       },
       false},
      {"a good JPEG", [&] { return WritePicture(picture, "JPG"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.write());
    driver->Maps().pictures.pictures.clear();  // the picture of the case before
    ResumeWalk();
    StartWalk(std::vector<std::optional<QString>>(8, Keep));
    // The start screen and the first steps, well before the path reaches the coastline.
    HoldWalk();
    for (int step = 0; step < 3; ++step) driver->JourneyTick();
    const QImage screen = window->Image().copy();
    const journey::JourneyState& journey = State().Journey;
    ASSERT_LT(journey.StepCount, 10);

    EXPECT_TRUE(errors.empty()) << "a picture map that cannot be read is no error";
    EXPECT_EQ(journey.PictureMap, c.drawn);
    const base::ColorIndex pathColour = c.drawn ? base::ColorWhite : base::ColorLightBlue;
    EXPECT_TRUE(IsColour(Kernel(), screen, journey.LastPixelX, journey.LastPixelY, pathColour)) << "the path's colour";
    const int green = PictureGreenPixels(screen);
    if (c.drawn) {
      EXPECT_GT(green, 300000) << "the picture, 700 x 800 pixels from the top-left corner";
      continue;
    }
    EXPECT_EQ(green, 0) << "pixels of the picture";
    const graphics::WorldWindow& world = programScreen.world;
    EXPECT_EQ(world.PixelX2, Kernel().GetMaxY()) << "the square viewport of the world map";
    // The map's part left of the start texts and above the help line: black is only
    // the coastline there, light red the border besides the start marker.
    const QRect map(0, 0, Kernel().GetMaxX() * 2 / 3, Kernel().GetMaxY() - 40);
    EXPECT_GT(PixelsOfColour(Kernel(), screen, map, base::ColorBlack), 300) << "the coastline of the world map";
    EXPECT_GT(PixelsOfColour(Kernel(), screen, map, base::ColorLightRed), 300) << "the border of the world map";
  }
}

// --- The key buffer, through the window's key handling ----------------------------

// One key press and the code it leaves in the key buffer.
struct KeyStroke {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  char character;  // typed as this character when not 0
  std::uint8_t code;
};

// Every kind of key the window maps: the printable characters, the function keys
// alone and with Shift, the navigation keys, Enter, Esc and Backspace.
std::vector<KeyStroke> KindsOfKeys() {
  std::vector<KeyStroke> keys;
  for (char c = ' '; c <= '~'; ++c) keys.push_back({Qt::Key_unknown, Qt::NoModifier, c, static_cast<std::uint8_t>(c)});
  for (int i = 0; i < 12; ++i) {
    const auto key = static_cast<Qt::Key>(Qt::Key_F1 + i);
    keys.push_back({key, Qt::NoModifier, 0, static_cast<std::uint8_t>(1 + i)});
    keys.push_back({key, Qt::ShiftModifier, 0, static_cast<std::uint8_t>(28 + i)});
  }
  const Qt::Key navigation[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Home,
                                Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Insert, Qt::Key_Delete};
  for (std::uint8_t i = 0; i < 10; ++i)
    keys.push_back({navigation[i], Qt::NoModifier, 0, static_cast<std::uint8_t>(13 + i)});
  keys.push_back({Qt::Key_Return, Qt::NoModifier, 0, 23});
  keys.push_back({Qt::Key_Escape, Qt::NoModifier, 0, 27});
  keys.push_back({Qt::Key_Backspace, Qt::NoModifier, 0, 8});
  return keys;
}

// The drawing window alone, with no application behind its hooks: nothing reads the
// key buffer but the test.
class FaultsOfTheKeyBuffer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)); }

  void Press(const KeyStroke& stroke) {
    if (stroke.character != 0) {
      QTest::keyClick(&window, stroke.character);
    } else {
      QTest::keyClick(&window, stroke.key, stroke.modifiers);
    }
  }

  // The codes read from the buffer until it is empty.
  std::vector<std::uint8_t> ReadAll() {
    std::vector<std::uint8_t> codes;
    while (window.KeyPressed()) codes.push_back(window.ReadKey());
    return codes;
  }

  graphics::Screen screen;
  graphics::TGrundfenster window{screen};
};

// 255 unread keys fill the buffer; keys beyond them are lost, and only they: reading
// gives the first 255 in order. One key read makes room for exactly one more, and an
// empty buffer takes keys again.
TEST_F(FaultsOfTheKeyBuffer, OnlyTheKeysBeyond255AreLostThroughTheWindowsKeys) {
  const std::vector<KeyStroke> kinds = KindsOfKeys();
  std::vector<KeyStroke> strokes;
  for (std::size_t i = 0; strokes.size() < 255 + 20; ++i) strokes.push_back(kinds[(i * 7) % kinds.size()]);

  for (const KeyStroke& stroke : strokes) Press(stroke);
  ASSERT_EQ(window.Keys().Size(), 255u);
  const std::uint8_t oldest = window.ReadKey();  // room for one key
  Press({Qt::Key_unknown, Qt::NoModifier, 'x', 'x'});
  Press({Qt::Key_unknown, Qt::NoModifier, 'y', 'y'});  // lost: the buffer is full again

  std::vector<std::uint8_t> expected;
  for (std::size_t i = 1; i < 255; ++i) expected.push_back(strokes[i].code);
  expected.push_back('x');
  EXPECT_EQ(oldest, strokes[0].code);
  EXPECT_EQ(ReadAll(), expected);
  EXPECT_EQ(window.ReadKey(), 0) << "an empty buffer reads as 0";

  Press({Qt::Key_F5, Qt::NoModifier, 0, 5});
  Press({Qt::Key_unknown, Qt::NoModifier, 'z', 'z'});
  EXPECT_EQ(ReadAll(), (std::vector<std::uint8_t>{5, 'z'}));
}

// --- Walks of millions of steps with the calculator ------------------------------

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SanitizerBuild = true;
#else
constexpr bool SanitizerBuild = false;
#endif
#else
constexpr bool SanitizerBuild = false;
#endif

// The peak resident memory of a process's current program, from /proc: VmHWM, kB;
// nothing once the process has ended.
std::optional<long> PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return std::nullopt;
}

struct CalculatorRun {
  int exitStatus = -1;  // -1: it did not end normally
  long peakResidentKb = 0;
  double seconds = 0.0;
};

// Runs the calculator with arguments, its standard output into outputFile, and
// follows its peak resident memory until it ends. The peak is read from the
// process's own high-water mark while it runs, not from wait4's ru_maxrss: that
// counts the memory of the process before its exec, a copy of this test program
// of a hundred megabytes and more, and would hide the calculator's own use.
CalculatorRun RunCalculator(const std::vector<std::string>& arguments, const std::string& outputFile) {
  std::vector<std::string> words{SONNENPFAD_CLI};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // AddressSanitizer holds freed blocks back from reuse (its quarantine, 256 MB by
  // default), so a program that allocates and frees a little per point grows to that
  // size while keeping nothing. A small quarantine keeps the measure to what the
  // calculator keeps; the checks on every access stay.
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
  if (SanitizerBuild) {
    const auto asan = std::find_if(environment.begin(), environment.end(),
                                   [](const std::string& v) { return v.rfind("ASAN_OPTIONS=", 0) == 0; });
    if (asan == environment.end()) {
      environment.emplace_back("ASAN_OPTIONS=quarantine_size_mb=4");
    } else {
      *asan += ":quarantine_size_mb=4";
    }
  }
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  CalculatorRun run;
  int execDone[2];
  if (::pipe2(execDone, O_CLOEXEC) != 0) return run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(execDone[1]);
  if (pid < 0) {
    ::close(execDone[0]);
    return run;
  }
  // The pipe closes with the exec (or the child's end): from then on /proc shows the
  // calculator, no longer the copy of this program.
  char ignored;
  while (::read(execDone[0], &ignored, 1) < 0 && errno == EINTR) {
  }
  ::close(execDone[0]);
  int status = 0;
  for (;;) {
    if (const std::optional<long> peak = PeakResidentKb(pid)) run.peakResidentKb = std::max(run.peakResidentKb, *peak);
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) return run;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  return run;
}

// The "steps" of the calculator's JSON summary in file, -1 when there is none.
long StepsOfJsonSummary(const std::string& file) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("\"steps\":");
    if (at != std::string::npos) return std::strtol(line.c_str() + at + 8, nullptr, 10);
  }
  return -1;
}

long LinesOf(const std::string& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return -1;
  std::vector<char> buffer(1 << 20);
  long lines = 0;
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
    lines += std::count(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got), '\n');
  std::fclose(in);
  return lines;
}

// What the calculator may keep beyond a short walk's working set, however long the
// walk: its state is a fixed record, the track goes to its file point by point. A
// point kept in memory takes 40 bytes at least (its five numbers); at the step
// counts below that comes to twice this bound and more.
constexpr long GrowthBoundKb = 16L * 1024;

// The longest day at Essen at 5 km/h: a step of stepKm takes 83 km / stepKm steps.
// The short walk takes a hundredth of them, enough for its working set to show.
struct LongWalk {
  const char* step;
  const char* shortStep;
  long minimumSteps;
};

// Release: millions of steps. The sanitizer build is some ten times slower per step
// and gets fewer, still far more than the growth bound could hide.
constexpr LongWalk WalkWithoutTrack =
    SanitizerBuild ? LongWalk{"0.0001", "0.01", 800'000} : LongWalk{"0.000025", "0.0025", 3'000'000};
constexpr LongWalk WalkWithTrack =
    SanitizerBuild ? LongWalk{"0.0001", "0.01", 800'000} : LongWalk{"0.00004", "0.004", 2'000'000};

class FaultsOfLongWalks : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  std::string File(const char* name) const { return folder.filePath(QString::fromLatin1(name)).toStdString(); }

  // The long walk's peak memory exceeds the short walk's by less than GrowthBoundKb;
  // the message counts both walks in counted ("steps", "points"). The long walk's
  // measures go into the test's record.
  void ExpectBoundedGrowth(const CalculatorRun& shortRun, const CalculatorRun& longRun, long steps,
                           const char* counted) {
    EXPECT_LT(longRun.peakResidentKb - shortRun.peakResidentKb, GrowthBoundKb)
        << "peak " << shortRun.peakResidentKb << " kB for " << StepsOfJsonSummary(File("short.json")) << " " << counted
        << ", " << longRun.peakResidentKb << " kB for " << steps << " " << counted;
    RecordProperty("steps", std::to_string(steps));
    RecordProperty("seconds", std::to_string(longRun.seconds));
    RecordProperty("peak_kb", std::to_string(longRun.peakResidentKb));
    RecordProperty("short_walk_peak_kb", std::to_string(shortRun.peakResidentKb));
  }

  QTemporaryDir folder;
};

TEST_F(FaultsOfLongWalks, MillionsOfStepsRunInBoundedMemory) {
  const LongWalk walk = WalkWithoutTrack;
  const CalculatorRun shortRun =
      RunCalculator({"walk", "--date", "21.6.2005", "--step", walk.shortStep, "--json"}, File("short.json"));
  const CalculatorRun longRun =
      RunCalculator({"walk", "--date", "21.6.2005", "--step", walk.step, "--json"}, File("long.json"));
  ASSERT_EQ(shortRun.exitStatus, 0);
  ASSERT_EQ(longRun.exitStatus, 0);
  const long steps = StepsOfJsonSummary(File("long.json"));
  EXPECT_GE(steps, walk.minimumSteps);
  EXPECT_GT(shortRun.peakResidentKb, 0);
  ExpectBoundedGrowth(shortRun, longRun, steps, "steps");
}

TEST_F(FaultsOfLongWalks, ATrackOfMillionsOfPointsIsWrittenInBoundedMemory) {
  const LongWalk walk = WalkWithTrack;
  const CalculatorRun shortRun =
      RunCalculator({"walk", "--date", "21.6.2005", "--step", walk.shortStep, "--json", "--track", File("short.csv")},
                    File("short.json"));
  const CalculatorRun longRun = RunCalculator(
      {"walk", "--date", "21.6.2005", "--step", walk.step, "--json", "--track", File("long.csv")}, File("long.json"));
  ASSERT_EQ(shortRun.exitStatus, 0);
  ASSERT_EQ(longRun.exitStatus, 0);
  const long steps = StepsOfJsonSummary(File("long.json"));
  EXPECT_GE(steps, walk.minimumSteps);
  EXPECT_EQ(LinesOf(File("long.csv")), steps + 2) << "the header, the start and a point per step";
  ExpectBoundedGrowth(shortRun, longRun, steps, "points");
  QFile::remove(QString::fromStdString(File("long.csv")));  // some hundred megabytes
}

}  // namespace
}  // namespace app
