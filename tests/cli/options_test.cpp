/*
 * Checks how a command line becomes the options of walk, sun, walks or atlas, a request for help
 * or the version, or one refusal message. Accepted lines are compared field by field, refused ones
 * by their entire German text, so a changed wording, default or order of checks has to be changed
 * here as well. ParseWalk and ErrorOf unpack the variant that ParseCommandLine returns, and most
 * refusals are rows of a table run through ErrorOf. The usage text is pinned as a whole.
 */
#include "cli/options.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "astro/time.h"
#include "journey/default_walk.h"
#include "journey/parameter_texts.h"

namespace cli {
namespace {

// Takes the vector by value so that the tests can write a braced list in the call.
Command Parse(std::vector<std::string_view> arguments) { return ParseCommandLine(arguments); }

// For walk lines that should be accepted; the command's name is added here. A refusal is recorded
// as a failure with its message, and default options are returned so that the caller's field
// checks still have something to read.
WalkOptions ParseWalk(std::vector<std::string_view> arguments) {
  arguments.insert(arguments.begin(), "walk");
  const Command command = Parse(arguments);
  if (const auto* error = std::get_if<UsageError>(&command)) ADD_FAILURE() << error->message;
  const auto* walk = std::get_if<WalkOptions>(&command);
  return walk != nullptr ? *walk : WalkOptions{};
}

// The counterpart for lines that should be refused. An accepted line gives a marker text, which
// then shows up in the failed comparison instead of ending the test.
std::string ErrorOf(const std::vector<std::string_view>& arguments) {
  const Command command = Parse(arguments);
  const auto* error = std::get_if<UsageError>(&command);
  return error != nullptr ? error->message : std::string("(no error)");
}

TEST(ParseCommandLine, WithoutOptionsTheDefaultWalkAndItsSun) {
  // Not typing an option is typing its default text, to the last bit.
  const journey::DefaultWalkAnswers& d = journey::DefaultWalk;
  const WalkOptions bare = ParseWalk({});
  // Every option is spelled out with the default walk's own text; only the time limit is written
  // here as a literal and has to agree with DefaultMaxHours.
  const WalkOptions typed = ParseWalk({"--lat", d.latitudeDeg.text, "--lon", d.longitudeDeg.text, "--date", d.date.text,
                                       "--speed", d.speed.text, "--step", d.stepLength.text, "--max-hours", "72"});
  // The expected numbers come from the default walk itself, not from its texts read by the parser
  // under test.
  const journey::JourneyParameters expected = d.Parameters();
  // Default-constructed, these are the texts the prompts start with.
  const journey::ParameterTexts promptTexts;
  // Both command lines face the same exact comparisons, without a tolerance, so a default that was
  // rounded differently from its text would show.
  for (const WalkOptions* o : {&bare, &typed}) {
    EXPECT_EQ(o->journey.latitudeDeg, expected.latitudeDeg);
    EXPECT_EQ(o->journey.longitudeDeg, expected.longitudeDeg);
    EXPECT_EQ(o->journey.date.Day, expected.date.Day);
    EXPECT_EQ(o->journey.date.Month, expected.date.Month);
    EXPECT_EQ(o->journey.date.Year, expected.date.Year);
    EXPECT_EQ(o->journey.speed, expected.speed);
    EXPECT_EQ(o->journey.stepLength, expected.stepLength);
    EXPECT_EQ(o->maxHours, DefaultMaxHours);
    EXPECT_FALSE(o->json);
    // No track is marked by an empty path, not by a separate flag.
    EXPECT_TRUE(o->trackPath.empty());
    // A picture's start screen shows what the window's prompts propose.
    EXPECT_EQ(o->texts.LatitudeText, promptTexts.LatitudeText);
    EXPECT_EQ(o->texts.LongitudeText, promptTexts.LongitudeText);
    EXPECT_EQ(o->texts.DayText, promptTexts.DayText);
    EXPECT_EQ(o->texts.MonthText, promptTexts.MonthText);
    EXPECT_EQ(o->texts.YearText, promptTexts.YearText);
    EXPECT_EQ(o->texts.SpeedText, promptTexts.SpeedText);
    EXPECT_EQ(o->texts.StepText, promptTexts.StepText);
    EXPECT_EQ(o->texts.CitiesAnswer, promptTexts.CitiesAnswer);
  }

  // The sun command starts from the same place and day as the walk, with noon as its time.
  const Command sun = Parse({"sun"});
  ASSERT_TRUE(std::holds_alternative<SunOptions>(sun));
  const SunOptions& s = std::get<SunOptions>(sun);
  EXPECT_EQ(s.latitudeDeg, expected.latitudeDeg);
  EXPECT_EQ(s.longitudeDeg, expected.longitudeDeg);
  EXPECT_EQ(s.date.Day, expected.date.Day);
  EXPECT_EQ(s.date.Month, expected.date.Month);
  EXPECT_EQ(s.date.Year, expected.date.Year);
  // The clock is held as hours.minutes, not as a decimal fraction of hours: 7.30 means half past
  // seven.
  EXPECT_EQ(s.clockHm, 12.00L);
  // An unset Julian date tells that place in time came from date and clock.
  EXPECT_FALSE(s.julianDate);
}

TEST(ParseCommandLine, ReadsValuesAsThePromptsDo) {
  // A decimal comma reads like a point, an exponent is allowed, and a negative value may be joined
  // with an equals sign.
  const WalkOptions comma = ParseWalk({"--lat", "51,5", "--lon=-33,9", "--speed", "4,5e0"});
  EXPECT_EQ(comma.journey.latitudeDeg, 51.5L);
  // The comparison is exact and against a long double literal. -33.9 has no exact binary form, so
  // where long double is wider than double, reading the text through a double would miss it.
  EXPECT_EQ(comma.journey.longitudeDeg, -33.9L);
  EXPECT_EQ(comma.journey.speed, 4.5L);

  // The date is split at its points, so the minus sign belongs to the year alone.
  const WalkOptions ancient = ParseWalk({"--date", "1.1.-500"});
  EXPECT_EQ(ancient.journey.date.Day, 1);
  EXPECT_EQ(ancient.journey.date.Month, 1);
  EXPECT_EQ(ancient.journey.date.Year, -500);

  const WalkOptions rest = ParseWalk({"--lat", "10", "--lat", "20", "--json", "--max-hours", "5", "--track", "a.GPX"});
  EXPECT_EQ(rest.journey.latitudeDeg, 20.0L) << "the last value of an option counts";
  EXPECT_TRUE(rest.json);
  EXPECT_EQ(rest.maxHours, 5.0L);
  EXPECT_EQ(rest.trackPath, "a.GPX");
  // No --track-format was given: the format comes from the ending, whose case does not matter.
  EXPECT_EQ(rest.trackFormat, TrackFormat::Gpx);
}

TEST(ParseCommandLine, HelpAndVersionWinAnywhereBeforeTheEndOfOptions) {
  // Both flags false means that the line must give neither request. Each row checks both, so a
  // help request in place of a version request fails as well.
  const struct {
    std::vector<std::string_view> arguments;
    bool help, version;
  } cases[] = {
      {{"--help"}, true, false},
      {{"help"}, true, false},
      {{"walk", "--lat", "95", "--help"}, true, false},
      {{"sun", "-h"}, true, false},
      {{"fly", "--help"}, true, false},
      {{"walk", "-jh"}, true, false},
      {{"--version"}, false, true},
      {{"walk", "--lat", "95", "-V"}, false, true},
      {{"sun", "-jV"}, false, true},
      {{"walk", "--version", "--help"}, false, true},  // the first one typed
      {{"walk", "-oV"}, false, false},                 // a track file named "V"
      {{"walk", "--", "--help"}, false, false},
  };
  // Help and version win over a latitude that would be refused and over an unknown command. In a
  // cluster such as -jh the second letter counts as an option, whereas in -oV everything after the
  // o is the track's name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const Command command = Parse(c.arguments);
    EXPECT_EQ(std::holds_alternative<HelpRequest>(command), c.help);
    EXPECT_EQ(std::holds_alternative<VersionRequest>(command), c.version);
  }
  // The version is a string literal from a macro, joined to its neighbours at compile time.
  EXPECT_EQ(VersionText(), "sonnenpfad-cli " SONNENPFAD_VERSION "\n");
}

// Short forms, "--" and "-": each command line reads as the long form beside it.
TEST(ParseCommandLine, ShortFormsTheEndOfOptionsAndTheStandardOutput) {
  // In -jo the flag j is followed by o, which takes the next argument as its value. An explicit
  // format overrules the ending, so weg.gpx can be written as CSV; without any track the format
  // stays at CSV. A closing -- with nothing after it is accepted.
  const struct {
    std::vector<std::string_view> arguments;
    bool json;
    std::string_view trackPath;
    TrackFormat format;
  } cases[] = {
      {{"-j"}, true, "", TrackFormat::Csv},
      {{"-o", "weg.gpx"}, false, "weg.gpx", TrackFormat::Gpx},
      {{"-oweg.geojson"}, false, "weg.geojson", TrackFormat::GeoJson},
      {{"-jo", "weg.csv", "--"}, true, "weg.csv", TrackFormat::Csv},
      {{"-o", "-", "--track-format", "geojson"}, false, "-", TrackFormat::GeoJson},
      {{"--track=weg.txt", "--track-format=gpx"}, false, "weg.txt", TrackFormat::Gpx},
      {{"--track", "weg.gpx", "--track-format", "csv"}, false, "weg.gpx", TrackFormat::Csv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const WalkOptions options = ParseWalk(c.arguments);
    EXPECT_EQ(options.json, c.json);
    EXPECT_EQ(options.trackPath, c.trackPath);
    EXPECT_EQ(options.trackFormat, c.format);
  }
  // The name typed is kept as it is for the output.
  EXPECT_EQ(ParseWalk({"--zone", "Asia/Tokyo"}).clock.ZoneName(), "Asia/Tokyo");
  // Without --zone the clock is not a zone's: the output then stays in MEZ, as the usage text
  // says.
  EXPECT_FALSE(ParseWalk({}).clock.IsZone());
  const Command sun = Parse({"sun", "--zone=UTC"});
  ASSERT_TRUE(std::holds_alternative<SunOptions>(sun));
  EXPECT_EQ(std::get<SunOptions>(sun).clock.ZoneName(), "UTC");
}

// One refused command line. The arguments are views, which is enough here because the tables are
// written with string literals.
struct ErrorCase {
  const char* name;
  std::vector<std::string_view> arguments;
  std::string expected;  // the whole message
};

// A place in a message counts from 1 within the whole value, not within a part of it: the x in
// 22.1x.2004 is at 5. A number too large is faulted at its last character, so 1e5000 gives 6. In
// $.1.2000 the dollar sign is accepted as a prefix and the fault lies behind it, at 2.
TEST(ParseCommandLine, RefusesWithOneLineNamingTheOptionAndTheReason) {
  // A following word that is an option counts as a missing value, so --lat --json stops there, but
  // --5 is taken as the value and fails as a number. A refusal can name an option that was not
  // typed: at 1e7 km/h the default step of 1 km would mean 240 million steps a day, and --step is
  // blamed.
  const ErrorCase cases[] = {
      {"no command", {}, "kein Befehl angegeben: walk, sun, walks oder atlas (--help zeigt die Aufrufe)"},
      {"unknown command", {"fly"}, "unbekannter Befehl fly: walk, sun, walks oder atlas (--help zeigt die Aufrufe)"},
      {"unknown option", {"walk", "--foo"}, "unbekannte Option --foo für walk (--help zeigt die Optionen)"},
      {"option of the other command",
       {"sun", "--speed", "5"},
       "unbekannte Option --speed für sun (--help zeigt die Optionen)"},
      {"stray word", {"walk", "x"}, "unerwartetes Argument x (Optionen beginnen mit - oder --)"},
      {"missing value at the end", {"walk", "--lat"}, "--lat: Wert fehlt"},
      {"an option is no value", {"walk", "--lat", "--json"}, "--lat: Wert fehlt"},
      {"flag with a value", {"walk", "--json=1"}, "--json erwartet keinen Wert"},
      {"empty value", {"walk", "--lat="}, "--lat \"\": keine gültige Zahl (Fehler an Stelle 1)"},
      {"double sign", {"walk", "--lat", "--5"}, "--lat --5: keine gültige Zahl (Fehler an Stelle 2)"},
      {"nan", {"walk", "--lon", "nan"}, "--lon nan: keine gültige Zahl (Fehler an Stelle 1)"},
      {"inf", {"walk", "--speed", "inf"}, "--speed inf: keine gültige Zahl (Fehler an Stelle 1)"},
      {"overflow", {"walk", "--step", "1e5000"}, "--step 1e5000: keine gültige Zahl (Fehler an Stelle 6)"},
      {"hex prefix alone", {"walk", "--date", "$.1.2000"}, "--date $.1.2000: keine ganze Zahl (Fehler an Stelle 2)"},
      {"bad month digit", {"walk", "--date", "22.1x.2004"}, "--date 22.1x.2004: keine ganze Zahl (Fehler an Stelle 5)"},
      {"date of two parts", {"walk", "--date", "22.12"}, "--date 22.12: Datum als T.M.JJJJ erwartet, z. B. 22.12.2004"},
      {"date of four parts",
       {"walk", "--date", "1.1.1.1"},
       "--date 1.1.1.1: Datum als T.M.JJJJ erwartet, z. B. 22.12.2004"},
      {"pole", {"walk", "--lat", "90"}, "--lat 90: Die Breite muss zwischen -90° und 90° liegen, ohne die Pole."},
      {"no 31 February",
       {"walk", "--date", "31.2.2004"},
       "--date 31.2.2004: Diesen Tag gibt es in diesem Monat nicht."},
      {"too early", {"walk", "--date", "1.1.-4712"}, "--date 1.1.-4712: Jahre vor -4711 werden nicht unterstützt."},
      {"standing still", {"walk", "--speed", "0"}, "--speed 0: Die Geschwindigkeit muss größer als 0 km/h sein."},
      {"default step refused by a high speed",
       {"walk", "--speed", "1e7"},
       "--step 1: Das Integrationsintervall ist zu klein: mehr als 5 Millionen Schritte am Tag."},
      {"no time limit",
       {"walk", "--max-hours", "0"},
       "--max-hours 0: Die Höchstdauer muss größer als 0 h und endlich sein."},
      {"more steps than a walk may take",
       {"walk", "--lat", "80", "--date", "21.6.2004", "--step", "0.000024", "--max-hours", "10307"},
       "--max-hours 10307: mehr als 100000000 Schritte (--max-hours × --speed / --step); kürzer gehen oder größere "
       "Schritte wählen"},
      {"track format",
       {"walk", "--track", "weg.txt"},
       "--track weg.txt: unbekanntes Format; der Name muss auf .gpx, .geojson oder .csv enden (oder --track-format "
       "angeben)"},
      {"track without a name",
       {"walk", "--track", ".csv"},
       "--track .csv: unbekanntes Format; der Name muss auf .gpx, .geojson oder .csv enden (oder --track-format "
       "angeben)"},
      {"jd beside a date",
       {"sun", "--jd", "2451545", "--time", "12.00"},
       "--jd steht für Datum und Uhrzeit: ohne --date und --time angeben"},
      {"jd out of range",
       {"sun", "--jd", "-1"},
       "--jd -1: Das Julianische Datum muss zwischen 0 und 100000000000 liegen."},
      {"jd before the earliest year", {"sun", "--jd", "100"}, "--jd 100: Jahre vor -4711 werden nicht unterstützt."},
      {"minute 60",
       {"sun", "--time", "12.60"},
       "--time 12.60: Die Uhrzeit muss zwischen 0.00 und 23.59 liegen (Stunden.Minuten)."},
      {"hour 24",
       {"sun", "--time", "24"},
       "--time 24: Die Uhrzeit muss zwischen 0.00 und 23.59 liegen (Stunden.Minuten)."},
      {"sun at the pole",
       {"sun", "--lat", "-90"},
       "--lat -90: Die Breite muss zwischen -90° und 90° liegen, ohne die Pole."},
  };
  // The numbers of the time limit case are chosen to pass the check before it: 24 h × 5 km/h /
  // 0.000024 km is 5 million steps a day, just not more than allowed. Over 10307 h the same step
  // makes about 2.1 thousand million, far beyond the 100 million a walk may take.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole message is compared, so it also has to be free of a second problem or a trailing
    // line end.
    EXPECT_EQ(ErrorOf(c.arguments), c.expected);
  }
}

// A missing value is reported under the name typed, -o, while later checks use the long name: an
// empty file name after -o is reported for --track.
TEST(ParseCommandLine, RefusesWhatTheShortFormsZonesAndTheStandardOutputCannotTake) {
  // Only one result can go to the standard output. Which option is blamed for a clash does not
  // follow the order typed: with --png - typed before -o - the picture is refused, because the
  // track already holds the place; between two pictures it is --bmp that is refused.
  const ErrorCase cases[] = {
      {"unknown short option", {"walk", "-x"}, "unbekannte Option -x für walk (--help zeigt die Optionen)"},
      {"unknown letter among flags", {"walk", "-jx"}, "unbekannte Option -x für walk (--help zeigt die Optionen)"},
      {"short option without its value", {"walk", "-o"}, "-o: Wert fehlt"},
      {"an empty track name beside a format", {"walk", "-o", "", "--track-format", "csv"}, "--track: Dateiname fehlt"},
      {"an argument after --", {"walk", "--", "--json"}, "unerwartetes Argument --json nach --"},
      {"a lone -", {"walk", "-"}, "unerwartetes Argument - (Optionen beginnen mit - oder --)"},
      {"standard output without a format",
       {"walk", "-o", "-"},
       "--track -: die Standardausgabe hat keine Endung: --track-format gpx, geojson oder csv angeben"},
      {"unknown format",
       {"walk", "-o", "w.csv", "--track-format", "kml"},
       "--track-format kml: erwartet wird gpx, "
       "geojson oder csv"},
      {"format without a track", {"walk", "--track-format", "gpx"}, "--track-format gilt nur mit --track"},
      {"JSON and a track on the standard output",
       {"walk", "-j", "-o", "-", "--track-format", "csv"},
       "--track -: die Standardausgabe nimmt schon das JSON-Objekt von --json auf"},
      {"two pictures on the standard output",
       {"walk", "--png", "-", "--bmp", "-"},
       "--bmp -: die Standardausgabe nimmt schon --png auf"},
      {"a track and a picture on the standard output",
       {"walk", "--png", "-", "-o", "-", "--track-format", "csv"},
       "--png -: die Standardausgabe nimmt schon --track auf"},
      {"unknown zone",
       {"sun", "--zone", "Mars/Olympus"},
       "--zone Mars/Olympus: unbekannte Zeitzone; erwartet wird ein Name der Zeitzonen-Datenbank wie Asia/Tokyo, oder "
       "UTC"},
  };
  // In a cluster only the offending letter is named: -jx is refused as -x. After -- even a known
  // option such as --json is a mere argument, which walk does not take.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf(c.arguments), c.expected);
  }
}

