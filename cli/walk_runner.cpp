#include "cli/walk_runner.h"

#include <cmath>
#include <string_view>

#include "astro/maths.h"
#include "journey/journey_canvas.h"
#include "journey/summary.h"
#include "journey/walk.h"

namespace cli {

namespace {

// A canvas that draws nothing and keeps the texts written on it: the summary lines
// exactly as the window would print them.
class TextRecordingCanvas final : public journey::NullJourneyCanvas {
 public:
  std::vector<std::string> texts;

  void OutTextXY(std::int32_t, std::int32_t, std::string_view text, base::ColorIndex) override {
    texts.emplace_back(text);
  }
};

TrackPoint PointOf(const journey::JourneyState& state) {
  return {state.StepCount, state.Clock, state.RunningJulianDate, state.Position.Latitude / astro::DegreeFactor,
          state.Position.Longitude / astro::DegreeFactor};
}

}  // namespace

std::optional<std::int32_t> StepLimit(long double maxHours, long double stepHours) {
  const long double steps = maxHours / stepHours;
  if (!(steps <= MaxWalkSteps)) return std::nullopt;
  const long double whole = std::nearbyint(steps);
  const long double limit = std::fabs(steps - whole) <= 1e-12L * steps ? whole : std::ceil(steps);
  return static_cast<std::int32_t>(std::fmax(limit, 1.0L));
}

WalkOutcome RunWalk(const journey::JourneyParameters& parameters, long double maxHours, TrackSink* track,
                    WalkScreen* screen) {
  WalkOutcome outcome;
  journey::JourneyState& state = outcome.state;
  journey::EnterJourneyParameters(state, parameters);
  if (screen != nullptr) {
    screen->SetUp(state);
  } else {
    journey::PrepareJourney(state);
  }
  outcome.startAzimuth = state.SunAzimuth;
  if (track != nullptr) track->Add(PointOf(state));

  const std::int32_t stepLimit = StepLimit(maxHours, state.StepHours).value_or(1);
  TextRecordingCanvas textCanvas;
  journey::JourneyCanvas& canvas = screen != nullptr ? screen->Canvas() : textCanvas;
  while (!state.SummaryShown) {
    // Below StopAltitude the next call draws the summary; any other Sun stops here,
    // also one whose altitude is not a number (the walk would never end for it).
    if (!(state.SunAltitude < journey::StopAltitude) && state.StepCount >= stepLimit) break;
    const std::int64_t stepsBefore = state.StepCount;
    journey::JourneyStep(state, canvas);
    if (screen != nullptr && state.OffTheMap) screen->Redraw(state);
    if (track != nullptr && state.StepCount != stepsBefore) track->Add(PointOf(state));
  }
  outcome.sunsetReached = state.SummaryShown;
  // A screen's canvas keeps no texts; the lines it was given are those of the state
  // the summary was drawn from, which no later call changes.
  outcome.summaryLines =
      outcome.sunsetReached && screen == nullptr ? textCanvas.texts : journey::JourneySummaryLines(state);
  return outcome;
}

}  // namespace cli
