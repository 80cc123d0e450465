#pragma once

#include <string>
#include <vector>

#include "journey/journey_canvas.h"
#include "journey/journey_state.h"

namespace journey {

// The summary of a finished walk as Latin-1 text lines, in the order they are
// printed: distance and time walked, end point, its great-circle distance from the
// start, then the turning points of the planned path. The northern, southern and
// western turning points appear only where they lie more than TurningTolerance
// beyond the start (north) or the end point (south, west).
std::vector<std::string> JourneySummaryLines(const JourneyState& state);

// Prints the summary lines right-aligned at the lower right of the canvas, 15 pixels
// apart from 100 pixels above the bottom edge, and sets state.SummaryShown. Where
// the last line would then reach into the help line (state.HelpLineHeight rows at
// the bottom edge) or below the canvas, the block moves up just far enough that its
// last line ends above them.
// Expects the text state that JourneyStep sets: Courier, 12 points, bold.
void ShowJourneySummary(JourneyState& state, JourneyCanvas& canvas);

}  // namespace journey
