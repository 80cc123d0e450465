#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mapfiles/detail_map.h"

// The detail map's generator: GMT's dump of the GSHHG shorelines and the WDBII rivers
// and borders, and the GeoNames towns, cut into the tiles of one degree that
// mapfiles::WriteDetailMap writes.

namespace mapgen::detail_tiles {

// Degrees: x east longitude, y north latitude. A joined ring's x may run beyond
// ±180° where it crosses that meridian, so that it stays one polygon.
struct GeoPoint {
  double x;
  double y;
};

// One segment of a GMT multi-segment text file, with the level its header names
// ("> Shore Bin # 4675, Level 1").
struct GmtPiece {
  int level = 0;
  std::vector<GeoPoint> points;
};

// Reads a GMT multi-segment text file ("lon lat" a line, a "> … Level N" header before
// each segment). Throws std::runtime_error naming the file and line for anything else.
std::vector<GmtPiece> ReadGmtPieces(const std::string& fileName);

struct SourceTown {
  std::string name;  // Latin-1
  GeoPoint place;
  std::uint32_t population;
};

// Reads the town list of detail_towns.js: Latin-1 name, tab, latitude, tab, longitude,
// tab, population, a line each.
std::vector<SourceTown> ReadTowns(const std::string& fileName);

// A closed ring (the last point joins the first) with its GSHHG level.
struct LevelRing {
  int level = 0;
  std::vector<GeoPoint> points;
};

// What joining GMT's shoreline pieces gave.
struct JoinedShores {
  std::vector<LevelRing> rings;
  int aroundPole = 0;  // rings that went once round the earth and were closed over a pole
  int unclosed = 0;    // chains that ended without meeting their start, closed straight
};

// Joins the pieces that GMT cut at its storage bins into whole rings: a piece goes on
// with the one of the same level whose end lies on its end (either way round); across
// ±180° the next piece is shifted by 360°, so a ring round the earth (Antarctica)
// comes back to its start shifted by 360° and is closed along the pole.
JoinedShores JoinShores(const std::vector<GmtPiece>& pieces);

// Collects rings, lines and towns into tiles of one degree.
class TileBuilder {
 public:
  // Clips the ring to every tile it covers (Sutherland–Hodgman against the tile's
  // square, so each piece is closed along the tile's edges); a ring that covers a tile
  // whole sets that tile's ground instead.
  void AddRing(const LevelRing& ring);
  // Cuts the line at the tiles' edges, both pieces ending on the edge.
  void AddLine(mapfiles::LineKind kind, std::uint8_t rank, const std::vector<GeoPoint>& points);
  void AddTown(const SourceTown& town);

  // The tiles, in whole units of the file (1/65536°) without repeated points: rings
  // by rising level, lines by kind and rank, towns by falling population.
  std::vector<mapfiles::DetailTile> Tiles() const;

 private:
  // A line of a tile, in degrees from the tile's south-west corner.
  struct TileLine {
    mapfiles::LineKind kind;
    std::uint8_t rank;
    std::vector<GeoPoint> points;
  };
  // What a tile gathers, in degrees from its south-west corner.
  struct Work {
    int coveringLevel = 0;  // the deepest level of a ring that covers the tile whole
    std::vector<LevelRing> rings;
    std::vector<TileLine> lines;
    std::vector<SourceTown> towns;
  };
  using Corner = std::pair<int, int>;  // south, west: the file's order

  // The tile whose column is x0 … x0 + 1 of a ring's unwrapped longitudes.
  Work& At(int x0, int south);
  void ClipInto(std::vector<GeoPoint> ring, int level, int x0, int x1, int y0, int y1);
  void EmitRing(const std::vector<GeoPoint>& ring, int level, int x0, int south);
  void EmitLine(mapfiles::LineKind kind, std::uint8_t rank, std::vector<GeoPoint> points, int x0, int south);

  std::map<Corner, Work> tiles_;
};

}  // namespace mapgen::detail_tiles
