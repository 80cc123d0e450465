#include "journey/parameter_check.h"

#include <cmath>

#include "astro/extended_trig.h"

namespace journey {

namespace {

std::optional<ParameterProblem> Problem(JourneyField field, const char* latin1Message) {
  return ParameterProblem{field, latin1Message};
}

bool BeforeGregorianReform(astro::DateRec date) {
  if (date.Year != 1582) return date.Year < 1582;
  if (date.Month != 10) return date.Month < 10;
  return date.Day < 15;
}

bool IsLeapYear(std::int32_t year, bool julianCalendar) {
  if (julianCalendar) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int32_t DaysInMonth(astro::DateRec date) {
  constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.Month == 2 && IsLeapYear(date.Year, BeforeGregorianReform(date))) return 29;
  return days[date.Month - 1];
}

}  // namespace

std::optional<ParameterProblem> CheckLatitude(long double latitudeDeg) {
  // At a pole every direction is south or north and the longitude step divides by 0.
  if (!(std::fabs(latitudeDeg) < 90.0L))
    return Problem(JourneyField::Latitude, "Die Breite muss zwischen -90\xB0 und 90\xB0 liegen, ohne die Pole.");
  return std::nullopt;
}

std::optional<ParameterProblem> CheckLongitude(long double longitudeDeg) {
  if (!std::isfinite(longitudeDeg))
    return Problem(JourneyField::Longitude, "Die L\xE4nge muss eine endliche Zahl sein.");
  return std::nullopt;
}

long double FoldedLongitude(long double longitudeDeg) { return std::remainder(longitudeDeg, 360.0L); }

std::optional<ParameterProblem> CheckMonth(std::int32_t month) {
  if (month < 1 || month > 12) return Problem(JourneyField::Month, "Der Monat muss zwischen 1 und 12 liegen.");
  return std::nullopt;
}

std::optional<ParameterProblem> CheckYear(std::int32_t year) {
  if (year < EarliestYear) return Problem(JourneyField::Year, "Jahre vor -4711 werden nicht unterst\xFCtzt.");
  return std::nullopt;
}

std::optional<ParameterProblem> CheckDay(astro::DateRec date) {
  if (date.Day < 1 || date.Day > DaysInMonth(date))
    return Problem(JourneyField::Day, "Diesen Tag gibt es in diesem Monat nicht.");
  return std::nullopt;
}

std::optional<ParameterProblem> CheckSpeed(long double speed) {
  if (!(speed > 0.0L) || !std::isfinite(speed))
    return Problem(JourneyField::Speed, "Die Geschwindigkeit muss gr\xF6\xDF"
                                        "er als 0 km/h sein.");
  return std::nullopt;
}

std::optional<ParameterProblem> CheckStepLength(long double stepLength, long double speed) {
  if (!(stepLength > 0.0L))
    return Problem(JourneyField::StepLength, "Das Integrationsintervall muss gr\xF6\xDF"
                                             "er als 0 km sein.");
  if (!(stepLength <= LongestStep))
    return Problem(JourneyField::StepLength, "Das Integrationsintervall darf h\xF6"
                                             "chstens 10000 km betragen.");
  // A step of more than a day would carry the clock, and with it the Sun's series,
  // arbitrarily far from the journey date.
  if (!(stepLength / speed <= PlanningHorizon))
    return Problem(JourneyField::StepLength, "Ein Schritt dauert bei dieser Geschwindigkeit l\xE4nger als 24 Stunden.");
  if (!(PlanningHorizon * speed / stepLength <= MaxPlanningSteps))
    return Problem(JourneyField::StepLength,
                   "Das Integrationsintervall ist zu klein: mehr als 5 Millionen Schritte am Tag.");
  return std::nullopt;
}

std::optional<ParameterProblem> CheckJourneyParameters(const JourneyParameters& p) {
  if (auto problem = CheckLatitude(p.latitudeDeg)) return problem;
  if (auto problem = CheckLongitude(p.longitudeDeg)) return problem;
  if (auto problem = CheckMonth(p.date.Month)) return problem;
  if (auto problem = CheckYear(p.date.Year)) return problem;
  if (auto problem = CheckDay(p.date)) return problem;
  if (auto problem = CheckSpeed(p.speed)) return problem;
  return CheckStepLength(p.stepLength, p.speed);
}

void EnterJourneyParameters(JourneyState& state, const JourneyParameters& parameters) {
  state.Position = {parameters.longitudeDeg, parameters.latitudeDeg};
  state.JourneyDate = parameters.date;
  state.Speed = parameters.speed;
  state.StepLength = parameters.stepLength;
  state.SinObliquity = astro::Sin(Obliquity);
  state.CosObliquity = astro::Cos(Obliquity);
}

}  // namespace journey
