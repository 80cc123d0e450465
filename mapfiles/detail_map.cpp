#include "mapfiles/detail_map.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <tuple>
#include <utility>

#include "base/io_error.h"
#include "base/message_text.h"
#include "base/replacing_file.h"

// The detail map file. Every integer is little-endian; offsets count bytes from the
// file's start.
//
// Header, 16 bytes:
//    0  8 bytes  magic "SPDETAIL"
//    8  u16      format version, 1
//   10  u16      0
//   12  u32      number of stored tiles, at most 360 · 180
//
// Tile index, right after the header: one entry of 14 bytes for each stored tile, by
// rising south and, within a row, by rising west, each tile once:
//    0  i16      west edge, degrees east, −180 … 179
//    2  i16      south edge, degrees north, −90 … 89
//    4  u32      offset of the tile's record, not inside header or index
//    8  u32      length of the record in bytes, ending within the file; 0 for a tile of
//                bare ground without content
//   12  u8       ground, the Surface where no ring covers the tile: 0 water, 1 land
//   13  u8       0
// A tile that the index does not hold is open water without content.
//
// Tile record, exactly its length long:
//   varint ringCount, then each ring:   u8 level 1 … 4 (not falling from ring to ring),
//                                       varint n ≥ 3, n points (a run)
//   varint lineCount, then each line:   u8 kind (0 river, 1 border), u8 rank ≥ 1,
//                                       varint n ≥ 2, n points (a run)
//   varint townCount, then each town:   varint population (not rising from town to
//                                       town), varint name length 1 … 64, the name's
//                                       Latin-1 bytes, one point (x and y as varints)
//
// A point is x = (lon − west) · 2^16 and y = (lat − south) · 2^16, whole units of
// 1/65536° (1.7 m of latitude) from the tile's south-west corner, each in 0 … 65536
// (the far edges included). A run of points holds its first point as two varints and
// each further one as the zig-zag varints of its steps dx and dy from the one before.
//
// A varint is LEB128: seven bits a byte, the lowest first, the top bit set on every
// byte but the last; at most five bytes, at most 2^32 − 1. A zig-zag varint holds the
// signed d as 2d for d ≥ 0 and −2d − 1 for d < 0, so small steps of either sign take
// one byte.

namespace mapfiles {

namespace {

constexpr std::array<std::uint8_t, 8> Magic = {'S', 'P', 'D', 'E', 'T', 'A', 'I', 'L'};
constexpr std::uint16_t Version = 1;
constexpr std::size_t HeaderSize = 16;
constexpr std::size_t EntrySize = 14;
constexpr std::uint32_t MaxTiles = 360 * 180;
constexpr std::int32_t Unit = 65536;  // coordinate units in a degree
constexpr std::uint32_t MaxNameLength = 64;
constexpr std::uint8_t MaxLevel = 4;
// How far a point handed to the writer may lie outside its tile and still be put on
// its edge: a float near 180° keeps only about one unit.
constexpr long MaxOutside = 2;

std::uint32_t U16At(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t U32At(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::int16_t I16At(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16At(b, at)));
}

std::string TileName(std::int32_t west, std::int32_t south) {
  return "Kachel " + std::to_string(west) + "/" + std::to_string(south);
}

// The decoder of one tile record: every read checks the bytes left, every count is
// weighed against them before anything is allocated.
class RecordReader {
 public:
  RecordReader(std::span<const std::uint8_t> bytes, const std::string& fileName, std::string tileName)
      : bytes_(bytes), fileName_(fileName), tileName_(std::move(tileName)) {}

  [[noreturn]] void Refuse(const std::string& what) const {
    throw base::IoError(fileName_, "gelesen", tileName_ + ": " + what);
  }

  std::uint8_t Byte() {
    if (at_ == bytes_.size()) Refuse("die Kachel endet zu fr\xFCh");
    return bytes_[at_++];
  }

