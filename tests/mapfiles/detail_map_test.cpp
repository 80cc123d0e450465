/*
 * Writes small detail maps into a temporary folder, reads them back by view and compares the
 * tiles, which checks writer and reader against each other. Files put together byte by byte then
 * check the reader alone, against the layout that OneTileFile and ValidRecord spell out. Damage is
 * tested by changing or cutting such a valid file and expecting an IoError with a matching reason.
 * The offsets in those cases count from that layout, so a change to ValidRecord shifts them. The
 * last test reads the shipped map instead and needs no temporary folder.
 */
#include "mapfiles/detail_map.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/io_error.h"
#include "tests/support/temporary_directory.h"

namespace mapfiles {
namespace {

using test_support::InTemporaryFolder;
using test_support::ReadBytes;
using test_support::WriteBytes;
namespace fs = std::filesystem;

// A power of two, so a float holds it exactly. Between 128 and 180 degrees neighbouring floats lie
// just as far apart, which makes a tighter tolerance pointless there.
constexpr float Unit = 1.0f / 65536.0f;  // degrees, the file's step

using Corner = std::pair<int, int>;  // west, south

// Keeps the order of the tiles, so comparing corners also checks the order in which ReadTiles
// returns them.
std::vector<Corner> CornersOf(const std::vector<DetailTile>& tiles) {
  std::vector<Corner> corners;
  for (const DetailTile& tile : tiles) corners.emplace_back(tile.west, tile.south);
  return corners;
}

void ExpectNear(const std::vector<DetailPoint>& got, const std::vector<DetailPoint>& expected) {
  // A failed ASSERT leaves this helper but not the calling test; it keeps the loop from indexing
  // past the shorter vector.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].lonDeg, expected[i].lonDeg, Unit) << "point " << i;
    EXPECT_NEAR(got[i].latDeg, expected[i].latDeg, Unit) << "point " << i;
  }
}

// A coast tile at Lisbon: the land ring closed along the tile's edges, a lake and an
// island in it, a river, a border on the tile's far corner, two towns.
DetailTile CoastTile() {
  // Points may lie on the tile's east and north edges: longitude -9.0 is 65536 steps from west
  // -10, as latitude 39.0 is from south 38. Rings stand in order of level and the larger town
  // comes first; TheWriterRefusesWhatTheFileCannotHold swaps two of each and expects a refusal.
  return {
      .west = -10,
      .south = 38,
      .ground = Surface::Water,
      .shores = {{1, {{-9.5f, 38.0f}, {-9.0f, 38.0f}, {-9.0f, 39.0f}, {-9.42f, 39.0f}, {-9.13f, 38.71f}}},
                 {2, {{-9.2f, 38.8f}, {-9.1f, 38.8f}, {-9.1f, 38.9f}}},
                 {3, {{-9.15f, 38.82f}, {-9.12f, 38.82f}, {-9.12f, 38.85f}}}},
      .lines = {{LineKind::River, 1, {{-9.0f, 38.95f}, {-9.3f, 38.7f}, {-9.31f, 38.71f}}},
                {LineKind::Border, 1, {{-9.05f, 38.99f}, {-9.0f, 39.0f}}}},
      .towns = {{"Lissabon", {-9.13333f, 38.71667f}, 517802}, {"Almada", {-9.15f, 38.68f}, 101000}},
  };
}

// A tile without content.
DetailTile Bare(int west, int south, Surface ground) {
  DetailTile tile;
  // An int16 holds 180 as well, so a west beyond the earth reaches the writer unaltered and it is
  // the writer that refuses it.
  tile.west = static_cast<std::int16_t>(west);
  tile.south = static_cast<std::int16_t>(south);
  tile.ground = ground;
  return tile;
}

class DetailMapTest : public InTemporaryFolder {
 protected:
  void SetUp() override {
    InTemporaryFolder::SetUp();
    path_ = File("DETAIL.BIN");
  }

