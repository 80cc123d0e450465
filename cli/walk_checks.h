#pragma once

#include <cstdint>
#include <optional>

#include "astro/time.h"
#include "cli/option_values.h"

namespace cli {

// The checks of a walk's values, as the walk command runs them on its options and
// `walks` on the cells of a row: the journey's own checks (their reasons from its
// ParameterProblem), then the calculator's time limit. Each gives the refusal of
// one value, or nothing where it is accepted; reasons in UTF-8.
std::optional<Refusal> LatitudeRefusal(long double latitudeDeg);
std::optional<Refusal> LongitudeRefusal(long double longitudeDeg);
// Month, year, then the day within that month, as the prompts ask them.
std::optional<Refusal> DateRefusal(astro::DateRec date);
std::optional<Refusal> YearRefusal(std::int32_t year);                          // astronomical numbering
std::optional<Refusal> SpeedRefusal(long double speed);                         // km/h
std::optional<Refusal> StepRefusal(long double stepLength, long double speed);  // km, of an accepted speed
// The time limit of a walk whose sun does not set (hours, positive and finite), of
// an accepted step and speed: at most MaxWalkSteps steps.
std::optional<Refusal> MaxHoursRefusal(long double maxHours, long double stepLength, long double speed);

}  // namespace cli
