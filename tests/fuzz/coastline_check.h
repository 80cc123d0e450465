#pragma once

// What every accepted coastline table must be, whichever file it came from: within
// the table's 701 lines and each line's 201 points, every point finite.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "mapfiles/map_point.h"

namespace fuzz_support {

inline void CheckCoastlineTable(const mapfiles::PolylineList& list) {
  if (list.count < 0 || list.count > mapfiles::MaxPolylines) std::abort();
  for (std::int32_t i = 0; i < list.count; ++i) {
    const mapfiles::Polyline& line = list.lines[static_cast<std::size_t>(i)];
    if (line.count < 0 || line.count > mapfiles::PointBufferSize) std::abort();
    for (std::int32_t k = 0; k < line.count; ++k) {
      const mapfiles::MapPoint& point = line.points[static_cast<std::size_t>(k)];
      if (!std::isfinite(point.lon) || !std::isfinite(point.lat)) std::abort();
    }
  }
}

}  // namespace fuzz_support
