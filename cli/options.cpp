#include "cli/options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>

#include "base/latin1.h"
#include "base/message_text.h"
#include "base/number_text.h"
#include "cli/time_text.h"
#include "cli/walk_runner.h"
#include "journey/default_walk.h"

namespace cli {

namespace {

// A typed text repeated in a message is cut after this many bytes, so that a huge
// argument still gives one readable line.
constexpr std::size_t EchoLimit = 40;

// The latest Julian date `sun --jd` takes: about the year 270 million, far inside
// the signed 32-bit years of a DateRec and the day count's exact range.
constexpr long double LatestJulianDate = 1e11L;

// A typed text fit to stand inside a one-line UTF-8 message: control characters and
// bytes that are no UTF-8 are escaped (base::EscapedText), a long text is cut (never
// inside a UTF-8 character) and ends in "…", and an empty text shows as "".
std::string Echo(std::string_view text) {
  if (text.empty()) return "\"\"";
  std::size_t length = std::min(text.size(), EchoLimit);
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::string echo = base::EscapedText(text.substr(0, length));
  if (length < text.size()) echo += "…";
  return echo;
}

std::string OptionAndValue(std::string_view option, std::string_view value) {
  return std::string(option) + " " + Echo(value);
}

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// "--" and a letter: an option name, never a value (so "--lat --json" lacks a value,
// while "--lat -5" and "--lat --5" are values).
bool LooksLikeOption(std::string_view text) {
  return text.size() > 2 && text.starts_with("--") && IsLowerLetter(text[2]);
}

// How an option's value is written.
enum class ValueKind {
  Flag,      // none: the option alone
  Real,      // a real number as the prompts read it, a decimal comma taken as a point
  Date,      // D.M.YYYY
  Size,      // WIDTHxHEIGHT in pixels
  FileName,  // a file name, never empty
  Text,      // any text, the empty one too; the option's check judges it
  Count,     // a whole number as the prompts read it
  Share,     // K/N, two whole numbers
  Range,     // A:B, two real numbers as for Real
};

struct PictureSize {
  std::int32_t width;
  std::int32_t height;
};

// From A to B, degrees.
struct DegreeRange {
  long double from;
  long double to;
};

// What a value reads as: nothing for a flag, a file name or a text (the text is the
// value), otherwise the number, date, size, count, share or range.
using Value =
    std::variant<std::monostate, long double, astro::DateRec, PictureSize, std::int32_t, BatchShard, DegreeRange>;

// A value read, or why its text cannot be read.
using Reading = std::variant<Value, UsageError>;

Reading ReadReal(std::string_view option, std::string_view text) {
  std::string copy(text);
  std::replace(copy.begin(), copy.end(), ',', '.');
  const base::RealParse parsed = base::ParseReal(copy);
  if (parsed.errorPosition != 0) {
    return UsageError{OptionAndValue(option, text) + ": keine gültige Zahl (Fehler an Stelle " +
                      std::to_string(parsed.errorPosition) + ")"};
  }
  return Value{parsed.value};
}

// Each part an integer as the prompts read it; the year may be negative (astronomical
// numbering). The error position counts from the start of the text.
Reading ReadDate(std::string_view option, std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t partStart = 0;
  while (parts.size() < 4) {
    const std::size_t dot = text.find('.', partStart);
    parts.push_back(text.substr(partStart, dot == std::string_view::npos ? std::string_view::npos : dot - partStart));
    if (dot == std::string_view::npos) break;
    partStart = dot + 1;
  }
  if (parts.size() != 3)
    return UsageError{OptionAndValue(option, text) + ": Datum als T.M.JJJJ erwartet, z. B. 22.12.2004"};
  std::int32_t values[3] = {0, 0, 0};
  std::size_t offset = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const base::IntegerParse parsed = base::ParseInteger(parts[i]);
    if (parsed.errorPosition != 0) {
      return UsageError{OptionAndValue(option, text) + ": keine ganze Zahl (Fehler an Stelle " +
                        std::to_string(offset + static_cast<std::size_t>(parsed.errorPosition)) + ")"};
    }
    values[i] = parsed.value;
    offset += parts[i].size() + 1;
  }
  return Value{astro::DateRec{values[0], values[1], values[2]}};
}

// Each side an integer as the prompts read it, within MinPictureSide … MaxPictureSide.
Reading ReadSize(std::string_view option, std::string_view text) {
  const std::size_t cross = text.find_first_of("xX");
  if (cross == std::string_view::npos)
    return UsageError{OptionAndValue(option, text) + ": Größe als BREITExHÖHE erwartet, z. B. 1920x1080"};
  const base::IntegerParse width = base::ParseInteger(text.substr(0, cross));
  const base::IntegerParse height = base::ParseInteger(text.substr(cross + 1));
  if (width.errorPosition != 0 || height.errorPosition != 0)
    return UsageError{OptionAndValue(option, text) + ": Größe als BREITExHÖHE erwartet, z. B. 1920x1080"};
  auto inRange = [](std::int32_t side) { return side >= MinPictureSide && side <= MaxPictureSide; };
  if (!inRange(width.value) || !inRange(height.value))
    return UsageError{OptionAndValue(option, text) + ": Breite und Höhe müssen zwischen " +
                      std::to_string(MinPictureSide) + " und " + std::to_string(MaxPictureSide) + " Pixel liegen."};
  return Value{PictureSize{width.value, height.value}};
}

Reading ReadCount(std::string_view option, std::string_view text) {
  const base::IntegerParse parsed = base::ParseInteger(text);
  if (parsed.errorPosition != 0) {
    return UsageError{OptionAndValue(option, text) + ": keine ganze Zahl (Fehler an Stelle " +
                      std::to_string(parsed.errorPosition) + ")"};
  }
  return Value{parsed.value};
}

// K/N with 0 ≤ K < N.
Reading ReadShare(std::string_view option, std::string_view text) {
  const std::size_t slash = text.find('/');
  const UsageError expected{OptionAndValue(option, text) + ": Anteil als K/N erwartet, z. B. 0/4"};
  if (slash == std::string_view::npos) return expected;
  const base::IntegerParse part = base::ParseInteger(text.substr(0, slash));
  const base::IntegerParse count = base::ParseInteger(text.substr(slash + 1));
  if (part.errorPosition != 0 || count.errorPosition != 0) return expected;
  if (!(count.value >= 1 && part.value >= 0 && part.value < count.value))
    return UsageError{OptionAndValue(option, text) + ": verlangt sind N ≥ 1 und 0 ≤ K < N"};
  return Value{BatchShard{part.value, count.value}};
}

// A:B, each a real number; the option's check judges the range.
Reading ReadRange(std::string_view option, std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos)
    return UsageError{OptionAndValue(option, text) + ": Bereich als A:B erwartet, z. B. -60:60"};
  Reading from = ReadReal(option, text.substr(0, colon));
  Reading to = ReadReal(option, text.substr(colon + 1));
  if (std::holds_alternative<UsageError>(from) || std::holds_alternative<UsageError>(to))
    return UsageError{OptionAndValue(option, text) + ": Bereich als A:B erwartet, z. B. -60:60"};
  return Value{DegreeRange{std::get<long double>(std::get<Value>(from)), std::get<long double>(std::get<Value>(to))}};
}

