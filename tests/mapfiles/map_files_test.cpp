/*
 * Checks how the map loaders read coastlines and cities, and what they do with limits, damage and
 * missing files. Coastlines come in three forms: the text ECLGRAPH.DAT, which is converted into
 * the float file ERDE.BIN, and the packed ERDE_0.BIN; the cities come from the text CITY.DAT. A
 * test writes small inputs under these bare names, runs a loader on a MapFiles object and compares
 * the tables filled in or the IoError thrown. A MapFiles that is already loaded is not read again,
 * so tests that go through several inputs take a new object for each case, call the underlying
 * reader directly or free the tables in between.
 */
#include "mapfiles/map_files.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "base/angles.h"
#include "base/files.h"
#include "base/io_error.h"
#include "mapfiles/line_encoder.h"
#include "tests/support/deadline.h"
#include "tests/support/map_test_support.h"

namespace mapfiles {
namespace {

using base::DegreeFactor;
using testing::FloatBytes;
using testing::ReadBytes;
using testing::WriteBytes;
using testing::WriteText;
namespace fs = std::filesystem;

// Radians of a few degree values, from their decimal expansions.
constexpr float Rad350 = 6.1086523819801535f;
constexpr float Rad50 = 0.8726646259971648f;
constexpr float Rad900 = 15.707963267948966f;  // a marker
constexpr float Rad995 = 17.366026057343579f;  // discards the points gathered
// Both floats of the end pair hold this value, whichever of the two numbers in the text was the
// 999.
constexpr float End = 17.435839f;              // the end pair, 999°

// GoogleTest builds a new fixture for each TEST_F, so files_ starts out unloaded in each test, but
// it is shared by all cases of a loop inside one test.
class MapFilesTest : public testing::InTemporaryDirectory {
 protected:
  std::unique_ptr<MapFiles> files_ = std::make_unique<MapFiles>();

  // The line counts of the loaded coastlines.
  std::vector<std::int32_t> LineCounts() const {
    std::vector<std::int32_t> counts;
    for (std::int32_t k = 0; k < files_->CoastLines.count; ++k) counts.push_back(files_->CoastLines.lines[k].count);
    return counts;
  }
};

// An exception of another type is not caught here and reaches GoogleTest, which fails the test.
// The operation is the German participle that the error carries, by default the one for reading.
template <typename F>
void ExpectIoError(F action, const std::string& fileName, const std::string& operation = "gelesen") {
  try {
    action();
    ADD_FAILURE() << "no IoError";
  } catch (const base::IoError& error) {
    EXPECT_EQ(error.fileName(), fileName);
    EXPECT_EQ(error.operation(), operation);
  }
}

// ---------------------------------------------------------------- ECLGRAPH.DAT

TEST_F(MapFilesTest, ConvertsTheExampleIntoSixFloats) {
  // The text gives longitudes in degrees west and the float file holds them eastwards in radians:
  // 10 becomes 360 - 10 = 350°. The latitude 50 keeps its sign, and the marker 900 is turned into
  // radians without the change of direction.
  WriteText("ECLGRAPH.DAT", "10\n50\n900\n0\n999\n0\n");
  ConvertEclgraph();
  const std::vector<std::uint8_t> bytes = ReadBytes("ERDE.BIN");
  EXPECT_EQ(bytes, FloatBytes({Rad350, Rad50, Rad900, 0.0f, End, End}));
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.end() - 4, bytes.end())),
            (std::vector<std::uint8_t>{0x99, 0x7C, 0x8B, 0x41}));  // 0x418B7C99, little-endian
}

