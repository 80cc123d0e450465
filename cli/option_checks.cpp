#include "cli/option_checks.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "cli/walk_checks.h"

namespace cli {

namespace {

// The latest Julian date `sun --jd` takes: about the year 270 million, far inside
// the signed 32-bit years of a DateRec and the day count's exact range.
constexpr long double LatestJulianDate = 1e11L;

// The names of --track-format, in TrackFormat's order.
constexpr std::string_view TrackFormatNames[] = {"gpx", "geojson", "csv"};

bool ToStandardOutput(const Settings& settings, OptionId id) {
  return settings.Typed(id) && settings.Text(id) == StandardOutputName;
}

// The standard output carries one thing only: a file written to "-" is not mixed
// with the JSON object or with another file.
std::optional<Refusal> StandardOutputRefusal(const Settings& settings, OptionId id) {
  if (!ToStandardOutput(settings, id)) return std::nullopt;
  if (settings.Typed(OptionId::Json)) return Refusal{"die Standardausgabe nimmt schon das JSON-Objekt von --json auf"};
  for (const auto& [earlier, name] : {std::pair{OptionId::Track, "--track"}, std::pair{OptionId::Png, "--png"}}) {
    if (earlier == id) break;
    if (ToStandardOutput(settings, earlier))
      return Refusal{std::string("die Standardausgabe nimmt schon ") + name + " auf"};
  }
  return std::nullopt;
}

// A clock time in h.mm within one day: 0.00 … 23.59, its minute field below 60 once
// the time is rounded to the second as the report shows it. 12.5999 is 12:59:59;
// 12.5999999999 would be shown as 13:00:00 and 23.5999999999 as 24:00:00 of the day
// typed, so both are refused with 12.60.
bool IsClockOfOneDay(long double clockHm) {
  if (!(clockHm >= 0.0L && clockHm < 24.0L)) return false;
  return ClockSeconds(astro::HmToHours(clockHm)) / 3600 == static_cast<std::int64_t>(clockHm);
}

// A range of the grid within [lowest, highest] degrees, from below to.
std::optional<Refusal> RangeRefusal(DegreeRange range, long double lowest, long double highest) {
  if (range.from >= lowest && range.to <= highest && range.from < range.to) return std::nullopt;
  return Refusal{"verlangt ist " + std::to_string(static_cast<int>(lowest)) + " ≤ A < B ≤ " +
                 std::to_string(static_cast<int>(highest))};
}

// A grid's step: positive, finite and no longer than its range, so that the range
// has at least one cell.
std::optional<Refusal> GridStepRefusal(const Settings& settings, OptionId step, OptionId range) {
  const long double degrees = settings.Real(step);
  const DegreeRange span = settings.Range(range);
  if (!(degrees > 0.0L) || !std::isfinite(degrees)) return Refusal{"Die Schrittweite muss größer als 0° sein."};
  if (degrees > span.to - span.from) return Refusal{"Die Schrittweite ist größer als der Bereich."};
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> LatitudeOptionRefusal(const Settings& settings) {
  return LatitudeRefusal(settings.Real(OptionId::Latitude));
}

std::optional<Refusal> LongitudeOptionRefusal(const Settings& settings) {
  return LongitudeRefusal(settings.Real(OptionId::Longitude));
}

// With --jd the date is the Julian date's, whose check refuses a --date beside it.
std::optional<Refusal> DateOptionRefusal(const Settings& settings) {
  if (settings.Typed(OptionId::JulianDate)) return std::nullopt;
  return DateRefusal(settings.Date(OptionId::Date));
}

std::optional<Refusal> SpeedOptionRefusal(const Settings& settings) {
  return SpeedRefusal(settings.Real(OptionId::Speed));
}

std::optional<Refusal> StepOptionRefusal(const Settings& settings) {
  return StepRefusal(settings.Real(OptionId::Step), settings.Real(OptionId::Speed));
}

std::optional<Refusal> MaxHoursOptionRefusal(const Settings& settings) {
  return MaxHoursRefusal(settings.Real(OptionId::MaxHours), settings.Real(OptionId::Step),
                         settings.Real(OptionId::Speed));
}

std::optional<TrackFormat> TrackFormatOfName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(TrackFormatNames); ++i)
    if (name == TrackFormatNames[i]) return static_cast<TrackFormat>(i);
  return std::nullopt;
}

std::optional<Refusal> TrackRefusal(const Settings& settings) {
  if (!settings.Typed(OptionId::Track) || settings.Typed(OptionId::TrackFormat))
    return StandardOutputRefusal(settings, OptionId::Track);
  if (ToStandardOutput(settings, OptionId::Track))
    return Refusal{"die Standardausgabe hat keine Endung: --track-format gpx, geojson oder csv angeben"};
  if (!TrackFormatOfPath(settings.Text(OptionId::Track)))
    return Refusal{
        "unbekanntes Format; der Name muss auf .gpx, .geojson oder .csv enden (oder --track-format angeben)"};
  return std::nullopt;
}

std::optional<Refusal> TrackFormatRefusal(const Settings& settings) {
  if (!settings.Typed(OptionId::TrackFormat)) return std::nullopt;
  if (!TrackFormatOfName(settings.Text(OptionId::TrackFormat))) return Refusal{"erwartet wird gpx, geojson oder csv"};
  if (!settings.Typed(OptionId::Track)) return Refusal{"gilt nur mit --track", Refusal::Naming::Name};
  return std::nullopt;
}

std::optional<Refusal> PngRefusal(const Settings& settings) { return StandardOutputRefusal(settings, OptionId::Png); }

std::optional<Refusal> BmpRefusal(const Settings& settings) { return StandardOutputRefusal(settings, OptionId::Bmp); }

// With --jd the clock is the Julian date's, as for the date.
std::optional<Refusal> ClockRefusal(const Settings& settings) {
  if (settings.Typed(OptionId::JulianDate) || IsClockOfOneDay(settings.Real(OptionId::Clock))) return std::nullopt;
  return Refusal{"Die Uhrzeit muss zwischen 0.00 und 23.59 liegen (Stunden.Minuten)."};
}

std::optional<Refusal> JulianDateRefusal(const Settings& settings) {
  if (!settings.Typed(OptionId::JulianDate)) return std::nullopt;
  if (settings.Typed(OptionId::Date) || settings.Typed(OptionId::Clock))
    return Refusal{"steht für Datum und Uhrzeit: ohne --date und --time angeben", Refusal::Naming::Name};
  const long double julianDate = settings.Real(OptionId::JulianDate);
  if (!(julianDate >= 0.0L && julianDate <= LatestJulianDate))
    return Refusal{"Das Julianische Datum muss zwischen 0 und 100000000000 liegen."};
  return YearRefusal(ClockInstantOfJulianDate(julianDate).date.Year);
}

std::optional<Refusal> ZoneRefusal(const Settings& settings) {
  if (!settings.Typed(OptionId::Zone) || std::get<std::optional<OutputClock>>(settings[OptionId::Zone].value))
    return std::nullopt;
  return Refusal{"unbekannte Zeitzone; erwartet wird ein Name der Zeitzonen-Datenbank wie Asia/Tokyo, oder UTC"};
}

OutputClock OutputClockOf(const Settings& settings) {
  if (!settings.Typed(OptionId::Zone)) return {};
  return std::get<std::optional<OutputClock>>(settings[OptionId::Zone].value).value_or(OutputClock{});
}

std::optional<Refusal> JobsRefusal(const Settings& settings) {
  if (!settings.Typed(OptionId::Jobs)) return std::nullopt;
  const std::int32_t jobs = settings.Count(OptionId::Jobs);
  if (jobs >= 1 && jobs <= MaxJobs) return std::nullopt;
  return Refusal{"Die Zahl der Threads muss zwischen 1 und " + std::to_string(MaxJobs) + " liegen."};
}

std::optional<Refusal> LatRangeRefusal(const Settings& settings) {
  return RangeRefusal(settings.Range(OptionId::LatRange), -90.0L, 90.0L);
}

std::optional<Refusal> LonRangeRefusal(const Settings& settings) {
  return RangeRefusal(settings.Range(OptionId::LonRange), -180.0L, 180.0L);
}

std::optional<Refusal> LatStepRefusal(const Settings& settings) {
  return GridStepRefusal(settings, OptionId::LatStep, OptionId::LatRange);
}

std::optional<Refusal> LonStepRefusal(const Settings& settings) {
  return GridStepRefusal(settings, OptionId::LonStep, OptionId::LonRange);
}

}  // namespace cli