Reading ReadValue(std::string_view option, ValueKind kind, std::string_view text) {
  switch (kind) {
    case ValueKind::Real: return ReadReal(option, text);
    case ValueKind::Date: return ReadDate(option, text);
    case ValueKind::Size: return ReadSize(option, text);
    case ValueKind::Count: return ReadCount(option, text);
    case ValueKind::Share: return ReadShare(option, text);
    case ValueKind::Range: return ReadRange(option, text);
    case ValueKind::FileName:
      if (text.empty()) return UsageError{std::string(option) + ": Dateiname fehlt"};
      return Value{};
    case ValueKind::Flag:
    case ValueKind::Text: return Value{};
  }
  return Value{};
}

// Every option of the calculator; each is its index in Options below.
enum class OptionId : std::size_t {
  Help,
  Version,
  Latitude,
  Longitude,
  Date,
  Speed,
  Step,
  MaxHours,
  Json,
  Track,
  TrackFormat,
  Png,
  Bmp,
  Size,
  Cities,
  WorldMap,
  Clock,
  JulianDate,
  Zone,
  Input,
  JsonLines,
  Jobs,
  Shard,
  LatStep,
  LonStep,
  LatRange,
  LonRange,
  AtlasPng,
};
constexpr std::size_t OptionCount = 28;

constexpr std::size_t Index(OptionId id) { return static_cast<std::size_t>(id); }

// One option on a command line: the text typed for it (the last one, where it is
// typed more than once) or else its default text, and what that text reads as.
struct Setting {
  std::string_view text;
  Value value;
  bool typed = false;
  std::size_t position = 0;  // where it was last typed, counted in options
};

// The settings of all options of one command line.
class Settings {
 public:
  Setting& operator[](OptionId id) { return settings_[Index(id)]; }
  const Setting& operator[](OptionId id) const { return settings_[Index(id)]; }

  bool Typed(OptionId id) const { return (*this)[id].typed; }
  std::string_view Text(OptionId id) const { return (*this)[id].text; }
  long double Real(OptionId id) const { return std::get<long double>((*this)[id].value); }
  astro::DateRec Date(OptionId id) const { return std::get<astro::DateRec>((*this)[id].value); }
  PictureSize Size(OptionId id) const { return std::get<PictureSize>((*this)[id].value); }
  std::int32_t Count(OptionId id) const { return std::get<std::int32_t>((*this)[id].value); }
  BatchShard Share(OptionId id) const { return std::get<BatchShard>((*this)[id].value); }
  DegreeRange Range(OptionId id) const { return std::get<DegreeRange>((*this)[id].value); }

 private:
  std::array<Setting, OptionCount> settings_;
};

// Why a check refuses an option, UTF-8. The reason follows the option and its value
// ("--lat 95: …"); a reason that holds whatever the value follows the option alone.
struct Refusal {
  std::string reason;
  bool ofTheValue = true;
};

// Judges one option of read settings; it may look at the options listed before it.
using Check = std::optional<Refusal> (*)(const Settings& settings);

// A problem found by the journey's checks, its reason in UTF-8.
std::optional<Refusal> JourneyRefusal(const std::optional<journey::ParameterProblem>& problem) {
  if (!problem) return std::nullopt;
  return Refusal{base::Latin1ToUtf8(journey::RefusalText(*problem))};
}

std::optional<Refusal> LatitudeRefusal(const Settings& settings) {
  return JourneyRefusal(journey::CheckLatitude(settings.Real(OptionId::Latitude)));
}

std::optional<Refusal> LongitudeRefusal(const Settings& settings) {
  return JourneyRefusal(journey::CheckLongitude(settings.Real(OptionId::Longitude)));
}

// Month, year, then the day within that month, as the prompts ask them. With --jd the
// date is the Julian date's, whose check refuses a --date beside it.
std::optional<Refusal> DateRefusal(const Settings& settings) {
  if (settings.Typed(OptionId::JulianDate)) return std::nullopt;
  const astro::DateRec date = settings.Date(OptionId::Date);
  if (auto problem = journey::CheckMonth(date.Month)) return JourneyRefusal(problem);
  if (auto problem = journey::CheckYear(date.Year)) return JourneyRefusal(problem);
  return JourneyRefusal(journey::CheckDay(date));
}

std::optional<Refusal> SpeedRefusal(const Settings& settings) {
  return JourneyRefusal(journey::CheckSpeed(settings.Real(OptionId::Speed)));
}

std::optional<Refusal> StepRefusal(const Settings& settings) {
  return JourneyRefusal(journey::CheckStepLength(settings.Real(OptionId::Step), settings.Real(OptionId::Speed)));
}

std::optional<Refusal> MaxHoursRefusal(const Settings& settings) {
  const long double maxHours = settings.Real(OptionId::MaxHours);
  if (!(maxHours > 0.0L) || !std::isfinite(maxHours))
    return Refusal{"Die Höchstdauer muss größer als 0 h und endlich sein."};
  if (!StepLimit(maxHours, settings.Real(OptionId::Step) / settings.Real(OptionId::Speed)))
    return Refusal{"mehr als " + std::to_string(MaxWalkSteps) +
                   " Schritte (--max-hours × --speed / --step); kürzer gehen oder größere Schritte wählen"};
  return std::nullopt;
}

// The names of --track-format, in TrackFormat's order.
constexpr std::string_view TrackFormatNames[] = {"gpx", "geojson", "csv"};

std::optional<TrackFormat> TrackFormatOfName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(TrackFormatNames); ++i)
    if (name == TrackFormatNames[i]) return static_cast<TrackFormat>(i);
  return std::nullopt;
}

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

