/*
 * Turns checks of a walk's values into optional refusals, where an empty result accepts the value.
 * Most functions pass the problem found by the journey's check through JourneyRefusal for its
 * text; the time limit is judged here, with StepLimit. The step is checked against the speed and
 * the limit against both, so speed comes first, then step, then limit.
 */
#include "cli/walk_checks.h"

#include <cmath>
#include <string>

#include "base/latin1.h"
#include "cli/walk_runner.h"
#include "journey/parameter_check.h"

namespace cli {

namespace {

// A problem found by the journey's checks, its reason in UTF-8.
std::optional<Refusal> JourneyRefusal(const std::optional<journey::ParameterProblem>& problem) {
  if (!problem) return std::nullopt;
  return Refusal{base::Latin1ToUtf8(journey::RefusalText(*problem))};
}

}  // namespace

std::optional<Refusal> LatitudeRefusal(long double latitudeDeg) {
  return JourneyRefusal(journey::CheckLatitude(latitudeDeg));
}

std::optional<Refusal> LongitudeRefusal(long double longitudeDeg) {
  return JourneyRefusal(journey::CheckLongitude(longitudeDeg));
}

std::optional<Refusal> DateRefusal(astro::DateRec date) {
  // The first problem ends the check, so CheckDay only sees a month and year that have passed.
  if (auto problem = journey::CheckMonth(date.Month)) return JourneyRefusal(problem);
  if (auto refusal = YearRefusal(date.Year)) return refusal;
  return JourneyRefusal(journey::CheckDay(date));
}

std::optional<Refusal> YearRefusal(std::int32_t year) { return JourneyRefusal(journey::CheckYear(year)); }

std::optional<Refusal> SpeedRefusal(long double speed) { return JourneyRefusal(journey::CheckSpeed(speed)); }

std::optional<Refusal> StepRefusal(long double stepLength, long double speed) {
  return JourneyRefusal(journey::CheckStepLength(stepLength, speed));
}

std::optional<Refusal> MaxHoursRefusal(long double maxHours, long double stepLength, long double speed) {
  // Negated so that a NaN, for which every > is false, is refused too.
  if (!(maxHours > 0.0L) || !std::isfinite(maxHours))
    return Refusal{"Die Höchstdauer muss größer als 0 h und endlich sein."};
  // One step of 5 km at 10 km/h takes 0.5 h, so 24 h make 48 steps. RunWalk falls back to a single
  // step where StepLimit gives nothing.
  if (!StepLimit(maxHours, stepLength / speed))
    return Refusal{"mehr als " + std::to_string(MaxWalkSteps) +
                   " Schritte (--max-hours × --speed / --step); kürzer gehen oder größere Schritte wählen"};
  return std::nullopt;
}

}  // namespace cli