  std::uint32_t Varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const std::uint8_t b = Byte();
      value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) {
        if (value > std::numeric_limits<std::uint32_t>::max()) break;
        return static_cast<std::uint32_t>(value);
      }
    }
    Refuse("Zahl zu gro\xDF");
  }

  std::int64_t ZigZag() {
    const std::uint32_t z = Varint();
    return (z & 1u) != 0 ? -static_cast<std::int64_t>(z >> 1) - 1 : static_cast<std::int64_t>(z >> 1);
  }

  // A count of items of at least minBytes bytes each, that the rest can hold.
  std::size_t Count(std::size_t minBytes, const char* what) {
    const std::uint32_t n = Varint();
    if (n > (bytes_.size() - at_) / minBytes) Refuse(std::string(what) + ": mehr, als die Kachel fasst");
    return n;
  }

  std::size_t Remaining() const { return bytes_.size() - at_; }

  // One coordinate of a point, checked to lie on the tile.
  static bool OnTile(std::int64_t units) { return units >= 0 && units <= Unit; }

  DetailPoint Point(std::int32_t west, std::int32_t south, std::int64_t x, std::int64_t y) const {
    if (!OnTile(x) || !OnTile(y))
      Refuse("Punkt au\xDF"
             "erhalb der Kachel");
    return {static_cast<float>(west + static_cast<double>(x) / Unit),
            static_cast<float>(south + static_cast<double>(y) / Unit)};
  }

  std::vector<DetailPoint> Run(std::int32_t west, std::int32_t south, std::size_t minCount) {
    const std::size_t n = Count(2, "Punkte");
    if (n < minCount) Refuse("zu wenige Punkte");
    std::vector<DetailPoint> points;
    points.reserve(n);
    std::int64_t x = Varint();
    std::int64_t y = Varint();
    points.push_back(Point(west, south, x, y));
    for (std::size_t i = 1; i < n; ++i) {
      x += ZigZag();
      y += ZigZag();
      points.push_back(Point(west, south, x, y));
    }
    return points;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  const std::string& fileName_;
  std::string tileName_;
};

// The tiles' corners, whole degrees, that the span low … high touches, within first … last.
std::pair<std::int32_t, std::int32_t> TileSpan(double low, double high, std::int32_t first, std::int32_t last) {
  const double from = std::clamp(std::floor(low), static_cast<double>(first), static_cast<double>(last));
  const double to = std::clamp(std::ceil(high) - 1.0, from, static_cast<double>(last));
  return {static_cast<std::int32_t>(from), static_cast<std::int32_t>(to)};
}

// --- writing ---

class RecordWriter {
 public:
  RecordWriter(std::vector<std::uint8_t>& out, const std::string& fileName, const DetailTile& tile)
      : out_(out), fileName_(fileName), tile_(tile) {}

  [[noreturn]] void Refuse(const std::string& what) const {
    throw base::IoError(fileName_, "geschrieben", TileName(tile_.west, tile_.south) + ": " + what);
  }

  void Byte(std::uint8_t b) { out_.push_back(b); }

  void Varint(std::uint32_t value) {
    while (value >= 0x80) {
      out_.push_back(static_cast<std::uint8_t>(value | 0x80));
      value >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(value));
  }

  void ZigZag(std::int32_t d) {
    Varint(d >= 0 ? static_cast<std::uint32_t>(d) << 1 : (static_cast<std::uint32_t>(-(d + 1)) << 1) | 1u);
  }

  void Count(std::size_t n) {
    if (n > std::numeric_limits<std::uint32_t>::max()) Refuse("zu viele Eintr\xE4ge");
    Varint(static_cast<std::uint32_t>(n));
  }

  // The units of a coordinate from the tile's edge, put on the edge when it lies
  // just outside.
  std::int32_t Units(float degrees, std::int32_t edge) const {
    if (!std::isfinite(degrees)) Refuse("Punkt ohne endliche Koordinaten");
    const long units = std::lround((static_cast<double>(degrees) - edge) * Unit);
    if (units < -MaxOutside || units > Unit + MaxOutside)
      Refuse("Punkt au\xDF"
             "erhalb der Kachel");
    return static_cast<std::int32_t>(std::clamp<long>(units, 0, Unit));
  }

