/*
 * Turns text dumps of shorelines, lines and towns into map tiles of one degree. The two readers
 * parse the dumps and throw with file and line on input they refuse; JoinShores then chains
 * shoreline pieces into rings. TileBuilder cuts what it is given at whole degrees and gathers the
 * parts in a map keyed by each tile's south-west corner, in degrees from that corner. Tiles comes
 * last: it rounds everything to file units, drops what collapses in doing so and sorts each tile's
 * contents.
 */
#include "tools/mapgen/detail_tiles/detail_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <tuple>

namespace mapgen::detail_tiles {

namespace {

constexpr double Unit = 65536.0;  // the file's units in a degree
// A clipped ring of less area than this (square degrees) is a sliver along the tile's
// edges that fills nothing; one of more than 1 − this covers the tile whole.
constexpr double SliverArea = 1e-10;

[[noreturn]] void Fail(const std::string& fileName, std::size_t line, const std::string& what) {
  throw std::runtime_error(fileName + ":" + std::to_string(line) + ": " + what);
}

// The longitude brought into −180 … 180 (180 itself onto −180).
double Wrapped(double x) {
  // fmod keeps the sign of its first argument, hence the correction: −190 gives −10, then 350,
  // then 170. The input 180 gives 0 and so ends at −180.
  double w = std::fmod(x + 180.0, 360.0);
  if (w < 0) w += 360.0;
  return w - 180.0;
}

// Where two pieces meet: their end point to 1e-7°, longitude wrapped, with the level.
using JoinKey = std::tuple<int, long long, long long>;

JoinKey KeyOf(int level, const GeoPoint& p) {
  long long x = std::llround(Wrapped(p.x) * 1e7);
  // Rounding can bring a longitude just below 180 back onto it: 179.99999999 becomes
  // 1'800'000'000. Folding that onto −180 lets ends on both sides of the meridian share a key.
  if (x == 1'800'000'000LL) x = -1'800'000'000LL;
  return {level, x, std::llround(p.y * 1e7)};
}

double ShoelaceArea(const std::vector<GeoPoint>& ring) {
  double twice = 0;
  // j trails i by one and starts at the last point, so the closing edge counts too. The result is
  // positive for a counter-clockwise ring; EmitRing takes its absolute value.
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    twice += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
  return twice / 2;
}

// The part of ring on one side of x = c (axis 0) or y = c (axis 1): Sutherland–Hodgman,
// which closes what it cuts along the line itself.
std::vector<GeoPoint> ClippedToHalf(const std::vector<GeoPoint>& ring, int axis, double c, bool below) {
  std::vector<GeoPoint> out;
  if (ring.empty()) return out;
  const auto coordinate = [axis](const GeoPoint& p) { return axis == 0 ? p.x : p.y; };
  // A point exactly on the line is inside for both halves, so the two results of a cut share that
  // line without a gap.
  const auto inside = [&](const GeoPoint& p) { return below ? coordinate(p) <= c : coordinate(p) >= c; };
  // Called just for two points on different sides, so the divisor is not zero. The cut coordinate
  // is set to c itself, not computed, so that rounding cannot move it off the tile's edge. With c
  // = 1 on x, (0, 0) to (4, 2) gives t = 0.25 and the point (1, 0.5).
  const auto crossing = [&](const GeoPoint& a, const GeoPoint& b) {
    const double t = (c - coordinate(a)) / (coordinate(b) - coordinate(a));
    return axis == 0 ? GeoPoint{c, a.y + t * (b.y - a.y)} : GeoPoint{a.x + t * (b.x - a.x), c};
  };
  // Starting from the last point makes the ring's closing edge the first one tested.
  GeoPoint previous = ring.back();
  bool previousInside = inside(previous);
  for (const GeoPoint& current : ring) {
    const bool currentInside = inside(current);
    // The crossing goes in before the current point to keep the ring's order: an edge coming in
    // adds the crossing and its end, an edge going out the crossing alone.
    if (currentInside != previousInside) out.push_back(crossing(previous, current));
    if (currentInside) out.push_back(current);
    previous = current;
    previousInside = currentInside;
  }
  return out;
}

// The coordinate in whole units of the file.
std::int32_t Units(double degrees) { return static_cast<std::int32_t>(std::lround(degrees * Unit)); }

// The points in whole units, as floats (exact: below 256° a float holds 16 bits of
// fraction), without repeats; a ring also without a last point on its first.
std::vector<mapfiles::DetailPoint> InUnits(const std::vector<GeoPoint>& points, int west, int south, bool ring) {
  std::vector<mapfiles::DetailPoint> out;
  // No clamped coordinate can be −1, so the first point is kept whatever it is. AddTown's single
  // places rely on this when Tiles takes element 0.
  std::int32_t lastX = -1, lastY = -1;
  for (const GeoPoint& p : points) {
    // Points arrive in degrees from the tile's corner, so 0 … 65536 is the whole tile with both
    // edges; the clamp takes off rounding errors beyond them. 0.5 becomes 32768, and so does
    // 0.500001, which is then dropped as a repeat.
    const std::int32_t x = std::clamp(Units(p.x), 0, 65536);
    const std::int32_t y = std::clamp(Units(p.y), 0, 65536);
    if (x == lastX && y == lastY) continue;
    out.push_back({static_cast<float>(west + x / Unit), static_cast<float>(south + y / Unit)});
    lastX = x;
    lastY = y;
  }
  if (ring && out.size() > 1 && out.front().lonDeg == out.back().lonDeg && out.front().latDeg == out.back().latDeg)
    out.pop_back();
  return out;
}

}  // namespace

std::vector<GmtPiece> ReadGmtPieces(const std::string& fileName) {
  std::ifstream in(fileName);
  if (!in) throw std::runtime_error(fileName + ": cannot be read");
  std::vector<GmtPiece> pieces;
  std::string text;
  for (std::size_t line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    if (text[0] == '>') {
      const std::size_t at = text.find("Level ");
      if (at == std::string::npos) Fail(fileName, line, "segment header without a level");
      // The number starts 6 characters on, after "Level ". The new piece is empty, and the point
      // lines that follow go to it until the next header.
      pieces.push_back({std::atoi(text.c_str() + at + 6), {}});
      continue;
    }
    if (pieces.empty()) Fail(fileName, line, "point before the first segment header");
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    const double y = std::strtod(end, &end);
    if (end == text.c_str() || !std::isfinite(x) || !std::isfinite(y) || std::fabs(y) > 90)
      Fail(fileName, line, "no point \"lon lat\"");
    pieces.back().points.push_back({x, y});
  }
  return pieces;
}

std::vector<SourceTown> ReadTowns(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error(fileName + ": cannot be read");
  std::vector<SourceTown> towns;
  std::string text;
  for (std::size_t line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) Fail(fileName, line, "no tab after the name");
    char* end = nullptr;
    // strtod skips leading white space, tabs included, so each call goes on where the one before
    // stopped.
    const double lat = std::strtod(text.c_str() + tab + 1, &end);
    const double lon = std::strtod(end, &end);
    const double population = std::strtod(end, &end);
    // The negated comparisons refuse NaN as well, for which every ordered comparison is false. The
    // limit of 4e9 keeps the population within 32 unsigned bits (4294967295), so the cast below is
    // defined.
    if (*end != '\0' || !(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180) || !(population >= 0) || population > 4e9)
      Fail(fileName, line, "not name, latitude, longitude, population");
    // The file gives latitude first, GeoPoint takes longitude first.
    towns.push_back({text.substr(0, tab), {lon, lat}, static_cast<std::uint32_t>(population)});
  }
  return towns;
}

JoinedShores JoinShores(const std::vector<GmtPiece>& pieces) {
  JoinedShores joined;
  // Each open piece is entered twice, once under the key of either end, so that a chain can find
  // it whichever way round it lies.
  std::multimap<JoinKey, std::pair<std::size_t, bool>> ends;  // piece, at its last point
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const GmtPiece& piece = pieces[i];
    if (piece.points.size() < 2) continue;
    const JoinKey first = KeyOf(piece.level, piece.points.front());
    const JoinKey last = KeyOf(piece.level, piece.points.back());
    // Equal keys alone do not make a ring, because keys are wrapped: a piece from −180 to 180 has
    // the same key at both ends but runs round the earth. The unwrapped x must agree too. The
    // repeated last point is left out, as rings close implicitly.
    if (first == last && piece.points.back().x == piece.points.front().x) {
      std::vector<GeoPoint> ring(piece.points.begin(), piece.points.end() - 1);
      if (ring.size() >= 3) joined.rings.push_back({piece.level, std::move(ring)});
      continue;
    }
    ends.emplace(first, std::pair{i, false});
    ends.emplace(last, std::pair{i, true});
  }
  std::vector<bool> used(pieces.size(), false);
  // Finds a piece not yet used with an end at the key and marks it, which spends both of its
  // entries. The index pieces.size() means that there is none.
  const auto take = [&](const JoinKey& key) -> std::pair<std::size_t, bool> {
    for (auto [at, stop] = ends.equal_range(key); at != stop; ++at) {
      if (!used[at->second.first]) {
        used[at->second.first] = true;
        return at->second;
      }
    }
    return {pieces.size(), false};
  };
  for (const auto& [key, start] : ends) {
    if (used[start.first]) continue;
    used[start.first] = true;
    const GmtPiece& first = pieces[start.first];
    std::vector<GeoPoint> chain = first.points;
    // A piece found by its last point is turned round, so that the chain starts at the key and
    // grows at its back.
    if (start.second) std::reverse(chain.begin(), chain.end());
    const JoinKey startKey = KeyOf(first.level, chain.front());
    bool closed = false;
    while (true) {
      const JoinKey endKey = KeyOf(first.level, chain.back());
      // Two points enclose nothing, so such a chain goes on even when its ends share a key.
      if (endKey == startKey && chain.size() > 2) {
        closed = true;
        break;
      }
      const auto [next, atItsEnd] = take(endKey);
      if (next == pieces.size()) break;
      std::vector<GeoPoint> points = pieces[next].points;
      if (atItsEnd) std::reverse(points.begin(), points.end());
      // The whole turns between the chain's end and the next piece's start. From 180 to −180 the
      // shift is 360, so a next point at −179.9 becomes 180.1. Since the chain's end is already
      // shifted, the turns add up along the chain.
      const double shift = std::round((chain.back().x - points.front().x) / 360.0) * 360.0;
      // The first point is skipped, being the chain's last one already.
      for (auto p = points.begin() + 1; p != points.end(); ++p) chain.push_back({p->x + shift, p->y});
    }
    // About 0 for an ordinary closed ring and about ±360 for one that went round the earth, so 180
    // tells them apart.
    const double turn = chain.back().x - chain.front().x;
    if (closed && std::fabs(turn) > 180.0) {
      // Once round the earth: back along the pole on the ring's side.
      double sum = 0;
      for (const GeoPoint& p : chain) sum += p.y;
      // The sign of the summed latitudes picks the pole. A chain from −180 to 180 near −75° gets
      // the corners (180, −90) and (−180, −90), and the implicit closing edge leads back to its
      // start.
      const double pole = sum < 0 ? -90.0 : 90.0;
      chain.push_back({chain.back().x, pole});
      chain.push_back({chain.front().x, pole});
      ++joined.aroundPole;
    } else if (closed) {
      chain.pop_back();  // the start once more
    } else {
      ++joined.unclosed;
    }
    if (chain.size() >= 3) joined.rings.push_back({first.level, std::move(chain)});
  }
  return joined;
}

