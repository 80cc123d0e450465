#include "journey/walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "journey/default_walk.h"
#include "journey/parameter_check.h"
#include "journey/summary.h"
#include "journey/sunrise.h"
#include "tests/support/recording_canvas.h"

namespace journey {
namespace {

using astro::DegreeFactor;
using astro::HalfPi;
using astro::Pi;
using testing::RecordingCanvas;

double D(long double x) { return static_cast<double>(x); }

JourneyState Prepared(JourneyParameters parameters) {
  JourneyState state;
  EnterJourneyParameters(state, parameters);
  PrepareJourney(state);
  return state;
}

// Walks until the summary is shown; gives up after maxSteps calls.
int WalkToTheEnd(JourneyState& state, JourneyCanvas& canvas, int maxSteps = 1'000'000) {
  int calls = 0;
  while (!state.SummaryShown && calls < maxSteps) {
    JourneyStep(state, canvas);
    ++calls;
  }
  return calls;
}

struct StepCase {
  const char* name;
  GeoPosition from;  // radians
  long double azimuth;
  long double stepKm;
  GeoPosition expected;
};

TEST(StepTowardsAzimuth, DirectionsPoleCrossingAndDateLine) {
  const long double km = 1.0L / EarthRadius;  // radians per km along a great circle
  const StepCase cases[] = {
      {"azimuth 0 goes south", {0.1L, 0.5L}, 0.0L, 1.0L, {0.1L, 0.5L - km}},
      {"azimuth pi goes north", {0.1L, 0.5L}, Pi, 1.0L, {0.1L, 0.5L + km}},
      {"azimuth pi/2 goes west", {0.1L, 0.0L}, HalfPi, 1.0L, {0.1L - km, -std::cos(HalfPi) * km}},
      {"across the north pole", {0.2L, HalfPi - 0.5L * km}, Pi, 1.0L, {0.2L - Pi, HalfPi - 0.5L * km}},
      {"across the south pole",
       {-0.2L, -HalfPi + 0.5L * km},
       0.0L,
       1.0L,
       {-0.2L - Pi + 2.0L * Pi, -HalfPi + 0.5L * km}},
      {"eastwards across 180°", {Pi - 0.5L * km, 0.0L}, -HalfPi, 1.0L, {-Pi + 0.5L * km, -std::cos(-HalfPi) * km}},
      {"westwards across -180°", {-Pi + 0.5L * km, 0.0L}, HalfPi, 1.0L, {Pi - 0.5L * km, -std::cos(HalfPi) * km}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    GeoPosition p = c.from;
    StepTowardsAzimuth(p, c.azimuth, c.stepKm);
    EXPECT_NEAR(D(p.Longitude), D(c.expected.Longitude), 1e-15);
    EXPECT_NEAR(D(p.Latitude), D(c.expected.Latitude), 1e-15);
  }
}

TEST(StepTowardsAzimuth, StepBesideAPoleCannotSpinTheLongitude) {
  // 1 / cos(latitude) is about 1e18 here: the longitude turns by ~1e14 revolutions.
  for (long double latitude : {HalfPi - 1e-18L, -HalfPi + 1e-18L, HalfPi}) {
    GeoPosition p{0.3L, latitude};
    StepTowardsAzimuth(p, HalfPi, 1.0L);
    EXPECT_TRUE(std::isfinite(p.Longitude));
    EXPECT_GE(p.Longitude, -Pi);
    EXPECT_LE(p.Longitude, Pi);
  }
}

TEST(PrepareJourney, LeavesTheWalkerAtTheStartAtSunrise) {
  const JourneyParameters walk = DefaultWalk.Parameters();
  const JourneyState state = Prepared(walk);
  EXPECT_EQ(state.StepHours, walk.stepLength / walk.speed);
  EXPECT_EQ(state.Start.Latitude, walk.latitudeDeg * DegreeFactor);
  EXPECT_EQ(state.Position.Longitude, state.Start.Longitude);
  EXPECT_EQ(state.Clock, state.Sunrise);
  EXPECT_EQ(state.SunAltitude, RiseAltitude);
  EXPECT_EQ(state.RunningJulianDate, astro::JulianDate(walk.date, astro::HoursToHm(state.Sunrise)));
  EXPECT_EQ(state.StepCount, 0);
  EXPECT_FALSE(state.SummaryShown);
  // The planned path heads south-east, then south-west: it never goes north of the
  // start, and its eastern extreme lies east and its southern one south of the start.
  EXPECT_EQ(state.PathExtremes.North.Latitude, state.Start.Latitude);
  EXPECT_GT(state.PathExtremes.East.Longitude, state.Start.Longitude);
  EXPECT_LT(state.PathExtremes.South.Latitude, state.Start.Latitude - 0.1L * DegreeFactor);
}

TEST(PlanPath, EndsAfterOneDayWhereTheSunNeverSets) {
  JourneyState state = Prepared({80.0L, 7.0L, {21, 6, 2004}, 5.0L, 1.0L});
  state.Position = state.Start;
  state.Clock = state.Sunrise;
  state.SunAltitude = RiseAltitude;
  PlanPath(state);
  EXPECT_GE(state.Clock, state.Sunrise + PlanningHorizon);
  EXPECT_LT(state.Clock, state.Sunrise + PlanningHorizon + 2.0L * state.StepHours);

  // The live walk goes on past that day.
  JourneyState live = Prepared({80.0L, 7.0L, {21, 6, 2004}, 5.0L, 1.0L});
  NullJourneyCanvas canvas;
  for (int i = 0; i < 200; ++i) JourneyStep(live, canvas);
  EXPECT_FALSE(live.SummaryShown);
  EXPECT_GT(live.Clock, live.Sunrise + PlanningHorizon + 10.0L);
}

TEST(JourneyStep, PolarNightStillTakesOneStepDueSouth) {
  JourneyState state = Prepared({80.0L, 7.0L, {22, 12, 2004}, 5.0L, 1.0L});
  EXPECT_EQ(state.Sunrise, state.Sunset);
  RecordingCanvas canvas;
  EXPECT_EQ(WalkToTheEnd(state, canvas), 2);
  EXPECT_EQ(state.StepCount, 1);
  // First walk after start-up: the azimuth is still 0, due south.
  EXPECT_NEAR(D(state.Position.Latitude), D(80.0L * DegreeFactor - 1.0L / EarthRadius), 1e-15);
  EXPECT_EQ(state.Position.Longitude, state.Start.Longitude);
}

TEST(JourneyStep, ASunNotUpAnHourAfterSunriseEndsTheWalk) {
  // In the polar night the Sun stays down; with an hour's wait, as on a day with a
  // sunrise, both walks end after the step that passes sunrise + 1 h (steps of 0.3 h).
  JourneyState state = Prepared({80.0L, 7.0L, {22, 12, 2004}, 5.0L, 1.5L});
  state.RiseDeadline = state.Sunrise + RiseWaitHours;
  JourneyState planning = state;
  PlanPath(planning);
  EXPECT_NEAR(D(planning.Clock - planning.Sunrise), 1.2, 1e-12);
  NullJourneyCanvas canvas;
  WalkToTheEnd(state, canvas);
  EXPECT_EQ(state.StepCount, 4);
  EXPECT_FALSE(state.SunFoundUp);
}

// Walked distance of a whole walk, km.
long double WalkedDistance(JourneyParameters parameters) {
  JourneyState state = Prepared(parameters);
  NullJourneyCanvas canvas;
  WalkToTheEnd(state, canvas);
  return state.StepCount * state.StepLength;
}

// A smaller step gives the same walk, more finely: within the larger of 2 % and 2 km
// of the walk in steps of 1 km.
void ExpectCloseToTheKilometreWalk(JourneyParameters parameters, long double stepKm) {
  parameters.stepLength = 1.0L;
  const long double kilometreWalk = WalkedDistance(parameters);
  parameters.stepLength = stepKm;
  EXPECT_NEAR(D(WalkedDistance(parameters)), D(kilometreWalk), D(std::fmax(0.02L * kilometreWalk, 2.0L)))
      << "steps of " << D(stepKm) << " km";
}

TEST(JourneyStep, SmallStepsWalkOnWhereTheSunIsFirstFoundBelowTheStopAltitude) {
  // Sunrise holds the Sun of 12.00, nine hours before this transit: the walk's own
  // Sun at the computed sunrise stands more than 0.1° below the rise altitude, and
  // after the first step of 0.01 km (7 s) it is still below StopAltitude, where the
  // walk once ended.
  const JourneyParameters walk{0.0L, -130.0L, {21, 12, 2024}, 5.0L, 0.01L};
  JourneyState state = Prepared(walk);
  NullJourneyCanvas canvas;
  JourneyStep(state, canvas);
  ASSERT_LT(state.SunAltitude, StopAltitude);
  WalkToTheEnd(state, canvas);
  EXPECT_NEAR(D(state.Clock), D(state.Sunset), 0.1);
  ExpectCloseToTheKilometreWalk(walk, 0.01L);
}

TEST(JourneyStep, SmallStepsOnAGridOfPlacesAndDates) {
  // Latitudes 50° S … 50° N, longitudes 180° W … 170° E, an equinox and both
  // solstices: every walk's Sun rises and sets. Steps of 0.01 km are walked where the
  // walk's Sun is farthest from that of 12.00, at 180° W and 130° W: there 21 of
  // these walks once ended after their first step.
  for (long double latitude = -50.0L; latitude <= 50.0L; latitude += 25.0L)
    for (long double longitude = -180.0L; longitude <= 170.0L; longitude += 50.0L)
      for (const astro::DateRec date : {astro::DateRec{20, 3, 2024}, {21, 6, 2024}, {21, 12, 2024}}) {
        SCOPED_TRACE(::testing::Message()
                     << D(latitude) << "° " << D(longitude) << "° " << date.Day << "." << date.Month << ".");
        const JourneyParameters walk{latitude, longitude, date, 5.0L, 1.0L};
        ExpectCloseToTheKilometreWalk(walk, 0.1L);
        if (longitude < -100.0L) ExpectCloseToTheKilometreWalk(walk, 0.01L);
      }
}

TEST(JourneyStep, DefaultWalkEndsAtSunsetWithItsSummary) {
  JourneyState state = Prepared(DefaultWalk.Parameters());
  RecordingCanvas canvas;
  state.LastPixelX = canvas.WorldToPixelX(DefaultWalk.longitudeDeg.value);  // the start marker, as the scene sets it
  state.LastPixelY = canvas.WorldToPixelY(DefaultWalk.latitudeDeg.value);
  const int calls = WalkToTheEnd(state, canvas);
  EXPECT_EQ(calls, state.StepCount + 1) << "the last call prints the summary instead of stepping";
  EXPECT_LT(state.SunAltitude, StopAltitude);
  EXPECT_NEAR(D(state.Clock), D(state.Sunset), 0.25);  // a step is 0.2 h
  EXPECT_EQ(canvas.Count(RecordingCanvas::Kind::LineTo), state.StepCount);
  // The walk heads south-west at sunset, so its end is the southern and western
  // extreme: only the eastern turning point is reported.
  EXPECT_EQ(canvas.Count(RecordingCanvas::Kind::Text), 5);
  EXPECT_EQ(canvas.fontSize, 8) << "the summary leaves the small font set";

  // Afterwards further ticks change nothing.
  const JourneyState finished = state;
  const size_t events = canvas.events.size();
  for (int i = 0; i < 3; ++i) JourneyStep(state, canvas);
  EXPECT_EQ(canvas.events.size(), events);
  EXPECT_EQ(state.StepCount, finished.StepCount);
  EXPECT_EQ(state.Clock, finished.Clock);
  EXPECT_EQ(state.Position.Latitude, finished.Position.Latitude);
}

struct WholeWalkCase {
  const char* name;
  JourneyParameters parameters;
  std::vector<std::string> summary;  // Latin-1; ü is \374 in octal where a hex escape would take the "d" after it
};

TEST(JourneyStep, WholeWalksPrintTheirSummariesLineByLine) {
  const WholeWalkCase cases[] = {
      {"Essen in midwinter: 8 h towards the low southern Sun",
       {51.45L, 7.0L, {22, 12, 2004}, 5.0L, 1.0L},
       {"ges. Wegstrecke:   40.0 km", "Gesamtzeit:    8.0 h", "Zielort: 51.14\xB0,   7.00\xB0",
        "Entfernung vom Startort:    34.3 km", "\xF6stl. Umkehrpunkt: 51.29\xB0,   7.14\xB0"}},
      {"Cape Town in midwinter: the Sun stands in the north",
       {-33.92L, 18.42L, {21, 6, 2004}, 4.0L, 0.5L},
       {"ges. Wegstrecke:   40.0 km", "Gesamtzeit:   10.0 h", "Zielort:-33.64\xB0,  18.42\xB0",
        "Entfernung vom Startort:    31.1 km", "n\xF6rdl. Umkehrpunkt:-33.64\xB0,  18.42\xB0",
        " s\374dl. Umkehrpunkt:-33.92\xB0,  18.42\xB0", "\xF6stl. Umkehrpunkt:-33.78\xB0,  18.54\xB0"}},
      {"equinox on the date line: east and west along the path, which crosses 180° and back",
       {0.0L, 179.9L, {21, 3, 2004}, 5.0L, 1.0L},
       {"ges. Wegstrecke:   61.0 km", "Gesamtzeit:   12.2 h", "Zielort:  0.02\xB0, 179.90\xB0",
        "Entfernung vom Startort:     1.8 km", "n\xF6rdl. Umkehrpunkt:  0.02\xB0, 179.91\xB0",
        " s\374dl. Umkehrpunkt:  0.00\xB0, 179.90\xB0", "\xF6stl. Umkehrpunkt:  0.01\xB0,-179.82\xB0"}},
  };
  for (const WholeWalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    JourneyState state = Prepared(c.parameters);
    RecordingCanvas canvas;
    WalkToTheEnd(state, canvas);
    EXPECT_EQ(canvas.Texts(), c.summary);
  }
}

// A walk under a sun that never sets may go on past 2^31 steps: the counts do not wrap,
// and the summary's distance and time follow them.
TEST(JourneyStep, StepCountsGoOnPastTwoToThe31) {
  JourneyState state = Prepared({80.0L, 7.0L, {21, 6, 2004}, 5.0L, 1.0L});
  state.StepCount = std::numeric_limits<std::int32_t>::max();
  state.HourMarkCount = state.StepCount / 5;  // 0.2 h a step: marks up to date
  NullJourneyCanvas canvas;
  JourneyStep(state, canvas);
  EXPECT_EQ(state.StepCount, std::int64_t{1} << 31);
  EXPECT_GT(state.HourMarkCount, 0);
  EXPECT_EQ(JourneySummaryLines(state).front(), "ges. Wegstrecke:2147483648.0 km");
}

TEST(JourneyStep, HourMarksFollowTheStepCount) {
  // Steps of 0.2 h: a mark whenever the count before the step exceeds 5, 10, 15 …
  JourneyState state = Prepared(DefaultWalk.Parameters());
  RecordingCanvas canvas;
  std::vector<int> markedSteps;
  for (int i = 0; i < 17; ++i) {
    const size_t before = canvas.events.size();
    JourneyStep(state, canvas);
    for (size_t e = before; e < canvas.events.size(); ++e)
      if (canvas.events[e].kind == RecordingCanvas::Kind::Ellipse) markedSteps.push_back(i);
  }
  EXPECT_EQ(markedSteps, (std::vector<int>{6, 11, 16}));

  // Steps of 2 h: one mark per step at most, so the marks fall behind the hours.
  JourneyParameters slowWalk = DefaultWalk.Parameters();
  slowWalk.stepLength = 10.0L;
  JourneyState slow = Prepared(slowWalk);
  RecordingCanvas slowCanvas;
  WalkToTheEnd(slow, slowCanvas);
  EXPECT_EQ(slow.HourMarkCount, slow.StepCount - 1);
  EXPECT_LT(slow.HourMarkCount, slow.StepCount * slow.StepHours);
}

TEST(JourneyStep, EveryStepOfTheDefaultWalkDrawsItsLine) {
  // Steps of 5 km at about the scale at which the scene shows this walk: each step is
  // well over 100 pixels long on screen, and each is still a line.
  JourneyParameters walk = DefaultWalk.Parameters();
  walk.stepLength = 5.0L;
  JourneyState state = Prepared(walk);
  RecordingCanvas canvas(3000.0L);
  state.LastPixelX = canvas.WorldToPixelX(walk.longitudeDeg);
  state.LastPixelY = canvas.WorldToPixelY(walk.latitudeDeg);
  std::int32_t longestStep = 0;
  while (!state.SummaryShown) {
    const std::int32_t fromX = state.LastPixelX;
    const std::int32_t fromY = state.LastPixelY;
    JourneyStep(state, canvas);
    if (!state.SummaryShown)
      longestStep = std::max({longestStep, std::abs(state.LastPixelX - fromX), std::abs(state.LastPixelY - fromY)});
  }
  EXPECT_GE(longestStep, 100);
  EXPECT_EQ(canvas.Count(RecordingCanvas::Kind::MoveTo), 0);
  EXPECT_EQ(canvas.Count(RecordingCanvas::Kind::LineTo), state.StepCount);
}

struct BreakCase {
  const char* name;
  GeoPosition from;  // degrees
  long double azimuth;
  long double pixelsPerDegree;
};

TEST(JourneyStep, NoLineAcrossTheDateLineOrAPole) {
  // However short the jump is on screen: at 0.1 pixels per degree the whole map is
  // 36 pixels wide.
  const BreakCase cases[] = {
      {"eastwards across 180°", {179.99L, 0.0L}, -HalfPi, 10.0L},
      {"eastwards across 180° on a small map", {179.99L, 0.0L}, -HalfPi, 0.1L},
      {"westwards across -180° on a small map", {-179.99L, 0.0L}, HalfPi, 0.1L},
      {"northwards over the pole", {7.0L, 89.99L}, Pi, 10.0L},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    JourneyState state = Prepared({c.from.Latitude, c.from.Longitude, {21, 3, 2004}, 5.0L, 5.0L});
    RecordingCanvas canvas(c.pixelsPerDegree);
    state.LastPixelX = canvas.WorldToPixelX(c.from.Longitude);
    state.LastMapLongitudeDeg = canvas.MapLongitudeDeg(c.from.Longitude);
    state.LastPixelY = canvas.WorldToPixelY(c.from.Latitude);
    state.SunAzimuth = c.azimuth;
    JourneyStep(state, canvas);
    ASSERT_EQ(canvas.events.size(), 1u);
    EXPECT_EQ(canvas.events[0].kind, RecordingCanvas::Kind::MoveTo);
    EXPECT_GT(std::fabs(state.Position.Longitude / DegreeFactor - c.from.Longitude), 170.0L);
  }
}

TEST(JourneyStep, NoLineWhereAStepBesideAPoleTurnsTheLongitudeMoreThanHalfATurn) {
  // At 89.99° N a step of 5 km due east turns the longitude by about 257°: on the map
  // the new point lies 103° to the west, and a line there would run the wrong way.
  JourneyState state = Prepared({89.99L, 20.0L, {21, 3, 2004}, 5.0L, 5.0L});
  RecordingCanvas canvas(10.0L);
  state.LastPixelX = canvas.WorldToPixelX(20.0L);
  state.LastMapLongitudeDeg = 20.0L;
  state.LastPixelY = canvas.WorldToPixelY(89.99L);
  state.SunAzimuth = -HalfPi;
  JourneyStep(state, canvas);
  const long double mapChangeDeg = state.Position.Longitude / DegreeFactor - 20.0L;
  ASSERT_LT(std::fabs(mapChangeDeg), 180.0L) << "the change looks smaller after wrapping";
  ASSERT_EQ(canvas.events.size(), 1U);
  EXPECT_EQ(canvas.events[0].kind, RecordingCanvas::Kind::MoveTo);
}

}  // namespace
}  // namespace journey
