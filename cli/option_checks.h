#pragma once

#include <optional>
#include <string_view>

#include "cli/option_values.h"
#include "cli/options.h"
#include "cli/settings.h"
#include "cli/time_text.h"

namespace cli {

// Judges one option of read settings; it may look at the options its command lists
// before it. Nothing: the option is accepted.
using Check = std::optional<Refusal> (*)(const Settings& settings);

// The checks of the option table, one per option that has one. The walk's values
// are judged by the walk's own checks (walk_checks.h); --date and --time give way to
// --jd where it is typed.
std::optional<Refusal> LatitudeOptionRefusal(const Settings& settings);
std::optional<Refusal> LongitudeOptionRefusal(const Settings& settings);
std::optional<Refusal> DateOptionRefusal(const Settings& settings);
std::optional<Refusal> SpeedOptionRefusal(const Settings& settings);
std::optional<Refusal> StepOptionRefusal(const Settings& settings);
std::optional<Refusal> MaxHoursOptionRefusal(const Settings& settings);
std::optional<Refusal> TrackRefusal(const Settings& settings);
std::optional<Refusal> TrackFormatRefusal(const Settings& settings);
std::optional<Refusal> PngRefusal(const Settings& settings);
std::optional<Refusal> BmpRefusal(const Settings& settings);
std::optional<Refusal> ClockRefusal(const Settings& settings);
std::optional<Refusal> JulianDateRefusal(const Settings& settings);
std::optional<Refusal> ZoneRefusal(const Settings& settings);
std::optional<Refusal> JobsRefusal(const Settings& settings);
std::optional<Refusal> LatRangeRefusal(const Settings& settings);
std::optional<Refusal> LonRangeRefusal(const Settings& settings);
std::optional<Refusal> LatStepRefusal(const Settings& settings);
std::optional<Refusal> LonStepRefusal(const Settings& settings);

// The track format of a --track-format name; nothing for an unknown name.
std::optional<TrackFormat> TrackFormatOfName(std::string_view name);

// The clock of the output: the zone typed (and accepted by ZoneRefusal), or the
// program's clock.
OutputClock OutputClockOf(const Settings& settings);

}  // namespace cli
