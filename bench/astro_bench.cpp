// Cost of the Sun's position: the analytic series alone, and the whole chain that a
// live walk step runs to turn a Julian date into the Sun's azimuth and altitude.

#include <cmath>
#include <cstddef>

#include <benchmark/benchmark.h>

#include "astro/coordinates.h"
#include "astro/maths.h"
#include "astro/sun.h"
#include "astro/sun_theory.h"
#include "astro/time.h"
#include "reference_today.h"
#include "sun_position_loop.h"

namespace {

// The series alone, current and today's (bench/reference_today.h) one beside the other.
void BM_SunPosition(benchmark::State& bench) { RunSunPositions(bench); }
BENCHMARK(BM_SunPosition);

void BM_SunPositionToday(benchmark::State& bench) { reference::SunPositionsToday(bench); }
BENCHMARK(BM_SunPositionToday);

// What one live step asks of the astronomy for its Sun: SunEquatorial (series,
// noon sidereal time, axes turned to the equator), the local sidereal time of the
// step's clock and EquatorialToHorizontal. Observer at 51.45° N, 7° E.
void BM_SunEquatorialAndHorizontal(benchmark::State& state) {
  const auto t = CenturiesSpread();
  const astro::DateRec date{22, 12, 2004};
  const long double longitude = 7.0L * astro::DegreeFactor;
  const long double latitude = 51.45L * astro::DegreeFactor;
  const long double sinLatitude = std::sin(latitude);
  const long double cosLatitude = std::cos(latitude);
  const long double obliquity = 23.5L * astro::DegreeFactor;
  const long double sinObliquity = std::sin(obliquity);
  const long double cosObliquity = std::cos(obliquity);
  std::size_t i = 0;
  for (auto _ : state) {
    const long double julianDate = 2451545.0L + 36525.0L * t[i];
    const astro::EquatorialSun sun = astro::SunEquatorial(julianDate, date, longitude, sinObliquity, cosObliquity);
    const long double clockHm = 8.0L + 0.0078125L * static_cast<long double>(i & 511);
    const astro::Horizontal sky =
        astro::EquatorialToHorizontal(sun.rightAscension, sun.declination, sinLatitude, cosLatitude,
                                      astro::LocalSiderealTime(date, clockHm, longitude));
    benchmark::DoNotOptimize(sky);
    benchmark::DoNotOptimize(sun);
    i = (i + 1) & (SeriesInputCount - 1);
  }
}
BENCHMARK(BM_SunEquatorialAndHorizontal);

// The two pieces a planning step adds to its own position update.
void BM_LocalSiderealTime(benchmark::State& state) {
  const astro::DateRec date{22, 12, 2004};
  std::size_t i = 0;
  for (auto _ : state) {
    const long double clockHm = 8.0L + 0.0078125L * static_cast<long double>(i & 511);
    long double siderealTime = astro::LocalSiderealTime(date, clockHm, 7.0L * astro::DegreeFactor);
    benchmark::DoNotOptimize(siderealTime);
    ++i;
  }
}
BENCHMARK(BM_LocalSiderealTime);

void BM_EquatorialToHorizontal(benchmark::State& state) {
  const auto t = CenturiesSpread();
  const long double latitude = 51.45L * astro::DegreeFactor;
  const long double sinLatitude = std::sin(latitude);
  const long double cosLatitude = std::cos(latitude);
  std::size_t i = 0;
  for (auto _ : state) {
    // Right ascensions over the whole circle, declinations within ±23.5°.
    const long double rightAscension = 6.0L * (t[i] + 1.0L) / 2.0L;
    const long double declination = 0.41L * t[(i + 300) & (SeriesInputCount - 1)];
    const astro::Horizontal sky = astro::EquatorialToHorizontal(rightAscension, declination, sinLatitude, cosLatitude,
                                                                1.5L + t[(i + 77) & (SeriesInputCount - 1)]);
    benchmark::DoNotOptimize(sky);
    i = (i + 1) & (SeriesInputCount - 1);
  }
}
BENCHMARK(BM_EquatorialToHorizontal);

}  // namespace

BENCHMARK_MAIN();
