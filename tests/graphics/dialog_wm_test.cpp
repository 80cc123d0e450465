// The input dialog under a real window manager, driven from outside as a user would
// through the X server (xdotool) and read back from the window manager's properties
// (xprop, xwininfo). The dialog runs in a child program (dialog_wm_probe). These tests
// run through tests/support/with-openbox under xvfb-run (CTest:
// graphics_dialog_openbox); anywhere else they skip.

#include <functional>
#include <optional>
#include <string>

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int PatienceMs = 5000;   // ms; generous bound for what normally takes a few ms
constexpr int DialogReturned = 4;  // the probe's status when the dialog returned

// Runs an X tool to its end; its standard output, or nothing if it failed.
std::optional<QString> Tool(const QString& program, const QStringList& arguments) {
  QProcess tool;
  tool.start(program, arguments);
  if (!tool.waitForFinished(PatienceMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
    return std::nullopt;
  return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// Runs xdotool with the arguments, which are separated by blanks.
void XDoTool(const QString& arguments) {
  ASSERT_TRUE(Tool(QStringLiteral("xdotool"), arguments.split(QLatin1Char(' '))))
      << "xdotool " << arguments.toStdString();
}

QString Property(const QString& window, const char* name) {
  return Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QString::fromLatin1(name)}).value_or(QString());
}

bool InNormalState(const QString& window) {
  return Property(window, "WM_STATE").contains(QStringLiteral("window state: Normal"));
}

bool IsActive(const QString& window) {
  return Tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).value_or(QString()).trimmed() == window;
}

// The number after "label:" in xwininfo's report; 0 if there is none.
int Field(const QString& report, const char* label) {
  const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
  return pattern.match(report).captured(1).toInt();
}

// The window's frame as the window manager drew it, in screen pixels: the client
// area from xwininfo, widened by _NET_FRAME_EXTENTS (left, right, top, bottom).
QRect Frame(const QString& window) {
  const QString report = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).value_or(QString());
  const QRect client(Field(report, "Absolute upper-left X"), Field(report, "Absolute upper-left Y"),
                     Field(report, "Width"), Field(report, "Height"));
  const QStringList extents =
      Property(window, "_NET_FRAME_EXTENTS").section(QLatin1Char('='), 1).split(QLatin1Char(','));
  if (extents.size() != 4) return {};
  return client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
}

// The window's frame once the window manager has stopped moving it: the dialog is
// sized and centred again when it first becomes active.
QRect SettledFrame(const QString& window) {
  QRect frame = Frame(window);
  for (int look = 0; look < 50; ++look) {
    QTest::qWait(100);
    const QRect now = Frame(window);
    if (now == frame) break;
    frame = now;
  }
  return frame;
}

QRect ScreenArea() {
  const QString report = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root")}).value_or(QString());
  return {0, 0, Field(report, "Width"), Field(report, "Height")};
}

class DialogUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("SONNENPFAD_WINDOW_MANAGER"))
      GTEST_SKIP() << "needs an X display with a window manager: run through tests/support/with-openbox";
    for (const char* tool : {"xdotool", "xprop", "xwininfo"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        GTEST_SKIP() << tool << " is not installed (tools/install-deps --test installs it)";
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
          return Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
              .value_or(QString())
              .contains(QStringLiteral("window id"));
        },
        PatienceMs))
        << "the window manager did not take over the screen";
  }

  void TearDown() override {
    if (probe.state() == QProcess::NotRunning) return;
    probe.kill();
    probe.waitForFinished(PatienceMs);
  }

  // Starts the probe with a proposal of length characters and waits until its dialog
  // is active.
  void StartProbe(int length) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString lsanOptions = environment.value(QStringLiteral("LSAN_OPTIONS"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       lsanOptions + (lsanOptions.isEmpty() ? "" : ":") +
                           QStringLiteral("suppressions=" WINDOW_EXIT_PROBE_SUPPRESSIONS));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(DIALOG_WM_PROBE), {QString::number(length)});
    const QStringList ready = NextLine().split(QLatin1Char(' '));
    ASSERT_EQ(ready.size(), 5) << "the dialog did not become active";
    ASSERT_EQ(ready[0], QStringLiteral("ready"));
    dialog = ready[1];
    drawingWindow = ready[2];
    okCentre = QPoint(ready[3].toInt(), ready[4].toInt());
  }

  // The probe's next line of output, without the line end; empty if none came.
  QString NextLine() {
    if (!QTest::qWaitFor([&] { return probe.canReadLine() || probe.state() == QProcess::NotRunning; }, 2 * PatienceMs))
      return {};
    return QString::fromLocal8Bit(probe.readLine()).trimmed();
  }

  // Waits for the probe's end; false if it is still running.
  bool Ended() {
    return QTest::qWaitFor([&] { return probe.state() == QProcess::NotRunning; }, 2 * PatienceMs);
  }

  QProcess probe;
  QString dialog, drawingWindow;  // X window ids, decimal
  QPoint okCentre;                // screen pixels
};