  void Run(const std::vector<DetailPoint>& points, std::size_t minCount) {
    if (points.size() < minCount) Refuse("zu wenige Punkte");
    Count(points.size());
    std::int32_t lastX = 0;
    std::int32_t lastY = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const std::int32_t x = Units(points[i].lonDeg, tile_.west);
      const std::int32_t y = Units(points[i].latDeg, tile_.south);
      if (i == 0) {
        Varint(static_cast<std::uint32_t>(x));
        Varint(static_cast<std::uint32_t>(y));
      } else {
        ZigZag(x - lastX);
        ZigZag(y - lastY);
      }
      lastX = x;
      lastY = y;
    }
  }

  void Tile() {
    Count(tile_.shores.size());
    std::uint8_t lastLevel = 1;
    for (const ShorePolygon& shore : tile_.shores) {
      if (shore.level < lastLevel || shore.level > MaxLevel) Refuse("Ringe nicht nach Ebene 1 bis 4 geordnet");
      lastLevel = shore.level;
      Byte(shore.level);
      Run(shore.ring, 3);
    }
    Count(tile_.lines.size());
    for (const DetailLine& line : tile_.lines) {
      if (line.kind != LineKind::River && line.kind != LineKind::Border) Refuse("unbekannte Linienart");
      if (line.rank == 0) Refuse("Linie ohne Rang");
      Byte(static_cast<std::uint8_t>(line.kind));
      Byte(line.rank);
      Run(line.points, 2);
    }
    Count(tile_.towns.size());
    std::uint32_t lastPopulation = std::numeric_limits<std::uint32_t>::max();
    for (const DetailTown& town : tile_.towns) {
      if (town.population > lastPopulation) Refuse("Orte nicht nach fallender Einwohnerzahl geordnet");
      lastPopulation = town.population;
      if (town.name.empty() || town.name.size() > MaxNameLength) Refuse("Ortsname leer oder l\xE4nger als 64 Bytes");
      Varint(town.population);
      Count(town.name.size());
      out_.insert(out_.end(), town.name.begin(), town.name.end());
      Varint(static_cast<std::uint32_t>(Units(town.place.lonDeg, tile_.west)));
      Varint(static_cast<std::uint32_t>(Units(town.place.latDeg, tile_.south)));
    }
  }

 private:
  std::vector<std::uint8_t>& out_;
  const std::string& fileName_;
  const DetailTile& tile_;
};

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool Empty(const DetailTile& tile) { return tile.shores.empty() && tile.lines.empty() && tile.towns.empty(); }

}  // namespace