// Several cases carry two faults at once, and the expected text tells which one wins. Within a
// date the month is checked first, then the year, then the day, since the length of a month
// depends on both. An exception to the fixed order are picture options without a picture: of two,
// the one typed last is named.
TEST(ParseCommandLine, GivesTheFirstProblemInAFixedOrder) {
  // Unknown options before unreadable values, unreadable values in argument order
  // before refused ones, refusals in the order the prompts ask, the calculator's own
  // limits last.
  const ErrorCase cases[] = {
      {"unknown option after an unreadable value",
       {"walk", "--lat", "x", "--foo"},
       "unbekannte Option --foo für walk (--help zeigt die Optionen)"},
      {"unreadable after refused",
       {"walk", "--speed", "0", "--lat", "x"},
       "--lat x: keine gültige Zahl (Fehler an Stelle 1)"},
      {"unreadable values in argument order", {"walk", "--png=", "--lat", "x"}, "--png: Dateiname fehlt"},
      {"latitude before speed",
       {"walk", "--speed", "0", "--lat", "95"},
       "--lat 95: Die Breite muss zwischen -90° und 90° liegen, ohne die Pole."},
      {"month before year",
       {"walk", "--date", "1.13.-5000"},
       "--date 1.13.-5000: Der Monat muss zwischen 1 und 12 liegen."},
      {"year before day",
       {"walk", "--date", "31.2.-5000"},
       "--date 31.2.-5000: Jahre vor -4711 werden nicht unterstützt."},
      {"step before the time limit",
       {"walk", "--max-hours", "0", "--step", "0"},
       "--step 0: Das Integrationsintervall muss größer als 0 km sein."},
      {"time limit before the track",
       {"walk", "--track", "weg.txt", "--max-hours", "0"},
       "--max-hours 0: Die Höchstdauer muss größer als 0 h und endlich sein."},
      {"track before a picture option",
       {"walk", "--cities", "--track", "weg.txt"},
       "--track weg.txt: unbekanntes Format; der Name muss auf .gpx, .geojson oder .csv enden (oder --track-format "
       "angeben)"},
      {"the picture option typed last",
       {"walk", "--cities", "--size", "640x480"},
       "--size gilt nur für Bilder: mit --png oder --bmp angeben"},
      {"the picture option typed last, the other way round",
       {"walk", "--size", "640x480", "--cities"},
       "--cities gilt nur für Bilder: mit --png oder --bmp angeben"},
      {"the world map for pictures only",
       {"walk", "--world-map"},
       "--world-map gilt nur für Bilder: mit --png oder --bmp angeben"},
      {"a Julian date beside a date that does not exist",
       {"sun", "--date", "31.2.2004", "--jd", "2451545"},
       "--jd steht für Datum und Uhrzeit: ohne --date und --time angeben"},
      {"date before time",
       {"sun", "--time", "25", "--date", "1.13.2000"},
       "--date 1.13.2000: Der Monat muss zwischen 1 und 12 liegen."},
      {"no threads", {"walks", "--jobs", "0"}, "--jobs 0: Die Zahl der Threads muss zwischen 1 und 1024 liegen."},
      {"a share beyond the count", {"walks", "--shard", "4/4"}, "--shard 4/4: verlangt sind N ≥ 1 und 0 ≤ K < N"},
      {"a share without its count", {"atlas", "--shard", "2"}, "--shard 2: Anteil als K/N erwartet, z. B. 0/4"},
      {"a range backwards", {"atlas", "--lat-range", "10:5"}, "--lat-range 10:5: verlangt ist -90 ≤ A < B ≤ 90"},
      {"a range beyond the poles", {"atlas", "--lat-range=-95:0"}, "--lat-range -95:0: verlangt ist -90 ≤ A < B ≤ 90"},
      {"a range without its end",
       {"atlas", "--lon-range", "10"},
       "--lon-range 10: Bereich als A:B erwartet, z. B. -60:60"},
      {"a grid step of zero", {"atlas", "--lon-step", "0"}, "--lon-step 0: Die Schrittweite muss größer als 0° sein."},
      {"a grid step beyond its range",
       {"atlas", "--lat-range", "0:20", "--lat-step", "30"},
       "--lat-step 30: Die Schrittweite ist größer als der Bereich."},
      {"a grid too large for a picture",
       {"atlas", "--lat-step", "0.1", "--lon-step", "0.1", "--png", "a.png"},
       "--lat-step, --lon-step: mehr als 1000000 Startorte; größere Schritte, kleinere Bereiche oder walks wählen"},
      {"a grid past 64 bits of cells",
       {"atlas", "--lat-step", "1e-20", "--lon-step", "45"},
       "--lat-step, --lon-step: mehr als 100000000 Startorte; größere Schritte, kleinere Bereiche oder walks wählen"},
      {"an atlas picture without room for its legend",
       {"atlas", "--png", "a.png", "--size", "1000x550"},
       "--size 1000x550: die Karte (2:1) und die Legende brauchen eine Höhe von mindestens Breite/2 + 60 Pixel"},
      {"an atlas's size without its picture",
       {"atlas", "--size", "1000x800"},
       "--size gilt nur für Bilder: mit --png oder --bmp angeben"},
      {"the walk's options are no batch's",
       {"walks", "--lat", "5"},
       "unbekannte Option --lat für walks (--help zeigt die Optionen)"},
  };
  // The limits behind the later cases: steps of 0.1° over the whole world give 1800 × 3600 = 6.48
  // million places, too many for a picture but fewer than the 100 million allowed without one.
  // With a latitude step of 1e-20° the count is about 1.8e22 rows, more than a 64-bit integer
  // holds, and must still end in the ordinary refusal.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // For the atlas picture, a width of 1000 needs 1000 / 2 + 60 = 560 pixels of height, so 550 is
    // refused. Shares count from 0, which makes 3/4 the last of four and 4/4 one too many.
    EXPECT_EQ(ErrorOf(c.arguments), c.expected);
  }
}

