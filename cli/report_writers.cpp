#include "cli/report_writers.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "astro/coordinates.h"
#include "astro/maths.h"
#include "astro/time.h"
#include "base/latin1.h"
#include "base/number_text.h"
#include "cli/time_text.h"

namespace cli {

namespace {

// JSON numbers are written as doubles: the shortest text that reads back as the
// same double, at most 17 significant digits. The walk computes in extended
// precision (64-bit mantissa), but every JSON reader turns numbers into doubles, so
// further digits would not reach anyone; what a reader gets is the double nearest
// to each extended result, exactly.
double Real(long double value) { return static_cast<double>(value); }

nlohmann::ordered_json Place(const journey::GeoPosition& position) {
  return {{"lat_deg", Real(position.Latitude / astro::DegreeFactor)},
          {"lon_deg", Real(position.Longitude / astro::DegreeFactor)}};
}

// Fixed-point text with the given decimals; the C library formats in the "C"
// locale, which this program never changes, so the point is always ".".
std::string Fixed(long double value, int decimals) {
  char text[96];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  return text;
}

std::string Degrees(long double radians, int decimals = 6) {
  return Fixed(radians / astro::DegreeFactor, decimals) + "°";
}

// Right ascension as hours, minutes and seconds of time, e.g. "18 h 02 min 11.6 s".
std::string HourAngleText(long double radians) {
  long double seconds = std::round(radians / astro::Pi * 12.0L * 36000.0L) / 10.0L;  // to 0.1 s
  const auto hours = static_cast<long>(seconds / 3600.0L);
  seconds -= static_cast<long double>(hours) * 3600.0L;
  const auto minutes = static_cast<long>(seconds / 60.0L);
  seconds -= static_cast<long double>(minutes) * 60.0L;
  char text[64];
  std::snprintf(text, sizeof text, "%ld h %02ld min %04.1Lf s", hours % 24, minutes, seconds);
  return text;
}

const char* DayClassText(journey::DayClass dayClass) {
  switch (dayClass) {
    case journey::DayClass::AlwaysBelow: return "0 (die Sonne bleibt den ganzen Tag unter dem Horizont)";
    case journey::DayClass::RisesAndSets: return "1 (die Sonne geht auf und unter)";
    case journey::DayClass::AlwaysAbove: return "2 (die Sonne bleibt den ganzen Tag über dem Horizont)";
  }
  return "";
}

std::string ClockLine(long double hours) { return ClockText(hours) + " (" + Fixed(hours, 6) + " h)"; }

// An angle as the pair "name_rad" and "name_deg", the degrees for readers who want
// them, both from the same extended value.
void PutAngle(nlohmann::ordered_json& json, const std::string& name, long double radians) {
  json[name + "_rad"] = Real(radians);
  json[name + "_deg"] = Real(radians / astro::DegreeFactor);
}

// The Julian date (UT) of a time of the program's clock, decimal hours on date.
long double JulianDateOfClockHours(astro::DateRec date, long double hours) {
  return astro::JulianDate(date, 12.00L) + (hours - 12.0L) / 24.0L;
}

nlohmann::ordered_json Zone(const OutputClock& clock, long double julianDate) {
  return {{"name", clock.ZoneName()}, {"utc_offset_hours", Real(clock.UtcOffsetHours(julianDate))}};
}

// "UT + 9 h", "UT - 3.5 h": the clock's offset at the instant.
std::string OffsetText(long double offsetHours) {
  return std::string("UT ") + (offsetHours < 0.0L ? "- " : "+ ") + base::ShortestRealText(std::fabs(offsetHours)) +
         " h";
}

// "22.12.2004, 20:00:00 Asia/Tokyo (UT + 9 h)": the instant in the zone's local time,
// its date in the program's calendars; the program's own clock as "MEZ (UT + 1 h)".
std::string InstantText(const SunReport& sun, const OutputClock& clock) {
  if (!clock.IsZone()) return DateText(sun.date) + ", " + ClockText(sun.clockHours) + " MEZ (UT + 1 h)";
  const long double offset = clock.UtcOffsetHours(sun.julianDate);
  const ClockInstant local = UniversalInstantOfJulianDate(sun.julianDate + offset / 24.0L);
  return DateText(local.date) + ", " + ClockText(local.clockHours) + " " + clock.ZoneName() + " (" +
         OffsetText(offset) + ")";
}

}  // namespace

std::string NotSetNotice(long double maxHours) {
  return "Die Sonne ist nach " + base::ShortestRealText(maxHours) +
         " h nicht untergegangen; der Weg wurde abgebrochen.";
}

void WriteWalkText(std::ostream& out, const WalkOutcome& walk) {
  for (const std::string& line : walk.summaryLines) out << base::Latin1ToUtf8(line) << '\n';
}

void WriteWalkJson(std::ostream& out, const WalkOutcome& walk, long double maxHours, const OutputClock& clock) {
  out << WalkJson(walk, maxHours, clock).dump(2) << '\n';
}

nlohmann::ordered_json WalkJson(const WalkOutcome& walk, long double maxHours, const OutputClock& clock) {
  const journey::JourneyState& s = walk.state;
  const journey::PathExtremes& extremes = s.PathExtremes;
  nlohmann::ordered_json summary = nlohmann::ordered_json::array();
  for (const std::string& line : walk.summaryLines) summary.push_back(base::Latin1ToUtf8(line));
  const long double greatCircle =
      astro::AngularDistance(s.Start.Longitude, s.Start.Latitude, s.Position.Longitude, s.Position.Latitude) *
      journey::EarthRadius;
  const long double sunriseJd = JulianDateOfClockHours(s.JourneyDate, s.Sunrise);
  const long double sunsetJd = JulianDateOfClockHours(s.JourneyDate, s.Sunset);
  nlohmann::ordered_json json = {
      {"steps", s.StepCount},
      {"sunrise", Real(clock.HoursOnDate(s.Sunrise, sunriseJd))},
      {"sunset", Real(clock.HoursOnDate(s.Sunset, sunsetJd))},
  };
  PutAngle(json, "start_azimuth", walk.startAzimuth);
  json.update(nlohmann::ordered_json{
      {"sunset_reached", walk.sunsetReached},
      {"distance_km", Real(s.StepCount * s.StepLength)},
      {"hours", Real(s.StepCount * s.StepHours)},
      {"start", Place(s.Start)},
      {"end", Place(s.Position)},
      {"great_circle_km", Real(greatCircle)},
      {"extremes",
       {{"north", Place(extremes.North)},
        {"south", Place(extremes.South)},
        {"east", Place(extremes.East)},
        {"west", Place(extremes.West)}}},
      {"summary", summary},
      {"max_hours", Real(maxHours)},
      {"notice", walk.sunsetReached ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(NotSetNotice(maxHours))},
  });
  if (clock.IsZone()) json["zone"] = Zone(clock, sunriseJd);
  return json;
}

void WriteSunText(std::ostream& out, const SunReport& sun, const OutputClock& clock) {
  const long double sunrise = clock.HoursOnDate(sun.sunrise, JulianDateOfClockHours(sun.date, sun.sunrise));
  const long double sunset = clock.HoursOnDate(sun.sunset, JulianDateOfClockHours(sun.date, sun.sunset));
  out << "Zeitpunkt:           " << InstantText(sun, clock) << '\n'
      << "Julianisches Datum:  " << Fixed(sun.julianDate, 6) << '\n'
      << "Ekliptikale Länge:   " << Degrees(sun.eclipticLongitude) << '\n'
      << "Ekliptikale Breite:  " << Degrees(sun.eclipticLatitude) << '\n'
      << "Entfernung:          " << Fixed(sun.distanceAu, 8) << " AE\n"
      << "Rektaszension:       " << HourAngleText(sun.rightAscension) << " (" << Degrees(sun.rightAscension) << ")\n"
      << "Deklination:         " << Degrees(sun.declination) << '\n'
      << "Azimut:              " << Degrees(sun.azimuth) << " (von Süden, positiv nach Westen)\n"
      << "Höhe:                " << Degrees(sun.altitude) << '\n'
      << "Tagesart:            " << DayClassText(sun.dayClass) << '\n'
      << "Sonnenaufgang:       " << ClockLine(sunrise) << '\n'
      << "Sonnenuntergang:     " << ClockLine(sunset) << '\n';
}

void WriteSunJson(std::ostream& out, const SunReport& sun, const OutputClock& clock) {
  nlohmann::ordered_json json = {
      {"jd", Real(sun.julianDate)},
      {"date", {{"day", sun.date.Day}, {"month", sun.date.Month}, {"year", sun.date.Year}}},
      {"clock_hours", Real(clock.HoursOnDate(sun.clockHours, sun.julianDate))},
  };
  PutAngle(json, "ecl_lon", sun.eclipticLongitude);
  PutAngle(json, "ecl_lat", sun.eclipticLatitude);
  json["distance_au"] = Real(sun.distanceAu);
  PutAngle(json, "ra", sun.rightAscension);
  PutAngle(json, "dec", sun.declination);
  PutAngle(json, "azimuth", sun.azimuth);
  PutAngle(json, "altitude", sun.altitude);
  json["day_class"] = static_cast<int>(sun.dayClass);
  json["sunrise"] = Real(clock.HoursOnDate(sun.sunrise, JulianDateOfClockHours(sun.date, sun.sunrise)));
  json["sunset"] = Real(clock.HoursOnDate(sun.sunset, JulianDateOfClockHours(sun.date, sun.sunset)));
  if (clock.IsZone()) json["zone"] = Zone(clock, sun.julianDate);
  out << json.dump(2) << '\n';
}

}  // namespace cli
