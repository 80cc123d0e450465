/*
 * Runs whole walks from their parameters to their outcome and checks the step count that bounds
 * them. The default walk is compared with one stepped by hand through the journey functions, so
 * both ways must agree on the step count and the summary text. A collecting sink receives the
 * track, whose points are then checked against the final state and against each other. Further
 * walks cover a sun that stays up, one that never rises and a clock that leaves the computable
 * range.
 */
#include "cli/walk_runner.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "astro/coordinates.h"
#include "astro/maths.h"
#include "astro/time.h"
#include "journey/default_walk.h"
#include "journey/journey_state.h"
#include "journey/parameter_check.h"
#include "journey/summary.h"
#include "journey/walk.h"
#include "tests/support/recording_canvas.h"

namespace cli {
namespace {

using astro::DegreeFactor;

// EXPECT_NEAR takes doubles. Where a tiny difference matters, subtract in long double and convert
// the result, or the extra digits are lost before the comparison.
double D(long double x) { return static_cast<double>(x); }

// Keeps the points in the order of their arrival, so that points[0] is the start and points[i] the
// position after step i.
class CollectingSink final : public TrackSink {
 public:
  std::vector<TrackPoint> points;
  void Add(const TrackPoint& point) override { points.push_back(point); }
};

TEST(RunWalk, DefaultWalkPrintsWhatTheWindowDraws) {
  CollectingSink track;
  const WalkOutcome walk = RunWalk(journey::DefaultWalk.Parameters(), 72.0L, &track);

  // The same walk stepped by hand on a canvas with a real screen size.
  journey::JourneyState state;
  // The order counts: the parameters go into the state, the state is prepared, and only then can
  // it be stepped.
  journey::EnterJourneyParameters(state, journey::DefaultWalk.Parameters());
  journey::PrepareJourney(state);
  journey::testing::RecordingCanvas canvas;
  // The cap of 1000 calls keeps a walk that never shows its summary from hanging the test; the
  // assertion below fails instead.
  for (int call = 0; call < 1000 && !state.SummaryShown; ++call) journey::JourneyStep(state, canvas);
  ASSERT_TRUE(state.SummaryShown);

  EXPECT_TRUE(walk.sunsetReached);
  EXPECT_EQ(walk.state.StepCount, state.StepCount);
  EXPECT_EQ(walk.summaryLines, canvas.Texts());
  ASSERT_EQ(walk.summaryLines.size(), 5u);  // no northern, southern or western turning point
  EXPECT_EQ(walk.summaryLines[0], "ges. Wegstrecke:   40.0 km");
  EXPECT_EQ(walk.summaryLines[1], "Gesamtzeit:    8.0 h");

  // A December day at 51.45° N: about 8 hours from sunrise to sunset at 5 km/h, the
  // walker bending from south-east through south to south-west, ending well south.
  EXPECT_NEAR(D(walk.state.StepCount * walk.state.StepLength), 40.0, 2.0);
  // 0.2° of latitude is about 22 km, so more than half of the 40 km must have led south, while the
  // drift east and west cancels to within 0.1° of longitude.
  EXPECT_LT(D(walk.state.Position.Latitude / DegreeFactor), D(journey::DefaultWalk.latitudeDeg.value) - 0.2);
  EXPECT_NEAR(D(walk.state.Position.Longitude / DegreeFactor), D(journey::DefaultWalk.longitudeDeg.value), 0.1);
  // The azimuth counts from south, with east negative: 0 is due south.
  EXPECT_LT(D(walk.startAzimuth), -0.5) << "the first step goes towards the south-east";
}

TEST(RunWalk, TrackHasTheStartAndEveryLiveStep) {
  const journey::JourneyParameters parameters = journey::DefaultWalk.Parameters();
  CollectingSink track;
  const WalkOutcome walk = RunWalk(parameters, 72.0L, &track);
  const journey::JourneyState& s = walk.state;
  ASSERT_EQ(track.points.size(), static_cast<std::size_t>(s.StepCount) + 1);

  const TrackPoint& start = track.points.front();
  EXPECT_EQ(start.step, 0);
  EXPECT_EQ(start.latitudeDeg, parameters.latitudeDeg);
  EXPECT_EQ(start.longitudeDeg, parameters.longitudeDeg);
  EXPECT_EQ(start.clockHours, s.Sunrise);
  // JulianDate takes the clock as hours.minutes, not as decimal hours: a sunrise at 7.5 h has to
  // be passed as 7.30.
  EXPECT_NEAR(D(start.julianDate), D(astro::JulianDate(parameters.date, astro::HoursToHm(s.Sunrise))), 1e-9);

  const long double stepHours = parameters.stepLength / parameters.speed;
  for (std::size_t i = 1; i < track.points.size(); ++i) {
    SCOPED_TRACE(i);
    const TrackPoint& a = track.points[i - 1];
    const TrackPoint& b = track.points[i];
    EXPECT_EQ(b.step, static_cast<std::int32_t>(i));
    EXPECT_NEAR(D(b.clockHours - a.clockHours), D(stepHours), 1e-12);
    // The Julian date counts days, hence the division by 24; 1e-9 day is just under 0.1 ms.
    EXPECT_NEAR(D(b.julianDate - a.julianDate), D(stepHours / 24.0L), 1e-9);
    // Each step covers the step length on the ground.
    const long double km = astro::AngularDistance(a.longitudeDeg * DegreeFactor, a.latitudeDeg * DegreeFactor,
                                                  b.longitudeDeg * DegreeFactor, b.latitudeDeg * DegreeFactor) *
                           journey::EarthRadius;
    EXPECT_NEAR(D(km), D(parameters.stepLength), 1e-3);
  }
  // Exact equality holds only if the sink gets the last position from the same state that the
  // outcome returns, converted by the same division.
  EXPECT_EQ(track.points.back().latitudeDeg, s.Position.Latitude / DegreeFactor);
  EXPECT_EQ(track.points.back().longitudeDeg, s.Position.Longitude / DegreeFactor);
}

TEST(RunWalk, MidnightSunStopsAfterTheTimeLimit) {
  struct Case {
    const char* name;
    long double maxHours, stepLength;
    std::int32_t steps;
  };
  // At 5 km/h a step of 1 km takes 0.2 h, so 72 h hold 360 steps. A step of 3 km takes 0.6 h: one
  // step ends at 0.6 h, still within the hour, and the second at 1.2 h ends the walk.
  const Case cases[] = {
      {"72 h of 0.2 h steps", 72.0L, 1.0L, 360},
      {"5 h of 0.2 h steps", 5.0L, 1.0L, 25},
      {"1 h of 0.6 h steps ends after the step that passes it", 1.0L, 3.0L, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journey::JourneyParameters arctic{80.0L, 7.0L, {21, 6, 2004}, 5.0L, c.stepLength};
    CollectingSink track;
    const WalkOutcome walk = RunWalk(arctic, c.maxHours, &track);
    EXPECT_FALSE(walk.sunsetReached);
    EXPECT_FALSE(walk.state.SummaryShown);
    EXPECT_GE(walk.state.SunAltitude, journey::StopAltitude) << "the sun is still up";
    EXPECT_EQ(walk.state.StepCount, c.steps);
    EXPECT_EQ(track.points.size(), static_cast<std::size_t>(c.steps) + 1);
    // The summary lines are filled from the state even though the walk was cut off and
    // SummaryShown is still false.
    EXPECT_EQ(walk.summaryLines, journey::JourneySummaryLines(walk.state));
  }
}

TEST(RunWalk, EndsEvenWhereTheSunCannotBeComputed) {
  // Steps of 1e4000 hours carry the clock beyond any date the Sun's series can
  // take: its altitude is not a number, never below StopAltitude.
  journey::JourneyParameters crawl = journey::DefaultWalk.Parameters();
  // The value needs the exponent range of an 80-bit or wider long double; as a double it would be
  // 0. Comparisons with NaN are false, so the altitude can't end this walk. The time limit does:
  // the first step already passes 72 h.
  crawl.speed = 1e-4000L;
  const WalkOutcome walk = RunWalk(crawl, 72.0L, nullptr);
  EXPECT_TRUE(std::isnan(walk.state.SunAltitude));
  EXPECT_FALSE(walk.sunsetReached);
  EXPECT_EQ(walk.state.StepCount, 1);
}

TEST(RunWalk, PolarNightStartsTowardsTheSunAtItsTransit) {
  // The sun never rises: the walk starts at its transit, when it stands due south.
  CollectingSink track;
  const WalkOutcome walk = RunWalk({80.0L, 7.0L, {21, 12, 2004}, 5.0L, 1.0L}, 72.0L, &track);
  EXPECT_TRUE(walk.sunsetReached);
  EXPECT_NEAR(D(walk.startAzimuth), 0.0, 1e-12);
  ASSERT_EQ(walk.state.StepCount, 1);  // the first step is always taken
  ASSERT_EQ(track.points.size(), 2u);
  EXPECT_NEAR(D(track.points[1].longitudeDeg), 7.0, 1e-12);
  // One step of 1 km due south lowers the latitude by 1 / EarthRadius radians, which dividing by
  // DegreeFactor turns into degrees.
  EXPECT_NEAR(D(track.points[1].latitudeDeg), 80.0 - 1.0 / D(journey::EarthRadius) / D(DegreeFactor), 1e-12);
}

TEST(RunWalk, WithoutTrackGivesTheSameWalk) {
  CollectingSink track;
  const WalkOutcome withTrack = RunWalk(journey::DefaultWalk.Parameters(), 72.0L, &track);
  const WalkOutcome without = RunWalk(journey::DefaultWalk.Parameters(), 72.0L, nullptr);
  EXPECT_EQ(without.summaryLines, withTrack.summaryLines);
  EXPECT_EQ(without.state.Position.Latitude, withTrack.state.Position.Latitude);
}

// The limit is the quotient rounded up, with a tolerance for quotients that land a hair above a
// whole number: 1 / 0.6 = 1.67 gives 2, but 7 plus a few 1e-19 stays 7 instead of becoming 8.
// However short the time, at least one step remains.
TEST(StepLimit, WholeNumbersOfStepsAreNotMissedByRounding) {
  struct Case {
    long double maxHours, stepHours;
    std::int32_t steps;
  };
  const Case cases[] = {
      {72.0L, 0.2L, 360},
      {3.0L, 0.3L, 10},
      {0.7L, 0.1L, 7},
      {1.0L, 0.6L, 2},
      {1e-30L, 0.2L, 1},
      // 5 km steps at 7 km/h: 5 / (5/7) comes out a few 1e-19 above 7.
      {5.0L, 5.0L / 7.0L, 7},
      {100000000.0L, 1.0L, MaxWalkSteps},
      {72.0L, 72.0L / 15e6L, 15000000},  // the most that the default 72 h can take
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(D(c.maxHours));
    EXPECT_EQ(StepLimit(c.maxHours, c.stepHours), c.steps);
  }
  // Half an hour more than the 100,000,000 one-hour steps allowed above would need one step too
  // many, so there is no limit to return rather than a clipped one.
  EXPECT_FALSE(StepLimit(100000000.5L, 1.0L));
  EXPECT_FALSE(StepLimit(1e30L, 1e-6L));
}

}  // namespace
}  // namespace cli
