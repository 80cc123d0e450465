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
#include "app/pace.h"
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

// Empties the key buffer of window.
inline void DrainKeys(graphics::TGrundfenster& window) {
  while (window.KeyPressed()) window.ReadKey();
}

// Whether hook is graphics::DoNothing.
inline bool DoesNothing(const graphics::Procedure& hook) {
  const auto* const function = hook.target<void (*)()>();
  return function != nullptr && *function == &graphics::DoNothing;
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

// The program as it runs, in process: its own screen, drawing window, input dialog
// and journey driver, in a working folder of its own with a copy of the map data,
// under the program name "sonnenpfad" with the shipped title text beside it. It
// walks at startPace, by default the fastest, one step per tick, so that a walk is
// over in a moment, on the maps startScene chooses. Afterwards the working directory is as before.
class ProgramInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(workDir.isValid());
    ASSERT_TRUE(CopyProgramData(workDir.path()));
    previousDir = QDir::currentPath();
    QDir::setCurrent(workDir.path());
    window = std::make_unique<graphics::TGrundfenster>(
        programScreen, base::DeriveProgramPaths(workDir.filePath("sonnenpfad").toStdString()));
    dialog = std::make_unique<graphics::TEingabeDialog>(*window);
    driver = std::make_unique<app::JourneyDriver>(*window, *dialog, startPace, startScene);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    DrainKeys(*window);
  }

  void TearDown() override {
    driver.reset();
    dialog.reset();
    window.reset();
    QDir::setCurrent(previousDir);
  }

  const app::JourneyDriverState& State() const { return driver->State(); }

  // Steps of the walk on, or of the last one.
  std::int64_t Steps() const { return State().Journey.StepCount; }

  graphics::DrawingKernel& Kernel() { return programScreen.kernel; }

  void Press(char key) { QTest::keyClick(window.get(), key); }

  // Stops the ticks from reaching the driver, and lets them reach it again.
  void HoldWalk() { window->TickHook = graphics::DoNothing; }
  void ResumeWalk() {
    window->TickHook = [this] { driver->JourneyTick(); };
  }

  // Waits until the walk has been set up and the timer is no longer driving it: from
  // then on each JourneyTick() of the test is one tick.
  void TakeOverTheTicks() {
    ASSERT_TRUE(WaitFor([this] {
      if (!State().InitDone) return false;
      HoldWalk();
      return true;
    }));
  }

  // Whether both hooks of the window do nothing.
  bool HooksHeld() const { return DoesNothing(window->InitHook) && DoesNothing(window->TickHook); }

  long double startPace = app::FastestPace;  // set it before SetUp
  // Set it before SetUp. The shipped data folder stands for the installed one, where the
  // program finds the detail map.
  scene::SceneOptions startScene{.plainWorldMap = false, .installedDataFolder = SONNENPFAD_DATA_DIR};
  QTemporaryDir workDir;
  QString previousDir;
  graphics::Screen programScreen;
  std::unique_ptr<graphics::TGrundfenster> window;
  std::unique_ptr<graphics::TEingabeDialog> dialog;
  std::unique_ptr<app::JourneyDriver> driver;
};

// The drawing window with its input dialog, and the texts and state of a walk set to
// the defaults: the prompts of a walk can be asked.
class PromptsOfAWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool defaultsSet = false;
    app::SetJourneyDefaults(programScreen.kernel, defaultsSet, texts, state);
    ASSERT_TRUE(defaultsSet);
  }

  graphics::DrawingKernel& Kernel() { return programScreen.kernel; }

  graphics::Screen programScreen;
  graphics::TGrundfenster window{programScreen};
  graphics::TEingabeDialog dialog{window};
  journey::ParameterTexts texts;
  journey::JourneyState state;
};

// Whether the pixel (x, y) of image lies on it and has exactly the colour of palette
// entry color of kernel.
inline bool IsColour(const graphics::DrawingKernel& kernel, const QImage& image, int x, int y, base::ColorIndex color) {
  const QRgb wanted = kernel.Colors()[static_cast<std::size_t>(color)] | 0xff000000u;
  return image.rect().contains(x, y) && (image.pixel(x, y) | 0xff000000u) == wanted;
}

// Pixels of image inside rect in exactly the colour of palette entry color of kernel.
inline int PixelsOfColour(const graphics::DrawingKernel& kernel, const QImage& image, const QRect& rect,
                          base::ColorIndex color) {
  const QRect area = rect.intersected(image.rect());
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += IsColour(kernel, image, x, y, color);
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
