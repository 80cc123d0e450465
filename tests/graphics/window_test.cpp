/*
 * Opens real drawing windows under QTest and checks what reaches the key buffer, the tick hooks,
 * the caption and the screen. A Screen owns the kernel, the window binds its picture to that
 * kernel, and the tests draw through the kernel and read back through the window. Ticks arrive
 * only while Qt's event loop runs, so the tests wait on conditions instead of sleeping for a fixed
 * time. What ends the whole program is tried in a child process, and the comparison with the real
 * screen runs only under X.
 */
#include "graphics/drawing_window.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPaintEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "graphics/kernel.h"

namespace graphics {
namespace {

constexpr int PatienceMs = 5000;  // ms; generous bound for waits that normally end within a few ticks

// Runs the event loop while it polls, so ticks, timers and paint events are delivered during the
// wait. False means the time ran out.
bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, PatienceMs); }

// Empties the buffer as it reads, so the codes of one key cannot leak into the check of the next.
std::string WaitingCodes(TGrundfenster& window) {
  std::string codes;
  while (window.KeyPressed()) codes.push_back(static_cast<char>(window.ReadKey()));
  return codes;
}

// Each test gets a fresh window that is already exposed, with nothing drawn and no hooks assigned.
class DrawingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TGrundfenster>(screen);
    // A fatal failure here makes googletest skip the test body, so no test works on a window that
    // never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  DrawingKernel& kernel() { return screen.kernel; }

  // Declared before the window because members are destroyed in reverse order: the window refers
  // to this screen and has to go first.
  Screen screen;
  std::unique_ptr<TGrundfenster> window;
};

TEST_F(DrawingWindow, CoversTheScreenFramelessWithAWhitePictureBoundToTheKernel) {
  const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window->geometry(), screenArea);
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(window->font().pixelSize(), 13);
  EXPECT_TRUE(window->font().fixedPitch());

  EXPECT_EQ(window->Image().size(), screenArea.size());
  EXPECT_EQ(window->Image().format(), QImage::Format_RGB32);
  // A reference picture of the same size and format, since QImage's comparison looks at the
  // contents pixel by pixel and at the size.
  QImage white(screenArea.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_EQ(window->Image(), white);
  EXPECT_EQ(kernel().ScreenWidth(), screenArea.width());
  EXPECT_EQ(kernel().ScreenHeight(), screenArea.height());
  EXPECT_EQ(kernel().GetMaxX(), screenArea.width() - 1);
  EXPECT_EQ(kernel().TextCursor().x, kernel().CellWidth());
  EXPECT_GT(kernel().CellHeight(), 0);

  // Destroying the window must also unbind the picture. GetMaxX is the width less one, so a kernel
  // without a picture reports 0 - 1 = -1.
  window.reset();
  EXPECT_EQ(kernel().GetMaxX(), -1) << "the picture went with the window";
}

struct ClickCase {
  const char* name;
  Qt::Key key;
  char letter;  // when not 0, typed as this character (its text), else as key
  Qt::KeyboardModifiers modifiers;
  // The bytes expected in the buffer, in order; empty when the key must store nothing.
  std::string codes;
};

TEST_F(DrawingWindow, KeysPressedInTheWindowReachTheKeyBuffer) {
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                              alt = Qt::AltModifier;
  // The codes are the program's own, not ASCII throughout: Enter gives 17 hex, while 0D hex, the
  // ASCII carriage return, is the left arrow. Shift+F5 shares 20 hex with the space. Shift and
  // Ctrl leave the arrow's code alone, yet Ctrl or Alt silences F5. Ctrl+Shift+C only stores 03
  // hex, whereas Ctrl+C without Shift ends the program and is therefore tried in the probe.
  const ClickCase cases[] = {
      {"Enter", Qt::Key_Return, 0, none, "\x17"},
      {"Left arrow", Qt::Key_Left, 0, none, "\x0d"},
      {"F5", Qt::Key_F5, 0, none, "\x05"},
      {"Shift+F5", Qt::Key_F5, 0, shift, "\x20"},
      {"Ctrl+F5", Qt::Key_F5, 0, ctrl, ""},
      {"Alt+F5", Qt::Key_F5, 0, alt, ""},
      {"Shift+Left", Qt::Key_Left, 0, shift, "\x0d"},
      {"Ctrl+Left", Qt::Key_Left, 0, ctrl, "\x0d"},
      {"Delete", Qt::Key_Delete, 0, none, "\x16"},
      {"letter s", Qt::Key_S, 's', none, "s"},
      {"capital E", Qt::Key_E, 'E', shift, "E"},
      {"digit", Qt::Key_4, '4', none, "4"},
      {"Esc", Qt::Key_Escape, 0, none, "\x1b"},
      {"Backspace", Qt::Key_Backspace, 0, none, "\x08"},
      {"Ctrl+Shift+C", Qt::Key_C, 0, ctrl | shift, "\x03"},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.letter != 0)
      QTest::keyClick(window.get(), c.letter, c.modifiers);
    else
      QTest::keyClick(window.get(), c.key, c.modifiers);
    EXPECT_EQ(WaitingCodes(*window), c.codes);
  }
  EXPECT_EQ(window->ReadKey(), 0) << "an empty buffer reads as 0";
  EXPECT_FALSE(window->KeyPressed());
}