// The comparison is byte for byte, line breaks and indentation included. The raw string starts
// directly behind its opening parenthesis, so the text has no empty first line, and it ends with a
// line end. A new option, a changed default or a rewrapped description needs the same change here.
TEST(UsageText, EveryCommandAndOptionWithItsDefault) {
  // Laid out for 80 columns, the descriptions in one column right of the longest
  // option; a default is its description's last word.
  EXPECT_EQ(UsageText(), R"(Aufruf:
  sonnenpfad-cli walk  [--lat GRAD] [--lon GRAD] [--date T.M.JJJJ]
                       [--speed KM/H] [--step KM] [--max-hours H] [--zone ZONE]
                       [--json] [--track DATEI] [--track-format FORMAT]
                       [--png DATEI] [--bmp DATEI] [--size BxH] [--cities]
                       [--world-map]
  sonnenpfad-cli sun   [--lat GRAD] [--lon GRAD] [--date T.M.JJJJ] [--time H.MM]
                       [--jd JD] [--zone ZONE] [--json]
  sonnenpfad-cli walks [--input DATEI] [--json] [--jobs N] [--shard K/N]
                       [--zone ZONE]
  sonnenpfad-cli atlas [--lat-range A:B] [--lon-range A:B] [--lat-step GRAD]
                       [--lon-step GRAD] [--date T.M.JJJJ] [--speed KM/H]
                       [--step KM] [--max-hours H] [--zone ZONE] [--jobs N]
                       [--shard K/N] [--png DATEI] [--size BxH]
  sonnenpfad-cli --help
  sonnenpfad-cli --version

walk    geht vom Startort bei Sonnenaufgang immer auf die Sonne zu, bis sie
        untergeht, und gibt die Zusammenfassung des Weges aus.
  --lat GRAD              geographische Breite des Startorts, Nord positiv
                          (51.45)
  --lon GRAD              geographische Länge des Startorts, Ost positiv (7.0)
  --date T.M.JJJJ         Datum, Jahre astronomisch gezählt, z. B. 1.1.-500
                          (22.12.2004)
  --speed KM/H            Geschwindigkeit (5)
  --step KM               Integrationsintervall, die Länge eines Schritts (1)
  --max-hours H           geht die Sonne nicht unter, endet der Weg nach H
                          Stunden (72)
  --zone ZONE             Uhrzeiten der Ausgabe in der Ortszeit der Zeitzone
                          ZONE am Datum, z. B. Asia/Tokyo oder UTC; die Eingaben
                          bleiben MEZ
  -j, --json              Ergebnis als ein JSON-Objekt
  -o, --track DATEI       Weg Schritt für Schritt in DATEI schreiben: .gpx,
                          .geojson oder .csv; - ist die Standardausgabe
  --track-format FORMAT   gpx, geojson oder csv statt des Formats der Endung;
                          nötig für --track -
  --png DATEI             das Bild, das das Fenster am Ende des Weges zeigt, als
                          PNG in DATEI schreiben (- ist die Standardausgabe);
                          die Kartendateien (ERDE_1.BIN, grenze_1.bin, CITY.DAT,
                          UmgebungEssenk.jpg) werden im Arbeitsverzeichnis
                          gesucht
  --bmp DATEI             dasselbe Bild als BMP
  --size BxH              Größe des Bildes in Pixeln (1920x1080)
  --cities                Städte in das Bild zeichnen (wie die Antwort j)
  --world-map             die Weltkarte zeichnen wie das Programm mit
                          --world-map; die Bildkarte gilt weiter, wo sie passt

sun     Stand der Sonne an einem Ort zu einem Zeitpunkt, dazu Tagesart,
        Sonnenaufgang und Sonnenuntergang dieses Tages.
  --lat GRAD, --lon GRAD, --date T.M.JJJJ   wie bei walk
  --time H.MM             Uhrzeit, Stunden.Minuten, MEZ = UT + 1 h (12.00)
  --jd JD                 Julianisches Datum (UT) statt --date und --time; der
                          Tag ist das Datum dieses Zeitpunkts in MEZ
  --zone ZONE, --json     wie bei walk

walks   viele Wanderungen auf einmal, eine je Zeile der CSV-Tabelle, auf allen
        Kernen; schreibt je Zeile index, die Eingabe und die Felder von walk
        --json (mit _ verbunden, ohne summary) als CSV. Eine abgewiesene Zeile
        bekommt das Feld error und eine Meldung; der Rückgabewert ist dann 2.
  -i, --input DATEI       CSV-Tabelle der Wanderungen, Kopfzeile
                          lat,lon,date,speed,step und wahlweise max_hours,
                          Dezimalpunkt, Datum T.M.JJJJ; - ist die
                          Standardeingabe (-)
  -j, --json              je Wanderung eine Zeile JSON (index und die Schlüssel
                          von walk --json) statt CSV
  --jobs N                die Wanderungen auf N Threads rechnen (Vorgabe: alle
                          Kerne); die Ergebnisse bleiben in der Reihenfolge der
                          Eingabe
  --shard K/N             nur die Zeilen rechnen, deren index modulo N gleich K
                          ist, für N Aufträge eines Clusters (0/1)
  --zone ZONE             wie bei sun

atlas   eine Wanderung von jedem Startort eines Gitters, alle am selben Tag,
        ausgegeben wie bei walks; mit --png dazu ein Bild aller Wege.
  --lat-range A:B         Breiten der Startorte: die Mitten der Felder von A bis
                          B; ein Rest unter einer Schrittweite bleibt frei
                          (-90:90)
  --lon-range A:B         Längen der Startorte, ebenso (-180:180)
  --lat-step GRAD         Abstand der Startorte in der Breite (10)
  --lon-step GRAD         Abstand der Startorte in der Länge (10)
  --date T.M.JJJJ         Datum, Jahre astronomisch gezählt, z. B. 1.1.-500
                          (22.12.2004)
  --speed KM/H            Geschwindigkeit (5)
  --step KM               Integrationsintervall, die Länge eines Schritts (1)
  --max-hours H           geht die Sonne nicht unter, endet der Weg nach H
                          Stunden (72)
  --zone ZONE, --jobs N, --shard K/N   wie bei walks
  --png DATEI             das Bild des Atlas als PNG in DATEI schreiben (- ist
                          die Standardausgabe, dann ohne CSV): die Weltkarte 2:1
                          mit jedem Weg und Startpunkt, gefärbt nach der
                          Wegstrecke; die Kartendateien (ERDE_1.BIN,
                          grenze_1.bin) werden im Arbeitsverzeichnis gesucht
  --size BxH              Größe des Bildes in Pixeln (1920x1080)

Zahlen dürfen ein Dezimalkomma haben. Die Uhrzeiten sind MEZ (UT + 1 h), die der
Ausgabe mit --zone die Ortszeit der Zone. -- beendet die Optionen. Meldungen und
Warnungen gehen auf die Standardfehlerausgabe.
Rückgabewert: 0 fertig, 1 Schreibfehler, 2 falscher Aufruf, 3 Kartendatei
fehlt oder ist beschädigt.
)");
}

