#pragma once

#include <benchmark/benchmark.h>

// The live step and the Sun's series as they were before the faster series, kept as
// its yardstick: bench/reference_sources holds the astronomy's sources and the walk's
// step as they were then, and bench/reference_today.cpp runs the timed loops on them.
namespace reference {

// One live step of the default walk (bench/live_step_loop.h) with today's astronomy.
void LiveStepsToday(benchmark::State& bench);

// The series alone (bench/sun_position_loop.h) as it is today.
void SunPositionsToday(benchmark::State& bench);

}  // namespace reference
