#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "astro/time.h"
#include "journey/journey_state.h"

namespace journey {

// The entered parameters of a walk, in the units of the prompts.
struct JourneyParameters {
  long double latitudeDeg = 0.0L;   // north positive
  long double longitudeDeg = 0.0L;  // east positive
  astro::DateRec date{};
  long double speed = 0.0L;       // km/h
  long double stepLength = 0.0L;  // km
};

// The answers of a walk, in the order the prompts ask them.
enum class JourneyField { Latitude, Longitude, Day, Month, Year, Speed, StepLength };

// The rules a value can break; each names its bound as a problem's limit.
enum class ParameterRule {
  OffThePoles,     // |value| < limit (degrees): at a pole no direction leads anywhere
  Finite,          // a finite number; no limit
  MonthOfTheYear,  // 1 … limit
  DayOfTheMonth,   // 1 … limit, the days of the month in its calendar
  NotBefore,       // value >= limit
  GreaterThan,     // value > limit, and finite
  AtMost,          // value <= limit
  StepDuration,    // a step lasts at most limit hours at the speed given
  StepsPerDay,     // PlanningHorizon hours take at most limit steps
};

// Why a value is refused: the answer at fault, the rule it breaks and the rule's
// bound in the answer's unit (degrees, days, months, years, km/h, km; hours for
// StepDuration, steps for StepsPerDay; 0 where the rule has none).
struct ParameterProblem {
  JourneyField field;
  ParameterRule rule;
  long double limit;
};

// The reason for a refusal as one short German sentence, Latin-1: the prompts write
// it under the title page, the calculator after the option and its value.
std::string RefusalText(const ParameterProblem& problem);

// Limits that keep every walk defined and finite.
inline constexpr std::int32_t EarliestYear = -4711;  // the day count is exact from here on
// A longer step could overshoot a pole by more than the walk can fold back.
inline constexpr long double LongestStep = 10000.0L;  // km
// A planning walk of more steps is refused rather than left to run for minutes.
inline constexpr long double MaxPlanningSteps = 5'000'000.0L;

// Each check gives the problem of one value, or nothing when it is accepted.
std::optional<ParameterProblem> CheckLatitude(long double latitudeDeg);
std::optional<ParameterProblem> CheckLongitude(long double longitudeDeg);
// The place an accepted longitude names, degrees in [-180, 180]: its whole turns
// removed. The remainder is exact, so 370 is 10 and 1e30 is -48 to the last bit, and a
// longitude within the range stays as it is.
long double FoldedLongitude(long double longitudeDeg);
std::optional<ParameterProblem> CheckMonth(std::int32_t month);
std::optional<ParameterProblem> CheckYear(std::int32_t year);
// The day of a date whose month and year are accepted: it must exist in that month,
// Julian calendar before 15 October 1582, Gregorian from then on.
std::optional<ParameterProblem> CheckDay(astro::DateRec date);
std::optional<ParameterProblem> CheckSpeed(long double speed);
// The step, given an accepted speed: positive, at most LongestStep, lasting at most
// PlanningHorizon hours, and long enough that PlanningHorizon hours take at most
// MaxPlanningSteps steps.
std::optional<ParameterProblem> CheckStepLength(long double stepLength, long double speed);

// All checks in the order the prompts ask: the first problem, or nothing.
std::optional<ParameterProblem> CheckJourneyParameters(const JourneyParameters& parameters);

// Puts accepted parameters into the state, ready for PrepareJourney: the start
// point in degrees, the date, speed and step, and the fixed obliquity.
void EnterJourneyParameters(JourneyState& state, const JourneyParameters& parameters);

}  // namespace journey