TEST(ParseCommandLine, RepeatsAHugeOrControlValueAsOneShortLine) {
  // Far too large for a long double, so the number is refused as overflowing, with a value that
  // would fill the terminal if it were repeated in full.
  const std::string huge(100000, '1');
  const std::string hugeMessage = ErrorOf({"walk", "--lat", huge});
  // The value is cut to 40 bytes and an ellipsis, but the place of the fault still refers to the
  // full text.
  EXPECT_EQ(hugeMessage, "--lat " + std::string(40, '1') + "…: keine gültige Zahl (Fehler an Stelle 100000)");

  // A cut never splits a UTF-8 character: 39 ASCII bytes, then a two-byte "ä".
  const std::string umlauts = std::string(39, 'a') + "äää";
  // The first ä would take bytes 40 and 41, one past the limit, so it is left out entirely and 39
  // letters remain. A cut at exactly 40 bytes would leave half a character in the message.
  EXPECT_EQ(ErrorOf({"walk", "--lat", umlauts}),
            "--lat " + std::string(39, 'a') + "…: keine gültige Zahl (Fehler an Stelle 1)");

  // Control characters and bytes that are no UTF-8 (a Latin-1 "ö", a cut sequence)
  // cannot reach the terminal: they are shown escaped.
  EXPECT_EQ(ErrorOf({"walk", "--lat", "a\nb\x1B[2J"}),
            "--lat a\\x0Ab\\x1B[2J: keine gültige Zahl (Fehler an Stelle 1)");
  // The place is counted in the bytes typed, not in the escaped text: after 5 and 1 the stray byte
  // is the third. The last two bytes begin a three-byte character whose end is missing, so each is
  // escaped by itself.
  EXPECT_EQ(ErrorOf({"walk", "--lat", "51\xF6\xE2\x82"}),
            "--lat 51\\xF6\\xE2\\x82: keine gültige Zahl (Fehler an Stelle 3)");
}

