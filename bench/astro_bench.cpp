// Cost of the Sun's position: the analytic series alone, and the whole chain that a
// live walk step runs to turn a Julian date into the Sun's azimuth and altitude.

#include <array>
#include <cmath>
#include <cstddef>

#include <benchmark/benchmark.h>

#include "astro/coordinates.h"
#include "astro/maths.h"
#include "astro/sun.h"
#include "astro/sun_theory.h"
#include "astro/time.h"

namespace {

constexpr std::size_t InputCount = 1024;  // a power of two: the index wraps by masking

// Instants spread irregularly over 1900 … 2100 (Julian centuries from J2000), so that
// neither the compiler nor the branch predictor sees the same argument twice in a row.
std::array<long double, InputCount> CenturiesSpread() {
  std::array<long double, InputCount> t{};
  for (std::size_t i = 0; i < InputCount; ++i) {
    const auto scrambled = static_cast<long double>((i * 617u) % InputCount);
    t[i] = -1.0L + 2.0L * scrambled / InputCount + 1.0e-5L * static_cast<long double>(i % 7);
  }
  return t;
}

void BM_SunPosition(benchmark::State& state) {
  const auto t = CenturiesSpread();
  std::size_t i = 0;
  for (auto _ : state) {
    astro::EclipticSun sun = astro::SunPosition(t[i]);
    benchmark::DoNotOptimize(sun);
    i = (i + 1) & (InputCount - 1);
  }
}
BENCHMARK(BM_SunPosition);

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
    i = (i + 1) & (InputCount - 1);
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
    const long double declination = 0.41L * t[(i + 300) & (InputCount - 1)];
    const astro::Horizontal sky = astro::EquatorialToHorizontal(rightAscension, declination, sinLatitude, cosLatitude,
                                                                1.5L + t[(i + 77) & (InputCount - 1)]);
    benchmark::DoNotOptimize(sky);
    i = (i + 1) & (InputCount - 1);
  }
}
BENCHMARK(BM_EquatorialToHorizontal);

}  // namespace

BENCHMARK_MAIN();