// A clock time in h.mm within one day: 0.00 … 23.59, its minute field below 60 once
// the time is rounded to the second as the report shows it. 12.5999 is 12:59:59;
// 12.5999999999 would be shown as 13:00:00 and 23.5999999999 as 24:00:00 of the day
// typed, so both are refused with 12.60.
bool IsClockOfOneDay(long double clockHm) {
  if (!(clockHm >= 0.0L && clockHm < 24.0L)) return false;
  return ClockSeconds(astro::HmToHours(clockHm)) / 3600 == static_cast<std::int64_t>(clockHm);
}

// With --jd the clock is the Julian date's, as for DateRefusal.
std::optional<Refusal> ClockRefusal(const Settings& settings) {
  if (settings.Typed(OptionId::JulianDate) || IsClockOfOneDay(settings.Real(OptionId::Clock))) return std::nullopt;
  return Refusal{"Die Uhrzeit muss zwischen 0.00 und 23.59 liegen (Stunden.Minuten)."};
}

std::optional<Refusal> TrackFormatRefusal(const Settings& settings) {
  if (!settings.Typed(OptionId::TrackFormat)) return std::nullopt;
  if (!TrackFormatOfName(settings.Text(OptionId::TrackFormat))) return Refusal{"erwartet wird gpx, geojson oder csv"};
  if (!settings.Typed(OptionId::Track)) return Refusal{"gilt nur mit --track", false};
  return std::nullopt;
}

std::optional<Refusal> PngRefusal(const Settings& settings) { return StandardOutputRefusal(settings, OptionId::Png); }

std::optional<Refusal> BmpRefusal(const Settings& settings) { return StandardOutputRefusal(settings, OptionId::Bmp); }

std::optional<Refusal> ZoneRefusal(const Settings& settings) {
  if (!settings.Typed(OptionId::Zone) || OutputClock::OfZone(std::string(settings.Text(OptionId::Zone))))
    return std::nullopt;
  return Refusal{"unbekannte Zeitzone; erwartet wird ein Name der Zeitzonen-Datenbank wie Asia/Tokyo, oder UTC"};
}

// The clock of the output: the zone typed, or the program's clock.
OutputClock OutputClockOf(const Settings& settings) {
  if (!settings.Typed(OptionId::Zone)) return {};
  return OutputClock::OfZone(std::string(settings.Text(OptionId::Zone))).value_or(OutputClock{});
}

std::optional<Refusal> JulianDateRefusal(const Settings& settings) {
  if (!settings.Typed(OptionId::JulianDate)) return std::nullopt;
  if (settings.Typed(OptionId::Date) || settings.Typed(OptionId::Clock))
    return Refusal{"steht für Datum und Uhrzeit: ohne --date und --time angeben", false};
  const long double julianDate = settings.Real(OptionId::JulianDate);
  if (!(julianDate >= 0.0L && julianDate <= LatestJulianDate))
    return Refusal{"Das Julianische Datum muss zwischen 0 und 100000000000 liegen."};
  return JourneyRefusal(journey::CheckYear(ClockInstantOfJulianDate(julianDate).date.Year));
}

std::optional<Refusal> JobsRefusal(const Settings& settings) {
  if (!settings.Typed(OptionId::Jobs)) return std::nullopt;
  const std::int32_t jobs = settings.Count(OptionId::Jobs);
  if (jobs >= 1 && jobs <= MaxJobs) return std::nullopt;
  return Refusal{"Die Zahl der Threads muss zwischen 1 und " + std::to_string(MaxJobs) + " liegen."};
}

// A range of the grid within [lowest, highest] degrees, from below to.
std::optional<Refusal> RangeRefusal(DegreeRange range, long double lowest, long double highest) {
  if (range.from >= lowest && range.to <= highest && range.from < range.to) return std::nullopt;
  return Refusal{"verlangt ist " + std::to_string(static_cast<int>(lowest)) + " ≤ A < B ≤ " +
                 std::to_string(static_cast<int>(highest))};
}

std::optional<Refusal> LatRangeRefusal(const Settings& settings) {
  return RangeRefusal(settings.Range(OptionId::LatRange), -90.0L, 90.0L);
}

