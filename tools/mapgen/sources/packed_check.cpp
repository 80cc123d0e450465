#include "tools/mapgen/sources/packed_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

#include "mapfiles/packed_reader.h"

namespace mapgen::sources {
namespace {

constexpr double AngleStepDeg = 360.0 / 8191.0;  // degrees
constexpr double DegPerRad = 180.0 / std::numbers::pi;

// A source point farther than this from its decoded point (in AngleSteps, latitude
// counted twice) counts as unmatched rather than as an error.
constexpr double FarBound = 8.0;

struct Plane {
  double x = 0;  // longitude, AngleSteps
  double y = 0;  // latitude, AngleSteps
};

Plane FromDecoded(const mapfiles::RunningPosition& p) {
  return {p.lon * DegPerRad / AngleStepDeg, p.lat * DegPerRad / AngleStepDeg};
}

Plane FromSource(const GeoPoint& p) { return {p.lon / AngleStepDeg, p.lat / AngleStepDeg}; }

// decoded − source; with wrap, the longitude brought within half a turn (8191
// AngleSteps make a turn).
Plane Difference(Plane decoded, Plane source, bool wrap) {
  const double turn = 8191.0;
  double dx = decoded.x - source.x;
  if (wrap) dx -= turn * std::round(dx / turn);
  return {dx, decoded.y - source.y};
}

// Latitude counts twice: its quantum in a nibble record is half that of longitude.
double MatchScore(Plane d) { return std::max(std::abs(d.x), 2 * std::abs(d.y)); }

double DistanceToSegment(Plane p, Plane a, Plane b, bool wrap) {
  const Plane pa = Difference(p, a, wrap);
  const Plane ba = Difference(b, a, wrap);
  const double length2 = ba.x * ba.x + ba.y * ba.y;
  const double t = length2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(pa.x - t * ba.x, pa.y - t * ba.y);
}

}  // namespace

std::vector<DecodedBlock> ReadPackedBlocks(const std::string& fileName) {
  mapfiles::PackedReader reader;
  // The variant by the file's own name, not by the folders above it.
  mapfiles::OpenPackedFile(reader, fileName,
                           mapfiles::VariantOfFile(std::filesystem::path(fileName).filename().string()));
  std::vector<DecodedBlock> blocks;
  while (!mapfiles::PackedFileAtEnd(reader)) {
    const mapfiles::StartRecord start = mapfiles::ReadStartRecord(reader);
    mapfiles::ReadDeltaBlock(reader, start.n);
    DecodedBlock block;
    block.startFlag = start.startFlag;
    mapfiles::RunningPosition p = mapfiles::StartOf(start);
    block.points.push_back(p);
    for (std::int32_t i = 0; i < start.n; ++i) {
      mapfiles::Advance(p, mapfiles::BlockDelta(reader, i));
      block.points.push_back(p);
    }
    blocks.push_back(std::move(block));
  }
  mapfiles::ClosePackedFile(reader);
  return blocks;
}

std::vector<std::vector<mapfiles::RunningPosition>> JoinBlocks(const std::vector<DecodedBlock>& blocks) {
  std::vector<std::vector<mapfiles::RunningPosition>> lines;
  for (const DecodedBlock& block : blocks) {
    if (block.startFlag || lines.empty()) lines.emplace_back();
    lines.back().insert(lines.back().end(), block.points.begin(), block.points.end());
  }
  return lines;
}

LineError CompareLine(const std::vector<mapfiles::RunningPosition>& decoded, const SourceLine& source,
                      bool wrapLongitude) {
  LineError error;
  std::vector<Plane> dec;
  dec.reserve(decoded.size());
  for (const auto& p : decoded) dec.push_back(FromDecoded(p));

  // The encoder puts every source point, in order, on a decoded point of its own,
  // with the extra points of split steps between them: source point j lies on
  // decoded point j + e(j), where the count of extra points e(j) never decreases and
  // ends at the surplus of decoded points. Of all such matchings the one whose worst
  // score is least is taken (a narrow lake or the end of a ring may bring a later
  // decoded point close to an earlier source point as well).
  const std::size_t m = source.size();
  if (m == 0) return error;
  if (dec.size() < m) {
    error.unmatched = m;
    return error;
  }
  const std::size_t surplus = dec.size() - m;
  const auto score = [&](std::size_t j, std::size_t e) {
    return MatchScore(Difference(dec[j + e], FromSource(source[j]), wrapLongitude));
  };
  // worst[j][e]: the least worst score of source points 0 … j with e(j) = e.
  std::vector<std::vector<double>> worst(m, std::vector<double>(surplus + 1));
  std::vector<std::vector<std::uint32_t>> from(m, std::vector<std::uint32_t>(surplus + 1));
  for (std::size_t e = 0; e <= surplus; ++e) {
    worst[0][e] = e == 0 ? score(0, 0) : std::numeric_limits<double>::infinity();
  }
  for (std::size_t j = 1; j < m; ++j) {
    double bestBefore = std::numeric_limits<double>::infinity();
    std::uint32_t bestE = 0;
    for (std::size_t e = 0; e <= surplus; ++e) {
      if (worst[j - 1][e] < bestBefore) {
        bestBefore = worst[j - 1][e];
        bestE = static_cast<std::uint32_t>(e);
      }
      worst[j][e] = std::max(bestBefore, score(j, e));
      from[j][e] = bestE;
    }
  }
  // The last source point lies on the last decoded point.
  std::vector<std::size_t> match(m);
  std::size_t e = surplus;
  for (std::size_t j = m; j-- > 0;) {
    match[j] = j + e;
    if (j > 0) e = from[j][e];
  }
  for (std::size_t j = 0; j < m; ++j) {
    const Plane d = Difference(dec[match[j]], FromSource(source[j]), wrapLongitude);
    if (MatchScore(d) > FarBound) {
      ++error.unmatched;
      continue;
    }
    error.sourceLon = std::max(error.sourceLon, std::abs(d.x));
    error.sourceLat = std::max(error.sourceLat, std::abs(d.y));
  }

  // Every decoded point against the source segments around it.
  for (std::size_t j = 0; j + 1 < source.size(); ++j) {
    const Plane a = FromSource(source[j]);
    const Plane b = FromSource(source[j + 1]);
    for (std::size_t i = match[j]; i <= match[j + 1] && i < dec.size(); ++i) {
      error.offLine = std::max(error.offLine, DistanceToSegment(dec[i], a, b, wrapLongitude));
    }
  }
  return error;
}

LineError Worst(const LineError& a, const LineError& b) {
  return {std::max(a.sourceLon, b.sourceLon), std::max(a.sourceLat, b.sourceLat), std::max(a.offLine, b.offLine),
          a.unmatched + b.unmatched};
}

}  // namespace mapgen::sources
