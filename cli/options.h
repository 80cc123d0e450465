#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "astro/time.h"
#include "cli/time_text.h"
#include "journey/default_walk.h"
#include "journey/parameter_check.h"
#include "journey/parameter_texts.h"

namespace cli {

// The calculator's name, as its usage text and its messages begin.
inline constexpr std::string_view ProgramName = "sonnenpfad-cli";

// The file name that stands for the standard output (--track, --png, --bmp).
inline constexpr std::string_view StandardOutputName = "-";

// The track formats, chosen by --track-format or else by the file name's extension
// (any case).
enum class TrackFormat { Gpx, GeoJson, Csv };

// ".gpx", ".geojson" or ".csv" at the end of path; nothing for any other name.
std::optional<TrackFormat> TrackFormatOfPath(std::string_view path);

// Where the sun does not set the live walk would go on for ever; the calculator
// stops it after this much walking time (hours of clock time since sunrise).
inline constexpr long double DefaultMaxHours = 72.0L;

// Pictures of a walk's final screen, as the window shows it once the summary is
// printed (or, where the walk is stopped, with the path walked so far).
struct PictureOptions {
  std::string pngPath;        // empty: no PNG is written; StandardOutputName: to the standard output
  std::string bmpPath;        // empty: no BMP is written; StandardOutputName: to the standard output
  std::int32_t width = 1920;  // pixels, MinPictureSide … MaxPictureSide
  std::int32_t height = 1080;
  bool cities = false;    // draw the cities, as the answer "j" does
  bool worldMap = false;  // --world-map: the window's option, the plain world map wherever the picture map does not fit

  bool Requested() const { return !pngPath.empty() || !bmpPath.empty(); }
};

// The sides of a picture, pixels. The map's window rule needs at least two pixels
// either way; the upper bound keeps an image within a few hundred megabytes.
inline constexpr std::int32_t MinPictureSide = 2;
inline constexpr std::int32_t MaxPictureSide = 10000;

// `walk`: one whole walk from sunrise, as the window would run it.
struct WalkOptions {
  // The program's default walk where no option changes it.
  journey::JourneyParameters journey = journey::DefaultWalk.Parameters();
  long double maxHours = DefaultMaxHours;  // > 0, finite
  bool json = false;
  std::string trackPath;                       // empty: no track is written; StandardOutputName: to the standard output
  TrackFormat trackFormat = TrackFormat::Csv;  // meaningful only with a trackPath
  OutputClock clock;                           // of the clock times printed and written (--zone)
  PictureOptions picture;
  // The values as typed (Latin-1), as the start screen of a picture prints them, and
  // the cities' answer; the prompts' defaults where an option is not given.
  journey::ParameterTexts texts;
};

// `sun`: the Sun for one place and instant, and that date's sunrise and sunset.
struct SunOptions {
  long double latitudeDeg = journey::DefaultWalk.latitudeDeg.value;    // north positive, inside (-90, 90)
  long double longitudeDeg = journey::DefaultWalk.longitudeDeg.value;  // east positive, folded into [-180, 180]
  astro::DateRec date = journey::DefaultWalk.date.value;
  long double clockHm = 12.00L;  // h.mm of the clock, UT + 1 h, 0.00 … 23.59
  // Julian date (UT) given in place of date and clock; the date and clock time are
  // then those of this instant on the clock.
  std::optional<long double> julianDate;
  bool json = false;
  OutputClock clock;  // of the clock times printed (--zone)
};

// A share of a batch (--shard K/N): the rows whose index modulo count is part, so
// that count jobs, on one host or on many, compute a batch between them.
struct BatchShard {
  std::int32_t part = 0;   // 0 ≤ part < count
  std::int32_t count = 1;  // ≥ 1
};

// The most threads --jobs takes.
inline constexpr std::int32_t MaxJobs = 1024;

// What `walks` and `atlas` share: the threads, the share of the rows and the clock.
struct BatchOptions {
  std::int32_t jobs = 1;  // 1 … MaxJobs threads
  BatchShard shard;
  OutputClock clock;  // of the clock times written (--zone)
};

// `walks`: many walks from a CSV table, one result per data row.
struct WalksOptions {
  std::string inputPath = "-";  // "-": the standard input
  bool jsonLines = false;       // one JSON object per line in place of CSV
  BatchOptions batch;
};

// One axis of an atlas's grid: start places at the middles of the cells of size step
// from `from` on; a remainder shorter than a step at the far end is left out.
struct GridAxis {
  long double from;  // degrees
  long double to;    // degrees, > from
  long double step;  // degrees, > 0
  // The number of whole cells, at most MaxAtlasWalks + 1 (any larger grid is refused).
  std::int64_t Count() const;
  long double Middle(std::int64_t cell) const { return from + (static_cast<long double>(cell) + 0.5L) * step; }
};

// `atlas`: a walk from every place of a grid, on one date at one speed and step.
struct AtlasOptions {
  GridAxis latitudes{-90.0L, 90.0L, 0.0L};
  GridAxis longitudes{-180.0L, 180.0L, 0.0L};
  // The walk's values as typed, for every walk the same; UTF-8.
  std::string dateText, speedText, stepText, maxHoursText;
  PictureOptions picture;  // only pngPath, width and height are used
  BatchOptions batch;
};

// An atlas has at most this many walks, so that its index and its picture stay
// bounded; a picture's paths are kept in memory until it is drawn, so it takes fewer.
inline constexpr std::int64_t MaxAtlasWalks = 100'000'000;
inline constexpr std::int64_t MaxAtlasPictureWalks = 1'000'000;

// An atlas's picture is the world at 2 : 1 across its width; below the map its title
// and legend take this many rows.
inline constexpr std::int32_t AtlasLegendRows = 60;

struct HelpRequest {};
struct VersionRequest {};

// A command line that cannot be run: one line of UTF-8 text naming the option or
// word at fault and the reason, without the program's name in front.
struct UsageError {
  std::string message;
};

using Command =
    std::variant<HelpRequest, VersionRequest, WalkOptions, SunOptions, WalksOptions, AtlasOptions, UsageError>;

// Reads the arguments after the program's name: a subcommand (walk, sun, walks or
// atlas) and its options, in the GNU manner: "--name value" or "--name=value"; the
// short forms "-j" and "-o FILE" or "-oFILE", several flags in one ("-jo FILE"); "--" ends the
// options (the calculator takes no other arguments, so nothing may follow it).
// Numbers are read as the prompts read them (a decimal comma is taken as a point),
// dates as D.M.YYYY. The result is the first problem found: an unreadable value in
// argument order, then the values refused by the journey's checks, in the order the
// prompts ask, then the calculator's own limits (time limit, track format, one
// output only on the standard output). "--help" or "-h", "--version" or "-V"
// anywhere before "--" ask for the usage text or the version line, the first one
// typed counting.
Command ParseCommandLine(std::span<const std::string_view> arguments);

// The usage text for --help, UTF-8, ending in a line break.
std::string UsageText();

// The line of --version: the program's name and version, ending in a line break.
std::string VersionText();

}  // namespace cli