std::optional<Refusal> LonRangeRefusal(const Settings& settings) {
  return RangeRefusal(settings.Range(OptionId::LonRange), -180.0L, 180.0L);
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

std::optional<Refusal> LatStepRefusal(const Settings& settings) {
  return GridStepRefusal(settings, OptionId::LatStep, OptionId::LatRange);
}

std::optional<Refusal> LonStepRefusal(const Settings& settings) {
  return GridStepRefusal(settings, OptionId::LonStep, OptionId::LonRange);
}

// One option of the calculator, for reading it, checking it and describing it.
struct OptionEntry {
  OptionId id;
  std::string_view name;         // "--lat"
  std::string_view shortName{};  // "-h"; empty where the option has none
  ValueKind kind;
  std::string_view valueName{};    // the value in the usage text: GRAD, DATEI
  std::string_view defaultText{};  // the value where the option is not typed, as typed; empty: none
  Check check = nullptr;           // nothing: every value that reads is accepted
  std::string_view help{};         // the usage text's description, UTF-8, without the default
  bool picturesOnly = false;       // shapes the pictures, so needs --png or --bmp
};

constexpr OptionEntry Options[] = {
    {.id = OptionId::Help, .name = "--help", .shortName = "-h", .kind = ValueKind::Flag},
    {.id = OptionId::Version, .name = "--version", .shortName = "-V", .kind = ValueKind::Flag},
    {.id = OptionId::Latitude,
     .name = "--lat",
     .kind = ValueKind::Real,
     .valueName = "GRAD",
     .defaultText = journey::DefaultWalk.latitudeDeg.text,
     .check = LatitudeRefusal,
     .help = "geographische Breite des Startorts, Nord positiv"},
    {.id = OptionId::Longitude,
     .name = "--lon",
     .kind = ValueKind::Real,
     .valueName = "GRAD",
     .defaultText = journey::DefaultWalk.longitudeDeg.text,
     .check = LongitudeRefusal,
     .help = "geographische Länge des Startorts, Ost positiv"},
    {.id = OptionId::Date,
     .name = "--date",
     .kind = ValueKind::Date,
     .valueName = "T.M.JJJJ",
     .defaultText = journey::DefaultWalk.date.text,
     .check = DateRefusal,
     .help = "Datum, Jahre astronomisch gezählt, z. B. 1.1.-500"},
    {.id = OptionId::Speed,
     .name = "--speed",
     .kind = ValueKind::Real,
     .valueName = "KM/H",
     .defaultText = journey::DefaultWalk.speed.text,
     .check = SpeedRefusal,
     .help = "Geschwindigkeit"},
    {.id = OptionId::Step,
     .name = "--step",
     .kind = ValueKind::Real,
     .valueName = "KM",
     .defaultText = journey::DefaultWalk.stepLength.text,
     .check = StepRefusal,
     .help = "Integrationsintervall, die Länge eines Schritts"},
    {.id = OptionId::MaxHours,
     .name = "--max-hours",
     .kind = ValueKind::Real,
     .valueName = "H",
     .defaultText = "72",
     .check = MaxHoursRefusal,
     .help = "geht die Sonne nicht unter, endet der Weg nach H Stunden"},
    {.id = OptionId::Json,
     .name = "--json",
     .shortName = "-j",
     .kind = ValueKind::Flag,
     .help = "Ergebnis als ein JSON-Objekt"},
    {.id = OptionId::Track,
     .name = "--track",
     .shortName = "-o",
     .kind = ValueKind::FileName,
     .valueName = "DATEI",
     .check = TrackRefusal,
     .help = "Weg Schritt für Schritt in DATEI schreiben: .gpx, .geojson oder .csv; - ist die Standardausgabe"},
    {.id = OptionId::TrackFormat,
     .name = "--track-format",
     .kind = ValueKind::Text,
     .valueName = "FORMAT",
     .check = TrackFormatRefusal,
     .help = "gpx, geojson oder csv statt des Formats der Endung; nötig für --track -"},
    {.id = OptionId::Png,
     .name = "--png",
     .kind = ValueKind::FileName,
     .valueName = "DATEI",
     .check = PngRefusal,
     .help = "das Bild, das das Fenster am Ende des Weges zeigt, als PNG in DATEI schreiben (- ist die "
             "Standardausgabe); die Kartendateien (ERDE_1.BIN, grenze_1.bin, CITY.DAT, UmgebungEssenk.jpg) werden "
             "im Arbeitsverzeichnis gesucht"},
    {.id = OptionId::Bmp,
     .name = "--bmp",
     .kind = ValueKind::FileName,
     .valueName = "DATEI",
     .check = BmpRefusal,
     .help = "dasselbe Bild als BMP"},
    {.id = OptionId::Size,
     .name = "--size",
     .kind = ValueKind::Size,
     .valueName = "BxH",
     .defaultText = "1920x1080",
     .help = "Größe des Bildes in Pixeln",
     .picturesOnly = true},
    {.id = OptionId::Cities,
     .name = "--cities",
     .kind = ValueKind::Flag,
     .help = "Städte in das Bild zeichnen (wie die Antwort j)",
     .picturesOnly = true},
    {.id = OptionId::WorldMap,
     .name = "--world-map",
     .kind = ValueKind::Flag,
     .help = "die Weltkarte zeichnen wie das Programm mit --world-map; die Bildkarte gilt weiter, wo sie passt",
     .picturesOnly = true},
    {.id = OptionId::Clock,
     .name = "--time",
     .kind = ValueKind::Real,
     .valueName = "H.MM",
     .defaultText = "12.00",
     .check = ClockRefusal,
     .help = "Uhrzeit, Stunden.Minuten, MEZ = UT + 1 h"},
    {.id = OptionId::JulianDate,
     .name = "--jd",
     .kind = ValueKind::Real,
     .valueName = "JD",
     .check = JulianDateRefusal,
     .help = "Julianisches Datum (UT) statt --date und --time; der Tag ist das Datum dieses Zeitpunkts in MEZ"},
    {.id = OptionId::Zone,
     .name = "--zone",
     .kind = ValueKind::Text,
     .valueName = "ZONE",
     .check = ZoneRefusal,
     .help = "Uhrzeiten der Ausgabe in der Ortszeit der Zeitzone ZONE am Datum, z. B. Asia/Tokyo oder UTC; die "
             "Eingaben bleiben MEZ"},
    {.id = OptionId::Input,
     .name = "--input",
     .shortName = "-i",
     .kind = ValueKind::FileName,
     .valueName = "DATEI",
     .defaultText = "-",
     .help = "CSV-Tabelle der Wanderungen, Kopfzeile lat,lon,date,speed,step und wahlweise max_hours, "
             "Dezimalpunkt, Datum T.M.JJJJ; - ist die Standardeingabe"},
    {.id = OptionId::JsonLines,
     .name = "--json",
     .shortName = "-j",
     .kind = ValueKind::Flag,
     .help = "je Wanderung eine Zeile JSON (index und die Schlüssel von walk --json) statt CSV"},
    {.id = OptionId::Jobs,
     .name = "--jobs",
     .kind = ValueKind::Count,
     .valueName = "N",
     .check = JobsRefusal,
     .help = "die Wanderungen auf N Threads rechnen (Vorgabe: alle Kerne); die Ergebnisse bleiben in der "
             "Reihenfolge der Eingabe"},
    {.id = OptionId::Shard,
     .name = "--shard",
     .kind = ValueKind::Share,
     .valueName = "K/N",
     .defaultText = "0/1",
     .help = "nur die Zeilen rechnen, deren index modulo N gleich K ist, für N Aufträge eines Clusters"},
    {.id = OptionId::LatStep,
     .name = "--lat-step",
     .kind = ValueKind::Real,
     .valueName = "GRAD",
     .defaultText = "10",
     .check = LatStepRefusal,
     .help = "Abstand der Startorte in der Breite"},
    {.id = OptionId::LonStep,
     .name = "--lon-step",
     .kind = ValueKind::Real,
     .valueName = "GRAD",
     .defaultText = "10",
     .check = LonStepRefusal,
     .help = "Abstand der Startorte in der Länge"},
    {.id = OptionId::LatRange,
     .name = "--lat-range",
     .kind = ValueKind::Range,
     .valueName = "A:B",
     .defaultText = "-90:90",
     .check = LatRangeRefusal,
     .help = "Breiten der Startorte: die Mitten der Felder von A bis B; ein Rest unter einer Schrittweite "
             "bleibt frei"},
    {.id = OptionId::LonRange,
     .name = "--lon-range",
     .kind = ValueKind::Range,
     .valueName = "A:B",
     .defaultText = "-180:180",
     .check = LonRangeRefusal,
     .help = "Längen der Startorte, ebenso"},
    {.id = OptionId::AtlasPng,
     .name = "--png",
     .kind = ValueKind::FileName,
     .valueName = "DATEI",
     .help = "das Bild des Atlas als PNG in DATEI schreiben (- ist die Standardausgabe, dann ohne CSV): die "
             "Weltkarte 2:1 mit jedem Weg und Startpunkt, gefärbt nach der Wegstrecke; die Kartendateien "
             "(ERDE_1.BIN, grenze_1.bin) werden im Arbeitsverzeichnis gesucht"},
};

constexpr bool ListedInIdOrder() {
  for (std::size_t i = 0; i < std::size(Options); ++i)
    if (Index(Options[i].id) != i) return false;
  return std::size(Options) == OptionCount;
}
static_assert(ListedInIdOrder(), "Options is indexed by OptionId");

constexpr const OptionEntry& Entry(OptionId id) { return Options[Index(id)]; }

// An option as a command lists it. A command's options that it takes as the command
// before it does are described together by a line that refers to that command.
struct OptionUse {
  OptionId id;
  bool asBefore = false;
};

Command WalkCommand(const Settings& settings);
Command SunCommand(const Settings& settings);

struct CommandEntry {
  std::string_view name;
  std::string_view summary;            // the usage text's description, UTF-8
  std::span<const OptionUse> options;  // in the order of the usage text and of the checks
  Command (*build)(const Settings& settings);
};

// The walk's checks run in the order the prompts ask, then the calculator's own limits.
constexpr OptionUse WalkOptionList[] = {
    {OptionId::Latitude}, {OptionId::Longitude}, {OptionId::Date}, {OptionId::Speed},  {OptionId::Step},
    {OptionId::MaxHours}, {OptionId::Zone},      {OptionId::Json}, {OptionId::Track},  {OptionId::TrackFormat},
    {OptionId::Png},      {OptionId::Bmp},       {OptionId::Size}, {OptionId::Cities}, {OptionId::WorldMap},
};

constexpr OptionUse SunOptionList[] = {
    {.id = OptionId::Latitude, .asBefore = true},
    {.id = OptionId::Longitude, .asBefore = true},
    {.id = OptionId::Date, .asBefore = true},
    {.id = OptionId::Clock},
    {.id = OptionId::JulianDate},
    {.id = OptionId::Zone, .asBefore = true},
    {.id = OptionId::Json, .asBefore = true},
};

Command WalksCommand(const Settings& settings);
Command AtlasCommand(const Settings& settings);

constexpr OptionUse WalksOptionList[] = {
    {.id = OptionId::Input},
    {.id = OptionId::JsonLines},
    {.id = OptionId::Jobs},
    {.id = OptionId::Shard},
    {.id = OptionId::Zone, .asBefore = true},
};

// The grid first, then the walk's values in the prompts' order.
constexpr OptionUse AtlasOptionList[] = {
    {.id = OptionId::LatRange},
    {.id = OptionId::LonRange},
    {.id = OptionId::LatStep},
    {.id = OptionId::LonStep},
    {.id = OptionId::Date},
    {.id = OptionId::Speed},
    {.id = OptionId::Step},
    {.id = OptionId::MaxHours},
    {.id = OptionId::Zone, .asBefore = true},
    {.id = OptionId::Jobs, .asBefore = true},
    {.id = OptionId::Shard, .asBefore = true},
    {.id = OptionId::AtlasPng},
    {.id = OptionId::Size},
};

constexpr CommandEntry Commands[] = {
    {"walk",
     "geht vom Startort bei Sonnenaufgang immer auf die Sonne zu, bis sie untergeht, und gibt die Zusammenfassung "
     "des Weges aus.",
     WalkOptionList, WalkCommand},
    {"sun",
     "Stand der Sonne an einem Ort zu einem Zeitpunkt, dazu Tagesart, Sonnenaufgang und Sonnenuntergang dieses "
     "Tages.",
     SunOptionList, SunCommand},
    {"walks",
     "viele Wanderungen auf einmal, eine je Zeile der CSV-Tabelle, auf allen Kernen; schreibt je Zeile index, "
     "die Eingabe und die Felder von walk --json (mit _ verbunden, ohne summary) als CSV. Eine abgewiesene Zeile "
     "bekommt das Feld error und eine Meldung; der Rückgabewert ist dann 2.",
     WalksOptionList, WalksCommand},
    {"atlas",
     "eine Wanderung von jedem Startort eines Gitters, alle am selben Tag, ausgegeben wie bei walks; mit --png "
     "dazu ein Bild aller Wege.",
     AtlasOptionList, AtlasCommand},
};

bool IsCalled(const OptionEntry& option, std::string_view name) {
  return name == option.name || (!option.shortName.empty() && name == option.shortName);
}

// The commands to choose from, for a command line without a known one.
std::string CommandChoice() {
  std::string choice;
  for (std::size_t i = 0; i < std::size(Commands); ++i) {
    if (i > 0) choice += i + 1 == std::size(Commands) ? " oder " : ", ";
    choice += Commands[i].name;
  }
  return choice + " (" + std::string(Entry(OptionId::Help).name) + " zeigt die Aufrufe)";
}

const OptionEntry* FindOption(const CommandEntry& command, std::string_view name) {
  for (const OptionUse& use : command.options)
    if (IsCalled(Entry(use.id), name)) return &Entry(use.id);
  return nullptr;
}

struct Argument {
  OptionId id;
  std::string_view value;  // empty for a flag
};

UsageError UnknownOption(const CommandEntry& command, std::string_view name) {
  return UsageError{"unbekannte Option " + Echo(name) + " für " + std::string(command.name) + " (" +
                    std::string(Entry(OptionId::Help).name) + " zeigt die Optionen)"};
}

// "-j": a short option's name from its letter.
std::string ShortName(char letter) { return {'-', letter}; }

// The value of an option written without "=": the next argument, unless that is an
// option itself (see LooksLikeOption). i moves past it.
std::optional<std::string_view> NextValue(std::span<const std::string_view> arguments, std::size_t& i) {
  if (i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1])) return arguments[++i];
  return std::nullopt;
}

