// Cost of the drawing kernel on a full-HD screen image: clearing the screen, a flood
// fill of the whole screen, the short connected lines a walk draws, and positioned
// text.

#include <algorithm>
#include <cstdint>

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QImage>

#include <benchmark/benchmark.h>

#include "base/colors.h"
#include "graphics/drawing_window.h"
#include "graphics/kernel.h"

namespace {

constexpr int ScreenWidth = 1920;   // pixels
constexpr int ScreenHeight = 1080;  // pixels

struct Screen {
  Screen() : image(ScreenWidth, ScreenHeight, QImage::Format_RGB32) {
    graphics::RegisterFontSubstitutions();
    kernel.Bind(&image, ScreenWidth, ScreenHeight, graphics::WindowDefaultFont());
    kernel.InitPalette();
    kernel.ClearScreen();
  }
  QImage image;
  graphics::DrawingKernel kernel;
};

void ClearScreen(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.kernel.ClearScreen();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ScreenWidth * ScreenHeight);
}
BENCHMARK(ClearScreen)->Unit(benchmark::kMillisecond);

// Every pass fills the whole screen: the colour left by the previous pass is not the
// border colour, so it is painted over again.
void FloodFillScreen(benchmark::State& state) {
  Screen screen;
  bool yellow = false;
  for (auto _ : state) {
    yellow = !yellow;
    screen.kernel.SetFillColor(255, yellow ? base::ColorYellow : base::ColorLightCyan, base::ColorBlack);
    screen.kernel.FloodFill(ScreenWidth / 2, ScreenHeight / 2, base::ColorBlack);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ScreenWidth * ScreenHeight);
}
BENCHMARK(FloodFillScreen)->Unit(benchmark::kMillisecond);

// 10 000 connected segments of a few pixels each, in every direction, as the walk and
// the map's coastlines draw them.
void ShortLines(benchmark::State& state) {
  Screen screen;
  constexpr int Lines = 10000;
  for (auto _ : state) {
    std::int32_t x = ScreenWidth / 2, y = ScreenHeight / 2;
    for (int i = 0; i < Lines; ++i) {
      const std::int32_t toX = std::clamp(x + (i * 7) % 13 - 6, 0, ScreenWidth - 1);   // steps of -6 … 6
      const std::int32_t toY = std::clamp(y + (i * 5) % 11 - 5, 0, ScreenHeight - 1);  // steps of -5 … 5
      screen.kernel.DrawLine(x, y, toX, toY, i % 16);
      x = toX;
      y = toY;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(ShortLines)->Unit(benchmark::kMillisecond);

void PositionedText(benchmark::State& state) {
  Screen screen;
  constexpr int Texts = 1000;
  for (auto _ : state) {
    for (int i = 0; i < Texts; ++i)
      screen.kernel.OutTextXY(20 + (i * 37) % 1800, 20 + (i * 53) % 1040, "Essen 12.35 Uhr", base::ColorBlue);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Texts);
}
BENCHMARK(PositionedText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication application(argc, argv);  // fonts need a GUI application object
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
