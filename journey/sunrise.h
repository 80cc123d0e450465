#pragma once

#include "journey/journey_state.h"

namespace journey {

// How the Sun behaves at a place on one day, judged from the geometric horizon.
enum class DayClass {
  AlwaysBelow = 0,  // polar night
  RisesAndSets = 1,
  AlwaysAbove = 2,  // midnight sun
};

// Sunrise and sunset at state.Position (radians) for the Sun's equatorial position
// state.SunRightAscension / state.SunDeclination of 12.00 clock time, using
// state.NoonSiderealTime and state.JourneyDate. Writes state.Sunrise and
// state.Sunset (decimal clock hours, not reduced into 0 … 24) and state.SunAzimuth:
// the Sun's azimuth at the rise time, which starts the walk on every kind of day. The
// transit is the Sun's upper culmination nearest the local mean noon of the date at
// the place.
//   AlwaysBelow   rise = set = transit time
//   AlwaysAbove   rise = transit − 12 h, set = transit + 12 h
//   RisesAndSets  rise and set symmetric about the transit; 0 and 24 where the Sun's
//                 centre never gets down to RiseAltitude
DayClass SunRiseSet(JourneyState& state);

}  // namespace journey
