/*
 * Checks which journey parameters are accepted, which field is blamed for a refusal and which
 * German text explains it. The main table changes the default walk by one case at a time and runs
 * it through CheckJourneyParameters and RefusalText. Two smaller tests cover the day limit that
 * CheckDay reports and the units in which EnterJourneyParameters stores a walk.
 */
#include "journey/parameter_check.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "journey/default_walk.h"

namespace journey {
namespace {

// The reasons as the prompts write them (Latin-1).
const std::string Pole = "Die Breite muss zwischen -90\xB0 und 90\xB0 liegen, ohne die Pole.";
const std::string NoLongitude = "Die L\xE4nge muss eine endliche Zahl sein.";
const std::string NoMonth = "Der Monat muss zwischen 1 und 12 liegen.";
const std::string NoDay = "Diesen Tag gibt es in diesem Monat nicht.";
const std::string TooEarly = "Jahre vor -4711 werden nicht unterst\xFCtzt.";
// The literal is split after \xDF because the following e is a hex digit and would be read as part
// of the escape.
const std::string StandingStill = "Die Geschwindigkeit muss gr\xF6\xDF"
                                  "er als 0 km/h sein.";
const std::string NoStep = "Das Integrationsintervall muss gr\xF6\xDF"
                           "er als 0 km sein.";
const std::string LongStep = "Das Integrationsintervall darf h\xF6"
                             "chstens 10000 km betragen.";
const std::string SlowStep = "Ein Schritt dauert bei dieser Geschwindigkeit l\xE4nger als 24 Stunden.";
const std::string ShortStep = "Das Integrationsintervall ist zu klein: mehr als 5 Millionen Schritte am Tag.";

// One walk and its expected outcome. The reason stays empty for accepted walks and is not compared
// for them.
struct RefusalCase {
  const char* name;
  JourneyParameters parameters;
  std::optional<JourneyField> refused;  // nothing: accepted
  std::string reason{};                 // of a refusal
};

// Covers the limits from both sides. Twelve km at 0.5 km/h take exactly 24 h and pass. At 5 km/h a
// day is 120 km, so a step of 120 / 5,000,000 = 0.000024 km passes, and one needing 5,000,100
// steps is refused. NaN is refused too, although any ordering comparison with it is false, so a
// range check has to be written to fail on it.
TEST(CheckJourneyParameters, RefusesWhatWouldMakeTheWalkUndefined) {
  constexpr long double inf = std::numeric_limits<long double>::infinity();
  constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
  // Copies the default walk and changes only what the case names, so a refusal can come only from
  // that change. A tiny speed is the case to note: 1 km at 1e-30 km/h lasts 1e30 h, and the step
  // is blamed, not the speed.
  auto with = [](auto change) {
    JourneyParameters p = DefaultWalk.Parameters();
    change(p);
    return p;
  };
  const RefusalCase cases[] = {
      {"default walk", DefaultWalk.Parameters(), std::nullopt},
      {"latitude 90", with([](auto& p) { p.latitudeDeg = 90.0L; }), JourneyField::Latitude, Pole},
      {"latitude -90", with([](auto& p) { p.latitudeDeg = -90.0L; }), JourneyField::Latitude, Pole},
      {"latitude 95", with([](auto& p) { p.latitudeDeg = 95.0L; }), JourneyField::Latitude, Pole},
      {"latitude just short of the pole", with([](auto& p) { p.latitudeDeg = 89.9999L; }), std::nullopt},
      {"latitude NaN", with([&](auto& p) { p.latitudeDeg = nan; }), JourneyField::Latitude, Pole},
      {"longitude infinite", with([&](auto& p) { p.longitudeDeg = inf; }), JourneyField::Longitude, NoLongitude},
      {"longitude far beyond 180 is still a direction", with([](auto& p) { p.longitudeDeg = 1e30L; }), std::nullopt},
      {"month 13", with([](auto& p) { p.date.Month = 13; }), JourneyField::Month, NoMonth},
      {"month 0", with([](auto& p) { p.date.Month = 0; }), JourneyField::Month, NoMonth},
      {"day 0", with([](auto& p) { p.date.Day = 0; }), JourneyField::Day, NoDay},
      {"day 32", with([](auto& p) { p.date.Day = 32; }), JourneyField::Day, NoDay},
      {"31 February 2004", with([](auto& p) {
         p.date = {31, 2, 2004};
       }),
       JourneyField::Day, NoDay},
      {"29 February 2004", with([](auto& p) {
         p.date = {29, 2, 2004};
       }),
       std::nullopt},
      {"29 February 1900, Gregorian", with([](auto& p) {
         // Divisible by 100 but not by 400, so no leap year in the Gregorian calendar; 2000 is
         // divisible by 400 and has the day.
         p.date = {29, 2, 1900};
       }),
       JourneyField::Day, NoDay},
      {"29 February 2000", with([](auto& p) {
         p.date = {29, 2, 2000};
       }),
       std::nullopt},
      {"29 February 1500, Julian", with([](auto& p) {
         // In the Julian calendar every fourth year is a leap year, so 1500 has a 29 February
         // although 1900 has none.
         p.date = {29, 2, 1500};
       }),
       std::nullopt},
      {"10 October 1582, Julian", with([](auto& p) {
         // Lies among the dates from 5 to 14 October 1582 that the Gregorian reform left out. It
         // is accepted and counted as Julian.
         p.date = {10, 10, 1582};
       }),
       std::nullopt},
      {"31 April", with([](auto& p) {
         p.date = {31, 4, 2004};
       }),
       JourneyField::Day, NoDay},
      {"year -4711", with([](auto& p) {
         // The earliest year allowed; the limit itself still passes.
         p.date = {1, 1, -4711};
       }),
       std::nullopt},
      {"year -5000", with([](auto& p) { p.date.Year = -5000; }), JourneyField::Year, TooEarly},
      {"year 100000", with([](auto& p) { p.date.Year = 100000; }), std::nullopt},
      {"speed 0", with([](auto& p) { p.speed = 0.0L; }), JourneyField::Speed, StandingStill},
      {"speed -5", with([](auto& p) { p.speed = -5.0L; }), JourneyField::Speed, StandingStill},
      {"speed infinite", with([&](auto& p) { p.speed = inf; }), JourneyField::Speed, StandingStill},
      {"speed 1e-30: a step would last 1e30 h", with([](auto& p) { p.speed = 1e-30L; }), JourneyField::StepLength,
       SlowStep},
      {"speed 1e-4000", with([](auto& p) { p.speed = 1e-4000L; }), JourneyField::StepLength, SlowStep},
      {"a step of exactly one day", with([](auto& p) {
         // The two values are changed together so that the step lasts 12 / 0.5 = 24 h, the longest
         // one allowed.
         p.speed = 0.5L;
         p.stepLength = 12.0L;
       }),
       std::nullopt},
      {"step 0", with([](auto& p) { p.stepLength = 0.0L; }), JourneyField::StepLength, NoStep},
      {"step NaN", with([&](auto& p) { p.stepLength = nan; }), JourneyField::StepLength, NoStep},
      {"step 1e-12", with([](auto& p) { p.stepLength = 1e-12L; }), JourneyField::StepLength, ShortStep},
      {"step beyond a quarter of the Earth", with([](auto& p) { p.stepLength = 10001.0L; }), JourneyField::StepLength,
       LongStep},
      {"step at the planning limit", with([](auto& p) { p.stepLength = 24.0L * 5.0L / 5e6L; }), std::nullopt},
      {"step just under the planning limit", with([](auto& p) { p.stepLength = 24.0L * 5.0L / 5.0001e6L; }),
       JourneyField::StepLength, ShortStep},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ParameterProblem> problem = CheckJourneyParameters(c.parameters);
    // Fatal, so that below a problem always comes with an expected field and c.refused can be
    // dereferenced.
    ASSERT_EQ(problem.has_value(), c.refused.has_value());
    if (problem) {
      EXPECT_EQ(problem->field, *c.refused);
      EXPECT_EQ(RefusalText(*problem), c.reason);
    }
  }
}

// The limit carried by the problem is the length of that month in that year, so it follows the
// leap rule: 28 for February 2005, 29 for February 2004 and for the Julian February 1500.
TEST(CheckDay, GivesTheDaysOfTheMonthAsItsLimit) {
  const struct {
    astro::DateRec date;
    long double days;
  } cases[] = {{{31, 2, 2005}, 28.0L}, {{30, 2, 2004}, 29.0L}, {{30, 2, 1500}, 29.0L}, {{31, 4, 2004}, 30.0L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.Year);
    const std::optional<ParameterProblem> problem = CheckDay(c.date);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->rule, ParameterRule::DayOfTheMonth);
    EXPECT_EQ(problem->limit, c.days);
  }
}

TEST(EnterJourneyParameters, KeepsDegreesUntilTheWalkIsPrepared) {
  const JourneyParameters walk = DefaultWalk.Parameters();
  JourneyState state;
  EnterJourneyParameters(state, walk);
  // Exact equality shows that nothing was converted: 51.45 degrees in radians would be about
  // 0.898.
  EXPECT_EQ(state.Position.Latitude, walk.latitudeDeg);
  EXPECT_EQ(state.Position.Longitude, walk.longitudeDeg);
  EXPECT_EQ(state.JourneyDate.Year, walk.date.Year);
  // The sine of the obliquity must already be in the state at this point. The tolerance allows for
  // rounding in double precision only.
  EXPECT_NEAR(static_cast<double>(state.SinObliquity), 0.3987490689252462, 1e-15);  // sin 23.5°
}

}  // namespace
}  // namespace journey