TEST_F(DialogUnderWindowManager, OffersCloseButNoMaximise) {
  StartProbe(5);
  const QString actions = Property(dialog, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_TRUE(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"))) << actions.toStdString();
  EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE"))) << actions.toStdString();
}

// Alt+F4 and the close box of the title bar both send the dialog a close request.
TEST_F(DialogUnderWindowManager, CloseRequestEndsTheProgramWithStatusZero) {
  struct CloseCase {
    const char* name;
    std::function<void(const QRect& frame)> close;
  };
  const CloseCase cases[] = {
      {"Alt+F4", [](const QRect&) { XDoTool(QStringLiteral("key alt+F4")); }},
      {"close box",
       [](const QRect& frame) {
         // openbox's default theme puts the close box at the right end of the title bar.
         XDoTool(QStringLiteral("mousemove %1 %2 sleep 0.2 click 1").arg(frame.right() - 8).arg(frame.top() + 10));
       }},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartProbe(5);
    const QRect frame = SettledFrame(dialog);
    // A window manager that has only just started may not have bound its keys and
    // buttons yet when the first request comes: the request is repeated until the
    // program ends or the patience is spent. A second close request to a program that
    // is ending changes nothing.
    QElapsedTimer waiting;
    waiting.start();
    bool ended = false;
    while (!ended && waiting.elapsed() < 2LL * PatienceMs) {
      c.close(frame);
      ended = QTest::qWaitFor([&] { return probe.state() == QProcess::NotRunning; }, 1000);
    }
    ASSERT_TRUE(ended) << "the program went on after the close request";
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAll().toStdString();
  }
}

TEST_F(DialogUnderWindowManager, MinimisedDialogComesStraightBack) {
  StartProbe(5);
  XDoTool(QStringLiteral("windowminimize ") + dialog);
  ASSERT_EQ(NextLine(), QStringLiteral("minimised")) << "the window manager did not minimise the dialog";
  EXPECT_TRUE(QTest::qWaitFor([&] { return InNormalState(dialog) && InNormalState(drawingWindow) && IsActive(dialog); },
                              PatienceMs))
      << "dialog " << Property(dialog, "WM_STATE").toStdString() << "drawing window "
      << Property(drawingWindow, "WM_STATE").toStdString();
  XDoTool(QStringLiteral("key Return"));
  ASSERT_TRUE(Ended()) << "Enter did not reach the dialog";
  EXPECT_EQ(probe.exitCode(), DialogReturned);
  EXPECT_EQ(NextLine(), QStringLiteral("answer 5"));
}

TEST_F(DialogUnderWindowManager, StaysAboveTheDrawingWindowWhenThatIsClicked) {
  StartProbe(5);
  XDoTool(QStringLiteral("mousemove 5 5 click 1"));
  QTest::qWait(200);  // ms; time for the window manager to restack
  // The managed windows from bottom to top, in hexadecimal.
  const QStringList stacking =
      Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")})
          .value_or(QString())
          .section(QLatin1Char('#'), 1)
          .split(QLatin1Char(','), Qt::SkipEmptyParts);
  QStringList order;
  for (const QString& id : stacking) order << QString::number(id.trimmed().toULongLong(nullptr, 16));
  ASSERT_TRUE(order.contains(dialog) && order.contains(drawingWindow)) << order.join(' ').toStdString();
  EXPECT_GT(order.indexOf(dialog), order.indexOf(drawingWindow));
  EXPECT_TRUE(QTest::qWaitFor([&] { return IsActive(dialog); }, PatienceMs));
}

TEST_F(DialogUnderWindowManager, LongAnswerKeepsTheDialogAndItsButtonsOnTheScreen) {
  StartProbe(3000);
  const QRect screen = ScreenArea();
  ASSERT_FALSE(screen.isEmpty());
  const QRect frame = Frame(dialog);
  EXPECT_TRUE(screen.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
  ASSERT_TRUE(screen.contains(okCentre));
  XDoTool(QStringLiteral("mousemove %1 %2 click 1").arg(okCentre.x()).arg(okCentre.y()));
  ASSERT_TRUE(Ended()) << "the OK button could not be clicked";
  EXPECT_EQ(probe.exitCode(), DialogReturned);
  EXPECT_EQ(NextLine(), QStringLiteral("answer 3000")) << "the edit field keeps the whole answer";
}

}  // namespace
