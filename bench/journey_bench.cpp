// Cost of one step of the two walks, for the default walk: Essen area (51.45° N,
// 7° E) on 22 December 2004, 5 km/h, steps of 1 km.

#include <benchmark/benchmark.h>

#include "app/journey_canvas.h"
#include "app/journey_state.h"
#include "app/parameter_check.h"
#include "app/walk.h"

namespace {

app::JourneyState PreparedDefaultWalk() {
  app::JourneyState state;
  app::EnterJourneyParameters(state, {51.45L, 7.0L, {22, 12, 2004}, 5.0L, 1.0L});
  app::PrepareJourney(state);
  return state;
}

// One live step: position, the Sun's equatorial position from the series and its
// azimuth and altitude, drawn on the null canvas. The default walk lasts only about
// forty steps, so the walker is put back at the start before the step that would
// print the summary; that copy of the state is timed with the steps and costs a few
// nanoseconds, far below a step.
void BM_LiveStep(benchmark::State& bench) {
  const app::JourneyState prepared = PreparedDefaultWalk();
  app::JourneyState state = prepared;
  app::NullJourneyCanvas canvas;
  for (auto _ : bench) {
    if (state.SunAltitude < app::StopAltitude) state = prepared;
    app::JourneyStep(state, canvas);
    benchmark::DoNotOptimize(state.SunAzimuth);
  }
}
BENCHMARK(BM_LiveStep);

// One step of the planning walk: position and the Sun's azimuth and altitude from
// the equatorial position of 12.00, as PlanPath does it, restarted at the end of the
// day in the same way.
void BM_PlanningStep(benchmark::State& bench) {
  const app::JourneyState prepared = PreparedDefaultWalk();
  app::JourneyState state = prepared;
  for (auto _ : bench) {
    if (state.SunAltitude < app::StopAltitude) state = prepared;
    app::StepTowardsAzimuth(state.Position, state.SunAzimuth, state.StepLength);
    app::UpdateSunHorizontal(state, state.Clock);
    state.Clock += state.StepHours;
    benchmark::DoNotOptimize(state.SunAzimuth);
  }
}
BENCHMARK(BM_PlanningStep);

}  // namespace

BENCHMARK_MAIN();
