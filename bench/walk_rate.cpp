// Measures the live walk in the drawing window as the program shows it: the ticks
// per second of a TickHook that does nothing; the default walk at the default pace
// (one walked hour per second), its walked hours per second and the program's CPU
// use; then a walk with short steps at the fastest pace (one step per tick, reached
// with "+" as a user reaches it), its steps per second against the empty ticks and
// its CPU use. The walks are started as the program starts them, through the prompts
// (answered by the program itself); their scenes are drawn from the map data of the
// working directory (run it in data/). Also times the step alone, without the timer,
// drawn through the window canvas and drawing nothing, to tell the cost of drawing
// from that of the sun.
//   walk_rate [seconds per measurement, default 2; at most 7 for the default walk]
// Prints one line per measurement. The CPU use is the process's user and system time
// (all its threads) over the time measured, in per cent of one core.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>

#include "app/journey_driver.h"
#include "app/pace.h"
#include "bench/window_measurement.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "journey/journey_canvas.h"
#include "journey/walk.h"
#include "scene/window_canvas.h"

namespace {

constexpr const char* ShortStep = "0.001";  // km: 40000 steps in the default walk
constexpr int DefaultWalkSeconds = 7;       // of its 8 walked hours at 1 h/s, so that it does not end

// Runs the message loop until condition holds.
void RunEventsUntil(const std::function<bool()>& condition) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (condition()) loop.quit();
  });
  poll.start(1);
  loop.exec();
}

// While it lives, confirms every prompt of dialog with Enter, the step prompt with
// step when one is given.
class PromptAnswers {
 public:
  PromptAnswers(graphics::TEingabeDialog& dialog, const std::optional<QString>& step) {
    QObject::connect(&timer_, &QTimer::timeout, [&dialog, step] {
      if (QApplication::activeModalWidget() != &dialog || !dialog.isVisible()) return;
      if (step && dialog.Label1->text() == QStringLiteral("Integrationsintervall in km")) dialog.Edit->setText(*step);
      QTest::keyClick(dialog.Edit, Qt::Key_Return);
    });
    timer_.start(5);
  }

 private:
  QTimer timer_;
};

// The process's CPU time so far, user and system, all threads.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct WalkMeasurement {
  double seconds;
  double cpuPercent;
  std::int64_t steps;
  long double walkedHours;
};

// Lets the driver walk for the given time.
WalkMeasurement MeasureWalk(const app::JourneyDriver& driver, int milliseconds) {
  const journey::JourneyState& walk = driver.State().Journey;
  const std::int64_t stepsBefore = walk.StepCount;
  const long double clockBefore = walk.Clock;
  const double cpuBefore = CpuSeconds();
  const double seconds = measurement::RunEventsFor(milliseconds);
  const double cpu = CpuSeconds() - cpuBefore;
  if (walk.SummaryShown) std::printf("(the walk ended while measured)\n");
  return {seconds, 100.0 * cpu / seconds, walk.StepCount - stepsBefore, walk.Clock - clockBefore};
}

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
  app::JourneyDriver driver(window, dialog);  // at the program's default pace
  window.TickHook = graphics::DoNothing;
  measurement::PrintPlatform(window);
  measurement::RunEventsFor(200);  // the window shown and painted once

  long emptyTicks = 0;
  window.TickHook = [&emptyTicks] { ++emptyTicks; };
  const double emptySeconds = measurement::RunEventsFor(seconds * 1000);
  const double emptyRate = static_cast<double>(emptyTicks) / emptySeconds;
  std::printf("%-36s %7ld ticks in %.3f s: %7.1f ticks/s\n", "empty TickHook", emptyTicks, emptySeconds, emptyRate);

  window.TickHook = [&driver] { driver.JourneyTick(); };
  const app::JourneyDriverState& state = driver.State();
  {
    PromptAnswers answers(dialog, std::nullopt);
    RunEventsUntil([&state] { return state.InitDone && state.Journey.StepCount > 0; });
  }
  const WalkMeasurement paced = MeasureWalk(driver, std::min(seconds, DefaultWalkSeconds) * 1000);
  std::printf("%-36s %7lld steps in %.3f s: %7.3f walked h/s, CPU %5.2f %%\n", "default walk at the default pace",
              static_cast<long long>(paced.steps), paced.seconds,
              static_cast<double>(paced.walkedHours) / paced.seconds, paced.cpuPercent);

  {
    PromptAnswers answers(dialog, QString::fromLatin1(ShortStep));
    QTest::keyClick(&window, Qt::Key_Escape);
    RunEventsUntil([&state] { return !state.InputRequested && state.Journey.StepCount > 0; });
  }
  while (!std::isinf(state.Pace)) {
    QTest::keyClick(&window, '+');
    RunEventsUntil([&window] { return !window.KeyPressed(); });
  }
  const WalkMeasurement fastest = MeasureWalk(driver, seconds * 1000);
  const double stepRate = static_cast<double>(fastest.steps) / fastest.seconds;
  std::printf("%-36s %7lld steps in %.3f s: %7.1f steps/s (%.1f %% of the empty ticks), CPU %5.2f %%\n",
              "short steps at the fastest pace", static_cast<long long>(fastest.steps), fastest.seconds, stepRate,
              100.0 * stepRate / emptyRate, fastest.cpuPercent);
  window.TickHook = graphics::DoNothing;

  scene::WindowCanvas windowCanvas(screen);
  journey::NullJourneyCanvas nullCanvas;
  const int count = 5000;
  std::printf("%-36s %9.2f us\n", "one step, drawn", TimeSteps(state.Journey, windowCanvas, count));
  std::printf("%-36s %9.2f us\n", "one step, not drawn", TimeSteps(state.Journey, nullCanvas, count));
  return 0;
}
