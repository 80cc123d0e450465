#pragma once

#include <benchmark/benchmark.h>

// The live step and the Sun's series with today's astronomy, kept as the yardstick of
// the faster series: bench/reference_astro holds the astronomy's sources as they were
// before it, and bench/reference_today.cpp runs the timed loops on them.
namespace reference {

// One live step of the default walk (bench/live_step_loop.h) with today's astronomy.
void LiveStepsToday(benchmark::State& bench);

// The series alone (bench/sun_position_loop.h) as it is today.
void SunPositionsToday(benchmark::State& bench);

}  // namespace reference
