// Compiled, with the walk's and the astronomy's sources, under the names
// reference_journey and reference_astro (bench/CMakeLists.txt): the include folder
// bench/reference_astro comes first, so each "astro/..." header and source found there
// is today's copy, and the program's journey::… and astro::… stay the current ones.

#include "reference_today.h"

#include "live_step_loop.h"
#include "sun_position_loop.h"

namespace reference {

void LiveStepsToday(benchmark::State& bench) { RunLiveSteps(bench); }

void SunPositionsToday(benchmark::State& bench) { RunSunPositions(bench); }

}  // namespace reference
