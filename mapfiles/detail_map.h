#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"

// The detail map: shorelines, rivers, borders and towns for walks of a few dozen
// kilometres, in tiles of one degree of longitude by one degree of latitude, so
// that a view reads only the few tiles it touches.
//
// The file's layout (header, tile index, tile records, coordinate coding) is
// documented in detail_map.cpp beside the code that reads it.
//
// Coordinates are degrees, east longitude in −180 … 180 and latitude in −90 … 90,
// held as float like the other map points: at 1e-5° (about a metre) a float is far
// finer than the data.

namespace mapfiles {

inline constexpr std::string_view DetailMapFile = "DETAIL.BIN";

struct DetailPoint {
  float lonDeg;  // degrees, east positive
  float latDeg;  // degrees, north positive
};

// What a piece of ground is, for the light tint that tells land from water.
enum class Surface : std::uint8_t { Water = 0, Land = 1 };

// A closed shoreline ring clipped to its tile (the last point joins the first; the
// tile's edges close what the clipping cut), with the level of what it encloses as
// GSHHG counts it: 1 land, 2 lake, 3 island in a lake, 4 pond on such an island.
// Odd levels enclose land, even ones water; a tile's rings are stored by rising
// level, so filling them in that order over the tile's ground paints the surface.
struct ShorePolygon {
  std::uint8_t level;
  std::vector<DetailPoint> ring;
};

enum class LineKind : std::uint8_t {
  River = 0,   // rivers and canals (WDBII), rank 1 = the largest
  Border = 1,  // national borders (WDBII), rank 1 = settled land borders
};

// An open polyline cut at its tile's edges.
struct DetailLine {
  LineKind kind;
  std::uint8_t rank;  // WDBII class within the kind, 1 = most important
  std::vector<DetailPoint> points;
};

struct DetailTown {
  std::string name;  // Latin-1, as the window draws it
  DetailPoint place;
  std::uint32_t population;
};

// One tile: the square west … west + 1 by south … south + 1 degrees.
struct DetailTile {
  std::int16_t west;   // degrees, −180 … 179
  std::int16_t south;  // degrees, −90 … 89
  // The surface where no ring of the tile covers it: the tile's whole surface when no
  // shoreline crosses it (open sea, or inland).
  Surface ground = Surface::Water;
  std::vector<ShorePolygon> shores;  // by rising level
  std::vector<DetailLine> lines;
  std::vector<DetailTown> towns;  // by falling population
};

// A box in degrees, west < east and south < north, within −180 … 180 and −90 … 90.
struct DetailBox {
  double west, east, south, north;
};

// An open detail map file: the header and the tile index are read when it is
// opened, the tiles of a view when asked for. A damaged file is refused with
// base::IoError ("gelesen") naming it, when opened or when a damaged tile is read.
class DetailMap {
 public:
  // Opens path (as base::OpenRegularFile does) and reads its header and index.
  explicit DetailMap(std::string path);

  // Every tile that the box touches, south to north and west to east within a row,
  // decoded; a tile the file does not hold comes back as open water without content.
  std::vector<DetailTile> ReadTiles(const DetailBox& box) const;

  const std::string& path() const { return path_; }

 private:
  // Where a stored tile's record lies in the file (detail_map.cpp describes the index).
  struct IndexEntry {
    std::int16_t west;
    std::int16_t south;
    Surface ground;
    std::uint32_t offset;  // bytes from the file's start
    std::uint32_t length;  // bytes; 0 for bare ground
  };

  DetailTile ReadTile(const IndexEntry& entry) const;

  std::string path_;
  base::InputFile file_;           // open while the map lives; ReadTiles seeks in it, from one thread
  std::uint64_t fileSize_ = 0;     // as when opened
  std::vector<IndexEntry> index_;  // by rising south, then west
};

// Writes the tiles to path, replacing it whole (base::ReplacingFile); a tile that
// is not given is open water. Two calls with the same tiles write the same bytes.
void WriteDetailMap(const std::string& path, const std::vector<DetailTile>& tiles);

}  // namespace mapfiles
