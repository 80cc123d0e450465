#include "journey/parameter_check.h"

#include <limits>

#include <gtest/gtest.h>

#include "journey/default_walk.h"

namespace journey {
namespace {

struct RefusalCase {
  const char* name;
  JourneyParameters parameters;
  std::optional<JourneyField> refused;  // nothing: accepted
};

TEST(CheckJourneyParameters, RefusesWhatWouldMakeTheWalkUndefined) {
  constexpr long double inf = std::numeric_limits<long double>::infinity();
  constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();
  auto with = [](auto change) {
    JourneyParameters p = DefaultWalk.Parameters();
    change(p);
    return p;
  };
  const RefusalCase cases[] = {
      {"default walk", DefaultWalk.Parameters(), std::nullopt},
      {"latitude 90", with([](auto& p) { p.latitudeDeg = 90.0L; }), JourneyField::Latitude},
      {"latitude -90", with([](auto& p) { p.latitudeDeg = -90.0L; }), JourneyField::Latitude},
      {"latitude 95", with([](auto& p) { p.latitudeDeg = 95.0L; }), JourneyField::Latitude},
      {"latitude just short of the pole", with([](auto& p) { p.latitudeDeg = 89.9999L; }), std::nullopt},
      {"latitude NaN", with([&](auto& p) { p.latitudeDeg = nan; }), JourneyField::Latitude},
      {"longitude infinite", with([&](auto& p) { p.longitudeDeg = inf; }), JourneyField::Longitude},
      {"longitude far beyond 180 is still a direction", with([](auto& p) { p.longitudeDeg = 1e30L; }), std::nullopt},
      {"month 13", with([](auto& p) { p.date.Month = 13; }), JourneyField::Month},
      {"month 0", with([](auto& p) { p.date.Month = 0; }), JourneyField::Month},
      {"day 0", with([](auto& p) { p.date.Day = 0; }), JourneyField::Day},
      {"day 32", with([](auto& p) { p.date.Day = 32; }), JourneyField::Day},
      {"31 February 2004", with([](auto& p) {
         p.date = {31, 2, 2004};
       }),
       JourneyField::Day},
      {"29 February 2004", with([](auto& p) {
         p.date = {29, 2, 2004};
       }),
       std::nullopt},
      {"29 February 1900, Gregorian", with([](auto& p) {
         p.date = {29, 2, 1900};
       }),
       JourneyField::Day},
      {"29 February 2000", with([](auto& p) {
         p.date = {29, 2, 2000};
       }),
       std::nullopt},
      {"29 February 1500, Julian", with([](auto& p) {
         p.date = {29, 2, 1500};
       }),
       std::nullopt},
      {"10 October 1582, Julian", with([](auto& p) {
         p.date = {10, 10, 1582};
       }),
       std::nullopt},
      {"31 April", with([](auto& p) {
         p.date = {31, 4, 2004};
       }),
       JourneyField::Day},
      {"year -4711", with([](auto& p) {
         p.date = {1, 1, -4711};
       }),
       std::nullopt},
      {"year -5000", with([](auto& p) { p.date.Year = -5000; }), JourneyField::Year},
      {"year 100000", with([](auto& p) { p.date.Year = 100000; }), std::nullopt},
      {"speed 0", with([](auto& p) { p.speed = 0.0L; }), JourneyField::Speed},
      {"speed -5", with([](auto& p) { p.speed = -5.0L; }), JourneyField::Speed},
      {"speed infinite", with([&](auto& p) { p.speed = inf; }), JourneyField::Speed},
      {"speed 1e-30: a step would last 1e30 h", with([](auto& p) { p.speed = 1e-30L; }), JourneyField::StepLength},
      {"speed 1e-4000", with([](auto& p) { p.speed = 1e-4000L; }), JourneyField::StepLength},
      {"a step of exactly one day", with([](auto& p) {
         p.speed = 0.5L;
         p.stepLength = 12.0L;
       }),
       std::nullopt},
      {"step 0", with([](auto& p) { p.stepLength = 0.0L; }), JourneyField::StepLength},
      {"step NaN", with([&](auto& p) { p.stepLength = nan; }), JourneyField::StepLength},
      {"step 1e-12", with([](auto& p) { p.stepLength = 1e-12L; }), JourneyField::StepLength},
      {"step beyond a quarter of the Earth", with([](auto& p) { p.stepLength = 10001.0L; }), JourneyField::StepLength},
      {"step at the planning limit", with([](auto& p) { p.stepLength = 24.0L * 5.0L / 5e6L; }), std::nullopt},
      {"step just under the planning limit", with([](auto& p) { p.stepLength = 24.0L * 5.0L / 5.0001e6L; }),
       JourneyField::StepLength},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ParameterProblem> problem = CheckJourneyParameters(c.parameters);
    ASSERT_EQ(problem.has_value(), c.refused.has_value());
    if (problem) {
      EXPECT_EQ(problem->field, *c.refused);
      EXPECT_FALSE(problem->message.empty());
    }
  }
}

TEST(EnterJourneyParameters, KeepsDegreesUntilTheWalkIsPrepared) {
  const JourneyParameters walk = DefaultWalk.Parameters();
  JourneyState state;
  EnterJourneyParameters(state, walk);
  EXPECT_EQ(state.Position.Latitude, walk.latitudeDeg);
  EXPECT_EQ(state.Position.Longitude, walk.longitudeDeg);
  EXPECT_EQ(state.JourneyDate.Year, walk.date.Year);
  EXPECT_NEAR(static_cast<double>(state.SinObliquity), 0.3987490689252462, 1e-15);  // sin 23.5°
}

}  // namespace
}  // namespace journey
