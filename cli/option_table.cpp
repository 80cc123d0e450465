/*
 * Describes the command line as constant tables: one row per option with its spelling, kind of
 * value, default, check and help, and one row per command with the options it takes and the
 * function that builds its Command. A command's list names its options by OptionId, and Entry
 * leads from such an id to the option's row. That works only while the rows stand in OptionId's
 * order, which is proved at compile time. Order also counts within a list, because checks run in
 * it and some read values judged earlier: the step's check needs the speed, a grid step's its
 * range.
 */
#include "cli/option_table.h"

#include <iterator>

#include "cli/command_builders.h"
#include "journey/default_walk.h"

namespace cli {

namespace {

// Each option once, with how its value is written, its default, its check and its
// help; the commands below list which of them they take.
constexpr OptionEntry Options[] = {
    {.option = {.key = Index(OptionId::Help), .name = "--help", .shortName = "-h"}, .kind = ValueKind::Flag},
    {.option = {.key = Index(OptionId::Version), .name = "--version", .shortName = "-V"}, .kind = ValueKind::Flag},
    {.option = {.key = Index(OptionId::Latitude),
                .name = "--lat",
                .valueName = "GRAD",
                .defaultText = journey::DefaultWalk.latitudeDeg.text,
                .help = "geographische Breite des Startorts, Nord positiv"},
     .kind = ValueKind::Real,
     .check = LatitudeOptionRefusal},
    {.option = {.key = Index(OptionId::Longitude),
                .name = "--lon",
                .valueName = "GRAD",
                .defaultText = journey::DefaultWalk.longitudeDeg.text,
                .help = "geographische Länge des Startorts, Ost positiv"},
     .kind = ValueKind::Real,
     .check = LongitudeOptionRefusal},
    {.option = {.key = Index(OptionId::Date),
                .name = "--date",
                .valueName = "T.M.JJJJ",
                .defaultText = journey::DefaultWalk.date.text,
                .help = "Datum, Jahre astronomisch gezählt, z. B. 1.1.-500"},
     .kind = ValueKind::Date,
     .check = DateOptionRefusal},
    {.option = {.key = Index(OptionId::Speed),
                .name = "--speed",
                .valueName = "KM/H",
                .defaultText = journey::DefaultWalk.speed.text,
                .help = "Geschwindigkeit"},
     .kind = ValueKind::Real,
     .check = SpeedOptionRefusal},
    {.option = {.key = Index(OptionId::Step),
                .name = "--step",
                .valueName = "KM",
                .defaultText = journey::DefaultWalk.stepLength.text,
                .help = "Integrationsintervall, die Länge eines Schritts"},
     .kind = ValueKind::Real,
     .check = StepOptionRefusal},
    {.option = {.key = Index(OptionId::MaxHours),
                .name = "--max-hours",
                .valueName = "H",
                .defaultText = "72",
                .help = "geht die Sonne nicht unter, endet der Weg nach H Stunden"},
     .kind = ValueKind::Real,
     .check = MaxHoursOptionRefusal},
    {.option =
         {.key = Index(OptionId::Json), .name = "--json", .shortName = "-j", .help = "Ergebnis als ein JSON-Objekt"},
     .kind = ValueKind::Flag},
    {.option = {.key = Index(OptionId::Track),
                .name = "--track",
                .shortName = "-o",
                .valueName = "DATEI",
                .help =
                    "Weg Schritt für Schritt in DATEI schreiben: .gpx, .geojson oder .csv; - ist die Standardausgabe"},
     .kind = ValueKind::FileName,
     .check = TrackRefusal},
    {.option = {.key = Index(OptionId::TrackFormat),
                .name = "--track-format",
                .valueName = "FORMAT",
                .help = "gpx, geojson oder csv statt des Formats der Endung; nötig für --track -"},
     .kind = ValueKind::Text,
     .check = TrackFormatRefusal},
    {.option =
         {.key = Index(OptionId::Png),
          .name = "--png",
          .valueName = "DATEI",
          .help = "das Bild, das das Fenster am Ende des Weges zeigt, als PNG in DATEI schreiben (- ist die "
                  "Standardausgabe); die Kartendateien (ERDE_1.BIN, grenze_1.bin, CITY.DAT, UmgebungEssenk.jpg) werden "
                  "im Arbeitsverzeichnis gesucht"},
     .kind = ValueKind::FileName,
     .check = PngRefusal},
    {.option = {.key = Index(OptionId::Bmp), .name = "--bmp", .valueName = "DATEI", .help = "dasselbe Bild als BMP"},
     .kind = ValueKind::FileName,
     .check = BmpRefusal},
    {.option = {.key = Index(OptionId::Size),
                .name = "--size",
                .valueName = "BxH",
                .defaultText = "1920x1080",
                .help = "Größe des Bildes in Pixeln"},
     .kind = ValueKind::Size,
     .picturesOnly = true},
    {.option = {.key = Index(OptionId::Cities),
                .name = "--cities",
                .help = "Städte in das Bild zeichnen (wie die Antwort j)"},
     .kind = ValueKind::Flag,
     .picturesOnly = true},
    {.option = {.key = Index(OptionId::WorldMap),
                .name = "--world-map",
                .help =
                    "die Weltkarte zeichnen wie das Programm mit --world-map; die Bildkarte gilt weiter, wo sie passt"},
     .kind = ValueKind::Flag,
     .picturesOnly = true},
    {.option = {.key = Index(OptionId::Clock),
                .name = "--time",
                .valueName = "H.MM",
                .defaultText = "12.00",
                .help = "Uhrzeit, Stunden.Minuten, MEZ = UT + 1 h"},
     .kind = ValueKind::Real,
     .check = ClockRefusal},
    {.option = {.key = Index(OptionId::JulianDate),
                .name = "--jd",
                .valueName = "JD",
                .help =
                    "Julianisches Datum (UT) statt --date und --time; der Tag ist das Datum dieses Zeitpunkts in MEZ"},
     .kind = ValueKind::Real,
     .check = JulianDateRefusal},
    {.option = {.key = Index(OptionId::Zone),
                .name = "--zone",
                .valueName = "ZONE",
                .help =
                    "Uhrzeiten der Ausgabe in der Ortszeit der Zeitzone ZONE am Datum, z. B. Asia/Tokyo oder UTC; die "
                    "Eingaben bleiben MEZ"},
     .kind = ValueKind::Zone,
     .check = ZoneRefusal},
    {.option = {.key = Index(OptionId::Input),
                .name = "--input",
                .shortName = "-i",
                .valueName = "DATEI",
                .defaultText = "-",
                .help = "CSV-Tabelle der Wanderungen, Kopfzeile lat,lon,date,speed,step und wahlweise max_hours, "
                        "Dezimalpunkt, Datum T.M.JJJJ; - ist die Standardeingabe"},
     .kind = ValueKind::FileName},
    {.option = {.key = Index(OptionId::JsonLines),
                .name = "--json",
                .shortName = "-j",
                .help = "je Wanderung eine Zeile JSON (index und die Schlüssel von walk --json) statt CSV"},
     .kind = ValueKind::Flag},
    {.option = {.key = Index(OptionId::Jobs),
                .name = "--jobs",
                .valueName = "N",
                .help = "die Wanderungen auf N Threads rechnen (Vorgabe: alle Kerne); die Ergebnisse bleiben in der "
                        "Reihenfolge der Eingabe"},
     .kind = ValueKind::Count,
     .check = JobsRefusal},
    {.option = {.key = Index(OptionId::Shard),
                .name = "--shard",
                .valueName = "K/N",
                .defaultText = "0/1",
                .help = "nur die Zeilen rechnen, deren index modulo N gleich K ist, für N Aufträge eines Clusters"},
     .kind = ValueKind::Share},
    {.option = {.key = Index(OptionId::LatStep),
                .name = "--lat-step",
                .valueName = "GRAD",
                .defaultText = "10",
                .help = "Abstand der Startorte in der Breite"},
     .kind = ValueKind::Real,
     .check = LatStepRefusal},
    {.option = {.key = Index(OptionId::LonStep),
                .name = "--lon-step",
                .valueName = "GRAD",
                .defaultText = "10",
                .help = "Abstand der Startorte in der Länge"},
     .kind = ValueKind::Real,
     .check = LonStepRefusal},
    {.option = {.key = Index(OptionId::LatRange),
                .name = "--lat-range",
                .valueName = "A:B",
                .defaultText = "-90:90",
                .help = "Breiten der Startorte: die Mitten der Felder von A bis B; ein Rest unter einer Schrittweite "
                        "bleibt frei"},
     .kind = ValueKind::Range,
     .check = LatRangeRefusal},
    {.option = {.key = Index(OptionId::LonRange),
                .name = "--lon-range",
                .valueName = "A:B",
                .defaultText = "-180:180",
                .help = "Längen der Startorte, ebenso"},
     .kind = ValueKind::Range,
     .check = LonRangeRefusal},
    {.option = {.key = Index(OptionId::AtlasPng),
                .name = "--png",
                .valueName = "DATEI",
                .help = "das Bild des Atlas als PNG in DATEI schreiben (- ist die Standardausgabe, dann ohne CSV): die "
                        "Weltkarte 2:1 mit jedem Weg und Startpunkt, gefärbt nach der Wegstrecke; die Kartendateien "
                        "(ERDE_1.BIN, grenze_1.bin) werden im Arbeitsverzeichnis gesucht"},
     .kind = ValueKind::FileName},
};

// Compares the key stored in a row with the row's position. If the rows of --lat and --lon changed
// places, position 2 would hold key 3 and the result would be false. A new option therefore needs
// its row at the same place as its enumerator in OptionId.
constexpr bool ListedInIdOrder() {
  for (std::size_t i = 0; i < std::size(Options); ++i)
    if (Options[i].option.key != i) return false;
  // The loop alone would accept a table that is right as far as it goes but ends too early, for
  // instance one without the --png row of the atlas. Comparing the sizes catches an id at the end
  // that has no row.
  return std::size(Options) == OptionCount;
}
// A row out of place stops the build here. Without this, Entry would hand out another option's
// name, kind and check, and a value would be read and judged by the wrong rules.
static_assert(ListedInIdOrder(), "Options is indexed by OptionId");

// The walk's checks run in the order the prompts ask, then the calculator's own limits.
constexpr OptionUse WalkOptionList[] = {
    {OptionId::Latitude}, {OptionId::Longitude}, {OptionId::Date}, {OptionId::Speed},  {OptionId::Step},
    {OptionId::MaxHours}, {OptionId::Zone},      {OptionId::Json}, {OptionId::Track},  {OptionId::TrackFormat},
    {OptionId::Png},      {OptionId::Bmp},       {OptionId::Size}, {OptionId::Cities}, {OptionId::WorldMap},
};

// Takes the place and date options under the same ids as walk, so they share its defaults and
// checks; only --time and --jd are described anew. --jd stands after --date and --time because its
// check is the one that refuses them beside it. With --date 1.1.2000 --jd 2451545 the date's check
// passes without judging the date, and the check of --jd then refuses the pair.
constexpr OptionUse SunOptionList[] = {
    {.id = OptionId::Latitude, .asBefore = true},
    {.id = OptionId::Longitude, .asBefore = true},
    {.id = OptionId::Date, .asBefore = true},
    {.id = OptionId::Clock},
    {.id = OptionId::JulianDate},
    {.id = OptionId::Zone, .asBefore = true},
    {.id = OptionId::Json, .asBefore = true},
};

// Place, date, speed and step are missing because they come from the columns of the input table.
// --json has an id of its own here, JsonLines, since it means one line per walk and not one
// object; Json has the same spelling, so a list must not hold both, and a typed name has a clear
// meaning only within one command's list. The same goes for Png and AtlasPng. The default share
// 0/1 takes every row, as index modulo 1 is 0; 1/4 takes the rows 1, 5, 9 and so on.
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

// The order of the rows carries meaning: an option marked asBefore is described by pointing to the
// command one row up, so that command must list the same id. sun leans on walk, walks on sun for
// --zone, and atlas on walks for --zone, --jobs and --shard. If sun and walks changed places, sun
// would refer to walks for --lat, which walks does not take. walk comes first and so marks
// nothing. A command added in between has to be checked against the marks of the row after it.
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

}  // namespace

// Gives a view of the table itself, not a copy; the table is static, so the view stays valid for
// the whole run. It includes --help and --version, which stand in no command's list, and both
// spellings of --json and --png, so a search by name over this span can meet two rows.
std::span<const OptionEntry> AllOptions() { return Options; }

// Indexes directly instead of searching, relying on the order asserted above. The index is not
// checked, so the id must be a real enumerator with a row and not a number cast to OptionId. The
// reference stays valid for the whole run.
const OptionEntry& Entry(OptionId id) { return Options[Index(id)]; }

// The option lists inside the rows are spans over the static arrays above, so a copied
// CommandEntry still points to valid lists.
std::span<const CommandEntry> AllCommands() { return Commands; }

}  // namespace cli
