#include "cli/options.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/latin1.h"
#include "base/number_text.h"
#include "cli/time_text.h"
#include "cli/walk_runner.h"

namespace cli {

namespace {

// A typed text repeated in a message is cut after this many bytes, so that a huge
// argument still gives one readable line.
constexpr std::size_t EchoLimit = 40;

// The latest Julian date `sun --jd` takes: about the year 270 million, far inside
// the signed 32-bit years of a DateRec and the day count's exact range.
constexpr long double LatestJulianDate = 1e11L;

// A typed text fit to stand inside a one-line UTF-8 message: control characters and
// bytes that are no UTF-8 become "?", a long text is cut (never inside a UTF-8
// character) and ends in "…", and an empty text shows as "".
std::string Echo(std::string_view text) {
  if (text.empty()) return "\"\"";
  std::size_t length = std::min(text.size(), EchoLimit);
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::string echo = base::WellFormedUtf8(text.substr(0, length));
  for (char& c : echo) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  if (length < text.size()) echo += "…";
  return echo;
}

std::string OptionAndValue(std::string_view option, std::string_view value) {
  return std::string(option) + " " + Echo(value);
}

UsageError Refused(std::string_view option, std::string_view value, const std::string& latin1Reason) {
  return {OptionAndValue(option, value) + ": " + base::Latin1ToUtf8(latin1Reason)};
}

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// "--" and a letter: an option name, never a value (so "--lat --json" lacks a value,
// while "--lat -5" and "--lat --5" are values).
bool LooksLikeOption(std::string_view text) {
  return text.size() > 2 && text.starts_with("--") && IsLowerLetter(text[2]);
}

// A real number as the prompts read it: a decimal comma counts as a point.
std::optional<UsageError> ReadReal(std::string_view option, std::string_view text, long double& value) {
  std::string copy(text);
  std::replace(copy.begin(), copy.end(), ',', '.');
  const base::RealParse parsed = base::ParseReal(copy);
  if (parsed.errorPosition != 0) {
    return UsageError{OptionAndValue(option, text) + ": keine gültige Zahl (Fehler an Stelle " +
                      std::to_string(parsed.errorPosition) + ")"};
  }
  value = parsed.value;
  return std::nullopt;
}

// D.M.YYYY, each part an integer as the prompts read it; the year may be negative
// (astronomical numbering). The error position counts from the start of the text.
std::optional<UsageError> ReadDate(std::string_view option, std::string_view text, astro::DateRec& date) {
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
  date = {values[0], values[1], values[2]};
  return std::nullopt;
}

// WIDTHxHEIGHT in pixels, each an integer as the prompts read it, within
// MinPictureSide … MaxPictureSide.
std::optional<UsageError> ReadSize(std::string_view option, std::string_view text, PictureOptions& picture) {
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
  picture.width = width.value;
  picture.height = height.value;
  return std::nullopt;
}

// The day, month and year parts of a date that ReadDate accepted, as typed.
void SplitDateText(std::string_view text, journey::ParameterTexts& texts) {
  const std::size_t first = text.find('.');
  const std::size_t second = text.find('.', first + 1);
  texts.DayText = base::Utf8ToLatin1(text.substr(0, first));
  texts.MonthText = base::Utf8ToLatin1(text.substr(first + 1, second - first - 1));
  texts.YearText = base::Utf8ToLatin1(text.substr(second + 1));
}

struct Argument {
  std::string_view name;
  std::string_view value;  // empty for a flag
};

// Splits a subcommand's options into names and values: "--name value" or
// "--name=value" for the options in valueOptions, "--name" for those in flagOptions.
std::variant<std::vector<Argument>, UsageError> SplitOptions(std::span<const std::string_view> arguments,
                                                             std::string_view command,
                                                             std::span<const std::string_view> valueOptions,
                                                             std::span<const std::string_view> flagOptions) {
  std::vector<Argument> split;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("-"))
      return UsageError{"unerwartetes Argument " + Echo(argument) + " (Optionen beginnen mit --)"};
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const bool takesValue = std::find(valueOptions.begin(), valueOptions.end(), name) != valueOptions.end();
    const bool isFlag = std::find(flagOptions.begin(), flagOptions.end(), name) != flagOptions.end();
    if (!takesValue && !isFlag)
      return UsageError{"unbekannte Option " + Echo(name) + " für " + std::string(command) +
                        " (--help zeigt die Optionen)"};
    if (isFlag) {
      if (equals != std::string_view::npos) return UsageError{std::string(name) + " erwartet keinen Wert"};
      split.push_back({name, {}});
    } else if (equals != std::string_view::npos) {
      split.push_back({name, argument.substr(equals + 1)});
    } else if (i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1])) {
      split.push_back({name, arguments[++i]});
    } else {
      return UsageError{std::string(name) + ": Wert fehlt"};
    }
  }
  return split;
}