// Of 256 presses of a, 255 fit and the last is dropped, as is b. Reading one a frees one place,
// which c takes, so 254 a's and the c remain.
TEST_F(DrawingWindow, KeyBufferDropsKeysBeyond255UntilOneIsRead) {
  for (int i = 0; i < 256; ++i) QTest::keyClick(window.get(), 'a');
  QTest::keyClick(window.get(), 'b');
  EXPECT_EQ(window->Keys().Size(), 255u);
  EXPECT_EQ(window->ReadKey(), 'a');
  QTest::keyClick(window.get(), 'c');
  const std::string codes = WaitingCodes(*window);
  ASSERT_EQ(codes.size(), 255u);
  EXPECT_EQ(codes.substr(0, 254), std::string(254, 'a'));
  EXPECT_EQ(codes.back(), 'c') << "b was dropped, c stored after the ReadKey";
}

TEST_F(DrawingWindow, CaptionIsTheProgramNameAndComesBackOnTheNextTick) {
  const QString programName = QString::fromStdString(window->ProgramName());
  // The name comes from the path of the running executable, so the test holds whatever the test
  // binary is called.
  EXPECT_EQ(programName.toStdString(),
            base::DeriveProgramPaths(QCoreApplication::applicationFilePath().toStdString()).programName);
  EXPECT_EQ(window->windowTitle(), programName);

  kernel().InitPalette();
  kernel().OutTextXY(20, 40, "Titel", base::ColorRed);
  kernel().DrawLine(0, 0, 200, 100, base::ColorBlue);
  // Nothing in the test sets the caption back; only a tick can, which is why the wait has to run
  // the event loop.
  window->setWindowTitle(QStringLiteral("etwas anderes"));
  EXPECT_TRUE(WaitFor([&] { return window->windowTitle() == programName; }));
}

TEST_F(DrawingWindow, TicksBeforeTheHooksAreAssignedCallTheDoNothingProcedure) {
  for (const Procedure* hook : {&window->InitHook, &window->TickHook}) {
    // std::function::target gives null unless the stored callable has exactly this type, so a
    // lambda or an empty hook fails the next line instead of being dereferenced.
    const auto* const procedure = hook->target<void (*)()>();
    ASSERT_NE(procedure, nullptr);
    EXPECT_EQ(*procedure, &DoNothing);
  }
  const QImage before = window->Image();
  window->setWindowTitle(QStringLiteral("x"));
  // The caption being restored is the proof that a tick ran. Without it the checks below would
  // also pass if no tick had come.
  ASSERT_TRUE(WaitFor([&] { return window->windowTitle() != QStringLiteral("x"); })) << "no tick came";
  QTest::qWait(20);
  EXPECT_EQ(window->Image(), before);
  EXPECT_FALSE(window->KeyPressed());
}

TEST_F(DrawingWindow, EveryTickCallsTheCurrentTickHook) {
  int countedTicks = 0;
  int switchingTicks = 0;
  // A hook that replaces itself while it runs: it must still run to its end.
  window->TickHook = [&] {
    window->TickHook = [&] { ++countedTicks; };
    // Stands after the assignment on purpose: it uses the captures of the closure that was just
    // replaced, so that closure must live until the call returns.
    ++switchingTicks;
  };
  EXPECT_TRUE(WaitFor([&] { return countedTicks >= 20; }));
  EXPECT_EQ(switchingTicks, 1) << "a hook that reassigns TickHook is not called again";
}

