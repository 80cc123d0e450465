#include "cli/report_writers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "astro/coordinates.h"
#include "astro/maths.h"
#include "astro/time.h"
#include "base/latin1.h"
#include "base/number_text.h"
#include "cli/csv_cell.h"
#include "cli/time_text.h"

namespace cli {

namespace {

// JSON numbers are written as doubles: the shortest text that reads back as the
// same double, at most 17 significant digits. The walk computes in extended
// precision (64-bit mantissa), but every JSON reader turns numbers into doubles, so
// further digits would not reach anyone; what a reader gets is the double nearest
// to each extended result, exactly.
double Real(long double value) { return static_cast<double>(value); }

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

// The quantities of a walk's report, computed once for all its fields.
struct WalkReport {
  const WalkOutcome& walk;
  long double maxHours;  // hours
  const OutputClock& clock;
  long double sunriseJd;  // Julian dates, UT
  long double sunsetJd;
};

WalkReport ReportOf(const WalkOutcome& walk, long double maxHours, const OutputClock& clock) {
  return {walk, maxHours, clock, JulianDateOfClockHours(walk.state.JourneyDate, walk.state.Sunrise),
          JulianDateOfClockHours(walk.state.JourneyDate, walk.state.Sunset)};
}

// A field's value as JSON takes it: null, a truth value, a count, a number, a text
// or a list of texts.
using ReportValue = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, std::vector<std::string>>;

// One field of a walk's report: its place in the JSON object (the names of the
// objects it is nested in, then its own; unused names empty) and its value.
struct ReportField {
  std::array<std::string_view, 3> path;
  ReportValue (*value)(const WalkReport& report);
  bool zoneOnly = false;  // only with a zone's clock
  bool inTable = true;    // false: left out of a table's row (the summary's lines)
};

double LatitudeDeg(const journey::GeoPosition& position) { return Real(position.Latitude / astro::DegreeFactor); }
double LongitudeDeg(const journey::GeoPosition& position) {
  return Real(journey::WrappedLongitude(position.Longitude) / astro::DegreeFactor);
}

// Every field of `walk --json` in its order; a table's columns are the same fields
// with their names joined by "_".
constexpr ReportField WalkFields[] = {
    {{"steps"}, [](const WalkReport& r) -> ReportValue { return r.walk.state.StepCount; }},
    {{"sunrise"},
     [](const WalkReport& r) -> ReportValue { return Real(r.clock.HoursOnDate(r.walk.state.Sunrise, r.sunriseJd)); }},
    {{"sunset"},
     [](const WalkReport& r) -> ReportValue { return Real(r.clock.HoursOnDate(r.walk.state.Sunset, r.sunsetJd)); }},
    {{"start_azimuth_rad"}, [](const WalkReport& r) -> ReportValue { return Real(r.walk.startAzimuth); }},
    {{"start_azimuth_deg"},
     [](const WalkReport& r) -> ReportValue { return Real(r.walk.startAzimuth / astro::DegreeFactor); }},
    {{"sunset_reached"}, [](const WalkReport& r) -> ReportValue { return r.walk.sunsetReached; }},
    {{"distance_km"},
     [](const WalkReport& r) -> ReportValue { return Real(r.walk.state.StepCount * r.walk.state.StepLength); }},
    {{"hours"},
     [](const WalkReport& r) -> ReportValue { return Real(r.walk.state.StepCount * r.walk.state.StepHours); }},
    {{"start", "lat_deg"}, [](const WalkReport& r) -> ReportValue { return LatitudeDeg(r.walk.state.Start); }},
    {{"start", "lon_deg"}, [](const WalkReport& r) -> ReportValue { return LongitudeDeg(r.walk.state.Start); }},
    {{"end", "lat_deg"}, [](const WalkReport& r) -> ReportValue { return LatitudeDeg(r.walk.state.Position); }},
    {{"end", "lon_deg"}, [](const WalkReport& r) -> ReportValue { return LongitudeDeg(r.walk.state.Position); }},
    {{"great_circle_km"},
     [](const WalkReport& r) -> ReportValue {
       const journey::JourneyState& s = r.walk.state;
       return Real(
           astro::AngularDistance(s.Start.Longitude, s.Start.Latitude, s.Position.Longitude, s.Position.Latitude) *
           journey::EarthRadius);
     }},
    {{"extremes", "north", "lat_deg"},
     [](const WalkReport& r) -> ReportValue { return LatitudeDeg(r.walk.state.PathExtremes.North); }},
    {{"extremes", "north", "lon_deg"},
     [](const WalkReport& r) -> ReportValue { return LongitudeDeg(r.walk.state.PathExtremes.North); }},
    {{"extremes", "south", "lat_deg"},
     [](const WalkReport& r) -> ReportValue { return LatitudeDeg(r.walk.state.PathExtremes.South); }},
    {{"extremes", "south", "lon_deg"},
     [](const WalkReport& r) -> ReportValue { return LongitudeDeg(r.walk.state.PathExtremes.South); }},
    {{"extremes", "east", "lat_deg"},
     [](const WalkReport& r) -> ReportValue { return LatitudeDeg(r.walk.state.PathExtremes.East); }},
    {{"extremes", "east", "lon_deg"},
     [](const WalkReport& r) -> ReportValue { return LongitudeDeg(r.walk.state.PathExtremes.East); }},
    {{"extremes", "west", "lat_deg"},
     [](const WalkReport& r) -> ReportValue { return LatitudeDeg(r.walk.state.PathExtremes.West); }},
    {{"extremes", "west", "lon_deg"},
     [](const WalkReport& r) -> ReportValue { return LongitudeDeg(r.walk.state.PathExtremes.West); }},
    {.path = {"summary"},
     .value = [](const WalkReport& r) -> ReportValue {
       std::vector<std::string> lines;
       for (const std::string& line : r.walk.summaryLines) lines.push_back(base::Latin1ToUtf8(line));
       return lines;
     },
     .inTable = false},
    {{"max_hours"}, [](const WalkReport& r) -> ReportValue { return Real(r.maxHours); }},
    {{"notice"},
     [](const WalkReport& r) -> ReportValue {
       if (r.walk.sunsetReached) return nullptr;
       return NotSetNotice(r.maxHours);
     }},
    {.path = {"zone", "name"},
     .value = [](const WalkReport& r) -> ReportValue { return r.clock.ZoneName(); },
     .zoneOnly = true},
    {.path = {"zone", "utc_offset_hours"},
     .value = [](const WalkReport& r) -> ReportValue { return Real(r.clock.UtcOffsetHours(r.sunriseJd)); },
     .zoneOnly = true},
};

// Whether a report on clock has the field: the zone's only with a zone's clock.
bool InReport(const ReportField& field, const OutputClock& clock) { return !field.zoneOnly || clock.IsZone(); }

bool InTable(const ReportField& field, const OutputClock& clock) { return field.inTable && InReport(field, clock); }

// A field's value as a table's cell: numbers and truth values as the JSON writes
// them, texts as CSV cells, null empty.
std::string TableCell(const ReportValue& value) {
  if (std::holds_alternative<std::nullptr_t>(value)) return {};
  if (const auto* text = std::get_if<std::string>(&value)) return CsvCell(*text);
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v).dump(); }, value);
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
  const WalkReport report = ReportOf(walk, maxHours, clock);
  nlohmann::ordered_json json;
  for (const ReportField& field : WalkFields) {
    if (!InReport(field, clock)) continue;
    nlohmann::ordered_json* member = &json;
    for (const std::string_view name : field.path)
      if (!name.empty()) member = &(*member)[std::string(name)];
    *member = std::visit([](const auto& value) { return nlohmann::ordered_json(value); }, field.value(report));
  }
  return json;
}

std::string WalkTableHeader(const OutputClock& clock) {
  std::string header;
  for (const ReportField& field : WalkFields) {
    if (!InTable(field, clock)) continue;
    std::string name;
    for (const std::string_view part : field.path)
      if (!part.empty()) name.append(name.empty() ? "" : "_").append(part);
    header.append(",").append(name);
  }
  return header;
}

std::string WalkTableCells(const WalkOutcome* walk, long double maxHours, const OutputClock& clock) {
  std::string cells;
  if (walk == nullptr) {
    for (const ReportField& field : WalkFields)
      if (InTable(field, clock)) cells += ',';
    return cells;
  }
  const WalkReport report = ReportOf(*walk, maxHours, clock);
  for (const ReportField& field : WalkFields)
    if (InTable(field, clock)) cells.append(",").append(TableCell(field.value(report)));
  return cells;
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
