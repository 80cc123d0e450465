/*
 * Turns the settings of a command line, already read and checked one by one, into the options its
 * command runs with. Each builder fetches values by option id, as parsed values where it computes
 * with them and as text where the typed form matters. The two batch commands share BatchOf for
 * threads, shard and clock. AtlasCommand is the one builder that can still refuse, returning a
 * UsageError as its Command, because its limits depend on several options together.
 */
#include "cli/command_builders.h"

#include <algorithm>
#include <string>
#include <thread>

#include <sched.h>

#include "base/latin1.h"
#include "cli/option_checks.h"
#include "journey/default_walk.h"

namespace cli {

namespace {

// The cores this process may run on: those of its CPU affinity, which a cluster's
// scheduler (Slurm's --cpus-per-task, a cgroup's cpuset) or taskset narrows, else
// those of the machine.
unsigned UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  // Process id 0 means the calling thread. The call fails where the kernel's CPU mask is larger
  // than cpu_set_t, and the machine's count is then used.
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
  // This may be 0 when the number is unknown; JobsOf raises it to 1.
  return std::thread::hardware_concurrency();
}

// The threads of --jobs: those typed, or one per usable core.
std::int32_t JobsOf(const Settings& settings) {
  if (settings.Typed(OptionId::Jobs)) return settings.Count(OptionId::Jobs);
  // Clamping happens while the number is still unsigned, so the cast cannot overflow. A count of 0
  // becomes 1, with which RunBatch stays on the calling thread.
  return static_cast<std::int32_t>(std::clamp<unsigned>(UsableCores(), 1, MaxJobs));
}

BatchOptions BatchOf(const Settings& settings) {
  return {.jobs = JobsOf(settings), .shard = settings.Share(OptionId::Shard), .clock = OutputClockOf(settings)};
}

}  // namespace

Command WalkCommand(const Settings& settings) {
  WalkOptions options;
  // The values are matched by position: latitude, longitude, date, speed, step length. Swapping
  // two of the real numbers would still compile.
  options.journey = {settings.Real(OptionId::Latitude), settings.Real(OptionId::Longitude),
                     settings.Date(OptionId::Date), settings.Real(OptionId::Speed), settings.Real(OptionId::Step)};
  options.maxHours = settings.Real(OptionId::MaxHours);
  options.json = settings.Typed(OptionId::Json);
  options.trackPath = std::string(settings.Text(OptionId::Track));
  // A format given by name wins, then the path's extension, then CSV: "tour.GPX" with no format
  // named is written as GPX. The path must already be stored, as its extension is read here.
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
  // For an option that was not typed, Text gives its default, since ReadSettings stores defaults
  // and typed values alike.
  texts.LatitudeText = base::Utf8ToLatin1(settings.Text(OptionId::Latitude));
  texts.LongitudeText = base::Utf8ToLatin1(settings.Text(OptionId::Longitude));
  const std::string_view date = settings.Text(OptionId::Date);
  texts.DayText = base::Utf8ToLatin1(journey::DatePart(date, 0));
  texts.MonthText = base::Utf8ToLatin1(journey::DatePart(date, 1));
  texts.YearText = base::Utf8ToLatin1(journey::DatePart(date, 2));
  texts.SpeedText = base::Utf8ToLatin1(settings.Text(OptionId::Speed));
  texts.StepText = base::Utf8ToLatin1(settings.Text(OptionId::Step));
  // The answer letter and the flag below both come from the same option, so they cannot disagree.
  texts.CitiesAnswer = options.picture.cities ? 'j' : 'n';
  texts.DrawCities = options.picture.cities;
  return options;
}

Command SunCommand(const Settings& settings) {
  SunOptions options;
  options.latitudeDeg = settings.Real(OptionId::Latitude);
  // The longitude is folded here already, whereas WalkCommand hands its longitude on as typed.
  options.longitudeDeg = journey::FoldedLongitude(settings.Real(OptionId::Longitude));
  options.json = settings.Typed(OptionId::Json);
  options.clock = OutputClockOf(settings);
  // A typed Julian date takes the place of date and clock: both are derived from it, and the Date
  // and Clock options are not consulted. Otherwise julianDate stays unset, which tells the two
  // cases apart.
  if (settings.Typed(OptionId::JulianDate)) {
    options.julianDate = settings.Real(OptionId::JulianDate);
    const ClockInstant instant = ClockInstantOfJulianDate(*options.julianDate);
    options.date = instant.date;
    // The instant's clock is in hours, so it is converted to the form that the Clock option's
    // value already has.
    options.clockHm = astro::HoursToHm(instant.clockHours);
  } else {
    options.date = settings.Date(OptionId::Date);
    options.clockHm = settings.Real(OptionId::Clock);
  }
  return options;
}

Command WalksCommand(const Settings& settings) {
  // The path is only stored; RunWalksCommand opens it, or takes the standard input for "-".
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
  // These values stay text, the form in which a BatchRow carries them and WalkOfRow reads them.
  options.dateText = std::string(settings.Text(OptionId::Date));
  options.speedText = std::string(settings.Text(OptionId::Speed));
  options.stepText = std::string(settings.Text(OptionId::Step));
  options.maxHoursText = std::string(settings.Text(OptionId::MaxHours));
  const PictureSize size = settings.Size(OptionId::Size);
  options.picture.pngPath = std::string(settings.Text(OptionId::AtlasPng));
  options.picture.width = size.width;
  options.picture.height = size.height;
  options.batch = BatchOf(settings);

  // The product is taken in floating point so that two large counts cannot overflow an integer.
  // Axes of 20 and 30 cells give 600 walks.
  const long double walks = static_cast<long double>(options.latitudes.Count()) * options.longitudes.Count();
  const bool picture = options.picture.Requested();
  // The limit depends on whether a picture is wanted; a grid of exactly that many walks is still
  // accepted.
  if (walks > (picture ? MaxAtlasPictureWalks : MaxAtlasWalks))
    return UsageError{"--lat-step, --lon-step: mehr als " +
                      std::to_string(picture ? MaxAtlasPictureWalks : MaxAtlasWalks) +
                      " Startorte; größere Schritte, kleinere Bereiche oder walks wählen"};
  // The map takes half the width in rows and the legend comes on top: a width of 1000 needs 500 +
  // AtlasLegendRows. An odd width is rounded down, 1001 also giving 500. Without a picture the
  // size is not tested.
  if (picture && size.height < size.width / 2 + AtlasLegendRows)
    return UsageError{"--size " + std::string(settings.Text(OptionId::Size)) +
                      ": die Karte (2:1) und die Legende brauchen eine Höhe von mindestens Breite/2 + " +
                      std::to_string(AtlasLegendRows) + " Pixel"};
  return options;
}

}  // namespace cli