// The option a refused journey value was given with.
std::string_view OptionOfField(journey::JourneyField field) {
  switch (field) {
    case journey::JourneyField::Latitude: return "--lat";
    case journey::JourneyField::Longitude: return "--lon";
    case journey::JourneyField::Day:
    case journey::JourneyField::Month:
    case journey::JourneyField::Year: return "--date";
    case journey::JourneyField::Speed: return "--speed";
    case journey::JourneyField::StepLength: return "--step";
  }
  return "--date";
}

Command ParseWalk(std::span<const std::string_view> arguments) {
  static constexpr std::string_view valueOptions[] = {"--lat",       "--lon",   "--date", "--speed", "--step",
                                                      "--max-hours", "--track", "--png",  "--bmp",   "--size"};
  static constexpr std::string_view flagOptions[] = {"--json", "--cities"};
  auto split = SplitOptions(arguments, "walk", valueOptions, flagOptions);
  if (auto* error = std::get_if<UsageError>(&split)) return *error;

  WalkOptions options;
  journey::JourneyParameters& journey = options.journey;
  // The texts as typed, for messages about refused values; the defaults otherwise.
  std::string_view latitudeText = "51.45", longitudeText = "7.0", dateText = "22.12.2004";
  std::string_view speedText = "5", stepText = "1", maxHoursText = "72";
  bool trackGiven = false;
  std::string_view pictureOnlyOption;  // --size or --cities, which need a picture
  for (const Argument& a : std::get<std::vector<Argument>>(split)) {
    std::optional<UsageError> error;
    if (a.name == "--lat") {
      error = ReadReal(a.name, a.value, journey.latitudeDeg);
      latitudeText = a.value;
    } else if (a.name == "--lon") {
      error = ReadReal(a.name, a.value, journey.longitudeDeg);
      longitudeText = a.value;
    } else if (a.name == "--date") {
      error = ReadDate(a.name, a.value, journey.date);
      dateText = a.value;
    } else if (a.name == "--speed") {
      error = ReadReal(a.name, a.value, journey.speed);
      speedText = a.value;
    } else if (a.name == "--step") {
      error = ReadReal(a.name, a.value, journey.stepLength);
      stepText = a.value;
    } else if (a.name == "--max-hours") {
      error = ReadReal(a.name, a.value, options.maxHours);
      maxHoursText = a.value;
    } else if (a.name == "--track") {
      options.trackPath = std::string(a.value);
      trackGiven = true;
    } else if (a.name == "--json") {
      options.json = true;
    } else if (a.name == "--png" || a.name == "--bmp") {
      if (a.value.empty()) return UsageError{std::string(a.name) + ": Dateiname fehlt"};
      (a.name == "--png" ? options.picture.pngPath : options.picture.bmpPath) = std::string(a.value);
    } else if (a.name == "--size") {
      error = ReadSize(a.name, a.value, options.picture);
      pictureOnlyOption = a.name;
    } else if (a.name == "--cities") {
      options.picture.cities = true;
      pictureOnlyOption = a.name;
    }
    if (error) return *error;
  }

  if (const auto problem = journey::CheckJourneyParameters(journey)) {
    const std::string_view option = OptionOfField(problem->field);
    const std::string_view text = option == "--lat"     ? latitudeText
                                  : option == "--lon"   ? longitudeText
                                  : option == "--speed" ? speedText
                                  : option == "--step"  ? stepText
                                                        : dateText;
    return Refused(option, text, journey::RefusalText(*problem));
  }
  if (!(options.maxHours > 0.0L) || !std::isfinite(options.maxHours))
    return UsageError{OptionAndValue("--max-hours", maxHoursText) +
                      ": Die Höchstdauer muss größer als 0 h und endlich sein."};
  if (!StepLimit(options.maxHours, journey.stepLength / journey.speed))
    return UsageError{OptionAndValue("--max-hours", maxHoursText) +
                      ": Die Höchstdauer ist zu groß: mehr als 2147483647 Schritte."};
  if (trackGiven) {
    const auto format = TrackFormatOfPath(options.trackPath);
    if (!format)
      return UsageError{OptionAndValue("--track", options.trackPath) +
                        ": unbekanntes Format; der Name muss auf .gpx, .geojson oder .csv enden"};
    options.trackFormat = *format;
  }
  if (!pictureOnlyOption.empty() && !options.picture.Requested())
    return UsageError{std::string(pictureOnlyOption) + " gilt nur für Bilder: mit --png oder --bmp angeben"};

  journey::ParameterTexts& texts = options.texts;
  texts.LatitudeText = base::Utf8ToLatin1(latitudeText);
  texts.LongitudeText = base::Utf8ToLatin1(longitudeText);
  SplitDateText(dateText, texts);
  texts.SpeedText = base::Utf8ToLatin1(speedText);
  texts.StepText = base::Utf8ToLatin1(stepText);
  texts.CitiesAnswer = options.picture.cities ? 'j' : 'n';
  texts.DrawCities = options.picture.cities;
  return options;
}

