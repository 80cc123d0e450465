#pragma once

// The program's pieces as the tests of journey_driver_tests set them up: the message
// loop waited on, the shipped map data in a working folder, the program in process,
// its prompts on the drawing window, what its screen shows, and the environment of
// its child processes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/journey_driver.h"
#include "app/journey_parameters.h"
#include "base/colors.h"
#include "base/program_paths.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "graphics/kernel.h"
#include "journey/journey_state.h"
#include "journey/parameter_texts.h"
#include "mapfiles/map_files.h"

namespace test_support {

inline constexpr int PatienceMs = 20000;  // ms; a walk with its map takes well under a second

// Runs the message loop until condition holds or patienceMs have passed, testing it
// every millisecond. Unlike QTest::qWaitFor, which sleeps 10 ms between its rounds,
// this lets the timer tick at its own rate, so that a walk goes at the speed it has
// in the program. Returns whether condition holds at the end.
inline bool WaitFor(const std::function<bool()>& condition, int patienceMs = PatienceMs) {
  if (condition()) return true;
  QEventLoop loop;
  QElapsedTimer clock;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (condition() || clock.elapsed() > patienceMs) loop.quit();
  });
  clock.start();
  poll.start(1);
  loop.exec();
  return condition();
}

// Empties the drawing window's key buffer.
inline void DrainKeys() {
  while (graphics::KeyPressed()) graphics::ReadKey();
}

// The map files the program reads, by the bare names it opens them under.
inline const char* const MapFiles[] = {"CITY.DAT",   "ECLGRAPH.DAT", "ERDE.BIN",   "ERDE_0.BIN",
                                       "ERDE_1.BIN", "grenze_1.bin", "lake_1.bin", "lake_2.bin"};

// The shipped copy of the data file name.
inline QString ShippedFile(const char* name) { return QStringLiteral(SONNENPFAD_DATA_DIR "/") + QLatin1String(name); }

// Copies the shipped map data into folder, leaving out the file named left (none
// when empty). Fails naming the first file that could not be copied.
inline ::testing::AssertionResult CopyMapData(const QString& folder, const QString& left = QString()) {
  for (const char* name : MapFiles) {
    if (left == QLatin1String(name)) continue;
    if (!QFile::copy(ShippedFile(name), folder + "/" + name))
      return ::testing::AssertionFailure() << "could not copy " << name << " into " << folder.toStdString();
  }
  return ::testing::AssertionSuccess();
}

// The whole map data and the title text "sonnenpfad.txt" into folder: what the
// program named "sonnenpfad" in that folder finds beside it.
inline ::testing::AssertionResult CopyProgramData(const QString& folder) {
  if (::testing::AssertionResult copied = CopyMapData(folder); !copied) return copied;
  if (!QFile::copy(ShippedFile("sonnenpfad.txt"), folder + "/sonnenpfad.txt"))
    return ::testing::AssertionFailure() << "could not copy sonnenpfad.txt into " << folder.toStdString();
  return ::testing::AssertionSuccess();
}

// The program as it runs, in process: drawing window, input dialog and the journey
// driver connected to them, in a working folder of its own with a copy of the map
// data, under the program name "sonnenpfad" with the shipped title text beside it.
// Afterwards the hooks, the missing-map-file handler, the program paths and the
// working directory are as before.
class ProgramInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(workDir.isValid());
    ASSERT_TRUE(CopyProgramData(workDir.path()));
    previousDir = QDir::currentPath();
    QDir::setCurrent(workDir.path());
    previousPaths = graphics::WindowState().paths;
    graphics::WindowState().paths = base::DeriveProgramPaths(workDir.filePath("sonnenpfad").toStdString());

    app::DriverState() = app::JourneyDriverState{};
    graphics::InitDone = false;
    window = std::make_unique<graphics::TGrundfenster>();
    new graphics::TEingabeDialog(window.get());  // owned by the window
    app::ConnectJourneyDriver();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    DrainKeys();
  }

  void TearDown() override {
    graphics::TickHook = graphics::DoNothing;
    graphics::InitHook = graphics::DoNothing;
    graphics::InitDone = false;
    mapfiles::MapFileState().missingMapFile = mapfiles::ExitForMissingMapFile;
    window.reset();
    DrainKeys();
    graphics::WindowState().paths = previousPaths;
    QDir::setCurrent(previousDir);
  }

  // Steps of the walk on, or of the last one.
  static std::int32_t Steps() { return app::DriverState().Journey.StepCount; }

  void Press(char key) { QTest::keyClick(window.get(), key); }

  QTemporaryDir workDir;
  QString previousDir;
  base::ProgramPaths previousPaths;
  std::unique_ptr<graphics::TGrundfenster> window;
};

// The drawing window with its input dialog, and the texts and state of a walk set to
// the defaults: the prompts of a walk can be asked.
class PromptsOfAWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<graphics::TGrundfenster>();
    new graphics::TEingabeDialog(window.get());  // owned by the window
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    bool defaultsSet = false;
    app::SetJourneyDefaults(defaultsSet, texts, state);
    ASSERT_TRUE(defaultsSet);
  }
  void TearDown() override { window.reset(); }

  std::unique_ptr<graphics::TGrundfenster> window;
  journey::ParameterTexts texts;
  journey::JourneyState state;
};

// Whether the pixel (x, y) of image lies on it and has exactly the colour of palette
// entry color.
inline bool IsColour(const QImage& image, int x, int y, base::ColorIndex color) {
  const QRgb wanted = graphics::Kernel().Colors()[static_cast<std::size_t>(color)] | 0xff000000u;
  return image.rect().contains(x, y) && (image.pixel(x, y) | 0xff000000u) == wanted;
}

// Pixels of image inside rect in exactly the colour of palette entry color.
inline int PixelsOfColour(const QImage& image, const QRect& rect, base::ColorIndex color) {
  const QRect area = rect.intersected(image.rect());
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += IsColour(image, x, y, color);
  return count;
}

// Pixels of image inside rect that are not white.
inline int InkPixels(const QImage& image, const QRect& rect) {
  const QRect area = rect.intersected(image.rect());
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += (image.pixel(x, y) | 0xff000000u) != 0xffffffffu;
  return count;
}

// LSAN_OPTIONS for a child of the test program: those of the test's environment and
// the leak suppressions the children need under LeakSanitizer. A program that ends
// by std::exit from inside the message loop, as Ctrl+C, the cancel button and a
// missing map file end it, leaves fontconfig's blocks held.
inline std::string ChildLsanOptions() {
  const char* const now = std::getenv("LSAN_OPTIONS");
  std::string options = now != nullptr ? now : "";
  if (!options.empty()) options += ':';
  return options + "suppressions=" SONNENPFAD_PROBE_SUPPRESSIONS;
}

// The environment of the test for a child process: with ChildLsanOptions(), and on
// the offscreen platform unless the test runs on another.
inline QProcessEnvironment ChildEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LSAN_OPTIONS"), QString::fromLocal8Bit(ChildLsanOptions()));
  if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return environment;
}

}  // namespace test_support
