#include "journey/walk.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "journey/default_walk.h"
#include "journey/parameter_check.h"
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
      {"equinox on the date line: the path wraps at 180°",
       {0.0L, 179.9L, {21, 3, 2004}, 5.0L, 1.0L},
       {"ges. Wegstrecke:   61.0 km", "Gesamtzeit:   12.2 h", "Zielort:  0.02\xB0, 179.90\xB0",
        "Entfernung vom Startort:     1.8 km", "n\xF6rdl. Umkehrpunkt:  0.02\xB0, 179.91\xB0",
        " s\374dl. Umkehrpunkt:  0.00\xB0, 179.90\xB0", "\xF6stl. Umkehrpunkt:  0.00\xB0, 180.00\xB0",
        "westl. Umkehrpunkt:  0.02\xB0,-180.00\xB0"}},
  };
  for (const WholeWalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    JourneyState state = Prepared(c.parameters);
    RecordingCanvas canvas;
    WalkToTheEnd(state, canvas);
    EXPECT_EQ(canvas.Texts(), c.summary);
  }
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

TEST(JourneyStep, NoLineAcrossTheDateLine) {
  JourneyState state = Prepared({0.0L, 179.99L, {21, 3, 2004}, 5.0L, 5.0L});
  RecordingCanvas canvas;
  state.LastPixelX = canvas.WorldToPixelX(179.99L);
  state.LastPixelY = 0;
  state.SunAzimuth = -HalfPi;  // due east, across 180°
  JourneyStep(state, canvas);
  ASSERT_EQ(canvas.events.size(), 1u);
  EXPECT_EQ(canvas.events[0].kind, RecordingCanvas::Kind::MoveTo);
  EXPECT_LT(state.Position.Longitude, 0.0L);
}

}  // namespace
}  // namespace journey
