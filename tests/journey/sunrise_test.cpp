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
  state.SunAzimuth = 0.123L;  // as an earlier walk might have left it
  return state;
}

// The Sun's azimuth at the walk's start as the walk's own Sun update gives it.
long double AzimuthAtStart(const JourneyState& state) {
  JourneyState atStart = state;
  UpdateSunHorizontal(atStart, state.Sunrise);
  return atStart.SunAzimuth;
}

TEST(SunRiseSet, PolarDayAndPolarNightAt80NorthStartTowardsTheSun) {
  // Under the midnight sun the walk starts at the lower culmination, the Sun in the
  // north: 12 clock hours before the transit, half a degree of hour angle short of
  // the 12 sidereal hours.
  JourneyState day = SunAt(80.0L, 20.0L);
  EXPECT_EQ(SunRiseSet(day), DayClass::AlwaysAbove);
  EXPECT_NEAR(D(day.Sunrise), 0.0, 1e-15);
  EXPECT_NEAR(D(day.Sunset), 24.0, 1e-15);
  EXPECT_EQ(day.SunAzimuth, AzimuthAtStart(day));
  EXPECT_NEAR(D(std::fabs(day.SunAzimuth) / DegreeFactor), 180.0, 1.0);

  // In the polar night it starts at the transit, the Sun due south.
  JourneyState night = SunAt(80.0L, -20.0L);
  EXPECT_EQ(SunRiseSet(night), DayClass::AlwaysBelow);
  EXPECT_NEAR(D(night.Sunrise), 12.0, 1e-15);
  EXPECT_EQ(night.Sunrise, night.Sunset);
  EXPECT_EQ(night.SunAzimuth, AzimuthAtStart(night));
  EXPECT_NEAR(D(night.SunAzimuth), 0.0, 1e-9);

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

// Transit, sunrise and sunset of one day, clock hours (UT + 1 h) from 0.00 of the date.
struct EphemerisDay {
  const char* name;
  JourneyParameters place;
  long double transit;
  long double sunrise;
  long double sunset;
};

// Reference times computed once with Debian's python3-ephem 4.1.4: centre of the disc
// at -0.8333°, pressure 0 (no refraction model), the transit nearest the local mean
// noon of the date, the rise before and the set after it.
void ExpectAgreesWithEphemeris(const EphemerisDay& day, long double transitToleranceSeconds) {
  SCOPED_TRACE(day.name);
  JourneyState state;
  EnterJourneyParameters(state, day.place);
  PrepareJourney(state);
  const long double transit = (state.Sunrise + state.Sunset) / 2.0L;
  // The Sun is held at its position of 12.00 clock time for the whole day: sunrise and
  // sunset then agree within about 3.5 minutes.
  const double riseToleranceHours = 210.0 / 3600.0;
  EXPECT_NEAR(D(transit), D(day.transit), D(transitToleranceSeconds / 3600.0L));
  EXPECT_NEAR(D(state.Sunrise), D(day.sunrise), riseToleranceHours);
  EXPECT_NEAR(D(state.Sunset), D(day.sunset), riseToleranceHours);
}

TEST(SunRiseSet, TransitNearestLocalNoonWhereTheHourAngleWraps) {
  // Each of these once got a transit a sidereal day off its right value: the first
  // three moved by a solar day instead (about 4 min late), the last took the next
  // day's transit (the walk started at 29.04 h).
  const EphemerisDay days[] = {
      {"0° N 15° E", {0.0L, 15.0L, {20, 3, 2024}, 5.0L, 1.0L}, 12.1220L, 6.0679L, 18.1761L},
      {"New York", {40.7128L, -74.0060L, {20, 3, 2024}, 5.0L, 1.0L}, 18.0545L, 11.9753L, 24.1453L},
      {"Essen", {51.45L, 7.0L, {20, 3, 2024}, 5.0L, 1.0L}, 12.6552L, 6.5642L, 18.7630L},
      {"0° N 30° E before the equinox", {0.0L, 30.0L, {15, 3, 2024}, 5.0L, 1.0L}, 11.1464L, 5.0922L, 17.2006L},
  };
  for (const EphemerisDay& day : days) ExpectAgreesWithEphemeris(day, 60.0L);
}

TEST(SunRiseSet, FarFromTheClockMeridianTheTransitStaysOnItsDate) {
  // Far west the transit comes after 24.00, far east the Sun rises before 0.00. The
  // first two always came out so; the last two once got the previous day's transit
  // (about 0.4 h) and the next day's (about 25.7 h). Twelve hours from 12.00 the Sun
  // held at its noon position culminates about 2 minutes off (its own motion,
  // 0.27 % of the time from 12.00).
  const EphemerisDay days[] = {
      {"20° S 170° W in December", {-20.0L, -170.0L, {22, 12, 2024}, 5.0L, 1.0L}, 24.3171L, 17.6445L, 30.9894L},
      {"50° N 170° E in March", {50.0L, 170.0L, {21, 3, 2024}, 5.0L, 1.0L}, 1.7858L, -4.3194L, 7.9071L},
      {"20° S 170° W in June", {-20.0L, -170.0L, {21, 6, 2024}, 5.0L, 1.0L}, 24.3671L, 18.9064L, 29.8278L},
      {"50° N 170° E in December", {50.0L, 170.0L, {22, 12, 2024}, 5.0L, 1.0L}, 1.6426L, -2.3938L, 5.6791L},
  };
  for (const EphemerisDay& day : days) ExpectAgreesWithEphemeris(day, 150.0L);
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
