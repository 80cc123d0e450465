#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include "astro/time.h"
#include "cli/options.h"
#include "cli/time_text.h"
#include "cli/walk_runner.h"

namespace cli {

// Writes the points of a walk to a stream in one file format, point by point, as
// they are walked. Write errors of the stream itself show in its error flag.
class TrackWriter : public TrackSink {
 public:
  // Writes what follows the last point. False when the writer's own scratch
  // storage failed, so that the file is incomplete.
  virtual bool Finish() = 0;
};

// What names the track in the file.
struct TrackInfo {
  astro::DateRec date;  // the date of the walk
  OutputClock clock;    // the clock of the clock_hours
};

// A writer for format on out (which must stay open until Finish):
//   Gpx      GPX 1.1: one trk with one trkseg, a trkpt (lat, lon in degrees) per
//            point with its UT <time>, step and clock hours in <extensions>
//   GeoJson  one Feature whose geometry is a MultiLineString: the path, cut at
//            every ±180° crossing, each part ending and the next beginning at the
//            interpolated crossing point, so that no part spans the map. Its
//            properties "step", "clock_hours" and "ut" are arrays shaped like the
//            coordinates, one entry per position (step null at crossing points)
//   Csv      a header line, then step,clock_hours,ut,jd,lat_deg,lon_deg per point
// Times: clock_hours in decimal hours of info.clock on the walk's date (see
// OutputClock::HoursOnDate), ut as an ISO 8601 timestamp (UtcTimestampOfJulianDate),
// jd the Julian date (UT). Where a format cannot write a point's year, the point has
// no timestamp: GPX (XML Schema 1.0 dateTime, which has no year 0) from years below
// 1, GeoJSON (RFC 3339) and CSV outside 0000 … 9999 ("ut" null, an empty field).

std::unique_ptr<TrackWriter> MakeTrackWriter(TrackFormat format, std::FILE* out, const TrackInfo& info);

// Where the straight line from one point to the next, drawn the short way round,
// crosses the ±180° meridian; nothing when the longitudes differ by 180° or less.
struct AntimeridianCrossing {
  long double fraction;             // of the way from `from` to `to`, in [0, 1]
  long double latitudeDeg;          // at the crossing, linear in longitude
  long double leavingLongitudeDeg;  // 180 or -180: the edge the line leaves by
};
std::optional<AntimeridianCrossing> CrossingOfAntimeridian(const TrackPoint& from, const TrackPoint& to);

}  // namespace cli
