#include "journey/sunrise.h"

#include <cmath>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "journey/parameter_check.h"
#include "journey/walk.h"

namespace journey {
namespace {

using astro::DegreeFactor;

double D(long double x) { return static_cast<double>(x); }

// A state at latitude latitudeDeg with the Sun at declinationDeg, transiting at 12.00
// clock time (right ascension equal to the local sidereal time of 12.00).
JourneyState SunAt(long double latitudeDeg, long double declinationDeg) {
  JourneyState state;
  state.JourneyDate = {21, 6, 2004};
  state.Position = {7.0L * DegreeFactor, latitudeDeg * DegreeFactor};
  state.SunDeclination = declinationDeg * DegreeFactor;
  state.NoonSiderealTime = astro::LocalSiderealTime(state.JourneyDate, 12.00L, state.Position.Longitude);
  state.SunRightAscension = state.NoonSiderealTime;
  state.SunAzimuth = 0.123L;  // left from an earlier walk
  return state;
}

TEST(SunRiseSet, PolarDayAndPolarNightAt80North) {
  JourneyState day = SunAt(80.0L, 20.0L);
  EXPECT_EQ(SunRiseSet(day), DayClass::AlwaysAbove);
  EXPECT_NEAR(D(day.Sunrise), 0.0, 1e-15);
  EXPECT_NEAR(D(day.Sunset), 24.0, 1e-15);
  EXPECT_EQ(day.SunAzimuth, 0.123L) << "no rise, so the start azimuth is left as it was";

  JourneyState night = SunAt(80.0L, -20.0L);
  EXPECT_EQ(SunRiseSet(night), DayClass::AlwaysBelow);
  EXPECT_NEAR(D(night.Sunrise), 12.0, 1e-15);
  EXPECT_EQ(night.Sunrise, night.Sunset);
  EXPECT_EQ(night.SunAzimuth, 0.123L);

  JourneyState southernNight = SunAt(-80.0L, 20.0L);
  EXPECT_EQ(SunRiseSet(southernNight), DayClass::AlwaysBelow);
  JourneyState southernDay = SunAt(-80.0L, -20.0L);
  EXPECT_EQ(SunRiseSet(southernDay), DayClass::AlwaysAbove);
}

TEST(SunRiseSet, EquatorRisesAboutSixHoursBeforeTransitInTheEast) {
  JourneyState state = SunAt(0.0L, 10.0L);
  EXPECT_EQ(SunRiseSet(state), DayClass::RisesAndSets);
  EXPECT_NEAR(D(12.0L - state.Sunrise), 6.05, 0.05);  // a little over 6 h: h0 and declination
  EXPECT_NEAR(D(state.Sunset - 12.0L), D(12.0L - state.Sunrise), 1e-15);
  // On the equator the Sun rises as far north of east as its declination.
  EXPECT_NEAR(D(state.SunAzimuth / DegreeFactor), -100.0, 0.05);
}

TEST(SunRiseSet, SunThatNeverReachesRiseAltitudeGivesAWholeDay) {
  // Geometrically the Sun touches the horizon (lowest altitude -0.1°), but its centre
  // never gets down to -0.8333°.
  JourneyState state = SunAt(70.0L, 19.9L);
  EXPECT_EQ(SunRiseSet(state), DayClass::RisesAndSets);
  EXPECT_EQ(state.Sunrise, 0.0L);
  EXPECT_EQ(state.Sunset, 24.0L);
  JourneyState atMidnight = state;
  UpdateSunHorizontal(atMidnight, 0.0L);
  EXPECT_EQ(state.SunAzimuth, atMidnight.SunAzimuth) << "start azimuth is that of 0.00 clock time";
}

TEST(SunRiseSet, TransitIsReducedOnlyWhenNegative) {
  JourneyState late = SunAt(0.0L, 0.0L);
  late.SunRightAscension = 5.0L;
  late.NoonSiderealTime = 0.0L;  // transit ((5 / rate) + pi) / pi × 12 ≈ 31 h
  SunRiseSet(late);
  EXPECT_GT(late.Sunrise + late.Sunset, 2.0L * 24.0L);

  JourneyState early = SunAt(0.0L, 0.0L);
  early.SunRightAscension = 0.0L;
  early.NoonSiderealTime = 5.0L;  // transit ≈ -7 h, reduced to ≈ 17 h
  SunRiseSet(early);
  EXPECT_NEAR(D((early.Sunrise + early.Sunset) / 2.0L),
              D(((-5.0L / 1.0027379093L) + astro::Pi) / astro::Pi * 12.0L + 24.0L), 1e-12);
}

TEST(SunRiseSet, EssenAtTheWinterSolstice) {
  // Essen, 51.45° N 7.0° E, 22 December 2004. By hand with the textbook formulas
  // (declination -23.44°, equation of time +1.6 min): transit 12:30.7, sunrise 8:36.4,
  // sunset 16:25.1 CET. The program's fixed obliquity of 23.5° shortens the day by
  // about a minute.
  JourneyState state;
  EnterJourneyParameters(state, {51.45L, 7.0L, {22, 12, 2004}, 5.0L, 1.0L});
  PrepareJourney(state);
  EXPECT_NEAR(D(state.Sunrise), 8.0 + 36.4 / 60.0, 1.5 / 60.0);
  EXPECT_NEAR(D(state.Sunset), 16.0 + 25.1 / 60.0, 1.5 / 60.0);
  // Rising in the south-east.
  EXPECT_NEAR(D(state.SunAzimuth / DegreeFactor), -52.0, 2.0);
}

}  // namespace
}  // namespace journey