TEST(ParseCommandLine, SunTakesDateAndTimeOrAJulianDate) {
  // The time is typed with a comma, which is read like the point, and the southern latitude
  // follows as a separate argument: its leading minus does not make it an option.
  const Command byDate = Parse({"sun", "--date", "1.3.2000", "--time", "7,30", "--lat", "-33.9", "--json"});
  ASSERT_TRUE(std::holds_alternative<SunOptions>(byDate));
  const SunOptions& d = std::get<SunOptions>(byDate);
  EXPECT_EQ(d.date.Day, 1);
  EXPECT_EQ(d.date.Month, 3);
  EXPECT_EQ(d.date.Year, 2000);
  // Half past seven, compared exactly with the long double literal.
  EXPECT_EQ(d.clockHm, 7.30L);
  EXPECT_EQ(d.latitudeDeg, -33.9L);
  EXPECT_TRUE(d.json);
  EXPECT_FALSE(d.julianDate);

  // 23.30 UT on 22 December is 0.30 of 23 December on the clock.
  const long double julianDate = astro::JulianDate({23, 12, 2004}, 0.30L);
  // to_string writes six decimals. The rounding is at most half a millionth of a day, about 0.04
  // seconds, which is why the checks below need tolerances.
  const std::string text = std::to_string(static_cast<double>(julianDate));
  const Command byJulianDate = Parse({"sun", "--jd", text});
  ASSERT_TRUE(std::holds_alternative<SunOptions>(byJulianDate));
  const SunOptions& j = std::get<SunOptions>(byJulianDate);
  // An assertion, not an expectation, because the next line dereferences the value.
  ASSERT_TRUE(j.julianDate);
  EXPECT_NEAR(static_cast<double>(*j.julianDate), static_cast<double>(julianDate), 1e-6);
  // Date and clock are filled in from the Julian date as well. The day has to be that of the
  // clock, one hour ahead of UT, or it would be the 22nd here.
  EXPECT_EQ(j.date.Day, 23);
  EXPECT_EQ(j.date.Month, 12);
  EXPECT_EQ(j.date.Year, 2004);
  // In hours.minutes 1e-4 is a hundredth of a minute, 0.6 seconds: wide enough for the rounded
  // text, narrow enough to notice a wrong minute.
  EXPECT_NEAR(static_cast<double>(j.clockHm), 0.30, 1e-4);
}

