#pragma once

#include "journey/journey_canvas.h"
#include "journey/journey_state.h"

namespace journey {

// Moves position by stepLength km along the great-circle direction given by azimuth
// (radians from south, positive towards west), by dead reckoning on a sphere of
// EarthRadius: azimuth 0 goes south, +pi/2 west. A step across a pole continues on
// the far side, and the longitude is brought back into [-pi, pi]. Returns whether the
// step went over a pole.
bool StepTowardsAzimuth(GeoPosition& position, long double azimuth, long double stepLength);

// Sun's equatorial position for julianDate into state (SunRightAscension,
// SunDeclination and NoonSiderealTime for the longitude of state.Position).
void UpdateSunEquatorial(JourneyState& state, long double julianDate);

// Sun's azimuth and altitude at state.Position at clock time clockHours (decimal),
// from the equatorial position the state holds.
void UpdateSunHorizontal(JourneyState& state, long double clockHours);

// Builds the start state from the entered parameters (Position in degrees, any finite
// longitude, whose whole turns are removed; JourneyDate, Speed, StepLength;
// SinObliquity and CosObliquity set): radians, step duration, the Sun of 12.00,
// sunrise, the start azimuth, the deadline for the Sun to come up (an hour after
// sunrise; sunrise itself on a day without one) and the planned path's extremes.
// Leaves the walker at the start at sunrise, ready for JourneyStep. Expects
// parameters accepted by CheckJourneyParameters.
void PrepareJourney(JourneyState& state);

// A fresh state prepared as state was, from its entered start point, date, speed,
// step and obliquity: the same walk at its start, which JourneyStep walks again
// exactly as before.
JourneyState PreparedAgain(const JourneyState& state);

// The extremes of the path that state has walked so far: the planned path's, widened
// by every live position up to state.StepCount, the walk replayed headless from its
// start. What a map must show that holds the whole path.
PathExtremes WalkedExtremes(const JourneyState& state);

// The planning walk: the whole day from sunrise, at most PlanningHorizon hours, with
// the Sun's equatorial position of 12.00 held fixed and its direction taken before
// the clock advances. Only records state.PathExtremes and state.PlannedSteps; draws
// nothing. It stops, as the live walk does, once the Sun is below StopAltitude after
// it has been found at or above it, or once the clock passes state.RiseDeadline with
// the Sun not yet found up.
void PlanPath(JourneyState& state);

// One live step towards the Sun, drawn on canvas; once the walk is over (its Sun,
// found up before, is below StopAltitude as found at the end of the previous step, or
// it has not come up by state.RiseDeadline) it draws the summary instead, and every
// later call does nothing. The live walk has no time limit; its steps beyond the
// planned ones widen state.PathExtremes, and one drawn outside state.MapRight ×
// state.MapBottom sets state.OffTheMap. A step that crosses ±180°
// or a pole moves the pen without a line; every other step draws its line.
void JourneyStep(JourneyState& state, JourneyCanvas& canvas);

}  // namespace journey