// "--name", "--name=value" or "--name value".
std::optional<UsageError> SplitLongOption(const CommandEntry& command, std::span<const std::string_view> arguments,
                                          std::size_t& i, std::vector<Argument>& split) {
  const std::string_view argument = arguments[i];
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  const OptionEntry* option = FindOption(command, name);
  if (option == nullptr) return UnknownOption(command, name);
  if (option->kind == ValueKind::Flag) {
    if (equals != std::string_view::npos) return UsageError{std::string(name) + " erwartet keinen Wert"};
    split.push_back({option->id, {}});
  } else if (equals != std::string_view::npos) {
    split.push_back({option->id, argument.substr(equals + 1)});
  } else if (const auto value = NextValue(arguments, i)) {
    split.push_back({option->id, *value});
  } else {
    return UsageError{std::string(name) + ": Wert fehlt"};
  }
  return std::nullopt;
}

// Short options after one "-": flags, then at most one option with a value, which is
// the rest of the argument or else the next one ("-jo DATEI", "-oDATEI").
std::optional<UsageError> SplitShortOptions(const CommandEntry& command, std::span<const std::string_view> arguments,
                                            std::size_t& i, std::vector<Argument>& split) {
  const std::string_view argument = arguments[i];
  for (std::size_t k = 1; k < argument.size(); ++k) {
    const std::string shortName = ShortName(argument[k]);
    const OptionEntry* option = FindOption(command, shortName);
    if (option == nullptr) return UnknownOption(command, shortName);
    if (option->kind == ValueKind::Flag) {
      split.push_back({option->id, {}});
      continue;
    }
    if (k + 1 < argument.size()) {
      split.push_back({option->id, argument.substr(k + 1)});
    } else if (const auto value = NextValue(arguments, i)) {
      split.push_back({option->id, *value});
    } else {
      return UsageError{shortName + ": Wert fehlt"};
    }
    break;
  }
  return std::nullopt;
}

