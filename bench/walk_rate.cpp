// Measures how many steps per second the live walk makes in the drawing window, one
// step per timer tick, against the ticks per second of a TickHook that does nothing.
// The walk is started as the program starts it, through the prompts (answered by the
// program itself): the default walk with short steps, so that it does not end while
// it is measured; its scene is drawn from the map data of the working directory (run
// it in data/). Also times the step alone, without the timer: drawn through the window
// canvas with its pause of Delay(0), without the pause, and drawing nothing, to tell
// the cost of drawing from that of the sun and of the pacing.
//   walk_rate [seconds per measurement, default 2]
// Prints one line per measurement.

#include <chrono>
#include <cstdint>
#include <cstdio>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>

#include "app/journey_driver.h"
#include "app/window_canvas.h"
#include "bench/window_measurement.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "journey/journey_canvas.h"
#include "journey/walk.h"

namespace {

constexpr long double ShortStep = 0.001L;  // km: 40000 steps in the default walk

// Starts the walk as the program does, through StartJourney on the first tick:
// every prompt is confirmed with Enter, the step prompt answered with ShortStep.
void StartShortDefaultWalk(graphics::TGrundfenster& window, graphics::TEingabeDialog& dialog,
                           app::JourneyDriver& driver) {
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&dialog] {
    if (QApplication::activeModalWidget() != &dialog || !dialog.isVisible()) return;
    if (dialog.Label1->text() == QStringLiteral("Integrationsintervall in km"))
      dialog.Edit->setText(QString::number(static_cast<double>(ShortStep)));
    QTest::keyClick(dialog.Edit, Qt::Key_Return);
  });
  user.start(5);
  window.TickHook = [&driver] { driver.JourneyTick(); };
  QEventLoop loop;
  QTimer started;
  QObject::connect(&started, &QTimer::timeout, [&loop, &driver] {
    if (driver.State().InitDone) loop.quit();
  });
  started.start(1);
  loop.exec();
  window.TickHook = graphics::DoNothing;
}

void Report(const char* name, double count, double seconds, const char* unit) {
  std::printf("%-34s %9.0f %s in %.3f s: %9.1f %s/s\n", name, count, unit, seconds, count / seconds, unit);
}

// The window canvas without the pause after each step: what drawing a step costs.
class UnpacedWindowCanvas : public app::WindowCanvas {
 public:
  using app::WindowCanvas::WindowCanvas;
  void Delay(std::int32_t) override {}
};

// Average microseconds of a step made directly, count times, on canvas, from a
// copy of the walk as it stands (so that every canvas starts at the same point).
double TimeSteps(const journey::JourneyState& walk, journey::JourneyCanvas& canvas, int count) {
  journey::JourneyState journey = walk;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count && !journey.SummaryShown; ++i) journey::JourneyStep(journey, canvas);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / count;
}

}  // namespace

int main(int argc, char** argv) {
  measurement::UseOffscreenWithoutDisplay();
  QApplication application(argc, argv);
  const int seconds = measurement::SecondsArgument(argc, argv);

  graphics::Screen screen;
  graphics::TGrundfenster window(screen);
  graphics::TEingabeDialog dialog(window);
  app::JourneyDriver driver(window, dialog);
  window.TickHook = graphics::DoNothing;
  measurement::PrintPlatform(window);
  measurement::RunEventsFor(200);  // the window shown and painted once
  StartShortDefaultWalk(window, dialog, driver);

  long emptyTicks = 0;
  window.TickHook = [&emptyTicks] { ++emptyTicks; };
  const double emptySeconds = measurement::RunEventsFor(seconds * 1000);
  Report("empty TickHook", static_cast<double>(emptyTicks), emptySeconds, "ticks");

  const journey::JourneyState& walk = driver.State().Journey;
  window.TickHook = [&driver] { driver.JourneyTick(); };
  const std::int32_t stepsBefore = walk.StepCount;
  const double walkSeconds = measurement::RunEventsFor(seconds * 1000);
  window.TickHook = graphics::DoNothing;
  Report("walk, JourneyTick per tick", walk.StepCount - stepsBefore, walkSeconds, "steps");
  if (walk.SummaryShown) std::printf("(the walk ended while measured)\n");

  app::WindowCanvas windowCanvas(screen);
  UnpacedWindowCanvas unpacedCanvas(screen);
  journey::NullJourneyCanvas nullCanvas;
  const int count = 5000;
  std::printf("%-34s %9.2f us\n", "one step, drawn, with Delay(0)", TimeSteps(walk, windowCanvas, count));
  std::printf("%-34s %9.2f us\n", "one step, drawn, no pause", TimeSteps(walk, unpacedCanvas, count));
  std::printf("%-34s %9.2f us\n", "one step, not drawn", TimeSteps(walk, nullCanvas, count));
  return 0;
}
