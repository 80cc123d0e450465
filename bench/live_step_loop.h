#pragma once

// The timed loop of one live step, shared by the benchmark of the current step and by
// that of the step with today's astronomy (bench/reference_today.cpp), which compiles
// this header with the walk and the astronomy renamed.
//
// The default walk: Essen area (51.45° N, 7° E) on 22 December 2004, 5 km/h, steps of
// 1 km. One live step: position, the Sun's equatorial position from the series and its
// azimuth and altitude, drawn on the null canvas. The walk lasts only about forty
// steps, so the walker is put back at the start before the step that would print the
// summary; that copy of the state is timed with the steps and costs a few nanoseconds,
// far below a step.

#include <benchmark/benchmark.h>

#include "journey/journey_canvas.h"
#include "journey/journey_state.h"
#include "journey/parameter_check.h"
#include "journey/walk.h"

namespace {

journey::JourneyState PreparedDefaultWalk() {
  journey::JourneyState state;
  journey::EnterJourneyParameters(state, {51.45L, 7.0L, {22, 12, 2004}, 5.0L, 1.0L});
  journey::PrepareJourney(state);
  return state;
}

void RunLiveSteps(benchmark::State& bench) {
  const journey::JourneyState prepared = PreparedDefaultWalk();
  journey::JourneyState state = prepared;
  journey::NullJourneyCanvas canvas;
  for (auto _ : bench) {
    if (state.SunAltitude < journey::StopAltitude) state = prepared;
    journey::JourneyStep(state, canvas);
    benchmark::DoNotOptimize(state.SunAzimuth);
  }
}

}  // namespace