// Splits a command's arguments into options and values, up to "--".
std::variant<std::vector<Argument>, UsageError> SplitOptions(const CommandEntry& command,
                                                             std::span<const std::string_view> arguments) {
  std::vector<Argument> split;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--") {
      if (i + 1 < arguments.size()) return UsageError{"unerwartetes Argument " + Echo(arguments[i + 1]) + " nach --"};
      break;
    }
    std::optional<UsageError> error;
    if (argument.starts_with("--")) {
      error = SplitLongOption(command, arguments, i, split);
    } else if (argument.size() > 1 && argument.starts_with('-')) {
      error = SplitShortOptions(command, arguments, i, split);
    } else {
      return UsageError{"unerwartetes Argument " + Echo(argument) + " (Optionen beginnen mit - oder --)"};
    }
    if (error) return *error;
  }
  return split;
}

std::optional<UsageError> Take(const OptionEntry& option, std::string_view text, Setting& setting) {
  Reading reading = ReadValue(option.name, option.kind, text);
  if (const auto* error = std::get_if<UsageError>(&reading)) return *error;
  setting.text = text;
  setting.value = std::get<Value>(reading);
  return std::nullopt;
}

UsageError Refused(const OptionEntry& option, const Setting& setting, const Refusal& refusal) {
  if (!refusal.ofTheValue) return {std::string(option.name) + " " + refusal.reason};
  return {OptionAndValue(option.name, setting.text) + ": " + refusal.reason};
}

// An option that shapes the pictures where none is asked for: the last one typed.
std::optional<UsageError> PictureOptionWithoutPicture(const CommandEntry& command, const Settings& settings) {
  if (settings.Typed(OptionId::Png) || settings.Typed(OptionId::Bmp) || settings.Typed(OptionId::AtlasPng))
    return std::nullopt;
  const OptionEntry* last = nullptr;
  for (const OptionUse& use : command.options) {
    const Setting& setting = settings[use.id];
    if (!Entry(use.id).picturesOnly || !setting.typed) continue;
    if (last == nullptr || setting.position > settings[last->id].position) last = &Entry(use.id);
  }
  if (last == nullptr) return std::nullopt;
  return UsageError{std::string(last->name) + " gilt nur für Bilder: mit --png oder --bmp angeben"};
}

// The settings of a command's options: the defaults, then the arguments read in their
// order, then each option checked in the command's order. The first problem found is
// the result.
std::variant<Settings, UsageError> ReadSettings(const CommandEntry& command,
                                                std::span<const std::string_view> arguments) {
  auto split = SplitOptions(command, arguments);
  if (const auto* error = std::get_if<UsageError>(&split)) return *error;
  Settings settings;
  for (const OptionUse& use : command.options) {
    const OptionEntry& option = Entry(use.id);
    if (option.defaultText.empty()) continue;
    if (auto error = Take(option, option.defaultText, settings[use.id])) return *error;
  }
  const std::vector<Argument>& typed = std::get<std::vector<Argument>>(split);
  for (std::size_t position = 0; position < typed.size(); ++position) {
    Setting& setting = settings[typed[position].id];
    if (auto error = Take(Entry(typed[position].id), typed[position].value, setting)) return *error;
    setting.typed = true;
    setting.position = position;
  }
  for (const OptionUse& use : command.options) {
    const OptionEntry& option = Entry(use.id);
    if (option.check == nullptr) continue;
    if (auto refusal = option.check(settings)) return Refused(option, settings[use.id], *refusal);
  }
  if (auto error = PictureOptionWithoutPicture(command, settings)) return *error;
  return settings;
}