// The clock is shown to the second: a minute field that rounds to 60 would show the
// next hour under the hour typed (24:00:00 of the day typed at its end).
TEST(ParseCommandLine, TimeWhoseMinutesRoundToSixtyIsRefused) {
  // The common end of every refusal below; the option and the time as typed are put in front of
  // it.
  const std::string refusal = ": Die Uhrzeit muss zwischen 0.00 und 23.59 liegen (Stunden.Minuten).";
  struct Case {
    const char* time;
    bool accepted;
  };
  // The digits after the point, times 100, are the minutes: .59991 is 59.991 minutes, or 59
  // minutes and 59.46 seconds, which rounds down to 59. From 59.5 seconds on it would round up to
  // 60. The 12 o'clock cases show that the rule holds for any hour, not just at the end of the
  // day.
  const Case cases[] = {
      {"0.00", true},           {"23.59", true},   {"23.59991", true},  // 23:59:59.46
      {"23.59992", false},                                              // 23:59:59.52, shown as 24:00:00
      {"23.5999999999", false}, {"12.5999", true},                      // 12:59:59.4
      {"12.5999999999", false},
  };
  // Accepted times need only yield sun options; refused ones must give the range message although
  // their digits seem to lie within the range it states.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    if (c.accepted) {
      EXPECT_TRUE(std::holds_alternative<SunOptions>(Parse({"sun", "--time", c.time})));
    } else {
      EXPECT_EQ(ErrorOf({"sun", "--time", c.time}), std::string("--time ") + c.time + refusal);
    }
  }
}

TEST(TrackFormatOfPath, ByExtensionInAnyCase) {
  EXPECT_EQ(TrackFormatOfPath("weg.gpx"), TrackFormat::Gpx);
  // Only the ending of the file's name counts; the point in the directory's name does not disturb
  // it.
  EXPECT_EQ(TrackFormatOfPath("dir.x/Weg.GeoJSON"), TrackFormat::GeoJson);
  EXPECT_EQ(TrackFormatOfPath("/tmp/w.CSV"), TrackFormat::Csv);
  // None of these has a usable ending: weg.gpx.txt is judged by its last one, .gpx is an ending
  // without a name before it, and gpx has no point at all.
  for (std::string_view refused : {"", "weg", "weg.json", "weg.gpx.txt", ".gpx", "gpx"}) {
    // A refusal is an empty result, not a fallback format; the parser turns it into the message
    // that asks for a known ending or --track-format.
    EXPECT_FALSE(TrackFormatOfPath(refused)) << refused;
  }
}

}  // namespace
}  // namespace cli
