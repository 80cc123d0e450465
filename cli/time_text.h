#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "astro/time.h"

namespace cli {

class ZoneRules;

// A calendar day and a time of that day, decimal hours in [0, 24).
struct ClockInstant {
  astro::DateRec date;
  long double clockHours;
};

// A date as the program writes it, day.month.year without leading zeros, the year
// numbered astronomically: "22.12.2004", "1.1.-4000".
std::string DateText(astro::DateRec date);

// The calendar date and time of day, Universal Time, of a Julian date; the inverse
// of astro::JulianDate with the same calendars: Julian before 15 October 1582,
// Gregorian from then on. Exact for every Julian date from 0 (1 January -4712,
// 12 h UT) to about 1e11.
ClockInstant UniversalInstantOfJulianDate(long double julianDate);

// The same instant on the program's clock, UT + 1 h: the date is the clock's date,
// so a Julian date of 23.30 UT is 0.30 on the next day.
ClockInstant ClockInstantOfJulianDate(long double julianDate);

// An instant in Universal Time on the proleptic Gregorian calendar, the calendar of
// ISO 8601, XML Schema and RFC 3339 for every year: 4 October 1582 of the program's
// (Julian) calendar is 1582-10-14 here.
struct UtcTimestamp {
  std::int64_t year;          // astronomical numbering: 1 BC is year 0
  unsigned month;             // 1 … 12
  unsigned day;               // 1 … 31
  std::int64_t milliseconds;  // of the day, 0 … 86399999
};

// The instant of a Julian date (UT), rounded to the millisecond; a time that rounds
// up to 24 h is 0 h of the next day. Computed with <chrono>'s calendar from the day
// count, for every year a walk can reach.
UtcTimestamp UtcTimestampOfJulianDate(long double julianDate);

// ISO 8601 text of an instant, to the millisecond: "2004-12-22T07:35:12.345Z".
// Years four digits at least, negative years with a "-" ("-0500-03-01T…"), as XML
// Schema writes them; whether a format takes the year is the writer's concern.
std::string IsoTimestamp(const UtcTimestamp& instant);

// The whole seconds of a clock time in decimal hours, its magnitude rounded to the
// nearest second as ClockText shows it.
std::int64_t ClockSeconds(long double hours);

// A clock time in decimal hours as h:mm:ss, rounded to the second; negative times
// and times beyond 24 h stay as they are ("-1:05:00", "25:10:00").
std::string ClockText(long double hours);

// The clock in which the calculator writes its clock times: the program's clock,
// UT + 1 h, or the local time of a zone of the system's time zone database.
class OutputClock {
 public:
  OutputClock() = default;  // the program's clock

  // The zone of that IANA name ("Asia/Tokyo", "Japan", "UTC"), its file read once
  // here; nothing where the database has no such zone or its file cannot be read.
  static std::optional<OutputClock> OfZone(const std::string& name);

  bool IsZone() const { return zone_ != nullptr; }
  // The zone's name as given; empty for the program's clock.
  const std::string& ZoneName() const { return name_; }

  // The clock's offset from UT at the instant of a Julian date, hours: 1 for the
  // program's clock. Beyond the years 1 … 9999 the zone's rules of the nearer end
  // of that range hold.
  long double UtcOffsetHours(long double julianDate) const;

  // A time of the program's clock, decimal hours since 0 h (UT + 1 h) of a date,
  // that falls on the instant julianDate, as decimal hours of this clock since 0 h
  // of the same calendar date: Tokyo's sunrise and sunset, -1.16 h and 8.54 h of
  // the program's clock on 22.12.2004, are 6.84 h and 16.54 h there.
  long double HoursOnDate(long double programClockHours, long double julianDate) const;

 private:
  OutputClock(std::string name, std::shared_ptr<const ZoneRules> zone)
      : name_(std::move(name)), zone_(std::move(zone)) {}
  std::string name_;
  std::shared_ptr<const ZoneRules> zone_;  // shared by the copies of the clock, never changed
};

}  // namespace cli