Command WalkCommand(const Settings& settings) {
  WalkOptions options;
  options.journey = {settings.Real(OptionId::Latitude), settings.Real(OptionId::Longitude),
                     settings.Date(OptionId::Date), settings.Real(OptionId::Speed), settings.Real(OptionId::Step)};
  options.maxHours = settings.Real(OptionId::MaxHours);
  options.json = settings.Typed(OptionId::Json);
  options.trackPath = std::string(settings.Text(OptionId::Track));
  options.trackFormat = TrackFormatOfName(settings.Text(OptionId::TrackFormat))
                            .value_or(TrackFormatOfPath(options.trackPath).value_or(TrackFormat::Csv));
  options.clock = OutputClockOf(settings);
  const PictureSize size = settings.Size(OptionId::Size);
  options.picture = {.pngPath = std::string(settings.Text(OptionId::Png)),
                     .bmpPath = std::string(settings.Text(OptionId::Bmp)),
                     .width = size.width,
                     .height = size.height,
                     .cities = settings.Typed(OptionId::Cities),
                     .worldMap = settings.Typed(OptionId::WorldMap)};

  // The texts as typed, as the start screen of a picture prints them.
  journey::ParameterTexts& texts = options.texts;
  texts.LatitudeText = base::Utf8ToLatin1(settings.Text(OptionId::Latitude));
  texts.LongitudeText = base::Utf8ToLatin1(settings.Text(OptionId::Longitude));
  const std::string_view date = settings.Text(OptionId::Date);
  texts.DayText = base::Utf8ToLatin1(journey::DatePart(date, 0));
  texts.MonthText = base::Utf8ToLatin1(journey::DatePart(date, 1));
  texts.YearText = base::Utf8ToLatin1(journey::DatePart(date, 2));
  texts.SpeedText = base::Utf8ToLatin1(settings.Text(OptionId::Speed));
  texts.StepText = base::Utf8ToLatin1(settings.Text(OptionId::Step));
  texts.CitiesAnswer = options.picture.cities ? 'j' : 'n';
  texts.DrawCities = options.picture.cities;
  return options;
}

Command SunCommand(const Settings& settings) {
  SunOptions options;
  options.latitudeDeg = settings.Real(OptionId::Latitude);
  options.longitudeDeg = journey::FoldedLongitude(settings.Real(OptionId::Longitude));
  options.json = settings.Typed(OptionId::Json);
  options.clock = OutputClockOf(settings);
  if (settings.Typed(OptionId::JulianDate)) {
    options.julianDate = settings.Real(OptionId::JulianDate);
    const ClockInstant instant = ClockInstantOfJulianDate(*options.julianDate);
    options.date = instant.date;
    options.clockHm = astro::HoursToHm(instant.clockHours);
  } else {
    options.date = settings.Date(OptionId::Date);
    options.clockHm = settings.Real(OptionId::Clock);
  }
  return options;
}

// The cores this process may run on: those of its CPU affinity, which a cluster's
// scheduler (Slurm's --cpus-per-task, a cgroup's cpuset) or taskset narrows, else
// those of the machine.
unsigned UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
  return std::thread::hardware_concurrency();
}

// The threads of --jobs: those typed, or one per usable core.
std::int32_t JobsOf(const Settings& settings) {
  if (settings.Typed(OptionId::Jobs)) return settings.Count(OptionId::Jobs);
  return static_cast<std::int32_t>(std::clamp<unsigned>(UsableCores(), 1, MaxJobs));
}

BatchOptions BatchOf(const Settings& settings) {
  return {.jobs = JobsOf(settings), .shard = settings.Share(OptionId::Shard), .clock = OutputClockOf(settings)};
}

Command WalksCommand(const Settings& settings) {
  return WalksOptions{.inputPath = std::string(settings.Text(OptionId::Input)),
                      .jsonLines = settings.Typed(OptionId::JsonLines),
                      .batch = BatchOf(settings)};
}

Command AtlasCommand(const Settings& settings) {
  AtlasOptions options;
  const DegreeRange latitudes = settings.Range(OptionId::LatRange);
  const DegreeRange longitudes = settings.Range(OptionId::LonRange);
  options.latitudes = {latitudes.from, latitudes.to, settings.Real(OptionId::LatStep)};
  options.longitudes = {longitudes.from, longitudes.to, settings.Real(OptionId::LonStep)};
  options.dateText = std::string(settings.Text(OptionId::Date));
  options.speedText = std::string(settings.Text(OptionId::Speed));
  options.stepText = std::string(settings.Text(OptionId::Step));
  options.maxHoursText = std::string(settings.Text(OptionId::MaxHours));
  const PictureSize size = settings.Size(OptionId::Size);
  options.picture.pngPath = std::string(settings.Text(OptionId::AtlasPng));
  options.picture.width = size.width;
  options.picture.height = size.height;
  options.batch = BatchOf(settings);

  const long double walks = static_cast<long double>(options.latitudes.Count()) * options.longitudes.Count();
  const bool picture = options.picture.Requested();
  if (walks > (picture ? MaxAtlasPictureWalks : MaxAtlasWalks))
    return UsageError{"--lat-step, --lon-step: mehr als " +
                      std::to_string(picture ? MaxAtlasPictureWalks : MaxAtlasWalks) +
                      " Startorte; größere Schritte, kleinere Bereiche oder walks wählen"};
  if (picture && size.height < size.width / 2 + AtlasLegendRows)
    return UsageError{"--size " + std::string(settings.Text(OptionId::Size)) +
                      ": die Karte (2:1) und die Legende brauchen eine Höhe von mindestens Breite/2 + " +
                      std::to_string(AtlasLegendRows) + " Pixel"};
  return options;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b; });
}

// The usage text is laid out for a terminal of 80 columns.
constexpr std::size_t UsageWidth = 80;
// An option's description starts in this column, right of the longest option
// (--track-format FORMAT), or this many spaces after a longer list of options; a
// command's description starts this many spaces after the longest command name.
constexpr std::size_t DescriptionColumn = 26;
constexpr std::size_t DescriptionGap = 3;

constexpr std::string_view UsageNotes =
    "Zahlen dürfen ein Dezimalkomma haben. Die Uhrzeiten sind MEZ (UT + 1 h), die der\n"
    "Ausgabe mit --zone die Ortszeit der Zone. -- beendet die Optionen. Meldungen und\n"
    "Warnungen gehen auf die Standardfehlerausgabe.\n"
    "Rückgabewert: 0 fertig, 1 Schreibfehler, 2 falscher Aufruf, 3 Kartendatei\n"
    "fehlt oder ist beschädigt.\n";

