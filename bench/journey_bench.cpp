// Cost of one step of the two walks, for the default walk: Essen area (51.45° N,
// 7° E) on 22 December 2004, 5 km/h, steps of 1 km. The live step is timed twice, with
// the current astronomy and with today's (bench/reference_today.h), one beside the
// other.

#include <benchmark/benchmark.h>

#include "live_step_loop.h"
#include "reference_today.h"

namespace {

void BM_LiveStep(benchmark::State& bench) { RunLiveSteps(bench); }
BENCHMARK(BM_LiveStep);

void BM_LiveStepToday(benchmark::State& bench) { reference::LiveStepsToday(bench); }
BENCHMARK(BM_LiveStepToday);

// One step of the planning walk: position and the Sun's azimuth and altitude from
// the equatorial position of 12.00, as PlanPath does it, restarted at the end of the
// day in the same way.
void BM_PlanningStep(benchmark::State& bench) {
  const journey::JourneyState prepared = PreparedDefaultWalk();
  journey::JourneyState state = prepared;
  for (auto _ : bench) {
    if (state.SunAltitude < journey::StopAltitude) state = prepared;
    journey::StepTowardsAzimuth(state.Position, state.SunAzimuth, state.StepLength);
    journey::UpdateSunHorizontal(state, state.Clock);
    state.Clock += state.StepHours;
    benchmark::DoNotOptimize(state.SunAzimuth);
  }
}
BENCHMARK(BM_PlanningStep);

}  // namespace

BENCHMARK_MAIN();
