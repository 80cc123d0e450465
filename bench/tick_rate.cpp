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

long ticks = 0;

void CountOnly() { ++ticks; }

void DrawShortLine() {
  ++ticks;
  const auto x = static_cast<std::int32_t>(ticks % 500);
  graphics::Kernel().DrawLine(x, 100, x + 8, 108, base::ColorRed);
}

// Runs the event loop for the given time with hook as TickHook; returns ticks per second.
double Measure(const char* name, graphics::Procedure hook, int milliseconds) {
  ticks = 0;
  graphics::TickHook = hook;
  const double seconds = measurement::RunEventsFor(milliseconds);
  graphics::TickHook = graphics::DoNothing;
  const double rate = static_cast<double>(ticks) / seconds;
  std::printf("%-22s %8ld ticks in %.3f s: %7.1f ticks/s\n", name, ticks, seconds, rate);
  return rate;
}

}  // namespace

int main(int argc, char** argv) {
  measurement::UseOffscreenWithoutDisplay();
  QApplication application(argc, argv);
  const int seconds = measurement::SecondsArgument(argc, argv);

  graphics::TGrundfenster window;
  graphics::Kernel().InitPalette();
  measurement::PrintPlatform(window);
  measurement::RunEventsFor(200);  // the window shown and painted once

  Measure("empty TickHook", CountOnly, seconds * 1000);
  Measure("one line per tick", DrawShortLine, seconds * 1000);
  return 0;
}
