#pragma once

#include <cmath>
#include <cstdint>

#include "astro/maths.h"
#include "astro/time.h"
#include "base/colors.h"

namespace journey {

// A place on the Earth, radians: longitude east positive, latitude north positive.
// The walk keeps the longitude in [-pi, pi].
struct GeoPosition {
  long double Longitude = 0.0L;
  long double Latitude = 0.0L;
};

// The four extreme points of the path, each stored as a whole position whose
// longitude is the one followed along the path (JourneyState::PathLongitude), so
// that east and west keep their order across ±180°.
struct PathExtremes {
  GeoPosition West;
  GeoPosition East;
  GeoPosition South;
  GeoPosition North;
};

// A longitude (radians) with its whole turns removed, as it is printed: in (-pi, pi].
inline long double WrappedLongitude(long double longitude) {
  const long double wrapped = std::remainder(longitude, astro::TwoPi);
  return wrapped == -astro::Pi ? astro::Pi : wrapped;
}

inline constexpr long double EarthRadius = 6378.14L;  // km
// Altitude of the Sun's centre at rise and set, -0.8333°, in radians.
inline constexpr long double RiseAltitude = -0.014543828656868748365L;
// The walk ends once the Sun is below -0.9333°, 0.1° under RiseAltitude (radians).
inline constexpr long double StopAltitude = -0.016289157908863077941L;
// Turning points closer than 0.01° (radians) to the start or end are not reported.
inline constexpr long double TurningTolerance = 0.00017453292519943295769L;
inline constexpr long double PlanningHorizon = 24.0L;  // hours of clock time
// A walk whose Sun has not been found at or above StopAltitude this long after the
// computed sunrise ends (hours of clock time).
inline constexpr long double RiseWaitHours = 1.0L;
inline constexpr std::int32_t HourMarkRadius = 2;  // pixels
inline constexpr std::int32_t PathLineWidth = 2;   // pixels
// Obliquity of the ecliptic, fixed at 23.5° (radians); no time-dependent value is used.
inline constexpr long double Obliquity = 0.4101523742186674506L;

// The state of one walk. Clock times are decimal hours of zone time UT + 1 h, never
// wrapped at 24; angles are radians unless a name says degrees. PrepareJourney and the
// scene set every field that a walk reads, so that no walk depends on the one before.
struct JourneyState {
  // The walker's position. Between entering the parameters and PrepareJourney it
  // holds the entered start point in degrees.
  GeoPosition Position;
  // The walker's longitude followed along the live path without wrapping (radians):
  // the start's, then each step's change taken within ±pi. It leaves [-pi, pi] where
  // the path crosses ±180°; Position keeps the wrapped one.
  long double PathLongitude = 0.0L;
  GeoPosition Start;
  astro::DateRec JourneyDate{};
  long double Speed = 0.0L;           // km/h
  long double StepLength = 0.0L;      // km per step
  long double StepHours = 0.0L;       // hours per step: StepLength / Speed
  long double NoonJulianDate = 0.0L;  // Julian date of clock time 12.00 on JourneyDate
  long double SunRightAscension = 0.0L;
  long double SunDeclination = 0.0L;
  // Local sidereal time at 12.00 of JourneyDate at the longitude of Position.
  long double NoonSiderealTime = 0.0L;
  long double SinObliquity = 0.0L;
  long double CosObliquity = 0.0L;
  long double Sunrise = 0.0L;  // may be negative or beyond 24
  long double Sunset = 0.0L;
  long double Clock = 0.0L;
  long double RunningJulianDate = 0.0L;  // Julian date of Clock
  // Sun's azimuth for the next step: from south, positive towards west.
  long double SunAzimuth = 0.0L;
  long double SunAltitude = 0.0L;
  // The walk's Sun has been found at or above StopAltitude; only then does its
  // altitude end the walk. Until then the walk ends once Clock passes RiseDeadline.
  bool SunFoundUp = false;
  long double RiseDeadline = 0.0L;
  // Live steps taken and hour marks drawn: 64 bits, because under a sun that never
  // sets the live walk goes on for as long as the user lets it.
  std::int64_t StepCount = 0;
  std::int64_t HourMarkCount = 0;
  // The path's extreme points: the planning walk's, widened by every live position
  // after its last step (a walk under a sun that does not set outlasts its plan).
  journey::PathExtremes PathExtremes;
  std::int64_t PlannedSteps = 0;  // steps of the planning walk
  // The start point as it was entered (degrees, before PrepareJourney), so that the
  // walk can be prepared again from its start.
  GeoPosition EnteredStart;
  std::int32_t LastPixelX = 0;  // pixel of the last path point drawn
  std::int32_t LastPixelY = 0;
  long double LastMapLongitudeDeg = 0.0L;  // its longitude as the map shows it (JourneyCanvas::MapLongitudeDeg)
  // Pixel rows that the help line takes at the bottom edge (0: none); the summary ends above them.
  std::int32_t HelpLineHeight = 0;
  // The map's area on the screen, pixels from (0, 0) to (MapRight, MapBottom), set with
  // the map. A live step drawn outside it sets OffTheMap: the map no longer holds the
  // path and is to be drawn again for WalkedExtremes.
  std::int32_t MapRight = 0;
  std::int32_t MapBottom = 0;
  bool OffTheMap = false;
  base::ColorIndex PathColor = 0;
  bool SummaryShown = false;
  bool PictureMap = false;  // the walk is drawn over the picture map
};

}  // namespace journey