TEST_F(DrawingWindow, AHookCanDelayItsNextTickOrWaitForAKeyAndAKeyBringsItAtOnce) {
  using namespace std::chrono_literals;
  constexpr qint64 AtOnceMs = 100;
  QElapsedTimer clock;
  // The index identifies the tick: ticks[0] asks for the 300 ms delay, ticks[2] for the 10 s one
  // and ticks[3] for the wait for a key.
  std::vector<qint64> ticks;  // ms
  window->TickHook = [&] {
    ticks.push_back(clock.elapsed());
    if (ticks.size() == 1) window->DelayNextTick(300ms);
    // Ten seconds is longer than PatienceMs, so a key that failed to cut this delay short would
    // make the wait time out.
    if (ticks.size() == 3) window->DelayNextTick(10s);
    if (ticks.size() == 4) window->TickOnNextKey();
  };
  clock.start();
  ASSERT_TRUE(WaitFor([&] { return ticks.size() >= 3; }));
  EXPECT_GE(ticks[1] - ticks[0], 300);
  EXPECT_LT(ticks[2] - ticks[1], AtOnceMs) << "the delay held for one tick only";

  QTest::qWait(50);
  // The argument is the index of the awaited tick, so the wait ends once the list is longer than
  // it. The ASSERT leaves only this lambda, not the test.
  const auto pressAndWaitForTick = [&](std::size_t tick) {
    QTest::keyClick(window.get(), 'a');
    // Taken after the click has been handled. A tick that ran within the click gives a difference
    // of zero or less, which passes as well.
    const qint64 pressed = clock.elapsed();
    ASSERT_TRUE(WaitFor([&] { return ticks.size() > tick; }));
    EXPECT_LT(ticks[tick] - pressed, AtOnceMs) << "tick " << tick;
  };
  pressAndWaitForTick(3);  // during the wait of 10 s
  // After the fourth tick asked for a key, 200 ms without one must bring no tick; at the normal
  // rate there would be many.
  QTest::qWait(200);
  EXPECT_EQ(ticks.size(), 4u) << "a tick came without a key";
  pressAndWaitForTick(4);
  // From ticks[4] on the hook asks for nothing, so the normal rate is back: ticks[24] - ticks[4]
  // spans 20 intervals, with 500 ms as a generous bound.
  ASSERT_TRUE(WaitFor([&] { return ticks.size() >= 25; }));
  EXPECT_LT(ticks[24] - ticks[4], 500) << "20 ticks of 1 ms";
}

// A tick hook that throws an IoError on its first tick and counts every tick.
Procedure FailOnFirstTick(int& ticks) {
  // The counter is raised before the throw, so the failing tick counts too and the second call no
  // longer throws. It is captured by reference and must outlive the hook's last call. The file
  // name is split after \xFC because a hex escape takes in the hex digits that follow it, here the
  // d.
  return [&ticks] {
    if (++ticks == 1)
      throw base::IoError("S\xFC"
                          "d01.bmp",
                          "geschrieben", "Zugriff verweigert");
  };
}

TEST_F(DrawingWindow, IoErrorInATickIsReportedAndTheTicksGoOn) {
  std::vector<std::string> reported;
  // Replaces the message box, which would block the test until someone closed it.
  window->reportIoError = [&](const base::IoError& error) { reported.push_back(error.what()); };
  int ioErrorTicks = 0;
  window->TickHook = FailOnFirstTick(ioErrorTicks);
  // Ten ticks show that the exception did not stop the timer; one report shows that the nine ticks
  // after it reported nothing.
  EXPECT_TRUE(WaitFor([&] { return ioErrorTicks >= 10; }));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "Datei \"S\xFC"
                         "d01.bmp\" konnte nicht geschrieben werden: Zugriff verweigert");
}

TEST_F(DrawingWindow, IoErrorBoxShowsTheMessageInItsLatin1Characters) {
  QString shown;
  QTimer closer;
  // The box runs its own event loop inside the tick, so the test cannot go on until it closes.
  // This timer fires within that loop, notes the text and accepts the box. While no box is up the
  // cast gives null and nothing happens.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  closer.start(5);
  int ioErrorTicks = 0;
  window->TickHook = FailOnFirstTick(ioErrorTicks);
  EXPECT_TRUE(WaitFor([&] { return ioErrorTicks >= 5; }));
  // The message carries ü as the single Latin-1 byte FC, while this literal is UTF-8. They agree
  // only if the box decodes the message as Latin-1.
  EXPECT_EQ(shown, QString::fromUtf8("Datei \"Süd01.bmp\" konnte nicht geschrieben werden: Zugriff verweigert"));
}

// Collects the parts of the window that paint events covered.
class PaintRecorder : public QObject {
 public:
  QRegion painted;