// A clock time in h.mm within one day: 0.00 … 23.59, minutes below 60.
bool IsClockOfOneDay(long double clockHm) {
  if (!(clockHm >= 0.0L && clockHm < 24.0L)) return false;
  const long double minutes = (clockHm - std::trunc(clockHm)) * 100.0L;
  return minutes < 60.0L - 1e-9L;  // the tolerance lets 12.5999… pass, not 12.60
}

Command ParseSun(std::span<const std::string_view> arguments) {
  static constexpr std::string_view valueOptions[] = {"--lat", "--lon", "--date", "--time", "--jd"};
  static constexpr std::string_view flagOptions[] = {"--json"};
  auto split = SplitOptions(arguments, "sun", valueOptions, flagOptions);
  if (auto* error = std::get_if<UsageError>(&split)) return *error;

  SunOptions options;
  std::string_view latitudeText = "51.45", longitudeText = "7.0", dateText = "22.12.2004";
  std::string_view clockText = "12.00", julianDateText;
  bool dateOrTimeGiven = false;
  for (const Argument& a : std::get<std::vector<Argument>>(split)) {
    std::optional<UsageError> error;
    if (a.name == "--lat") {
      error = ReadReal(a.name, a.value, options.latitudeDeg);
      latitudeText = a.value;
    } else if (a.name == "--lon") {
      error = ReadReal(a.name, a.value, options.longitudeDeg);
      longitudeText = a.value;
    } else if (a.name == "--date") {
      error = ReadDate(a.name, a.value, options.date);
      dateText = a.value;
      dateOrTimeGiven = true;
    } else if (a.name == "--time") {
      error = ReadReal(a.name, a.value, options.clockHm);
      clockText = a.value;
      dateOrTimeGiven = true;
    } else if (a.name == "--jd") {
      long double julianDate = 0.0L;
      error = ReadReal(a.name, a.value, julianDate);
      options.julianDate = julianDate;
      julianDateText = a.value;
    } else if (a.name == "--json") {
      options.json = true;
    }
    if (error) return *error;
  }

  if (auto problem = journey::CheckLatitude(options.latitudeDeg))
    return Refused("--lat", latitudeText, journey::RefusalText(*problem));
  if (auto problem = journey::CheckLongitude(options.longitudeDeg))
    return Refused("--lon", longitudeText, journey::RefusalText(*problem));
  options.longitudeDeg = journey::FoldedLongitude(options.longitudeDeg);
  if (options.julianDate) {
    if (dateOrTimeGiven) return UsageError{"--jd steht für Datum und Uhrzeit: ohne --date und --time angeben"};
    if (!(*options.julianDate >= 0.0L && *options.julianDate <= LatestJulianDate))
      return UsageError{OptionAndValue("--jd", julianDateText) +
                        ": Das Julianische Datum muss zwischen 0 und 100000000000 liegen."};
    const ClockInstant instant = ClockInstantOfJulianDate(*options.julianDate);
    if (auto problem = journey::CheckYear(instant.date.Year))
      return Refused("--jd", julianDateText, journey::RefusalText(*problem));
    options.date = instant.date;
    options.clockHm = astro::HoursToHm(instant.clockHours);
    return options;
  }
  if (auto problem = journey::CheckMonth(options.date.Month))
    return Refused("--date", dateText, journey::RefusalText(*problem));
  if (auto problem = journey::CheckYear(options.date.Year))
    return Refused("--date", dateText, journey::RefusalText(*problem));
  if (auto problem = journey::CheckDay(options.date))
    return Refused("--date", dateText, journey::RefusalText(*problem));
  if (!IsClockOfOneDay(options.clockHm))
    return UsageError{OptionAndValue("--time", clockText) +
                      ": Die Uhrzeit muss zwischen 0.00 und 23.59 liegen (Stunden.Minuten)."};
  return options;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b; });
}

}  // namespace