// The columns UTF-8 text takes on a terminal: one per character.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string PaddedTo(std::string text, std::size_t column) {
  const std::size_t columns = Columns(text);
  text.append(std::max(column, columns + DescriptionGap) - columns, ' ');
  return text;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t space = std::min(text.find(' ', start), text.size());
    words.emplace_back(text.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

// head followed by the words, a line broken before each word that would reach past
// UsageWidth; the lines after the first are indented by indent columns.
std::string Wrapped(std::string head, const std::vector<std::string>& words, std::size_t indent) {
  std::string text = std::move(head);
  std::size_t column = Columns(text);
  bool lineStart = true;
  for (const std::string& word : words) {
    if (!lineStart && column + 1 + Columns(word) > UsageWidth) {
      text += '\n';
      text.append(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      text += ' ';
      ++column;
    }
    text += word;
    column += Columns(word);
    lineStart = false;
  }
  return text;
}

// "--lat GRAD": an option as the usage text writes it (the synopsis's form).
std::string Usage(const OptionEntry& option) {
  std::string usage(option.name);
  if (option.kind != ValueKind::Flag) usage.append(" ").append(option.valueName);
  return usage;
}

std::string SynopsisLines(const CommandEntry& command, std::size_t nameWidth) {
  std::string head = "  ";
  head.append(ProgramName).append(" ").append(command.name).append(nameWidth - Columns(command.name) + 1, ' ');
  std::vector<std::string> words;
  for (const OptionUse& use : command.options) words.push_back(std::string("[").append(Usage(Entry(use.id))) + "]");
  const std::size_t indent = Columns(head);
  return Wrapped(std::move(head), words, indent) + "\n";
}

// The default, in parentheses, is the description's last word.
std::string OptionLines(const OptionEntry& option) {
  const std::string shortName = option.shortName.empty() ? "" : std::string(option.shortName) + ", ";
  std::vector<std::string> words = Words(option.help);
  if (!option.defaultText.empty()) words.push_back(std::string("(").append(option.defaultText).append(")"));
  return Wrapped(PaddedTo("  " + shortName + Usage(option), DescriptionColumn), words, DescriptionColumn) + "\n";
}

std::string SharedOptionsLine(std::span<const OptionUse> shared, std::string_view commandBefore) {
  std::string names;
  for (const OptionUse& use : shared) names += (names.empty() ? "" : ", ") + Usage(Entry(use.id));
  return PaddedTo("  " + names, DescriptionColumn) + "wie bei " + std::string(commandBefore) + "\n";
}

std::string CommandSection(const CommandEntry& command, const CommandEntry* before, std::size_t nameWidth) {
  std::string section = Wrapped(PaddedTo(std::string(command.name), nameWidth + DescriptionGap), Words(command.summary),
                                nameWidth + DescriptionGap) +
                        "\n";
  const std::span<const OptionUse> options = command.options;
  for (std::size_t i = 0; i < options.size();) {
    std::size_t end = i + 1;
    if (options[i].asBefore && before != nullptr) {
      while (end < options.size() && options[end].asBefore) ++end;
      section += SharedOptionsLine(options.subspan(i, end - i), before->name);
    } else {
      section += OptionLines(Entry(options[i].id));
    }
    i = end;
  }
  return section;
}

// Help or version asked for before "--": as a whole argument, or as a letter among
// short flags ("-jh"), before the first letter that takes a value.
std::optional<Command> HelpOrVersion(std::span<const std::string_view> arguments) {
  const auto request = [](const OptionEntry* option) -> std::optional<Command> {
    if (option == &Entry(OptionId::Help)) return HelpRequest{};
    if (option == &Entry(OptionId::Version)) return VersionRequest{};
    return std::nullopt;
  };
  const auto byName = [](std::string_view name) -> const OptionEntry* {
    const auto* found = std::find_if(std::begin(Options), std::end(Options),
                                     [name](const OptionEntry& option) { return IsCalled(option, name); });
    return found == std::end(Options) ? nullptr : found;
  };
  for (const std::string_view argument : arguments) {
    if (argument == "--") break;
    if (argument.starts_with("--")) {
      if (auto asked = request(byName(argument))) return asked;
      continue;
    }
    if (!argument.starts_with('-')) continue;
    for (std::size_t k = 1; k < argument.size(); ++k) {
      const OptionEntry* option = byName(ShortName(argument[k]));
      if (auto asked = request(option)) return asked;
      if (option == nullptr || option->kind != ValueKind::Flag) break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::int64_t GridAxis::Count() const {
  // A quotient within 1e-9 of a whole number counts as that number, so that 180° in
  // steps of 0.1° are 1800 cells although 0.1 has no exact binary form.
  const long double cells = (to - from) / step;
  // Tiny steps give quotients far beyond 64 bits; every count past the atlas's limit
  // is refused alike, so they all count as one past it.
  if (!(cells <= static_cast<long double>(MaxAtlasWalks))) return MaxAtlasWalks + 1;
  const long double whole = std::nearbyint(cells);
  return static_cast<std::int64_t>(std::fabs(cells - whole) <= 1e-9L * cells ? whole : std::floor(cells));
}

std::string VersionText() { return std::string(ProgramName) + " " + SONNENPFAD_VERSION + "\n"; }

std::optional<TrackFormat> TrackFormatOfPath(std::string_view path) {
  // A bare extension has no file name in front of it.
  if (EndsWithIgnoringCase(path, ".gpx") && path.size() > 4) return TrackFormat::Gpx;
  if (EndsWithIgnoringCase(path, ".geojson") && path.size() > 8) return TrackFormat::GeoJson;
  if (EndsWithIgnoringCase(path, ".csv") && path.size() > 4) return TrackFormat::Csv;
  return std::nullopt;
}

Command ParseCommandLine(std::span<const std::string_view> arguments) {
  if (std::optional<Command> request = HelpOrVersion(arguments)) return *request;
  if (arguments.empty()) return UsageError{"kein Befehl angegeben: " + CommandChoice()};
  const std::string_view name = arguments.front();
  if (name == "help") return HelpRequest{};
  for (const CommandEntry& command : Commands) {
    if (command.name != name) continue;
    auto settings = ReadSettings(command, arguments.subspan(1));
    if (const auto* error = std::get_if<UsageError>(&settings)) return *error;
    return command.build(std::get<Settings>(settings));
  }
  return UsageError{"unbekannter Befehl " + Echo(name) + ": " + CommandChoice()};
}

std::string UsageText() {
  std::size_t nameWidth = 0;
  for (const CommandEntry& command : Commands) nameWidth = std::max(nameWidth, Columns(command.name));
  std::string text = "Aufruf:\n";
  for (const CommandEntry& command : Commands) text += SynopsisLines(command, nameWidth);
  for (const OptionId request : {OptionId::Help, OptionId::Version})
    text.append("  ").append(ProgramName).append(" ").append(Entry(request).name).append("\n");
  const CommandEntry* before = nullptr;
  for (const CommandEntry& command : Commands) {
    text += '\n';
    text += CommandSection(command, before, nameWidth);
    before = &command;
  }
  return text + "\n" + std::string(UsageNotes);
}

}  // namespace cli