 protected:
  // Only watches: returning false passes the event on, so the window still paints itself.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

TEST_F(DrawingWindow, PaintsOnlyTheDamageAndKeepsWhatWasDrawn) {
  kernel().InitPalette();
  // A full paint still pending would cover the point (300, 300) and spoil the check below, so it
  // is flushed before the recorder is installed.
  window->repaint();  // the full paint after showing, done now rather than later
  QCoreApplication::processEvents();
  PaintRecorder recorder;
  window->installEventFilter(&recorder);
  kernel().DrawLine(10, 20, 60, 20, base::ColorRed);
  EXPECT_TRUE(WaitFor([&] { return recorder.painted.contains(QPoint(30, 20)); }));
  EXPECT_FALSE(recorder.painted.contains(QPoint(300, 300)));
  window->removeEventFilter(&recorder);

  const PixelPoint triangle[] = {{100, 100}, {180, 110}, {120, 170}};
  kernel().SetFillColor(255, base::ColorYellow, base::ColorYellow);
  kernel().FillPolygon(3, triangle);
  // A repaint of the whole window, as after being uncovered, shows everything drawn.
  const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The line drawn before the polygon must still be there. The next check then compares the whole
  // grab with the picture.
  EXPECT_EQ(shown.pixel(30, 20), kernel().Colors()[static_cast<std::size_t>(base::ColorRed)]);
  EXPECT_EQ(shown, window->Image());
}

struct EndingCase {
  const char* name;
  const char* mode;
};

// Each case runs in a child process, which must end with status 0 at once: the
// probe returns a non-zero status if anything after the key or click ran. Under
// LeakSanitizer the probe gets its suppressions (see window_exit_probe.supp).
TEST(EndingTheProgram, CtrlCInTheWindowAndCancelInTheDialogExitWithStatusZero) {
  const EndingCase cases[] = {
      {"Ctrl+C in the drawing window", "ctrl-c"},
      {"Esc in the input dialog", "dialog-esc"},
      {"cancel button of the input dialog", "dialog-abort"},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.name);
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString lsanOptions = environment.value(QStringLiteral("LSAN_OPTIONS"));
    // Options already in the environment are kept and the suppressions appended after a colon:
    // "a=1" becomes "a=1:suppressions=...". An empty value gets no leading colon.
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       lsanOptions + (lsanOptions.isEmpty() ? "" : ":") +
                           QStringLiteral("suppressions=" WINDOW_EXIT_PROBE_SUPPRESSIONS));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(WINDOW_EXIT_PROBE), {QString::fromLatin1(c.mode)});
    ASSERT_TRUE(probe.waitForStarted(PatienceMs));
    ASSERT_TRUE(probe.waitForFinished(2 * PatienceMs)) << "the probe did not end";
    // Checked apart from the exit code, since QProcess's exit code is not valid after a crash.
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    // The probe's own statuses tell what went wrong: 3 when it ran on after Ctrl+C, 4 when the
    // dialog returned, 5 for an unknown mode. Its merged output is added to the message.
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAll().toStdString();
  }
}

// Needs a real X server: run under xvfb-run with QT_QPA_PLATFORM=xcb.
TEST(ScreenshotUnderX, ScreenShowsExactlyWhatWasDrawn) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X display (platform " << QGuiApplication::platformName().toStdString() << ")";
  Screen screen;
  TGrundfenster window(screen);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The screenshot is taken in screen coordinates and the picture is read in window coordinates;
  // they match only with the window at the origin.
  ASSERT_EQ(window.mapToGlobal(QPoint(0, 0)), QPoint(0, 0));

  DrawingKernel& kernel = screen.kernel;
  kernel.InitPalette();
  kernel.DrawLine(5, 5, 300, 180, base::ColorBlue);
  kernel.SetLineWidth(3);
  kernel.DrawLine(5, 180, 300, 5, base::ColorRed);
  const PixelPoint square[] = {{40, 40}, {120, 40}, {120, 120}, {40, 120}};
  kernel.SetFillColor(200, base::ColorGreen, base::ColorBlack);
  kernel.FillPolygon(4, square);
  kernel.SetFillColor(255, base::ColorYellow, base::ColorMagenta);
  kernel.DrawEllipse(220, 100, 40, 25);
  kernel.SetTextJustify(0, 2);
  kernel.OutTextXY(150, 150, "Sonnenpfad \xE4\xF6\xFC", base::ColorBlack);

  const QRect drawn(0, 0, 320, 200);
  const QImage expected = window.Image().copy(drawn);
  QScreen* display = QGuiApplication::primaryScreen();
  QImage shot;
  // The X server shows the drawing some time after the calls return, so the screen is grabbed
  // again until it matches or the time runs out.
  const bool same = QTest::qWaitFor(
      [&] {
        shot = display->grabWindow(0, drawn.x(), drawn.y(), drawn.width(), drawn.height())
                   .toImage()
                   .convertToFormat(QImage::Format_RGB32);
        return shot == expected;
      },
      PatienceMs);
  // Fatal, because the loop below reads both images at the same coordinates.
  ASSERT_EQ(shot.size(), expected.size());
  int differing = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) != expected.pixel(x, y)) ++differing;
  EXPECT_TRUE(same) << differing << " pixels differ";
  // Two blank images would also be equal. The point (80, 80) is the middle of the square from 40
  // to 120, so it must have been filled.
  EXPECT_NE(expected.pixel(80, 80), qRgb(255, 255, 255)) << "the figure was drawn";
}

}  // namespace
}  // namespace graphics
