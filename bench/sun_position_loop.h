#pragma once

// The timed loop of the Sun's analytic series, shared by the benchmark of the current
// series and by that of today's (bench/reference_today.cpp), which compiles this
// header with the astronomy renamed.

#include <array>
#include <cstddef>

#include <benchmark/benchmark.h>

#include "astro/sun_theory.h"

namespace {

constexpr std::size_t SeriesInputCount = 1024;  // a power of two: the index wraps by masking

// Instants spread irregularly over 1900 … 2100 (Julian centuries from J2000), so that
// neither the compiler nor the branch predictor sees the same argument twice in a row.
std::array<long double, SeriesInputCount> CenturiesSpread() {
  std::array<long double, SeriesInputCount> t{};
  for (std::size_t i = 0; i < SeriesInputCount; ++i) {
    const auto scrambled = static_cast<long double>((i * 617u) % SeriesInputCount);
    t[i] = -1.0L + 2.0L * scrambled / SeriesInputCount + 1.0e-5L * static_cast<long double>(i % 7);
  }
  return t;
}

void RunSunPositions(benchmark::State& bench) {
  const auto t = CenturiesSpread();
  std::size_t i = 0;
  for (auto _ : bench) {
    astro::EclipticSun sun = astro::SunPosition(t[i]);
    benchmark::DoNotOptimize(sun);
    i = (i + 1) & (SeriesInputCount - 1);
  }
}

}  // namespace