DetailMap::DetailMap(std::string path) : path_(std::move(path)) {
  base::OpenedFile opened = base::OpenRegularFile(path_);
  if (!opened.stream) throw base::IoError(path_, "gelesen", opened.reason);
  file_ = std::move(opened.stream);
  const auto refuse = [this](const std::string& what) { throw base::IoError(path_, "gelesen", what); };
  errno = 0;
  if (std::fseek(file_.get(), 0, SEEK_END) != 0) refuse(base::SystemReason(errno));
  const long size = std::ftell(file_.get());
  if (size < 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) refuse(base::SystemReason(errno));
  fileSize_ = static_cast<std::uint64_t>(size);

  std::array<std::uint8_t, HeaderSize> header{};
  if (fileSize_ < HeaderSize || std::fread(header.data(), 1, HeaderSize, file_.get()) != HeaderSize)
    refuse("die Datei endet mitten im Kopf");
  if (!std::equal(Magic.begin(), Magic.end(), header.begin())) refuse("keine Detailkarte");
  if (U16At(header, 8) != Version) refuse("Version " + std::to_string(U16At(header, 8)) + ", lesbar ist 1");
  const std::uint32_t count = U32At(header, 12);
  if (count > MaxTiles) refuse(std::to_string(count) + " Kacheln, mehr als die Erde hat");
  const std::uint64_t indexEnd = HeaderSize + std::uint64_t{count} * EntrySize;
  if (indexEnd > fileSize_) refuse("die Datei endet mitten im Kachelverzeichnis");

  std::vector<std::uint8_t> entries(count * EntrySize);
  if (std::fread(entries.data(), 1, entries.size(), file_.get()) != entries.size())
    refuse("die Datei endet mitten im Kachelverzeichnis");
  index_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> e(entries.data() + i * EntrySize, EntrySize);
    const IndexEntry entry{I16At(e, 0), I16At(e, 2), static_cast<Surface>(e[12]), U32At(e, 4), U32At(e, 8)};
    const std::string where = "Kachelverzeichnis, Eintrag " + std::to_string(i + 1) + ": ";
    if (entry.west < -180 || entry.west > 179 || entry.south < -90 || entry.south > 89)
      refuse(where + "Ecke au\xDF"
                     "erhalb der Erde");
    if (e[12] > 1 || e[13] != 0) refuse(where + "unbekannter Grund");
    if (!index_.empty() && std::tie(index_.back().south, index_.back().west) >= std::tie(entry.south, entry.west))
      refuse(where + "nicht nach S\xFC"
                     "den und Westen geordnet");
    if (entry.offset < indexEnd || std::uint64_t{entry.offset} + entry.length > fileSize_)
      refuse(where + "Kachel au\xDF"
                     "erhalb der Datei");
    index_.push_back(entry);
  }
}

