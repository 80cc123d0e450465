#pragma once

#include <ostream>
#include <string>

#include "cli/sun_report.h"
#include "cli/walk_runner.h"

namespace cli {

// Everything the calculator prints is UTF-8; the program's own texts (summary lines,
// refusals) are Latin-1 and are converted where they are taken over.

// The line that says a walk was stopped because the Sun had not set, UTF-8.
std::string NotSetNotice(long double maxHours);

// The summary lines as the window prints them, one per line; a walk stopped after
// maxHours is preceded by NotSetNotice.
void WriteWalkText(std::ostream& out, const WalkOutcome& walk, long double maxHours);

// One JSON object: steps, sunrise, sunset, start_azimuth_rad, sunset_reached,
// distance_km, hours, start and end {lat_deg, lon_deg}, great_circle_km, extremes
// {north, south, east, west} of the planned path, summary (the lines), max_hours and
// notice (NotSetNotice, or null when the Sun set).
void WriteWalkJson(std::ostream& out, const WalkOutcome& walk, long double maxHours);

// One quantity per line with German labels, angles in degrees, times as h:mm:ss.
void WriteSunText(std::ostream& out, const SunReport& sun);

// One JSON object: jd, date, clock_hours, ecl_lon_rad, ecl_lat_rad, distance_au,
// ra_rad, dec_rad, azimuth_rad, altitude_rad, day_class (0, 1, 2), sunrise, sunset.
void WriteSunJson(std::ostream& out, const SunReport& sun);

}  // namespace cli