TEST_F(MapFilesTest, TheDataEndAtA999OrAtTheEndOfTheFile) {
  struct Case {
    const char* name;
    std::string text;
  };
  // All these texts must give the same four floats. In the case with "keine Zahl" the 999 has to
  // stop the reading, since a field that is no number is refused when it is reached. In the last
  // case the 999 stands behind EclgraphLineLength blanks, outside the part that is read, so it
  // neither ends the data nor counts as a number.
  const Case cases[] = {
      {"999 first", "10\n50\n999\n20\n7\n7\n"},
      {"999 second", "10\n50\n20\n999\n7\n7\n"},
      {"no end pair", "10\n50\n"},
      {"an unpaired last number", "10\n50\n30"},
      {"the rest is not read", "10\n50\n999\n0\nkeine Zahl\n"},
      {"blank lines and text after the numbers", "\n10 Grad West\n  \n50\t% Breite\r\n\n999\n0\n"},
      {"signs and exponents", "+1.0e1\n5E1\n999\n999\n"},
      {"a line beyond EclgraphLineLength is cut after its number",
       "10" + std::string(EclgraphLineLength, ' ') + "999\n50\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected bytes are the same in each case, so a file left by the case before would hide a
    // conversion that wrote nothing.
    fs::remove("ERDE.BIN");
    WriteText("ECLGRAPH.DAT", c.text);
    ConvertEclgraph();
    EXPECT_EQ(ReadBytes("ERDE.BIN"), FloatBytes({Rad350, Rad50, End, End}));
  }
}

TEST_F(MapFilesTest, ANumberFieldThatIsNoNumberIsRefused) {
  // The last number runs beyond the part of its line that is read.
  const std::vector<std::string> fields = {
      "abc", ",5", ".", "-", "e5", "nan", "inf", "1e40", "0." + std::string(EclgraphLineLength, '0') + "5"};
  for (const std::string& field : fields) {
    SCOPED_TRACE(field.substr(0, 10));
    // These three bytes stand for an older ERDE.BIN. A conversion that opened its output before it
    // had checked the whole text would destroy them.
    WriteBytes("ERDE.BIN", {1, 2, 3});
    WriteText("ECLGRAPH.DAT", std::string("10\n50\n") + field + "\n0\n999\n0\n");
    try {
      ConvertEclgraph();
      ADD_FAILURE() << "converted";
    } catch (const base::IoError& error) {
      EXPECT_EQ(error.fileName(), "ECLGRAPH.DAT");
      EXPECT_NE(std::string(error.what()).find("Zeile 3"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadBytes("ERDE.BIN"), (std::vector<std::uint8_t>{1, 2, 3}));  // left as it was
  }
}

TEST_F(MapFilesTest, WithoutEclgraphNothingIsCreated) {
  // A missing text is no error for the converter: it returns without throwing. Reporting that no
  // coastline file exists is left to LoadCoastlines.
  ConvertEclgraph();
  EXPECT_FALSE(fs::exists("ERDE.BIN"));
}

// ---------------------------------------------------------------- ERDE.BIN

TEST_F(MapFilesTest, MarkersEndLinesAndUnclosedPointsAreDropped) {
  // The value serves as both longitude and latitude. Only the number of pairs matters in these
  // cases.
  const float p = 0.5f;
  struct Case {
    const char* name;
    std::vector<float> floats;
    std::vector<std::int32_t> lineCounts;
  };
  // Floats are read in pairs and a marker closes the line gathered so far. In the first case two
  // points and a marker give a line of 2, and the second marker, with nothing gathered, gives a
  // line of 0.
  const Case cases[] = {
      {"two markers in a row append an empty Polyline", {p, p, p, p, Rad900, 0, Rad900, 0}, {2, 0}},
      {"points after the last marker are dropped", {p, p, Rad900, 0, p, p, p, p, End, End}, {1}},
      {"a pair from 990° on discards the points gathered", {p, p, Rad995, 0, p, p, Rad900, 0}, {1}},
      {"reading goes on after the end pair", {p, p, Rad900, 0, End, End, p, p, p, p, Rad900, 0}, {1, 2}},
      {"the second float of a marker does not matter", {p, p, Rad900, std::numeric_limits<float>::quiet_NaN()}, {1}},
      {"an empty file", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("ERDE.BIN", FloatBytes(c.floats));
    // The same MapFiles is filled again without being freed, so the counts are right only if each
    // read replaces the lines of the one before.
    ReadFloatCoastlines(*files_);
    EXPECT_EQ(LineCounts(), c.lineCounts);
  }
  // The file already holds radians, so longitude and latitude must arrive bit for bit, hence the
  // exact comparisons. The rectangular coordinates are not in the file and must match what
  // MapPointAt derives.
  WriteBytes("ERDE.BIN", FloatBytes({Rad350, -0.25f, Rad50, 0.75f, Rad900, 0}));
  ReadFloatCoastlines(*files_);
  ASSERT_EQ(LineCounts(), (std::vector<std::int32_t>{2}));
  const MapPoint& second = files_->CoastLines.lines[0].points[1];
  EXPECT_EQ(second.lon, Rad50);
  EXPECT_EQ(second.lat, 0.75f);
  EXPECT_EQ(second.radius, 1.0f);
  EXPECT_EQ(second.rect, MapPointAt(Rad50, 0.75f).rect);
}

TEST_F(MapFilesTest, FloatFileLimitsAndDamage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Builds one line of the given number of points, closed by a marker. Longitudes grow by 0.001,
  // so 202 points reach only about 0.2 rad, far below the values that act as markers.
  const auto line = [](int points) {
    std::vector<float> f;
    for (int i = 0; i < points; ++i) f.insert(f.end(), {0.001f * static_cast<float>(i), 0.2f});
    f.insert(f.end(), {Rad900, 0.0f});
    return f;
  };
  const auto lines = [](int count) {
    std::vector<float> f;
    for (int i = 0; i < count; ++i) f.insert(f.end(), {0.3f, 0.2f, Rad900, 0.0f});
    return f;
  };
  struct Case {
    const char* name;
    std::vector<float> floats;
    bool refused;
  };
  // Each limit is tested on both sides: 201 points in a line and 701 lines still load, one more of
  // either is refused. A NaN or an infinity is refused in a point, whereas the test above accepts
  // a NaN as the second float of a marker.
  const Case cases[] = {
      {"a line of 201 points", line(201), false},
      {"a line of 202 points", line(202), true},
      {"701 lines", lines(701), false},
      {"702 lines", lines(702), true},
      {"NaN as first float", {nan, 0.2f, Rad900, 0}, true},
      {"NaN latitude", {0.1f, nan, Rad900, 0}, true},
      {"infinite latitude", {0.1f, inf, Rad900, 0}, true},
      {"minus infinity as longitude", {-inf, 0.1f, Rad900, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("ERDE.BIN", FloatBytes(c.floats));
    if (c.refused) {
      ExpectIoError([&] { ReadFloatCoastlines(*files_); }, "ERDE.BIN");
      // The case before may have loaded lines into the same object, as the line of 201 points does
      // before the one of 202. A refused file must therefore clear those too, not just its own.
      EXPECT_EQ(files_->CoastLines.count, 0);  // nothing half loaded stays
      EXPECT_EQ(files_->CoastLines.lines[0].points, nullptr);
    } else {
      EXPECT_NO_THROW(ReadFloatCoastlines(*files_));
    }
  }
}

TEST_F(MapFilesTest, AFloatFileCutAtAnyByte) {
  // Three lines of 2, 1 and 3 points, then the end pair.
  const std::vector<std::uint8_t> whole = FloatBytes({0.1f, 0.1f, 0.2f, 0.2f, Rad900, 0,    0.3f,   0.3f, Rad900, 0,
                                                      0.4f, 0.4f, 0.5f, 0.5f, 0.6f,   0.6f, Rad900, 0,    End,    End});
  // A pair takes 8 bytes. Two points and a marker end at 3 * 8 = 24, one point and a marker add 16
  // to make 40, and three points and a marker add 32 to make 72. The end pair brings the file to
  // 80 bytes.
  const std::size_t markersEndAt[] = {24, 40, 72};  // bytes
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(::testing::Message() << "first " << length << " bytes");
    WriteBytes("ERDE.BIN", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
    // A cut between pairs is a valid shorter file, any other is damage. Twelve bytes are three
    // whole floats but only one and a half pairs, so they are refused.
    if (length % 8 != 0) {
      ExpectIoError([&] { ReadFloatCoastlines(*files_); }, "ERDE.BIN");
      continue;
    }
    ReadFloatCoastlines(*files_);
    std::int32_t lines = 0;
    // Only lines whose marker lies within the prefix count. At 48 bytes the markers ending at 24
    // and 40 are there and the first point of the third line is dropped, which leaves 2 lines.
    for (const std::size_t end : markersEndAt) lines += end <= length ? 1 : 0;
    EXPECT_EQ(files_->CoastLines.count, lines);
  }
}

// ---------------------------------------------------------------- LoadCoastlines

TEST_F(MapFilesTest, LoadsTheBestCoastlineFileThereIs) {
  // Each form of the coastlines holds a different number of lines, to tell them apart.
  const auto writePacked = [] {  // three lines
    // EncodePackedLine appends to the vector, so three calls leave three blocks one after the
    // other, each a line of one point.
    std::vector<std::uint8_t> bytes;
    for (int k = 0; k < 3; ++k)
      EncodePackedLine(std::vector<MapPoint>{MapPointAt(0.1L * k, 0.2L)}, PackedVariant::Word, true, bytes);
    WriteBytes("ERDE_0.BIN", bytes);
  };
  // One point with its marker is the first line. The second marker adds an empty one, which makes
  // 2.
  const auto writeFloats = [] { WriteBytes("ERDE.BIN", FloatBytes({0.1f, 0.1f, Rad900, 0, Rad900, 0})); };
  const auto writeText = [] { WriteText("ECLGRAPH.DAT", "10\n50\n900\n0\n999\n0\n"); };
  struct Case {
    const char* name;
    bool text, floats, packed;
    std::int32_t lines;
  };
  const Case cases[] = {
      {"ECLGRAPH.DAT only, converted first", true, false, false, 1},
      {"ERDE.BIN only", false, true, false, 2},
      {"ERDE_0.BIN only", false, false, true, 3},
      {"ERDE.BIN before ECLGRAPH.DAT", true, true, false, 2},
      {"ERDE_0.BIN before ERDE.BIN", false, true, true, 3},
      {"all three", true, true, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case that starts from ECLGRAPH.DAT leaves a converted ERDE.BIN behind. Without this
    // cleanup the next case would find a file it did not ask for.
    for (const char* name : {"ECLGRAPH.DAT", "ERDE.BIN", "ERDE_0.BIN"}) fs::remove(name);
    if (c.text) writeText();
    if (c.floats) writeFloats();
    if (c.packed) writePacked();
    auto files = std::make_unique<MapFiles>();
    LoadCoastlines(*files);
    EXPECT_TRUE(files->CoastLines.loaded);
    EXPECT_EQ(files->CoastLines.count, c.lines);
    // Where only the text was there, this shows that the conversion left its result on disk, not
    // just in memory.
    EXPECT_TRUE(fs::exists("ERDE.BIN") || c.packed);
    EXPECT_FALSE(fs::exists("ERDE_0.BIN") && !c.packed);  // written only by the map drawing
  }
}

TEST_F(MapFilesTest, LoadedCoastlinesAreNotReadAgainUntilFreed) {
  WriteBytes("ERDE.BIN", FloatBytes({0.1f, 0.1f, Rad900, 0}));
  LoadCoastlines(*files_);
  fs::remove("ERDE.BIN");
  // With the file gone, any attempt to read again would end in this handler. The second load must
  // therefore return before it looks for files, and the load after FreeCoastlines must reach the
  // handler.
  files_->missingMapFile = [](const std::string&) { throw std::runtime_error("missing"); };
  LoadCoastlines(*files_);
  EXPECT_EQ(files_->CoastLines.count, 1);
  FreeCoastlines(*files_);
  EXPECT_FALSE(files_->CoastLines.loaded);
  EXPECT_EQ(files_->CoastLines.count, 0);
  EXPECT_EQ(files_->CoastLines.lines[0].points, nullptr);
  EXPECT_THROW(LoadCoastlines(*files_), std::runtime_error);
}

// A type of its own, so that catching it proves the exception came from the test's handler. It
// also carries the message out for comparison.
struct MissingFile {
  std::string message;
};

TEST_F(MapFilesTest, WithoutAnyCoastlineFileTheHandlerEndsTheProgram) {
  // Throwing is the way for a test to get control back, because a handler that returns is followed
  // by the end of the program.
  files_->missingMapFile = [](const std::string& message) { throw MissingFile{message}; };
  try {
    LoadCoastlines(*files_);
    ADD_FAILURE() << "the handler was not called";
  } catch (const MissingFile& missing) {
    EXPECT_EQ(missing.message, " Weder \"ECLGRAPH.DAT\" noch \"ERDE.BIN\" noch \"ERDE_0.BIN\" gefunden ! \a");
    EXPECT_EQ(missing.message.size(), 68u);
  }
  EXPECT_FALSE(files_->CoastLines.loaded);
  EXPECT_EQ(MissingCoastlinesMessage().size(), 68u);
  EXPECT_EQ(MissingMapFileMessage("lake_1.bin"), " \"lake_1.bin\" nicht gefunden ! \a");
}

TEST_F(MapFilesTest, TheDefaultHandlerWritesTheMessageAndExitsWithStatusOne) {
  // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test run, and
  // matches the pattern against what the child wrote to standard error.
  EXPECT_EXIT(LoadCoastlines(*files_), ::testing::ExitedWithCode(1), "Weder \"ECLGRAPH.DAT\" noch");
  // A handler that returns after all still ends the program.
  files_->missingMapFile = [](const std::string&) {};
  EXPECT_EXIT(ReportMissingMapFile(*files_, MissingMapFileMessage("ERDE_1.BIN")), ::testing::ExitedWithCode(1), "");
}

// ---------------------------------------------------------------- ERDE_0.BIN

TEST_F(MapFilesTest, PackedFileLimitsAndDamage) {
  // A block of n word records; all records 0x7172 (a small step).
  const auto block = [](int n, bool startFlag) {
    // The start record has five bytes. The top bit of the first is the start flag. The record
    // count has ten bits: the low eight in the last byte, the upper two in bits 6 and 7 of the
    // third. For n = 1023 the third byte is 0x08 | 3 << 6 = 0xC8 and the last 0xFF.
    std::vector<std::uint8_t> b = {static_cast<std::uint8_t>(startFlag ? 0x80 : 0x00), 0x10,
                                   static_cast<std::uint8_t>(0x08 | (n >> 8) << 6), 0x00,
                                   static_cast<std::uint8_t>(n & 0xff)};
    for (int i = 0; i < n; ++i) b.insert(b.end(), {0x72, 0x71});
    return b;
  };
  const auto blocks = [&](int count) {
    std::vector<std::uint8_t> b;
    for (int i = 0; i < count; ++i) {
      const auto one = block(1, true);
      b.insert(b.end(), one.begin(), one.end());
    }
    return b;
  };
  // A block of two records with the start flag, followed by a block that has no records and no
  // flag. A block holds its start point plus one point per record, which is why the expected
  // counts are 3 and 1.
  std::vector<std::uint8_t> continued = block(2, true);
  const std::vector<std::uint8_t> second = block(0, false);
  continued.insert(continued.end(), second.begin(), second.end());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int32_t> lineCounts;  // empty: refused
  };
  // The start point counts towards the limit of 201 points, so 200 records are the most a block
  // may have here, though the format can express 1023. The limit of 701 lines is the same as for
  // the float file.
  const Case cases[] = {
      {"a block of 200 records", block(200, true), {201}},
      {"a block of 201 records", block(201, true), {}},
      {"a block of 1023 records", block(1023, true), {}},
      {"701 blocks", blocks(701), std::vector<std::int32_t>(701, 2)},
      {"702 blocks", blocks(702), {}},
      {"StartFlag 0 begins a new line too", continued, {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("ERDE_0.BIN", c.bytes);
    auto files = std::make_unique<MapFiles>();
    if (c.lineCounts.empty()) {
      ExpectIoError([&] { LoadPackedCoastlines(*files); }, "ERDE_0.BIN");
      EXPECT_FALSE(files->CoastLines.loaded);
      EXPECT_EQ(files->CoastLines.count, 0);
      EXPECT_EQ(files->Reader.file, nullptr);  // closed again
    } else {
      LoadPackedCoastlines(*files);
      std::vector<std::int32_t> counts;
      for (std::int32_t k = 0; k < files->CoastLines.count; ++k) counts.push_back(files->CoastLines.lines[k].count);
      EXPECT_EQ(counts, c.lineCounts);
      EXPECT_TRUE(files->CoastLines.loaded);
    }
  }
}

TEST_F(MapFilesTest, APackedFileCutAtAnyByte) {
  std::vector<std::uint8_t> whole;
  // The leading 0 makes the empty file a valid cut with no complete block.
  std::vector<std::size_t> blockEnds = {0};
  for (const int points : {3, 1, 7}) {
    std::vector<MapPoint> line;
    // The longitudes rise in steps of 0.01 and end at 6.27, just below a full turn.
    for (int i = 0; i < points; ++i) line.push_back(MapPointAt(6.28L - 0.01L * points + 0.01L * i, 0.3L));
    EncodePackedLine(line, PackedVariant::Word, true, whole);
    blockEnds.push_back(whole.size());
  }
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(::testing::Message() << "first " << length << " bytes");
    WriteBytes("ERDE_0.BIN", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
    auto files = std::make_unique<MapFiles>();
    // Becomes the number of blocks that lie wholly within the prefix, so blockEnds[complete] is
    // the last block end not beyond the cut.
    std::int32_t complete = 0;
    while (complete + 1 < static_cast<std::int32_t>(blockEnds.size()) && blockEnds[complete + 1] <= length) ++complete;
    // A cut exactly at a block end gives a valid file with fewer lines. Anywhere else the whole
    // load is refused, and the complete blocks before the cut are not kept either.
    if (blockEnds[complete] == length) {
      LoadPackedCoastlines(*files);
      EXPECT_EQ(files->CoastLines.count, complete);
    } else {
      ExpectIoError([&] { LoadPackedCoastlines(*files); }, "ERDE_0.BIN");
      EXPECT_EQ(files->CoastLines.count, 0);
    }
  }
}

// ---------------------------------------------------------------- CITY.DAT

TEST_F(MapFilesTest, TheLineAfterTheCommentsCarriesNoCity) {
  struct Case {
    const char* name;
    const char* text;
  };
  // The first line that is not a comment is dropped whatever it holds, so Berlin is lost in the
  // second and third case. The last text also ends without a line break, and its city still has to
  // load.
  const Case cases[] = {
      {"comments and an empty line", "% Staedte\n% Name, Breite, Laenge\n\nEssen,51.45,7.01\n"},
      {"comments and a city line", "% Staedte\nBerlin,52.52,13.40\nEssen,51.45,7.01\n"},
      {"no comments", "Berlin,52.52,13.40\nEssen,51.45,7.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText("CITY.DAT", c.text);
    auto files = std::make_unique<MapFiles>();
    LoadCities(*files);
    ASSERT_TRUE(files->CityList.loaded);
    // All cities share one polyline: point j of lines[0] belongs to CityNames[j].
    EXPECT_EQ(files->CityList.count, 1);
    ASSERT_EQ(files->CityList.lines[0].count, 1);
    ASSERT_EQ(files->CityNames, (std::vector<std::string>{"Essen"}));
    const MapPoint& essen = files->CityList.lines[0].points[0];
    // The exact comparison holds only if the product is formed in long double and rounded to float
    // once, at the end. The two literal values further down check the result without relying on
    // DegreeFactor.
    EXPECT_EQ(essen.lat, static_cast<float>(51.45L * DegreeFactor));
    EXPECT_EQ(essen.lon, static_cast<float>(7.01L * DegreeFactor));
    EXPECT_FLOAT_EQ(essen.lat, 0.8979719f);
    EXPECT_FLOAT_EQ(essen.lon, 0.1223476f);
    EXPECT_EQ(essen.radius, 1.0f);
    EXPECT_EQ(essen.rect, MapPointAt(essen.lon, essen.lat).rect);
  }
}

TEST_F(MapFilesTest, AtMost199Cities) {
  std::string text = "% 250 Orte\n\n";
  // The comment and the empty line are used up before the first city, so Ort1 is the first to be
  // stored. The 51 cities beyond the limit are left out without an error.
  for (int i = 1; i <= 250; ++i) text += "Ort" + std::to_string(i) + ",50," + std::to_string(i % 180) + "\n";
  WriteText("CITY.DAT", text);
  LoadCities(*files_);
  ASSERT_EQ(files_->CityList.lines[0].count, 199);
  ASSERT_EQ(files_->CityNames.size(), 199u);
  EXPECT_EQ(files_->CityNames.front(), "Ort1");
  EXPECT_EQ(files_->CityNames.back(), "Ort199");
}

TEST_F(MapFilesTest, CityLinesThatDoNotParseAreSkipped) {
  struct Case {
    std::string line;
    bool loads;
    const char* name;
    long double lat, lon;  // degrees
  };
  const std::string tail = ",51.45,7.01";
  // Names are cut to 20 characters and keep their trailing blanks, while blanks around the numbers
  // are ignored. The bounds -90 and -360 load, 91 and 361 do not. A line of exactly CityLineLength
  // characters loads and one character more makes it skipped.
  const Case cases[] = {
      {"Essen,51.45,7.01", true, "Essen", 51.45L, 7.01L},
      {"Essen , 51.45 ,\t7.01 \r", true, "Essen ", 51.45L, 7.01L},
      {",-90,-360", true, "", -90.0L, -360.0L},
      {"Exponent,5.145e1,+7.01", true, "Exponent", 51.45L, 7.01L},
      {"M\xFClheim an der Ruhr Stadtmitte,51.43,6.88", true, "M\xFClheim an der Ruhr ", 51.43L, 6.88L},
      {"Essen,51.45", false, "", 0, 0},
      {"Essen", false, "", 0, 0},
      {"", false, "", 0, 0},
      {"Essen,51,45,7.01", false, "", 0, 0},
      {"Essen,51.45,7,01", false, "", 0, 0},
      {"Essen,,7.01", false, "", 0, 0},
      {"Essen,abc,7.01", false, "", 0, 0},
      {"Essen,51.45,7.01 km", false, "", 0, 0},
      {"Essen,91,7", false, "", 0, 0},
      {"Essen,51.45,361", false, "", 0, 0},
      {"Essen,nan,7", false, "", 0, 0},
      {"Essen,51.45,1e5000", false, "", 0, 0},
      {std::string(CityLineLength - tail.size(), 'A') + tail, true, "AAAAAAAAAAAAAAAAAAAA", 51.45L, 7.01L},
      {std::string(CityLineLength - tail.size() + 1, 'A') + tail, false, "", 0, 0},
      {std::string(1'000'000, 'A') + tail, false, "", 0, 0},
  };
  // A comment line may be of any length.
  std::string text = "%" + std::string(1'000'000, '-') + "\n%\n\n";
  // Keeps the expected cities in file order. The pointers refer to the array above, which outlives
  // them.
  std::vector<const Case*> loading;
  for (const Case& c : cases) {
    text += c.line + "\n";
    if (c.loads) loading.push_back(&c);
  }
  // This city shows that reading finds the next line again after the line of a million characters.
  // If the rest of an overlong line were taken for a line of its own, its tail would add a city
  // and the counts below would be wrong.
  text += "Letzte,1,2\n";
  WriteText("CITY.DAT", text);
  LoadCities(*files_);
  ASSERT_EQ(files_->CityNames.size(), loading.size() + 1);
  ASSERT_EQ(files_->CityList.lines[0].count, static_cast<std::int32_t>(loading.size() + 1));
  for (std::size_t j = 0; j < loading.size(); ++j) {
    SCOPED_TRACE(loading[j]->line.substr(0, 30));
    EXPECT_EQ(files_->CityNames[j], loading[j]->name);
    EXPECT_LE(files_->CityNames[j].size(), 20u);
    EXPECT_EQ(files_->CityList.lines[0].points[j].lat, static_cast<float>(loading[j]->lat * DegreeFactor));
    EXPECT_EQ(files_->CityList.lines[0].points[j].lon, static_cast<float>(loading[j]->lon * DegreeFactor));
  }
  EXPECT_EQ(files_->CityNames.back(), "Letzte");
}

TEST_F(MapFilesTest, MissingCityFileLoadsNothingAndIsTriedAgain) {
  // Unlike the coastlines, a missing city file calls no handler and throws nothing. The table just
  // stays unloaded, and so the next call tries again.
  LoadCities(*files_);
  EXPECT_FALSE(files_->CityList.loaded);
  WriteText("CITY.DAT", "%\n\nEssen,51.45,7.01\n");
  LoadCities(*files_);
  EXPECT_TRUE(files_->CityList.loaded);
  // The file now has two cities, so the number of names tells whether it was read again: 1 while
  // the table is loaded, 2 after FreeCities.
  WriteText("CITY.DAT", "%\n\nEssen,51.45,7.01\nBochum,51.48,7.22\n");
  LoadCities(*files_);  // loaded: not read again
  EXPECT_EQ(files_->CityNames.size(), 1u);
  FreeCities(*files_);
  EXPECT_FALSE(files_->CityList.loaded);
  EXPECT_EQ(files_->CityList.lines[0].points, nullptr);
  EXPECT_TRUE(files_->CityNames.empty());
  LoadCities(*files_);
  EXPECT_EQ(files_->CityNames.size(), 2u);
}

TEST_F(MapFilesTest, ACityFileCutAtAnyByte) {
  const std::string whole = "% Orte\n\nEssen,51.45,7.01\nBochum,51.48,7.22\nDortmund,51.51,7.47\n";
  auto full = std::make_unique<MapFiles>();
  WriteText("CITY.DAT", whole);
  LoadCities(*full);
  ASSERT_EQ(full->CityNames.size(), 3u);
  const std::size_t citiesStart = whole.find("Essen");
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(::testing::Message() << "first " << length << " bytes");
    const std::string prefix = whole.substr(0, length);
    WriteText("CITY.DAT", prefix);
    auto files = std::make_unique<MapFiles>();
    LoadCities(*files);
    // Even an empty file, or one cut within its comment, counts as loaded with no cities.
    ASSERT_TRUE(files->CityList.loaded);
    std::size_t completeLines = 0;  // city lines with their line end
    for (std::size_t i = citiesStart; i < prefix.size(); ++i) completeLines += prefix[i] == '\n' ? 1 : 0;
    const std::size_t count = files->CityNames.size();
    ASSERT_EQ(files->CityList.lines[0].count, static_cast<std::int32_t>(count));
    // A cut line may already parse: "Essen,51.45,7" is a whole city at longitude 7. Hence one city
    // more than there are complete lines is allowed.
    EXPECT_TRUE(count == completeLines || count == completeLines + 1);
    for (std::size_t j = 0; j < count; ++j) {
      EXPECT_EQ(files->CityNames[j], full->CityNames[j]);
      // The name is complete as soon as the line parses, since two commas must follow it, but the
      // last number may have lost digits. Positions are therefore compared only for complete
      // lines.
      if (j < completeLines) {
        EXPECT_EQ(files->CityList.lines[0].points[j].rect, full->CityList.lines[0].points[j].rect);
      }
    }
  }
}

// ---------------------------------------------------------------- any bytes

TEST_F(MapFilesTest, RandomBytesAreLoadedOrRefusedWithinTheTables) {
  std::uint32_t seed = 2024;
  const auto next = [&seed] {
    // A linear congruential generator that relies on unsigned overflow to reduce modulo 2^32. The
    // upper 16 bits are returned because the low ones repeat after short periods. With the fixed
    // seed a failing round can be repeated.
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    std::vector<std::uint8_t> bytes(next() % 600);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(next());
    // Every third file is text-like, so that city lines with commas and digits occur.
    if (round % 3 == 0)
      for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>("0123456789.,,%\n-e Ab"[b % 20]);
    for (const char* name : {"ERDE.BIN", "ERDE_0.BIN", "CITY.DAT"}) WriteBytes(name, bytes);
    auto files = std::make_unique<MapFiles>();
    try {
      ReadFloatCoastlines(*files);
    } catch (const base::IoError&) {
      EXPECT_EQ(files->CoastLines.count, 0);
    }
    try {
      // Runs on the same object, over whatever the float read left in the tables.
      LoadPackedCoastlines(*files);
    } catch (const base::IoError&) {
      EXPECT_FALSE(files->CoastLines.loaded);
    }
    EXPECT_LE(files->CoastLines.count, MaxPolylines);
    for (std::int32_t k = 0; k < files->CoastLines.count; ++k) EXPECT_LE(files->CoastLines.lines[k].count, 201);
    // Stands outside any try block: for a regular file no content may make the city loader throw,
    // since lines it cannot parse are skipped.
    LoadCities(*files);
    EXPECT_TRUE(files->CityList.loaded);
    EXPECT_EQ(static_cast<std::size_t>(files->CityList.lines[0].count), files->CityNames.size());
    for (const std::string& name : files->CityNames) EXPECT_LE(name.size(), 20u);
  }
}

// ---------------------------------------------------------------- hostile files

// A named pipe under each map file's name, and a link to a device that never ends:
// every loader and reader refuses them as damaged files at once, naming the file,
// instead of waiting for a writer or reading without end.
TEST_F(MapFilesTest, WhatIsNoRegularFileIsRefusedAsDamaged) {
  enum class Kind { Pipe, DeviceLink };
  struct Case {
    const char* name;
    Kind kind;
    std::function<void(MapFiles&)> read;
  };
  const auto openPacked = [](const char* name) {
    // The returned function keeps only the pointer, which is enough because the names passed in
    // are string literals.
    return [name](MapFiles& files) { OpenPackedFile(files.Reader, name); };
  };
  // ERDE_0.BIN goes through LoadCoastlines to show that a pipe of that name is reported as
  // damaged. It must be neither passed over for the next form nor treated as missing.
  const Case cases[] = {
      {"ECLGRAPH.DAT", Kind::Pipe, [](MapFiles&) { ConvertEclgraph(); }},
      {"ERDE.BIN", Kind::Pipe, [](MapFiles& files) { ReadFloatCoastlines(files); }},
      {"ERDE_0.BIN", Kind::Pipe, [](MapFiles& files) { LoadCoastlines(files); }},
      {"ERDE_1.BIN", Kind::Pipe, openPacked("ERDE_1.BIN")},
      {"lake_1.bin", Kind::Pipe, openPacked("lake_1.bin")},
      {"grenze_1.bin", Kind::Pipe, openPacked("grenze_1.bin")},
      {"grenze_1.bin", Kind::DeviceLink, openPacked("grenze_1.bin")},
      {"CITY.DAT", Kind::Pipe, [](MapFiles& files) { LoadCities(files); }},
      {"CITY.DAT", Kind::DeviceLink, [](MapFiles& files) { LoadCities(files); }},
  };
  // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero has no end,
  // so a loader that lost its check would hang here instead of failing.
  const test_support::Deadline deadline(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.kind == Kind::Pipe ? " as a named pipe" : " linked to /dev/zero"));
    if (c.kind == Kind::Pipe) {
      ASSERT_EQ(::mkfifo(c.name, 0600), 0);  // its writer side is opened nowhere
    } else {
      fs::create_symlink("/dev/zero", c.name);
    }
    auto files = std::make_unique<MapFiles>();
    try {
      c.read(*files);
      ADD_FAILURE() << "no IoError";
    } catch (const base::IoError& error) {
      EXPECT_EQ(error.fileName(), c.name);
      EXPECT_EQ(error.detail(), base::NotRegularFileReason);
    }
    EXPECT_FALSE(files->CoastLines.loaded);
    EXPECT_FALSE(files->CityList.loaded);
    // Two names occur twice in the table, and neither mkfifo nor create_symlink replaces an
    // existing entry. For the link this removes only the link, not the device.
    fs::remove(c.name);
  }
}

}  // namespace
}  // namespace mapfiles