  std::string path_;
};

TEST_F(DetailMapTest, TilesComeBackAsWrittenAndDeterministically) {
  const DetailTile coast = CoastTile();
  const DetailTile inland = Bare(-9, 38, Surface::Land);
  // The far corner of the world: points on the tile's east and north edges.
  const DetailTile corner{.west = 179,
                          .south = 89,
                          .ground = Surface::Land,
                          .shores = {},
                          .lines = {{LineKind::Border, 2, {{179.5f, 89.0f}, {180.0f, 90.0f}}}},
                          .towns = {}};
  // The bytes are kept before the second call replaces the file. Equality then shows both that the
  // writer puts the tiles in one order and that nothing in the file varies from one write to the
  // next.
  WriteDetailMap(path_, {coast, inland, corner, Bare(0, 0, Surface::Water)});
  const std::vector<std::uint8_t> first = ReadBytes(path_);
  WriteDetailMap(path_, {corner, Bare(0, 0, Surface::Water), inland, coast});
  EXPECT_EQ(ReadBytes(path_), first) << "the order of the tiles given makes no difference";

  const DetailMap map(path_);
  // A box is given as west, east, south, north. -9.9 falls in column -10, -8.1 in column -9 and
  // both latitudes in row 38, so two of the four stored tiles come back.
  const std::vector<DetailTile> tiles = map.ReadTiles({-9.9, -8.1, 38.2, 38.9});
  ASSERT_EQ(CornersOf(tiles), (std::vector<Corner>{{-10, 38}, {-9, 38}}));
  const DetailTile& read = tiles[0];
  EXPECT_EQ(read.ground, Surface::Water);
  ASSERT_EQ(read.shores.size(), coast.shores.size());
  for (std::size_t i = 0; i < coast.shores.size(); ++i) {
    EXPECT_EQ(read.shores[i].level, coast.shores[i].level);
    ExpectNear(read.shores[i].ring, coast.shores[i].ring);
  }
  ASSERT_EQ(read.lines.size(), coast.lines.size());
  for (std::size_t i = 0; i < coast.lines.size(); ++i) {
    EXPECT_EQ(read.lines[i].kind, coast.lines[i].kind);
    EXPECT_EQ(read.lines[i].rank, coast.lines[i].rank);
    ExpectNear(read.lines[i].points, coast.lines[i].points);
  }
  ASSERT_EQ(read.towns.size(), 2u);
  EXPECT_EQ(read.towns[0].name, "Lissabon");
  EXPECT_EQ(read.towns[0].population, 517802u);
  ExpectNear({read.towns[1].place}, {coast.towns[1].place});

  EXPECT_EQ(tiles[1].ground, Surface::Land) << "inland: land without rings";
  EXPECT_TRUE(tiles[1].shores.empty() && tiles[1].lines.empty() && tiles[1].towns.empty());

  // East 180 and north 90 are whole degrees at the end of the world; they must not ask for a
  // column 180 or a row 90, which do not exist.
  const std::vector<DetailTile> far = map.ReadTiles({179.2, 180.0, 89.5, 90.0});
  ASSERT_EQ(CornersOf(far), (std::vector<Corner>{{179, 89}}));
  ASSERT_EQ(far[0].lines.size(), 1u);
  ExpectNear(far[0].lines[0].points, corner.lines[0].points);
}

TEST_F(DetailMapTest, AViewGetsTheTilesItTouchesAndATileNotStoredIsWater) {
  WriteDetailMap(path_, {CoastTile()});
  const DetailMap map(path_);
  struct Case {
    const char* name;
    DetailBox box;
    std::vector<Corner> corners;  // south to north, west to east in a row
  };
  // Rounding down alone would put east -9.0 in column -9 and north 39.0 in row 39. The second case
  // requires that an upper bound on a whole degree leaves that next column and row out.
  const Case cases[] = {
      {"inside one tile", {-9.6, -9.2, 38.5, 38.9}, {{-10, 38}}},
      {"an edge on a whole degree touches only the tile inside", {-10.0, -9.0, 38.0, 39.0}, {{-10, 38}}},
      {"four tiles around a corner", {-9.1, -8.9, 38.9, 39.1}, {{-10, 38}, {-9, 38}, {-10, 39}, {-9, 39}}},
      {"the world's edges", {-180.0, -179.5, -90.0, -89.5}, {{-180, -90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<DetailTile> tiles = map.ReadTiles(c.box);
    EXPECT_EQ(CornersOf(tiles), c.corners);
    for (const DetailTile& tile : tiles) {
      // Just one tile was written, so the others in the answer are made up by the reader: water,
      // with no shores, lines or towns.
      if (tile.west == -10 && tile.south == 38) {
        EXPECT_EQ(tile.shores.size(), 3u);
      } else {
        EXPECT_EQ(tile.ground, Surface::Water);
        EXPECT_TRUE(tile.shores.empty() && tile.lines.empty() && tile.towns.empty());
      }
    }
  }
}

// The record of one tile at 0/0 (ground land) behind its header and index, as the
// format lays them out.
std::vector<std::uint8_t> OneTileFile(const std::vector<std::uint8_t>& record) {
  // Header of 16 bytes: eight of magic, then the version at byte 8 and the tile count at byte 12,
  // both low byte first.
  std::vector<std::uint8_t> bytes = {'S', 'P', 'D', 'E', 'T', 'A', 'I', 'L', 1, 0, 0, 0, 1, 0, 0, 0};
  const auto length = static_cast<std::uint8_t>(record.size());
  // Index entry of 14 bytes, at 16 to 29: west, south, the record's offset at byte 20, its length
  // at byte 24 and the ground at byte 28. The offset is 30 because 16 + 14 bytes precede the
  // record. The length is filled into one byte, so a record here may have at most 255 bytes.
  const std::vector<std::uint8_t> entry = {0, 0, 0, 0, 30, 0, 0, 0, length, 0, 0, 0, 1, 0};
  bytes.insert(bytes.end(), entry.begin(), entry.end());
  bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

// A ring of level 1, a river and a town, coded by hand; its bytes start at offset 30
// of OneTileFile.
const std::vector<std::uint8_t> ValidRecord = {
    1,    1,    3,    0,    0,                                  // one ring, level 1, three points, the first (0, 0)
    0x80, 0x80, 0x08, 0,                                        // step (+65536, 0) to the south-east corner
    0xff, 0xff, 0x07, 0x80, 0x80, 0x08,                         // step (−65536, +65536) to the north-west corner
    1,    0,    1,    2,    0x80, 0x80, 0x02, 0,                // one river of rank 1, two points, the first (32768, 0)
    0,    2,                                                    // step (0, +1)
    1,    0x90, 0x4e, 5,    'E',  's',  's',  'e', 'n', 7, 9};  // one town of 10000 at (7, 9)

TEST_F(DetailMapTest, TheHandCodedRecordReadsAsTheFormatSays) {
  WriteBytes(path_, OneTileFile(ValidRecord));
  // The view lies inside tile 0/0, so the record is decoded whole although the box holds none of
  // its points.
  const std::vector<DetailTile> tiles = DetailMap(path_).ReadTiles({0.1, 0.2, 0.1, 0.2});
  ASSERT_EQ(tiles.size(), 1u);
  const DetailTile& tile = tiles[0];
  EXPECT_EQ(tile.ground, Surface::Land);
  ASSERT_EQ(tile.shores.size(), 1u);
  ExpectNear(tile.shores[0].ring, {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}});
  ASSERT_EQ(tile.lines.size(), 1u);
  ExpectNear(tile.lines[0].points, {{0.5f, 0.0f}, {0.5f, Unit}});
  ASSERT_EQ(tile.towns.size(), 1u);
  EXPECT_EQ(tile.towns[0].name, "Essen");
  EXPECT_EQ(tile.towns[0].population, 10000u);
  ExpectNear({tile.towns[0].place}, {{7 * Unit, 9 * Unit}});
}

TEST_F(DetailMapTest, ADamagedFileIsRefusedNamingIt) {
  const std::vector<std::uint8_t> valid = OneTileFile(ValidRecord);
  // Works on a copy, so each case differs from the valid file in a single byte.
  const auto changed = [&valid](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = valid;
    bytes[at] = value;
    return bytes;
  };
  const auto cut = [&valid](std::size_t size) {
    return std::vector<std::uint8_t>(valid.begin(), valid.begin() + size);
  };
  // The index entry gets the length that fits the record, so a refusal comes from the record's
  // content and not from its place in the file.
  const auto withRecord = [](std::vector<std::uint8_t> record) { return OneTileFile(record); };
  std::vector<std::uint8_t> record = ValidRecord;
  // The index counts this extra byte as part of the record, so the reader finishes the last town
  // with one byte left over.
  record.push_back(0);
  const std::vector<std::uint8_t> trailing = OneTileFile(record);
  WriteDetailMap(path_, {CoastTile(), Bare(-9, 38, Surface::Land)});
  std::vector<std::uint8_t> unsorted = ReadBytes(path_);
  // Swaps the two 14-byte index entries, at 16 and at 30. The records stay where they are and each
  // entry still points to its own, so the order is the one thing wrong.
  std::swap_ranges(unsorted.begin() + 16, unsorted.begin() + 30, unsorted.begin() + 30);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;  // a part of the refusal's reason (Latin-1)
  };
  // Reasons are split after \xDF because a hex escape takes in every hex digit that follows, and
  // the e of "erhalb" is one. Some values traced: 1 in byte 15 makes the count 16777217, above the
  // 360 * 180 = 64800 tiles of the earth; 0x09 in byte 37 makes the step 147456 / 2 = 73728, past
  // the edge at 65536; 1 in byte 38 is a step of -1 from latitude 0.
  const Case cases[] = {
      {"empty", {}, "mitten im Kopf"},
      {"cut in the header", cut(10), "mitten im Kopf"},
      {"cut in the index", cut(20), "mitten im Kachelverzeichnis"},
      {"cut in the tile", cut(valid.size() - 1),
       "Kachel au\xDF"
       "erhalb der Datei"},
      {"another magic", changed(0, 'X'), "keine Detailkarte"},
      {"another version", changed(8, 2), "Version 2"},
      {"more tiles than the file holds", changed(13, 1), "mitten im Kachelverzeichnis"},
      {"more tiles than the earth has", changed(15, 1), "mehr als die Erde hat"},
      {"west beyond 179", changed(16, 180),
       "Ecke au\xDF"
       "erhalb der Erde"},
      {"unknown ground", changed(28, 2), "unbekannter Grund"},
      {"index not by south and west", unsorted, "Eintrag 2: nicht nach"},
      {"record inside the index", changed(20, 16),
       "Kachel au\xDF"
       "erhalb der Datei"},
      {"record beyond the end", changed(24, 60),
       "Kachel au\xDF"
       "erhalb der Datei"},
      {"bytes after the tile's end", trailing, "Bytes nach dem Ende"},
      {"more rings than the tile holds", changed(30, 40), "Ringe: mehr"},
      {"ring of two points", changed(32, 2), "zu wenige Punkte"},
      {"level 5", changed(31, 5), "Ebene 1 bis 4"},
      {"step beyond the tile's edge", changed(37, 0x09),
       "Punkt au\xDF"
       "erhalb der Kachel"},
      {"step below the tile's edge", changed(38, 1),
       "Punkt au\xDF"
       "erhalb der Kachel"},
      {"unknown line kind", changed(46, 2), "unbekannte Linienart"},
      {"line without rank", changed(47, 0), "ohne Rang"},
      {"varint of six bytes", withRecord({0xff, 0xff, 0xff, 0xff, 0xff, 0x01}), "Zahl zu gro\xDF"},
      {"name longer than the tile", changed(58, 30), "Ortsname"},
      {"empty name", withRecord({0, 0, 1, 5, 0, 0, 0, 0}), "Ortsname"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path_, c.bytes);
    try {
      // Opening and reading stand in one try block, so a case may be refused at either stage. The
      // view spans the whole world to have each stored record decoded.
      const DetailMap map(path_);
      static_cast<void>(map.ReadTiles({-180.0, 180.0, -90.0, 90.0}));
      ADD_FAILURE() << "read";
    } catch (const base::IoError& error) {
      EXPECT_EQ(error.fileName(), path_);
      EXPECT_EQ(error.operation(), "gelesen");
      EXPECT_NE(error.detail().find(c.reason), std::string::npos) << error.detailUtf8();
    }
  }
}

TEST_F(DetailMapTest, AViewReadsNothingOutsideItsTiles) {
  WriteDetailMap(path_, {CoastTile(), DetailTile{.west = 7,
                                                 .south = 51,
                                                 .ground = Surface::Land,
                                                 .shores = {},
                                                 .lines = {},
                                                 .towns = {{"Essen", {7.0f, 51.45f}, 580000}}}});
  // Spoil the Essen tile's record, the last bytes of the file: its town's point.
  std::vector<std::uint8_t> bytes = ReadBytes(path_);
  // The latitude 51.45 is about 29491 steps above 51 and takes three bytes, the last of them 1.
  // With 0xff there, the number claims another byte beyond the record's end.
  bytes.back() = 0xff;
  WriteBytes(path_, bytes);
  const DetailMap map(path_);
  // The spoiled record is in the file already, yet opening the map and viewing Lisbon succeed:
  // records are decoded only for the tiles a view touches.
  EXPECT_EQ(map.ReadTiles({-9.5, -9.4, 38.5, 38.6}).front().shores.size(), 3u);
  EXPECT_THROW(static_cast<void>(map.ReadTiles({7.1, 7.2, 51.1, 51.2})), base::IoError);
  EXPECT_EQ(map.ReadTiles({-9.5, -9.4, 38.5, 38.6}).front().towns.size(), 2u) << "the map reads on after a refusal";
}

TEST_F(DetailMapTest, TheWriterRefusesWhatTheFileCannotHold) {
  DetailTile outside = CoastTile();
  // -8.9 lies east of the tile's edge at -9.0.
  outside.lines[0].points[1].lonDeg = -8.9f;
  DetailTile unordered = CoastTile();
  std::swap(unordered.shores[0], unordered.shores[1]);
  DetailTile unsorted = CoastTile();
  std::swap(unsorted.towns[0], unsorted.towns[1]);
  const DetailTile twice = CoastTile();
  // The last two cases are one corner given twice and a west of 180, where 179 is the largest.
  const std::vector<std::vector<DetailTile>> cases = {
      {outside}, {unordered}, {unsorted}, {twice, twice}, {Bare(180, 0, Surface::Water)}};
  for (const std::vector<DetailTile>& tiles : cases) {
    EXPECT_THROW(WriteDetailMap(path_, tiles), base::IoError);
    // No earlier write succeeded in this folder, so a file here could only be left over from the
    // refused one.
    EXPECT_FALSE(fs::exists(path_));
  }
}

// The shipped file, data/DETAIL.BIN.
TEST(ShippedDetailMap, HoldsShoresLandAndWaterWhereTheyAre) {
  const std::string path = (fs::path(SONNENPFAD_DATA_DIR) / DetailMapFile).string();
  // An upper limit on the size of the shipped file, in bytes.
  EXPECT_LE(fs::file_size(path), 15'000'000u);
  const DetailMap map(path);
  struct Case {
    const char* name;
    double lon, lat;
    Surface ground;
    std::uint8_t shoreLevel;  // of a ring the tile has (1 a coast, 2 a lake shore, 3 an island in a lake); 0: none
    const char* town;         // a town of the tile, or null
  };
  // The ground is what lies beneath the rings, which is why a coastal tile such as Lisbon's is
  // water with a level 1 ring for the land.
  const Case cases[] = {
      {"Lisbon on its estuary", -9.14, 38.72, Surface::Water, 1, "Lisbon"},
      {"Copenhagen on the Sound", 12.57, 55.68, Surface::Water, 1, "Copenhagen"},
      {"inland Germany, the Thuringian Forest", 10.5, 50.5, Surface::Land, 0, "Suhl"},
      {"the middle of the North Atlantic", -40.5, 30.5, Surface::Water, 0, nullptr},
      {"Lake Huron's shore at Saginaw Bay", -83.5, 44.5, Surface::Land, 2, nullptr},
      {"Lake Huron, open water with islands", -82.5, 45.5, Surface::Water, 3, nullptr},
      {"the South Pole", 0.5, -89.5, Surface::Land, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is 0.02 degrees wide and must stay within one tile: 10.49 to 10.51 does, but a place
    // within 0.01 of a whole degree would touch two tiles and fail the size check.
    const std::vector<DetailTile> tiles = map.ReadTiles({c.lon - 0.01, c.lon + 0.01, c.lat - 0.01, c.lat + 0.01});
    ASSERT_EQ(tiles.size(), 1u);
    const DetailTile& tile = tiles[0];
    EXPECT_EQ(tile.ground, c.ground);
    if (c.shoreLevel == 0) {
      EXPECT_TRUE(tile.shores.empty());
    } else {
      // The tile may hold rings of other levels too; one of the wanted level is enough.
      EXPECT_TRUE(std::any_of(tile.shores.begin(), tile.shores.end(),
                              [&c](const ShorePolygon& s) { return s.level == c.shoreLevel; }));
    }
    if (c.town != nullptr) {
      EXPECT_TRUE(
          std::any_of(tile.towns.begin(), tile.towns.end(), [&c](const DetailTown& t) { return t.name == c.town; }));
    }
  }
}

}  // namespace
}  // namespace mapfiles