DetailTile DetailMap::ReadTile(const IndexEntry& entry) const {
  DetailTile tile;
  tile.west = entry.west;
  tile.south = entry.south;
  tile.ground = entry.ground;
  if (entry.length == 0) return tile;
  std::vector<std::uint8_t> bytes(entry.length);
  errno = 0;
  if (std::fseek(file_.get(), static_cast<long>(entry.offset), SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
    const bool failed = std::ferror(file_.get()) != 0;
    std::clearerr(file_.get());
    throw base::IoError(
        path_, "gelesen",
        failed ? base::SystemReason(errno) : TileName(entry.west, entry.south) + ": die Datei endet zu fr\xFCh");
  }

  RecordReader reader(bytes, path_, TileName(entry.west, entry.south));
  tile.shores.resize(reader.Count(4, "Ringe"));
  std::uint8_t lastLevel = 1;
  for (ShorePolygon& shore : tile.shores) {
    shore.level = reader.Byte();
    if (shore.level < lastLevel || shore.level > MaxLevel) reader.Refuse("Ringe nicht nach Ebene 1 bis 4 geordnet");
    lastLevel = shore.level;
    shore.ring = reader.Run(entry.west, entry.south, 3);
  }
  tile.lines.resize(reader.Count(5, "Linien"));
  for (DetailLine& line : tile.lines) {
    const std::uint8_t kind = reader.Byte();
    if (kind > 1) reader.Refuse("unbekannte Linienart");
    line.kind = static_cast<LineKind>(kind);
    line.rank = reader.Byte();
    if (line.rank == 0) reader.Refuse("Linie ohne Rang");
    line.points = reader.Run(entry.west, entry.south, 2);
  }
  tile.towns.resize(reader.Count(5, "Orte"));
  std::uint32_t lastPopulation = std::numeric_limits<std::uint32_t>::max();
  for (DetailTown& town : tile.towns) {
    town.population = reader.Varint();
    if (town.population > lastPopulation) reader.Refuse("Orte nicht nach fallender Einwohnerzahl geordnet");
    lastPopulation = town.population;
    const std::uint32_t length = reader.Varint();
    if (length == 0 || length > MaxNameLength || length > reader.Remaining())
      reader.Refuse("Ortsname leer, zu lang oder abgeschnitten");
    for (std::uint32_t i = 0; i < length; ++i) town.name += static_cast<char>(reader.Byte());
    const std::int64_t x = reader.Varint();
    const std::int64_t y = reader.Varint();
    town.place = reader.Point(entry.west, entry.south, x, y);
  }
  if (reader.Remaining() != 0) reader.Refuse("Bytes nach dem Ende der Kachel");
  return tile;
}

std::vector<DetailTile> DetailMap::ReadTiles(const DetailBox& box) const {
  std::vector<DetailTile> tiles;
  if (!std::isfinite(box.west) || !std::isfinite(box.east) || !std::isfinite(box.south) || !std::isfinite(box.north))
    return tiles;
  const auto [firstWest, lastWest] = TileSpan(box.west, box.east, -180, 179);
  const auto [firstSouth, lastSouth] = TileSpan(box.south, box.north, -90, 89);
  for (std::int32_t south = firstSouth; south <= lastSouth; ++south) {
    for (std::int32_t west = firstWest; west <= lastWest; ++west) {
      const auto found = std::lower_bound(index_.begin(), index_.end(), std::pair{south, west},
                                          [](const IndexEntry& e, const std::pair<std::int32_t, std::int32_t>& key) {
                                            return std::pair<std::int32_t, std::int32_t>{e.south, e.west} < key;
                                          });
      if (found != index_.end() && found->south == south && found->west == west) {
        tiles.push_back(ReadTile(*found));
      } else {
        DetailTile water;
        water.west = static_cast<std::int16_t>(west);
        water.south = static_cast<std::int16_t>(south);
        tiles.push_back(std::move(water));
      }
    }
  }
  return tiles;
}

void WriteDetailMap(const std::string& path, const std::vector<DetailTile>& tiles) {
  std::vector<const DetailTile*> stored;
  for (const DetailTile& tile : tiles) {
    if (tile.west < -180 || tile.west > 179 || tile.south < -90 || tile.south > 89)
      throw base::IoError(path, "geschrieben",
                          TileName(tile.west, tile.south) + ": Ecke au\xDF"
                                                            "erhalb der Erde");
    if (tile.ground != Surface::Water || !Empty(tile)) stored.push_back(&tile);
  }
  std::sort(stored.begin(), stored.end(), [](const DetailTile* a, const DetailTile* b) {
    return std::tie(a->south, a->west) < std::tie(b->south, b->west);
  });
  for (std::size_t i = 1; i < stored.size(); ++i)
    if (stored[i - 1]->south == stored[i]->south && stored[i - 1]->west == stored[i]->west)
      throw base::IoError(path, "geschrieben", TileName(stored[i]->west, stored[i]->south) + ": doppelt");

  const std::size_t indexEnd = HeaderSize + stored.size() * EntrySize;
  std::vector<std::uint8_t> bytes(indexEnd, 0);
  std::copy(Magic.begin(), Magic.end(), bytes.begin());
  PutU16(bytes, 8, Version);
  PutU32(bytes, 12, static_cast<std::uint32_t>(stored.size()));
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const DetailTile& tile = *stored[i];
    const std::size_t offset = bytes.size();
    if (!Empty(tile)) RecordWriter(bytes, path, tile).Tile();
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
      throw base::IoError(path, "geschrieben", "mehr als 4 GiB");
    const std::size_t at = HeaderSize + i * EntrySize;
    PutU16(bytes, at, static_cast<std::uint16_t>(tile.west));
    PutU16(bytes, at + 2, static_cast<std::uint16_t>(tile.south));
    PutU32(bytes, at + 4, static_cast<std::uint32_t>(offset));
    PutU32(bytes, at + 8, static_cast<std::uint32_t>(bytes.size() - offset));
    bytes[at + 12] = static_cast<std::uint8_t>(tile.ground);
  }
  base::ReplacingFile file(path);
  std::fwrite(bytes.data(), 1, bytes.size(), file.File());
  file.Commit();
}

}  // namespace mapfiles
