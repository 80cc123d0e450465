// Compiled with today's sources (bench/reference_sources: a full copy of astro/ and
// journey/walk.cpp as they were before the faster series) and the current rest of
// journey/, under the names reference_journey and reference_astro
// (bench/CMakeLists.txt): the include folder bench/reference_sources comes first, so
// every "astro/..." header is today's copy, and the program's own journey::… and
// astro::… stay the current ones.

#include "reference_today.h"

#include "live_step_loop.h"
#include "sun_position_loop.h"

namespace reference {

void LiveStepsToday(benchmark::State& bench) { RunLiveSteps(bench); }

void SunPositionsToday(benchmark::State& bench) { RunSunPositions(bench); }

}  // namespace reference
