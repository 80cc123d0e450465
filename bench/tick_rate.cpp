// Measures how many timer ticks per second the drawing window delivers to its
// TickHook: once with a hook that does nothing and once with a hook that draws one
// short line through the drawing kernel. The tick rate is the animation speed of a
// walk, so it should not fall below what a bare toolkit window achieves.
//   tick_rate [seconds per measurement, default 2]
// Prints one line per hook: ticks, seconds, ticks per second.

#include <cstdint>
#include <cstdio>

#include <QApplication>

#include "bench/window_measurement.h"
#include "graphics/drawing_window.h"
#include "graphics/kernel.h"

namespace {

// Runs the event loop for the given time with hook as the window's TickHook; returns
// ticks per second. hook counts its ticks in ticks.
double Measure(graphics::TGrundfenster& window, const char* name, const graphics::Procedure& hook, const long& ticks,
               int milliseconds) {
  window.TickHook = hook;
  const double seconds = measurement::RunEventsFor(milliseconds);
  window.TickHook = graphics::DoNothing;
  const double rate = static_cast<double>(ticks) / seconds;
  std::printf("%-22s %8ld ticks in %.3f s: %7.1f ticks/s\n", name, ticks, seconds, rate);
  return rate;
}

}  // namespace

int main(int argc, char** argv) {
  measurement::UseOffscreenWithoutDisplay();
  QApplication application(argc, argv);
  const int seconds = measurement::SecondsArgument(argc, argv);

  graphics::Screen screen;
  graphics::TGrundfenster window(screen);
  screen.kernel.InitPalette();
  measurement::PrintPlatform(window);
  measurement::RunEventsFor(200);  // the window shown and painted once

  long ticks = 0;
  Measure(
      window, "empty TickHook", [&ticks] { ++ticks; }, ticks, seconds * 1000);
  ticks = 0;
  const auto drawShortLine = [&] {
    ++ticks;
    const auto x = static_cast<std::int32_t>(ticks % 500);
    screen.kernel.DrawLine(x, 100, x + 8, 108, base::ColorRed);
  };
  Measure(window, "one line per tick", drawShortLine, ticks, seconds * 1000);
  return 0;
}
