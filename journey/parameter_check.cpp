/*
 * Decides whether the entered answers describe a walk that can be computed, words the refusal when
 * they do not, and copies accepted answers into the walk's state. A check returns the broken rule
 * with its bound, and RefusalText turns that into a sentence. Some checks rely on earlier ones:
 * the day is looked up by month and year, and the step is measured against the speed.
 * EnterJourneyParameters tests nothing itself, so the checks must have passed before it is called.
 */
#include "journey/parameter_check.h"

#include <cmath>
#include <string_view>

#include "astro/extended_trig.h"
#include "base/number_text.h"

namespace journey {

namespace {

// Compares year, then month, then day, going on only while the larger unit is equal: 14 October
// 1582 gives true, 15 October false.
bool BeforeGregorianReform(astro::DateRec date) {
  if (date.Year != 1582) return date.Year < 1582;
  if (date.Month != 10) return date.Month < 10;
  return date.Day < 15;
}

// Century years are where the calendars differ: 1500 is a leap year in the Julian calendar, 1900
// in the Gregorian is not, 2000 is. Negative years work too, because a multiple of 4 leaves
// remainder 0 whatever its sign.
bool IsLeapYear(std::int32_t year, bool julianCalendar) {
  if (julianCalendar) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already lie in 1 … 12, since it indexes the table unchecked. The day only helps
// to choose the calendar.
std::int32_t DaysInMonth(astro::DateRec date) {
  constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.Month == 2 && IsLeapYear(date.Year, BeforeGregorianReform(date))) return 29;
  return days[date.Month - 1];
}

// The answer as the subject of a sentence, and its unit after a number (Latin-1).
std::string_view Subject(JourneyField field) {
  switch (field) {
    case JourneyField::Latitude: return "Die Breite";
    case JourneyField::Longitude: return "Die L\xE4nge";
    case JourneyField::Day: return "Der Tag";
    case JourneyField::Month: return "Der Monat";
    case JourneyField::Year: return "Das Jahr";
    case JourneyField::Speed: return "Die Geschwindigkeit";
    case JourneyField::StepLength: return "Das Integrationsintervall";
  }
  return {};
}

std::string_view Unit(JourneyField field) {
  // The degree sign follows the number directly; the other units bring their own leading space.
  switch (field) {
    case JourneyField::Latitude:
    case JourneyField::Longitude: return "\xB0";
    case JourneyField::Speed: return " km/h";
    case JourneyField::StepLength: return " km";
    case JourneyField::Day:
    case JourneyField::Month:
    case JourneyField::Year: return "";
  }
  return "";
}

// A limit as the sentences write it: a whole number.
std::string Whole(long double limit) { return base::RealToStr(limit, 0.0L); }

}  // namespace

std::string RefusalText(const ParameterProblem& problem) {
  const std::string subject(Subject(problem.field));
  const std::string limit = Whole(problem.limit);
  const std::string unit(Unit(problem.field));
  switch (problem.rule) {
    case ParameterRule::OffThePoles:
      return subject + " muss zwischen -" + limit + unit + " und " + limit + unit + " liegen, ohne die Pole.";
    case ParameterRule::Finite: return subject + " muss eine endliche Zahl sein.";
    case ParameterRule::MonthOfTheYear: return subject + " muss zwischen 1 und " + limit + " liegen.";
    case ParameterRule::DayOfTheMonth: return "Diesen Tag gibt es in diesem Monat nicht.";
    case ParameterRule::NotBefore: return "Jahre vor " + limit + " werden nicht unterst\xFCtzt.";
    case ParameterRule::GreaterThan:
      // The literal is split because a hex escape takes in every hex digit after it: the "e" of
      // "er" would otherwise join \xDF. The "c" after \xF6 below needs the same split.
      return subject +
             " muss gr\xF6\xDF"
             "er als " +
             limit + unit + " sein.";
    case ParameterRule::AtMost:
      return subject +
             " darf h\xF6"
             "chstens " +
             limit + unit + " betragen.";
    case ParameterRule::StepDuration:
      return "Ein Schritt dauert bei dieser Geschwindigkeit l\xE4nger als " + limit + " Stunden.";
    case ParameterRule::StepsPerDay:
      // The limit is given in millions: 5000000 reads as 5.
      return subject + " ist zu klein: mehr als " + Whole(problem.limit / 1e6L) + " Millionen Schritte am Tag.";
  }
  return {};
}

// The comparison is negated so that NaN, which compares false with everything, is refused as well.
std::optional<ParameterProblem> CheckLatitude(long double latitudeDeg) {
  // At a pole every direction is south or north and the longitude step divides by 0.
  if (!(std::fabs(latitudeDeg) < 90.0L))
    return ParameterProblem{JourneyField::Latitude, ParameterRule::OffThePoles, 90.0L};
  return std::nullopt;
}

std::optional<ParameterProblem> CheckLongitude(long double longitudeDeg) {
  if (!std::isfinite(longitudeDeg)) return ParameterProblem{JourneyField::Longitude, ParameterRule::Finite, 0.0L};
  return std::nullopt;
}

// The quotient is rounded to the nearest whole number, ties to even: 190 becomes -170, 180 stays
// 180, and 540 (1.5 turns, rounded to 2) becomes -180.
long double FoldedLongitude(long double longitudeDeg) { return std::remainder(longitudeDeg, 360.0L); }

std::optional<ParameterProblem> CheckMonth(std::int32_t month) {
  if (month < 1 || month > 12) return ParameterProblem{JourneyField::Month, ParameterRule::MonthOfTheYear, 12.0L};
  return std::nullopt;
}

std::optional<ParameterProblem> CheckYear(std::int32_t year) {
  if (year < EarliestYear) return ParameterProblem{JourneyField::Year, ParameterRule::NotBefore, EarliestYear};
  return std::nullopt;
}

std::optional<ParameterProblem> CheckDay(astro::DateRec date) {
  const std::int32_t days = DaysInMonth(date);
  // The cast is required: braces reject a non-constant integer for a long double, whereas the
  // constant EarliestYear passes without one.
  if (date.Day < 1 || date.Day > days)
    return ParameterProblem{JourneyField::Day, ParameterRule::DayOfTheMonth, static_cast<long double>(days)};
  return std::nullopt;
}

std::optional<ParameterProblem> CheckSpeed(long double speed) {
  // The first test catches zero, negative values and NaN; infinity passes it and needs the second.
  if (!(speed > 0.0L) || !std::isfinite(speed))
    return ParameterProblem{JourneyField::Speed, ParameterRule::GreaterThan, 0.0L};
  return std::nullopt;
}

std::optional<ParameterProblem> CheckStepLength(long double stepLength, long double speed) {
  constexpr JourneyField step = JourneyField::StepLength;
  // Comes first so that the divisions below never see a zero or NaN step.
  if (!(stepLength > 0.0L)) return ParameterProblem{step, ParameterRule::GreaterThan, 0.0L};
  if (!(stepLength <= LongestStep)) return ParameterProblem{step, ParameterRule::AtMost, LongestStep};
  // A step of more than a day would carry the clock, and with it the Sun's series,
  // arbitrarily far from the journey date.
  if (!(stepLength / speed <= PlanningHorizon))
    return ParameterProblem{step, ParameterRule::StepDuration, PlanningHorizon};
  // At 5 km/h, 24 hours cover 120 km, so the shortest step accepted is 120 / 5000000 = 0.000024
  // km. The test above sets the longest at that speed, 120 km.
  if (!(PlanningHorizon * speed / stepLength <= MaxPlanningSteps))
    return ParameterProblem{step, ParameterRule::StepsPerDay, MaxPlanningSteps};
  return std::nullopt;
}

std::optional<ParameterProblem> CheckJourneyParameters(const JourneyParameters& p) {
  if (auto problem = CheckLatitude(p.latitudeDeg)) return problem;
  if (auto problem = CheckLongitude(p.longitudeDeg)) return problem;
  // Month and year go before the day, whose check indexes a table by month; likewise speed goes
  // before the step, which is divided by it.
  if (auto problem = CheckMonth(p.date.Month)) return problem;
  if (auto problem = CheckYear(p.date.Year)) return problem;
  if (auto problem = CheckDay(p.date)) return problem;
  if (auto problem = CheckSpeed(p.speed)) return problem;
  return CheckStepLength(p.stepLength, p.speed);
}

void EnterJourneyParameters(JourneyState& state, const JourneyParameters& parameters) {
  // GeoPosition takes longitude first, the reverse of the parameters' order. The longitude is
  // stored as entered, without folding.
  state.Position = {parameters.longitudeDeg, parameters.latitudeDeg};
  state.JourneyDate = parameters.date;
  state.Speed = parameters.speed;
  state.StepLength = parameters.stepLength;
  state.SinObliquity = astro::Sin(Obliquity);
  state.CosObliquity = astro::Cos(Obliquity);
}

}  // namespace journey
