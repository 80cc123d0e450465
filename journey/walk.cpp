#include "journey/walk.h"

#include <cmath>
#include <cstdint>

#include "astro/coordinates.h"
#include "astro/extended_trig.h"
#include "astro/maths.h"
#include "astro/sun.h"
#include "astro/time.h"
#include "journey/parameter_check.h"
#include "journey/summary.h"
#include "journey/sunrise.h"

namespace journey {

namespace {

using astro::DegreeFactor;
using astro::Pi;
using astro::TwoPi;

// Brings a longitude back into [-pi, pi]; the ends themselves stay as they are. An
// ordinary step leaves the range by less than a turn and is folded back by one
// addition of 2pi. Near a pole, where 1 / cos(latitude) is huge, a step can turn the
// longitude by any number of revolutions: those are removed at once, exactly.
void NormaliseLongitude(long double& longitude) {
  if (std::fabs(longitude) > 2.0L * TwoPi) longitude = std::remainder(longitude, TwoPi);
  while (longitude < -Pi) longitude += TwoPi;
  while (longitude > Pi) longitude -= TwoPi;
}

void RecordExtremes(PathExtremes& extremes, const GeoPosition& position) {
  if (position.Longitude < extremes.West.Longitude) extremes.West = position;
  if (position.Longitude > extremes.East.Longitude) extremes.East = position;
  if (position.Latitude > extremes.North.Latitude) extremes.North = position;
  if (position.Latitude < extremes.South.Latitude) extremes.South = position;
}

// How one step turned the walker: whether it went over a pole, and the true change
// of its longitude (radians) before whole turns are removed, the half turn of a pole
// crossing included. Beside a pole one step can turn the longitude by several turns.
struct StepTurn {
  bool overAPole = false;
  long double longitudeChange = 0.0L;
};

// The step of StepTowardsAzimuth, with how it turned the walker.
StepTurn Step(GeoPosition& position, long double azimuth, long double stepLength) {
  const long double angle = stepLength / EarthRadius;
  const astro::SineCosine direction = astro::SinCos(azimuth);
  StepTurn turn;
  turn.longitudeChange = -direction.sine * angle / astro::Cos(position.Latitude);
  position.Longitude = position.Longitude + turn.longitudeChange;
  position.Latitude = position.Latitude - direction.cosine * stepLength / EarthRadius;
  turn.overAPole = std::fabs(position.Latitude) > astro::HalfPi;
  if (position.Latitude > astro::HalfPi) {
    position.Longitude = position.Longitude - Pi;
    position.Latitude = Pi - position.Latitude;
  } else if (position.Latitude < -astro::HalfPi) {
    position.Longitude = position.Longitude - Pi;
    position.Latitude = -Pi - position.Latitude;
  }
  if (turn.overAPole) turn.longitudeChange -= Pi;
  NormaliseLongitude(position.Longitude);
  return turn;
}

// The longitude followed along the path after a step that turned it so: the change
// taken within half a turn either way, so that an ordinary step keeps it to the last
// bit and one across ±180° carries it on past the seam.
long double FollowedLongitude(long double pathLongitude, const StepTurn& turn) {
  // Nearly every step turns less than half a turn, and needs no remainder.
  if (std::fabs(turn.longitudeChange) <= Pi) return pathLongitude + turn.longitudeChange;
  return pathLongitude + std::remainder(turn.longitudeChange, TwoPi);
}

// Draws the path up to the walker's new pixel (x, y), however long the line is on
// screen. Where the step went over a pole, turned the longitude by more than half a
// turn, or crossed the edge of the map (its map longitudes, degrees, lie more than
// half a turn apart), the map's straight line would cut across the world: the pen
// moves there without a line.
void DrawPathSegment(const JourneyState& state, JourneyCanvas& canvas, std::int32_t x, std::int32_t y,
                     const StepTurn& turn, long double mapLongitudeChangeDeg) {
  if (turn.overAPole || std::fabs(turn.longitudeChange) > Pi || std::fabs(mapLongitudeChangeDeg) > 180.0L) {
    canvas.MoveTo(x, y);
  } else {
    canvas.LineTo(x, y, state.PathColor);
  }
}

// A filled circle in the path colour once a further full hour has been walked; at
// most one per step, so with steps of an hour or more the marks fall behind.
void DrawHourMark(JourneyState& state, JourneyCanvas& canvas, std::int32_t x, std::int32_t y) {
  if (state.StepCount > (1.0L / state.StepHours) * (state.HourMarkCount + 1)) {
    canvas.SetFillColor(255, state.PathColor, state.PathColor);
    canvas.DrawEllipse(x, y, HourMarkRadius, HourMarkRadius);
    ++state.HourMarkCount;
  }
}

// Sun update for clock time clockHours that also notes when the walk's Sun is first
// found at or above StopAltitude.
void FindSun(JourneyState& state, long double clockHours) {
  UpdateSunHorizontal(state, clockHours);
  if (state.SunAltitude >= StopAltitude) state.SunFoundUp = true;
}

// The stop test of both walks. At the computed sunrise the Sun of the walk can still
// stand a little below StopAltitude (sunrise takes the Sun of 12.00 and the walk the
// Sun of its own clock), so its altitude counts only once the Sun has been found up;
// one that is not up by RiseDeadline ends the walk.
bool WalkIsOver(const JourneyState& state) {
  if (state.SunFoundUp) return state.SunAltitude < StopAltitude;
  return state.Clock > state.RiseDeadline;
}

// The live step's Sun: right ascension and declination only. The noon sidereal time
// that UpdateSunEquatorial adds serves the sunrise of the start, and working it out
// again for every step took a twentieth of the step.
void UpdateSunDirection(JourneyState& state, long double julianDate) {
  const astro::EquatorialDirection sun = astro::SunDirection(julianDate, state.SinObliquity, state.CosObliquity);
  state.SunRightAscension = sun.rightAscension;
  state.SunDeclination = sun.declination;
}

}  // namespace

bool StepTowardsAzimuth(GeoPosition& position, long double azimuth, long double stepLength) {
  return Step(position, azimuth, stepLength).overAPole;
}

void UpdateSunEquatorial(JourneyState& state, long double julianDate) {
  const astro::EquatorialSun sun = astro::SunEquatorial(julianDate, state.JourneyDate, state.Position.Longitude,
                                                        state.SinObliquity, state.CosObliquity);
  state.SunRightAscension = sun.rightAscension;
  state.SunDeclination = sun.declination;
  state.NoonSiderealTime = sun.noonSiderealTime;
}

void UpdateSunHorizontal(JourneyState& state, long double clockHours) {
  const long double latitude = state.Position.Latitude;
  const long double siderealTime =
      astro::LocalSiderealTime(state.JourneyDate, astro::HoursToHm(clockHours), state.Position.Longitude);
  const astro::SineCosine observer = astro::SinCos(latitude);
  const astro::Horizontal sun = astro::EquatorialToHorizontal(state.SunRightAscension, state.SunDeclination,
                                                              observer.sine, observer.cosine, siderealTime);
  state.SunAzimuth = sun.azimuth;
  state.SunAltitude = sun.altitude;
}

void PrepareJourney(JourneyState& state) {
  state.StepCount = 0;
  state.StepHours = state.StepLength / state.Speed;
  // Whole turns are removed in degrees, where that is exact: in radians a longitude of
  // many turns has lost its place to rounding, and a start outside [-180, 180] would
  // stand as a turning point of its own and measure the distance from the wrong place.
  state.EnteredStart = state.Position;
  state.Position.Longitude = FoldedLongitude(state.Position.Longitude) * DegreeFactor;
  state.Position.Latitude *= DegreeFactor;
  state.Start = state.Position;
  state.NoonJulianDate = astro::JulianDate(state.JourneyDate, 12.00L);
  UpdateSunEquatorial(state, state.NoonJulianDate);
  const DayClass dayClass = SunRiseSet(state);
  const long double startAzimuth = state.SunAzimuth;
  // A day without a sunrise keeps its one step: the deadline is passed by the first.
  state.RiseDeadline = state.Sunrise + (dayClass == DayClass::AlwaysBelow ? 0.0L : RiseWaitHours);
  state.Clock = state.Sunrise;
  state.SunAltitude = RiseAltitude;
  state.SunFoundUp = false;
  state.PathExtremes = {state.Start, state.Start, state.Start, state.Start};

  PlanPath(state);

  state.OffTheMap = false;
  state.Position = state.Start;
  state.PathLongitude = state.Start.Longitude;
  state.SunAzimuth = startAzimuth;
  state.Clock = state.Sunrise;
  state.RunningJulianDate = astro::JulianDate(state.JourneyDate, astro::HoursToHm(state.Sunrise));
  state.SunAltitude = RiseAltitude;
  state.SunFoundUp = false;
  state.HourMarkCount = 0;
  state.SummaryShown = false;
}

JourneyState PreparedAgain(const JourneyState& state) {
  JourneyState again;
  again.Position = state.EnteredStart;
  again.JourneyDate = state.JourneyDate;
  again.Speed = state.Speed;
  again.StepLength = state.StepLength;
  again.SinObliquity = state.SinObliquity;
  again.CosObliquity = state.CosObliquity;
  PrepareJourney(again);
  return again;
}

PathExtremes WalkedExtremes(const JourneyState& state) {
  JourneyState again = PreparedAgain(state);
  PathExtremes extremes = again.PathExtremes;
  NullJourneyCanvas nowhere;
  while (again.StepCount < state.StepCount && !again.SummaryShown) {
    JourneyStep(again, nowhere);
    RecordExtremes(extremes, {again.PathLongitude, again.Position.Latitude});
  }
  return extremes;
}

void PlanPath(JourneyState& state) {
  state.PlannedSteps = 0;
  long double pathLongitude = state.Position.Longitude;
  while (!WalkIsOver(state) && state.Clock < state.Sunrise + PlanningHorizon) {
    pathLongitude = FollowedLongitude(pathLongitude, Step(state.Position, state.SunAzimuth, state.StepLength));
    RecordExtremes(state.PathExtremes, {pathLongitude, state.Position.Latitude});
    FindSun(state, state.Clock);
    state.Clock += state.StepHours;
    ++state.PlannedSteps;
  }
}

void JourneyStep(JourneyState& state, JourneyCanvas& canvas) {
  if (state.SummaryShown) return;
  state.PathColor = state.PictureMap ? base::ColorWhite : base::ColorLightBlue;
  canvas.SetLineWidth(PathLineWidth);
  canvas.SetTextJustify(0, 0);
  canvas.SetFont("Courier", 12, true);
  if (WalkIsOver(state)) {
    ShowJourneySummary(state, canvas);
    return;
  }
  const StepTurn turn = Step(state.Position, state.SunAzimuth, state.StepLength);
  state.PathLongitude = FollowedLongitude(state.PathLongitude, turn);
  const long double mapLongitude = canvas.MapLongitudeDeg(state.PathLongitude / DegreeFactor);
  const std::int32_t x = canvas.WorldToPixelX(mapLongitude);
  const std::int32_t y = canvas.WorldToPixelY(state.Position.Latitude / DegreeFactor);
  DrawPathSegment(state, canvas, x, y, turn, mapLongitude - state.LastMapLongitudeDeg);
  if (x < 0 || y < 0 || x > state.MapRight || y > state.MapBottom) state.OffTheMap = true;
  DrawHourMark(state, canvas, x, y);
  state.LastPixelX = x;
  state.LastPixelY = y;
  state.LastMapLongitudeDeg = mapLongitude;
  state.Clock += state.StepHours;
  state.RunningJulianDate += state.StepHours / 24.0L;
  ++state.StepCount;
  // Beyond the plan the turning points are those of the live path.
  if (state.StepCount > state.PlannedSteps)
    RecordExtremes(state.PathExtremes, {state.PathLongitude, state.Position.Latitude});
  UpdateSunDirection(state, state.RunningJulianDate);
  FindSun(state, state.Clock);
}

}  // namespace journey