std::optional<TrackFormat> TrackFormatOfPath(std::string_view path) {
  // A bare extension has no file name in front of it.
  if (EndsWithIgnoringCase(path, ".gpx") && path.size() > 4) return TrackFormat::Gpx;
  if (EndsWithIgnoringCase(path, ".geojson") && path.size() > 8) return TrackFormat::GeoJson;
  if (EndsWithIgnoringCase(path, ".csv") && path.size() > 4) return TrackFormat::Csv;
  return std::nullopt;
}

Command ParseCommandLine(std::span<const std::string_view> arguments) {
  for (std::string_view argument : arguments)
    if (argument == "--help" || argument == "-h") return HelpRequest{};
  if (arguments.empty()) return UsageError{"kein Befehl angegeben: walk oder sun (--help zeigt die Aufrufe)"};
  const std::string_view command = arguments.front();
  if (command == "help") return HelpRequest{};
  if (command == "walk") return ParseWalk(arguments.subspan(1));
  if (command == "sun") return ParseSun(arguments.subspan(1));
  return UsageError{"unbekannter Befehl " + Echo(command) + ": walk oder sun (--help zeigt die Aufrufe)"};
}

std::string_view UsageText() {
  return R"(Aufruf:
  sonnenpfad-cli walk [--lat GRAD] [--lon GRAD] [--date T.M.JJJJ] [--speed KM/H]
                      [--step KM] [--max-hours H] [--json] [--track DATEI]
                      [--png DATEI] [--bmp DATEI] [--size BxH] [--cities]
  sonnenpfad-cli sun  [--lat GRAD] [--lon GRAD] [--date T.M.JJJJ] [--time H.MM]
                      [--jd JD] [--json]
  sonnenpfad-cli --help

walk   geht vom Startort bei Sonnenaufgang immer auf die Sonne zu, bis sie
       untergeht, und gibt die Zusammenfassung des Weges aus.
  --lat GRAD        geographische Breite des Startorts, Nord positiv (51.45)
  --lon GRAD        geographische Länge des Startorts, Ost positiv (7.0)
  --date T.M.JJJJ   Datum, Jahre astronomisch gezählt, z. B. 1.1.-500 (22.12.2004)
  --speed KM/H      Geschwindigkeit (5)
  --step KM         Integrationsintervall, die Länge eines Schritts (1)
  --max-hours H     geht die Sonne nicht unter, endet der Weg nach H Stunden (72)
  --json            Ergebnis als ein JSON-Objekt
  --track DATEI     Weg Schritt für Schritt in DATEI schreiben: .gpx, .geojson
                    oder .csv
  --png DATEI       das Bild, das das Fenster am Ende des Weges zeigt, als PNG
                    in DATEI schreiben; die Kartendateien (ERDE_1.BIN,
                    grenze_1.bin, CITY.DAT, UmgebungEssenk.jpg) werden im
                    Arbeitsverzeichnis gesucht
  --bmp DATEI       dasselbe Bild als BMP
  --size BxH        Größe des Bildes in Pixeln (1920x1080)
  --cities          Städte in das Bild zeichnen (wie die Antwort j)

sun    Stand der Sonne an einem Ort zu einem Zeitpunkt, dazu Tagesart,
       Sonnenaufgang und Sonnenuntergang dieses Tages.
  --lat GRAD, --lon GRAD, --date T.M.JJJJ   wie bei walk
  --time H.MM       Uhrzeit, Stunden.Minuten, MEZ = UT + 1 h (12.00)
  --jd JD           Julianisches Datum (UT) statt --date und --time; der Tag ist
                    das Datum dieses Zeitpunkts in MEZ
  --json            Ergebnis als ein JSON-Objekt

Zahlen dürfen ein Dezimalkomma haben. Alle Uhrzeiten sind MEZ (UT + 1 h).
Rückgabewert: 0 fertig, 1 Schreibfehler, 2 falscher Aufruf, 3 Kartendatei
fehlt oder ist beschädigt.
)";
}

}  // namespace cli
