#include "cli/time_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "cli/zone_rules.h"

namespace cli {

namespace {

constexpr std::int64_t MillisecondsPerDay = 86'400'000;
// Julian day number of 15 October 1582, the first Gregorian day.
constexpr std::int64_t FirstGregorianDay = 2'299'161;
// Julian day number of 1 January 1970, the day count 0 of std::chrono::sys_days.
constexpr std::int64_t UnixEpochDay = 2'440'588;
// The proleptic Gregorian calendar repeats itself every 400 years of 146097 days;
// chrono's year holds only -32767 … 32767, so days are taken into one cycle first.
constexpr std::int64_t DaysPer400Years = 146'097;
// The program's clock runs one hour ahead of UT.
constexpr long double ProgramClockOffsetHours = 1.0L;
// The instants a zone's rules are looked up for: 1 January 1 and 31 December 9999,
// Julian dates.
constexpr long double FirstZoneInstant = 1'721'425.5L;
constexpr long double LastZoneInstant = 5'373'484.5L;

// Integer quotient rounded towards minus infinity.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A calendar date whose year may lie beyond the 32 bits of a DateRec (a walk that
// starts on the last day of the year 2147483647 ends in the year after).
struct WideDate {
  std::int64_t day;
  std::int64_t month;
  std::int64_t year;
};

// Calendar date of a Julian day number (the day that begins at JD n − 0.5), after
// the usual table-free algorithm with every real constant scaled to integers:
// 36524.25 = 146097 / 4, 365.25 = 1461 / 4, 30.6001 = 306001 / 10000.
WideDate DateOfDayNumber(std::int64_t day) {
  std::int64_t a = day;
  if (day >= FirstGregorianDay) {
    const std::int64_t alpha = FloorDiv(4 * day - 7'468'865, 146'097);  // (day − 1867216.25) / 36524.25
    a = day + 1 + alpha - FloorDiv(alpha, 4);
  }
  const std::int64_t b = a + 1524;
  const std::int64_t c = FloorDiv(20 * b - 2442, 7305);  // (b − 122.1) / 365.25
  const std::int64_t d = FloorDiv(1461 * c, 4);
  const std::int64_t e = FloorDiv(10'000 * (b - d), 306'001);
  const std::int64_t dayOfMonth = b - d - FloorDiv(306'001 * e, 10'000);
  const std::int64_t month = e < 14 ? e - 1 : e - 13;
  const std::int64_t year = month > 2 ? c - 4716 : c - 4715;
  return {dayOfMonth, month, year};
}

struct DayAndTime {
  std::int64_t dayNumber;
  std::int64_t milliseconds;  // of that day, 0 … 86399999
};

// The day of a Julian date and the time of that day rounded to the millisecond; a
// time that rounds up to 24 h counts as 0 h of the next day.
DayAndTime SplitJulianDate(long double julianDate) {
  const long double shifted = julianDate + 0.5L;  // days now begin at whole numbers
  const long double day = std::floor(shifted);
  auto dayNumber = static_cast<std::int64_t>(day);
  auto milliseconds = static_cast<std::int64_t>(std::llround((shifted - day) * MillisecondsPerDay));
  if (milliseconds >= MillisecondsPerDay) {
    ++dayNumber;
    milliseconds -= MillisecondsPerDay;
  }
  return {dayNumber, milliseconds};
}

}  // namespace

std::string DateText(astro::DateRec date) {
  return std::to_string(date.Day) + "." + std::to_string(date.Month) + "." + std::to_string(date.Year);
}

ClockInstant UniversalInstantOfJulianDate(long double julianDate) {
  const long double shifted = julianDate + 0.5L;
  const long double day = std::floor(shifted);
  const WideDate date = DateOfDayNumber(static_cast<std::int64_t>(day));
  return {{static_cast<std::int32_t>(date.day), static_cast<std::int32_t>(date.month),
           static_cast<std::int32_t>(date.year)},
          (shifted - day) * 24.0L};
}

ClockInstant ClockInstantOfJulianDate(long double julianDate) {
  return UniversalInstantOfJulianDate(julianDate + 1.0L / 24.0L);
}

UtcTimestamp UtcTimestampOfJulianDate(long double julianDate) {
  const DayAndTime split = SplitJulianDate(julianDate);
  const std::int64_t days = split.dayNumber - UnixEpochDay;
  const std::int64_t cycles = FloorDiv(days, DaysPer400Years);
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{days - cycles * DaysPer400Years}}};  // 1970 … 2369
  return {static_cast<int>(date.year()) + 400 * cycles, static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()), split.milliseconds};
}

std::string IsoTimestamp(const UtcTimestamp& instant) {
  const std::int64_t ms = instant.milliseconds;
  char text[80];
  std::snprintf(text, sizeof text, "%s%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", instant.year < 0 ? "-" : "",
                static_cast<long long>(std::llabs(instant.year)), instant.month, instant.day,
                static_cast<long long>(ms / 3'600'000), static_cast<long long>(ms / 60'000 % 60),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return text;
}

std::int64_t ClockSeconds(long double hours) {
  return static_cast<std::int64_t>(std::llround(std::fabs(hours) * 3600.0L));
}

std::string ClockText(long double hours) {
  if (!(std::fabs(hours) < 1e12L)) return "--:--:--";  // no time of any walk or day
  const std::int64_t seconds = ClockSeconds(hours);
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", hours < 0.0L && seconds != 0 ? "-" : "",
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::optional<OutputClock> OutputClock::OfZone(const std::string& name) {
  std::optional<ZoneRules> rules = ReadSystemZone(name);
  if (!rules) return std::nullopt;
  return OutputClock(name, std::make_shared<const ZoneRules>(std::move(*rules)));
}

long double OutputClock::UtcOffsetHours(long double julianDate) const {
  if (zone_ == nullptr) return ProgramClockOffsetHours;
  const long double instant = std::clamp(julianDate, FirstZoneInstant, LastZoneInstant);
  const auto seconds = static_cast<std::int64_t>(std::floor((instant - UnixEpochDay + 0.5L) * 86'400.0L));
  return static_cast<long double>(zone_->UtcOffsetSeconds(seconds)) / 3600.0L;
}

long double OutputClock::HoursOnDate(long double programClockHours, long double julianDate) const {
  return programClockHours + UtcOffsetHours(julianDate) - ProgramClockOffsetHours;
}

}  // namespace cli