// Brings unwrapped columns back onto the globe, 180 to −180 and −181 to 179, so the parts of a
// ring beyond the meridian land in the same tiles as everything else there. A tile comes into
// being on its first use.
TileBuilder::Work& TileBuilder::At(int x0, int south) {
  const int west = static_cast<int>(Wrapped(x0));
  return tiles_[{std::clamp(south, -90, 89), west}];
}

void TileBuilder::AddRing(const LevelRing& ring) {
  if (ring.points.size() < 3) return;
  // Leaves room for three turns either way; ClipInto narrows the box to the ring's own extent at
  // once.
  ClipInto(ring.points, ring.level, -1080, 1080, -90, 90);
}

// Halves the box of whole degrees along its longer side until one tile is left, which spares
// cutting the full ring against every tile. Each call first shrinks the box to the ring, so empty
// regions are not visited.
void TileBuilder::ClipInto(std::vector<GeoPoint> ring, int level, int x0, int x1, int y0, int y1) {
  double minX = ring[0].x, maxX = ring[0].x, minY = ring[0].y, maxY = ring[0].y;
  for (const GeoPoint& p : ring) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  x0 = std::max(x0, static_cast<int>(std::floor(minX)));
  x1 = std::min(x1, static_cast<int>(std::ceil(maxX)));
  y0 = std::max(y0, static_cast<int>(std::floor(minY)));
  y1 = std::min(y1, static_cast<int>(std::ceil(maxY)));
  // Reached when the ring lies wholly on one whole degree, where floor and ceil agree.
  if (x1 <= x0 || y1 <= y0) return;  // no area
  if (x1 - x0 == 1 && y1 - y0 == 1) {
    EmitRing(ring, level, x0, y0);
    return;
  }
  const bool alongX = x1 - x0 >= y1 - y0;
  // For the box 10 … 13 by 50 … 51 the cut is at x = 11, giving 10 … 11, which is a single tile,
  // and 11 … 13, which is cut again.
  const int middle = alongX ? x0 + (x1 - x0) / 2 : y0 + (y1 - y0) / 2;
  std::vector<GeoPoint> low = ClippedToHalf(ring, alongX ? 0 : 1, middle, true);
  std::vector<GeoPoint> high = ClippedToHalf(ring, alongX ? 0 : 1, middle, false);
  ring = {};
  if (low.size() >= 3) ClipInto(std::move(low), level, x0, alongX ? middle : x1, y0, alongX ? y1 : middle);
  if (high.size() >= 3) ClipInto(std::move(high), level, alongX ? middle : x0, x1, alongX ? y0 : middle, y1);
}

