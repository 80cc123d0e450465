#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journey/journey_canvas.h"
#include "journey/journey_state.h"
#include "journey/parameter_check.h"

namespace cli {

// One point of the walked path: where the walker stands after a step.
struct TrackPoint {
  std::int64_t step;         // 0 for the start at sunrise, then 1, 2, … per live step
  long double clockHours;    // clock time, decimal hours of UT + 1 h, not wrapped at 24
  long double julianDate;    // the same instant as a Julian date, UT
  long double latitudeDeg;   // north positive
  long double longitudeDeg;  // east positive, in [-180, 180]
};

// Takes the points of a walk one by one as they are walked, so that a walk of
// millions of steps never has to be held in memory.
class TrackSink {
 public:
  virtual ~TrackSink() = default;
  virtual void Add(const TrackPoint& point) = 0;
};

// The number of live steps after which a walk whose sun has not set is stopped:
// the first step count whose walking time StepCount × stepHours reaches maxHours.
// A quotient within 1e-12 of a whole number counts as that number, so that 72 h of
// 0.2 h steps are 360 steps and not 361 because 0.2 has no exact binary form.
// Nothing when the count exceeds MaxWalkSteps.
//   maxHours, stepHours  hours, both > 0 and finite
std::optional<std::int32_t> StepLimit(long double maxHours, long double stepHours);

// The most live steps the calculator walks: a bound on its time (a few minutes, a
// track of some GB) far above what a walk needs that stops after the default 72 h
// (at most 15 million steps: 72 h at the 5 million steps a day that the step's check
// allows).
inline constexpr std::int32_t MaxWalkSteps = 100'000'000;

// The screen a walk is drawn on when it is also to be shown as a picture. The
// calculator itself draws nothing; whoever supplies a screen brings the drawing.
class WalkScreen {
 public:
  virtual ~WalkScreen() = default;
  // Prepares the walk (PrepareJourney) in state, whose parameters are entered, and
  // draws its start screen. May throw; the walk is then abandoned.
  virtual void SetUp(journey::JourneyState& state) = 0;
  // What the live walk and the summary draw on.
  virtual journey::JourneyCanvas& Canvas() = 0;
  // Draws the walk again, on a map that holds the whole path so far, once a step has
  // left the map (state.OffTheMap), as the window does; clears state.OffTheMap. May
  // throw as SetUp.
  virtual void Redraw(journey::JourneyState& state) = 0;
};

struct WalkOutcome {
  // The journey state after the walk: Start, Position (the end point), StepCount,
  // StepHours, Sunrise, Sunset, PathExtremes of the path, …
  journey::JourneyState state;
  long double startAzimuth = 0.0L;  // radians from south, positive towards west
  bool sunsetReached = false;       // false: stopped after maxHours
  // The summary as the window prints it, Latin-1 lines in order; where the walk was
  // stopped, the summary of the distance walked so far.
  std::vector<std::string> summaryLines;
};

// Runs one walk headless, as the window runs it: a fresh JourneyState,
// PrepareJourney, then JourneyStep until the summary has been drawn, or until
// StepLimit(maxHours, StepHours) live steps while the Sun is still up. The summary
// lines are the texts that JourneyStep draws. Every point of the path goes to track
// (the start first, then one per live step) when a track is given. With a screen the
// walk is prepared by screen->SetUp and drawn on screen->Canvas(), and drawn again by
// screen->Redraw where it leaves the map; the screen is left showing the final screen: the summary, or the path so far
// where the walk was stopped. Expects parameters accepted by CheckJourneyParameters and a maxHours that StepLimit
// accepts.
WalkOutcome RunWalk(const journey::JourneyParameters& parameters, long double maxHours, TrackSink* track,
                    WalkScreen* screen = nullptr);

}  // namespace cli
