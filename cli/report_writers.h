#pragma once

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/sun_report.h"
#include "cli/time_text.h"
#include "cli/walk_runner.h"

namespace cli {

// Everything the calculator prints is UTF-8; the program's own texts (summary lines,
// refusals) are Latin-1 and are converted where they are taken over.

// The line that says a walk was stopped because the Sun had not set, UTF-8.
std::string NotSetNotice(long double maxHours);

// The summary lines as the window prints them, one per line. (A walk stopped after
// maxHours is announced by NotSetNotice on the standard error, by the caller.)
void WriteWalkText(std::ostream& out, const WalkOutcome& walk);

// One JSON object: steps, sunrise, sunset, start_azimuth_rad and _deg,
// sunset_reached, distance_km, hours, start and end {lat_deg, lon_deg},
// great_circle_km, extremes {north, south, east, west} of the path, summary
// (the lines), max_hours and notice (NotSetNotice, or null when the Sun set). Sunrise
// and sunset are decimal hours of clock on the walk's date; with a zone's clock a
// last member zone {name, utc_offset_hours} names it and its offset at sunrise.
void WriteWalkJson(std::ostream& out, const WalkOutcome& walk, long double maxHours, const OutputClock& clock);
// The object that WriteWalkJson writes.
nlohmann::ordered_json WalkJson(const WalkOutcome& walk, long double maxHours, const OutputClock& clock);

// A walk's report as columns of a table: the members of WalkJson with the names of
// the objects they are nested in joined by "_" (end_lat_deg, extremes_north_lat_deg,
// zone_name, …), without the summary. The header's names and a row's cells each
// follow a comma; numbers and truth values are written as in the JSON, texts as CSV
// cells, null as an empty cell. Without a walk the cells are empty.
std::string WalkTableHeader(const OutputClock& clock);
std::string WalkTableCells(const WalkOutcome* walk, long double maxHours, const OutputClock& clock);

// One quantity per line with German labels, angles in degrees, times as h:mm:ss:
// the instant on clock, sunrise and sunset as hours of clock on the date.
void WriteSunText(std::ostream& out, const SunReport& sun, const OutputClock& clock);

// One JSON object: jd, date, clock_hours, ecl_lon_rad and _deg, ecl_lat_rad and
// _deg, distance_au, ra_rad and _deg, dec_rad and _deg, azimuth_rad and _deg,
// altitude_rad and _deg, day_class (0, 1, 2), sunrise, sunset; clock_hours, sunrise
// and sunset as hours of clock on the date, and with a zone's clock a last member
// zone {name, utc_offset_hours} with its offset at the instant.
void WriteSunJson(std::ostream& out, const SunReport& sun, const OutputClock& clock);

}  // namespace cli