void TileBuilder::EmitRing(const std::vector<GeoPoint>& ring, int level, int x0, int south) {
  std::vector<GeoPoint> local;
  local.reserve(ring.size());
  // From the tile's corner the coordinates run from 0 to 1, so a ring that fills the tile has the
  // area 1.
  for (const GeoPoint& p : ring) local.push_back({p.x - x0, p.y - south});
  const double area = std::fabs(ShoelaceArea(local));
  // Leaves before At is called, so a sliver does not create a tile.
  if (area < SliverArea) return;
  Work& work = At(x0, south);
  if (area > 1.0 - SliverArea) {
    // Just the level is kept, not the ring. Taking the maximum makes the result independent of the
    // order in which rings are added.
    work.coveringLevel = std::max(work.coveringLevel, level);
    return;
  }
  work.rings.push_back({level, std::move(local)});
}

void TileBuilder::AddLine(mapfiles::LineKind kind, std::uint8_t rank, const std::vector<GeoPoint>& points) {
  std::vector<GeoPoint> piece;
  int pieceX = 0, pieceY = 0;
  // Hands over the piece gathered so far; a single point is no line and is dropped. The clear
  // makes the vector usable again after the move.
  const auto flush = [&] {
    if (piece.size() >= 2) EmitLine(kind, rank, std::move(piece), pieceX, pieceY);
    piece.clear();
  };
  for (std::size_t i = 1; i < points.size(); ++i) {
    const GeoPoint a = points[i - 1], b = points[i];
    // The segment's crossings of whole degrees, each exactly on its degree.
    std::vector<std::pair<double, GeoPoint>> cuts = {{0.0, a}, {1.0, b}};
    for (int axis = 0; axis < 2; ++axis) {
      const double from = axis == 0 ? a.x : a.y, to = axis == 0 ? b.x : b.y;
      // Visits the whole degrees strictly between the two ends: 10.5 to 12 is cut at 11 alone.
      // When both ends are equal the loop does not run, so the division below never has a zero
      // divisor.
      for (double k = std::floor(std::min(from, to)) + 1; k < std::max(from, to); ++k) {
        const double t = (k - from) / (to - from);
        cuts.push_back({t, axis == 0 ? GeoPoint{k, a.y + t * (b.y - a.y)} : GeoPoint{a.x + t * (b.x - a.x), k}});
      }
    }
    // Cuts in x and in y were collected separately; sorting by t puts them in order along the
    // segment.
    std::sort(cuts.begin(), cuts.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
    for (std::size_t j = 1; j < cuts.size(); ++j) {
      if (cuts[j].first == cuts[j - 1].first) continue;  // through a tile's corner
      const GeoPoint& p = cuts[j - 1].second;
      const GeoPoint& q = cuts[j].second;
      // The middle decides the tile, because an end on an edge belongs to two. From x = 10.8 to 11
      // the middle 10.9 gives column 10, where the end alone would give 11.
      const int tileX = static_cast<int>(std::floor((p.x + q.x) / 2));
      const int tileY = static_cast<int>(std::floor((p.y + q.y) / 2));
      if (piece.empty() || tileX != pieceX || tileY != pieceY) {
        flush();
        // The new piece starts at the point where the last one ended, so both share the point on
        // the edge.
        piece.push_back(p);
        pieceX = tileX;
        pieceY = tileY;
      }
      piece.push_back(q);
    }
  }
  flush();
}

void TileBuilder::EmitLine(mapfiles::LineKind kind, std::uint8_t rank, std::vector<GeoPoint> points, int x0,
                           int south) {
  for (GeoPoint& p : points) p = {p.x - x0, p.y - south};
  At(x0, south).lines.push_back({kind, rank, std::move(points)});
}

void TileBuilder::AddTown(const SourceTown& town) {
  // A town at longitude 180 goes to column 179 with the local x 1, on that tile's eastern edge;
  // likewise latitude 90 goes to row 89.
  const int x0 = std::min(static_cast<int>(std::floor(town.place.x)), 179);
  const int south = std::min(static_cast<int>(std::floor(town.place.y)), 89);
  SourceTown local = town;
  local.place = {town.place.x - x0, town.place.y - south};
  At(x0, south).towns.push_back(std::move(local));
}

// Copies from the gathered work without changing it, so more can be added afterwards and the tiles
// built again. The map's order gives tiles from south to north, and from west to east within a
// row.
std::vector<mapfiles::DetailTile> TileBuilder::Tiles() const {
  std::vector<mapfiles::DetailTile> tiles;
  for (const auto& [corner, work] : tiles_) {
    mapfiles::DetailTile tile;
    tile.south = static_cast<std::int16_t>(corner.first);
    tile.west = static_cast<std::int16_t>(corner.second);
    // An odd level is land and an even one water; a tile that no ring covers keeps level 0 and so
    // is water.
    tile.ground = work.coveringLevel % 2 == 1 ? mapfiles::Surface::Land : mapfiles::Surface::Water;
    for (const LevelRing& ring : work.rings) {
      if (ring.level <= work.coveringLevel) continue;  // under a ring that covers the tile
      std::vector<mapfiles::DetailPoint> points = InUnits(ring.points, tile.west, tile.south, true);
      // Rounding to units can merge the points of a tiny ring; with fewer than three left it is
      // dropped.
      if (points.size() >= 3) tile.shores.push_back({static_cast<std::uint8_t>(ring.level), std::move(points)});
    }
    // This sort and the two below are stable, so entries that compare equal stay in the order in
    // which they were added.
    std::stable_sort(tile.shores.begin(), tile.shores.end(),
                     [](const auto& a, const auto& b) { return a.level < b.level; });
    for (const TileLine& line : work.lines) {
      std::vector<mapfiles::DetailPoint> points = InUnits(line.points, tile.west, tile.south, false);
      if (points.size() >= 2) tile.lines.push_back({line.kind, line.rank, std::move(points)});
    }
    std::stable_sort(tile.lines.begin(), tile.lines.end(),
                     [](const auto& a, const auto& b) { return std::tie(a.kind, a.rank) < std::tie(b.kind, b.rank); });
    for (const SourceTown& town : work.towns) {
      const std::vector<mapfiles::DetailPoint> place = InUnits({town.place}, tile.west, tile.south, false);
      tile.towns.push_back({town.name, place[0], town.population});
    }
    std::stable_sort(tile.towns.begin(), tile.towns.end(),
                     [](const auto& a, const auto& b) { return a.population > b.population; });
    tiles.push_back(std::move(tile));
  }
  return tiles;
}

}  // namespace mapgen::detail_tiles
