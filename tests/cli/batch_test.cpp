// Many walks at once: the table of walks, the ordered run on threads, and each row's
// result against the walk command's own.
#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/atlas.h"
#include "cli/batch_table.h"
#include "cli/run.h"

namespace cli {
namespace {

// Drains a table into its rows for the reader tests. A refused header gives an empty vector and,
// if the caller passed a string, its reason there. A faulty data row is no refusal: it comes back
// among the rows with its own problem text set.
std::vector<BatchRow> RowsOf(const std::string& table, std::string* problem = nullptr) {
  std::istringstream in(table);
  auto opened = BatchTable::Open(in);
  if (const auto* reason = std::get_if<std::string>(&opened)) {
    if (problem != nullptr) *problem = *reason;
    // Without a problem string a refused header looks just like a table with no data rows, so a
    // test that expects a refusal has to pass one.
    return {};
  }
  std::vector<BatchRow> rows;
  while (auto row = std::get<BatchTable>(opened).Next()) rows.push_back(*row);
  return rows;
}

// One text gathers what spreadsheets tend to produce: a UTF-8 byte order mark before the first
// name, blanks around a column name, CRLF beside LF line ends, and an empty line in the middle.
// Cells are looked up by header name, so the first value of a line is the step here, not the
// latitude.
TEST(BatchTable, ReadsColumnsInAnyOrderAndCountsDataRowsAndLines) {
  const std::vector<BatchRow> rows =
      RowsOf("\xEF\xBB\xBFstep,max_hours, lat "
             ",lon,date,speed\r\n1,24,51.45,7.0,22.12.2004,5\r\n\r\n0.5,,-33.9,18.4,1.6.2005,4\n"
             "1,2,3\n");
  // The short last row counts too; it is delivered with its problem instead of being dropped.
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].lat, "51.45");
  EXPECT_EQ(rows[0].date, "22.12.2004");
  EXPECT_EQ(rows[0].maxHours, "24");
  EXPECT_EQ(rows[0].place, "Zeile 2");
  // The empty line is no row: the next is data row 1 on line 4.
  EXPECT_EQ(rows[1].index, 1);
  EXPECT_EQ(rows[1].place, "Zeile 4");
  EXPECT_EQ(rows[1].step, "0.5");
  // An empty time limit stays empty text and is no problem of the row.
  EXPECT_EQ(rows[1].maxHours, "");
  EXPECT_TRUE(rows[1].problem.empty());
  // The header names six columns and "1,2,3" has three cells.
  EXPECT_EQ(rows[2].problem, "3 Felder, erwartet 6");
}

TEST(BatchTable, RefusesAHeaderWithoutTheWalksColumns) {
  const struct {
    std::string header;
    std::string problem;
  } cases[] = {
      {"", "die Tabelle ist leer; erwartet wird die Kopfzeile lat,lon,date,speed,step[,max_hours]"},
      {"lat,lon,date,speed", "Kopfzeile: die Spalte step fehlt; erwartet wird lat,lon,date,speed,step[,max_hours]"},
      {"lat,lon,date,speed,step,hight",
       "Kopfzeile: unbekannte Spalte hight; erwartet wird lat,lon,date,speed,step[,max_hours]"},
      {"lat,lon,lat,date,speed,step", "Kopfzeile: die Spalte lat steht zweimal darin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    std::string problem;
    // The empty header is passed as a wholly empty text, without even a line end. The others get a
    // data row below them, so a header accepted by mistake would yield a row and fail the check
    // for emptiness.
    EXPECT_TRUE(RowsOf(c.header.empty() ? "" : c.header + "\n1,2,3,4,5\n", &problem).empty());
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(BatchTable, QuotesOnlyCellsThatNeedIt) {
  EXPECT_EQ(CsvCell("51.45"), "51.45");
  // This text needs quotes for its comma as well as for its quotation marks, and each inner mark
  // is doubled. The line break in the next one is reason enough by itself.
  EXPECT_EQ(CsvCell("T.M.JJJJ erwartet, z. B. \"1.1.2000\""), "\"T.M.JJJJ erwartet, z. B. \"\"1.1.2000\"\"\"");
  EXPECT_EQ(CsvCell("a\nb"), "\"a\nb\"");
}

// A source of count rows whose work takes a varying time, so that later rows often
// finish before earlier ones.
struct CountingBatch {
  std::int64_t count;
  // A plain integer beside the atomics: the source has to be called by one thread at a time, and
  // the tests look at the value only after RunBatch has returned.
  std::int64_t read = 0;
  // Workers raise started and the test's sink raises delivered; their difference is the number of
  // rows begun but not yet handed over.
  std::atomic<std::int64_t> started{0};
  std::atomic<std::int64_t> delivered{0};
  std::atomic<std::int64_t> mostUnderWay{0};

  // Both closures hold a pointer to the batch, so it must outlive the run. At the end the source
  // goes on answering nullopt however often it is asked.
  RowSource Source() {
    return [this]() -> std::optional<BatchRow> {
      if (read == count) return std::nullopt;
      BatchRow row;
      row.index = read++;
      return row;
    };
  }
  RowWork Work() {
    return [this](const BatchRow& row) {
      // The row just begun is included, so a lone first row gives 1. Rows that are finished but
      // wait for an earlier one also count, since only the sink raises delivered.
      const std::int64_t underWay = ++started - delivered.load();
      std::int64_t most = mostUnderWay.load();
      // Raises the maximum without a lock. A failed exchange reloads most with the value another
      // thread stored, so the loop ends as soon as that value is at least as high; the condition
      // does all the work and the body stays empty.
      while (underWay > most && !mostUnderWay.compare_exchange_weak(most, underWay)) {
      }
      // Between 0 and 480 microseconds, fixed by the index: 7919 leaves 2 when divided by 13, so
      // row 6 sleeps 12 × 40 = 480 and row 7 only 1 × 40 = 40. Row 7 can therefore be done well
      // before row 6.
      std::this_thread::sleep_for(std::chrono::microseconds((row.index * 7919) % 13 * 40));
      BatchResult result;
      result.index = row.index;
      return result;
    };
  }
};

TEST(RunBatch, DeliversTheRowsOfItsShareInOrderWithABoundedWindow) {
  for (const std::int32_t jobs : {1, 3, 8}) {
    for (const BatchShard shard : {BatchShard{0, 1}, BatchShard{2, 3}}) {
      SCOPED_TRACE("jobs " + std::to_string(jobs) + ", shard " + std::to_string(shard.part));
      CountingBatch batch{.count = 400};
      std::vector<std::int64_t> order;
      // The vector is filled without a lock, which relies on the sink being called for one row at
      // a time. The count delivered is atomic because workers read it meanwhile.
      RunBatch(batch.Source(), shard, jobs, batch.Work(), [&](BatchResult&& result) {
        order.push_back(result.index);
        ++batch.delivered;
        return true;
      });
      std::vector<std::int64_t> expected;
      // Shard 2 of 3 takes rows 2, 5, 8 and so on up to 398, under their indices in the whole
      // table.
      for (std::int64_t i = shard.part; i < batch.count; i += shard.count) expected.push_back(i);
      EXPECT_EQ(order, expected);
      // Without a bound, one slow early row would let any number of finished later results pile up
      // behind it.
      EXPECT_LE(batch.mostUnderWay.load(), static_cast<std::int64_t>(BatchWindow(jobs)));
    }
  }
}

TEST(RunBatch, StopsReadingWhenTheSinkRefuses) {
  for (const std::int32_t jobs : {1, 4}) {
    CountingBatch batch{.count = 100000};
    std::int64_t taken = 0;
    // The tenth call returns false. If the sink were called again after that, taken would go past
    // 10.
    RunBatch(batch.Source(), {}, jobs, batch.Work(), [&](BatchResult&&) { return ++taken < 10; });
    EXPECT_EQ(taken, 10);
    // Rows already read ahead when the refusal comes are allowed for, but no more than one window
    // of the 100000.
    EXPECT_LE(batch.read, 10 + static_cast<std::int64_t>(BatchWindow(jobs)));
  }
}

// The reference the batch is held against: the same walk through the walk command. The exit code
// is not looked at; output that is no JSON makes parse throw, which fails the calling test.
nlohmann::json WalkCommandJson(const std::vector<std::string_view>& options) {
  std::vector<std::string_view> arguments = {"walk", "--json"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::ostringstream out, err;
  Run(arguments, out, err);
  return nlohmann::json::parse(out.str());
}

struct Written {
  int status;
  std::string out;
  std::string err;
};

// Runs the walks command with the table as its standard input, which is read when no --input is
// given. The options are taken by value because the command's name is put in front of them.
Written WalksOf(const std::string& table, std::vector<std::string_view> options = {}) {
  options.insert(options.begin(), "walks");
  std::istringstream in(table);
  std::ostringstream out, err;
  const int status = Run(options, out, err, {}, &in);
  return {status, out.str(), err.str()};
}

// A line end at the very end adds no empty line, so the size is the number of records as long as
// no cell holds a line break.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The cells of a CSV line, quotes removed.
std::vector<std::string> CsvCells(const std::string& line) {
  // Starting with one empty cell makes n separators give n + 1 cells, trailing empty ones
  // included: "a,," gives three.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      // Within quotes a doubled mark stands for one, and ++i steps over the second; any other mark
      // opens or closes the quoted part.
      if (quoted && i + 1 < line.size() && line[i + 1] == '"')
        cells.back() += line[++i];
      else
        quoted = !quoted;
    } else if (line[i] == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += line[i];
    }
  }
  return cells;
}

// Rows as `walk` takes them: a winter day, a southern one stopped by its time limit,
// and a polar day on which the sun never sets.
constexpr std::string_view Table = "lat,lon,date,speed,step,max_hours\n"
                                   "51.45,7.0,22.12.2004,5,1,\n"
                                   "-33.9,18.4,21.6.2005,4,0.5,3\n"
                                   "80,20,21.6.2005,5,1,\n";
// Must match Table row for row, since the tests pair them by position. An empty max_hours cell
// corresponds to leaving --max-hours out, and the CSV test takes the latitude from element 1 of
// each list.
const std::vector<std::vector<std::string_view>> TableAsOptions = {
    {"--lat", "51.45", "--lon", "7.0", "--date", "22.12.2004", "--speed", "5", "--step", "1"},
    {"--lat", "-33.9", "--lon", "18.4", "--date", "21.6.2005", "--speed", "4", "--step", "0.5", "--max-hours", "3"},
    {"--lat", "80", "--lon", "20", "--date", "21.6.2005", "--speed", "5", "--step", "1"},
};

TEST(Walks, EachJsonLineIsTheWalkCommandsObjectWithItsIndex) {
  for (const std::string_view jobs : {"1", "3"}) {
    const Written written = WalksOf(std::string(Table), {"--json", "--jobs", jobs});
    EXPECT_EQ(written.status, ExitOk);
    EXPECT_EQ(written.err, "");
    const std::vector<std::string> lines = Lines(written.out);
    ASSERT_EQ(lines.size(), TableAsOptions.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      nlohmann::json line = nlohmann::json::parse(lines[i]);
      EXPECT_EQ(line["index"], i);
      // The index is the one key a batch line adds. What remains is compared as parsed JSON, so
      // the order of keys and the spacing do not matter.
      line.erase("index");
      EXPECT_EQ(line, WalkCommandJson(TableAsOptions[i])) << lines[i];
    }
  }
}

TEST(Walks, EachCsvRowHoldsTheInputAndTheWalkCommandsFieldsFlattened) {
  const Written written = WalksOf(std::string(Table), {"--zone", "Asia/Tokyo"});
  EXPECT_EQ(written.status, ExitOk);
  const std::vector<std::string> lines = Lines(written.out);
  ASSERT_EQ(lines.size(), 1 + TableAsOptions.size());
  const std::vector<std::string> header = CsvCells(lines[0]);
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 7),
            (std::vector<std::string>{"index", "lat", "lon", "date", "speed", "step", "steps"}));
  EXPECT_EQ(header.back(), "error");
  EXPECT_EQ(std::count(header.begin(), header.end(), "summary"), 0);
  for (std::size_t row = 0; row < TableAsOptions.size(); ++row) {
    SCOPED_TRACE(lines[row + 1]);
    const std::vector<std::string> cells = CsvCells(lines[row + 1]);
    ASSERT_EQ(cells.size(), header.size());
    std::vector<std::string_view> options = TableAsOptions[row];
    // The walk command needs the zone as well, or its clock times would differ from the table's.
    options.insert(options.end(), {"--zone", "Asia/Tokyo"});
    const nlohmann::json walk = WalkCommandJson(options);
    const auto cell = [&](std::string_view name) {
      return cells[static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin())];
    };
    EXPECT_EQ(cell("lat"), TableAsOptions[row][1]);
    // dump() gives the number's JSON text, so the cell has to show the very same digits.
    EXPECT_EQ(cell("steps"), walk["steps"].dump());
    EXPECT_EQ(cell("end_lat_deg"), walk["end"]["lat_deg"].dump());
    EXPECT_EQ(cell("extremes_west_lon_deg"), walk["extremes"]["west"]["lon_deg"].dump());
    EXPECT_EQ(cell("sunset_reached"), walk["sunset_reached"].dump());
    EXPECT_EQ(cell("max_hours"), walk["max_hours"].dump());
    EXPECT_EQ(cell("zone_name"), "Asia/Tokyo");
    // Text is fetched with get because dump() would put it in quotes; a null notice becomes an
    // empty cell.
    EXPECT_EQ(cell("notice"), walk["notice"].is_null() ? "" : walk["notice"].get<std::string>());
    EXPECT_EQ(cell("error"), "");
  }
}

TEST(Walks, ARefusedRowIsNamedByItsLineAndTheOthersAreComputed) {
  const Written written =
      WalksOf("lat,lon,date,speed,step\n95,7,22.12.2004,5,1\n51.45,7.0,22.12.2004,5,1\n51,7,31.2.2004,5,1,9\n");
  // One refused row is enough for this exit code, although the good row between the two is
  // computed and written.
  EXPECT_EQ(written.status, ExitUsage);
  EXPECT_EQ(written.err,
            "sonnenpfad-cli: Zeile 2: lat 95: Die Breite muss zwischen -90° und 90° liegen, ohne die Pole.\n"
            "sonnenpfad-cli: Zeile 4: 6 Felder, erwartet 5\n");
  const std::vector<std::string> lines = Lines(written.out);
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_TRUE(lines[1].starts_with("0,95,7,22.12.2004,5,1,,")) << lines[1];
  // The message holds a comma, so it is quoted in the table but not on the error output.
  EXPECT_TRUE(lines[1].ends_with(",\"lat 95: Die Breite muss zwischen -90° und 90° liegen, ohne die Pole.\""));
  // The cell after the six of index and input is steps: 40 of 1 km.
  EXPECT_TRUE(lines[2].starts_with("1,51.45,7.0,22.12.2004,5,1,40,")) << lines[2];
  EXPECT_TRUE(lines[3].ends_with(",\"6 Felder, erwartet 5\""));
  // A refused row keeps the table's full width; its result cells are empty.
  EXPECT_EQ(CsvCells(lines[1]).size(), CsvCells(lines[0]).size());
}

// A row is read and checked by the walk command's own readers and checks, in the
// same order: its refusal is the walk command's for the same values, with the
// column's name in place of the option's.
TEST(Walks, ARowIsRefusedForWhatTheWalkCommandRefuses) {
  // The options list only what the case is about and leave the rest to the defaults. In the second
  // case latitude 95 is out of range, yet the date is named, because 1.1 cannot even be read.
  const struct Case {
    const char* name;
    std::string row;  // lat,lon,date,speed,step,max_hours
    std::vector<std::string_view> options;
    std::string_view option, column;
  } cases[] = {
      {"a number that does not read", "5x,7,22.12.2004,5,1,", {"--lat=5x"}, "--lat", "lat"},
      {"every value read before any is checked", "95,7,1.1,5,1,", {"--lat=95", "--date=1.1"}, "--date", "date"},
      {"the month before the day", "51,7,31.13.2004,5,1,", {"--date=31.13.2004"}, "--date", "date"},
      {"the step at the speed given", "51,7,22.12.2004,0.001,1,", {"--speed=0.001", "--step=1"}, "--step", "step"},
      {"the time limit at the step and speed given",
       "51,7,22.12.2004,5,0.001,1e6",
       {"--speed=5", "--step=0.001", "--max-hours=1e6"},
       "--max-hours",
       "max_hours"},
      {"a text cut in the message",
       "51,7,22.12.2004,5,1,12345678901234567890123456789012345678901234567890",
       {"--max-hours=12345678901234567890123456789012345678901234567890"},
       "--max-hours",
       "max_hours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string_view> arguments = {"walk"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Command command = ParseCommandLine(arguments);
    ASSERT_TRUE(std::holds_alternative<UsageError>(command));
    std::string expected = std::get<UsageError>(command).message;
    // The replacement below cuts the option's length off the front without looking, so the message
    // must begin with it: "--lat 5x: ..." becomes "lat 5x: ...".
    ASSERT_TRUE(expected.starts_with(c.option)) << expected;
    expected.replace(0, c.option.size(), c.column);
    const Written written = WalksOf("lat,lon,date,speed,step,max_hours\n" + c.row + "\n");
    EXPECT_EQ(written.err, "sonnenpfad-cli: Zeile 2: " + expected + "\n");
    EXPECT_EQ(written.status, ExitUsage);
  }
}

TEST(Walks, ATableThatCannotBeReadEndsTheRunAtOnce) {
  EXPECT_EQ(WalksOf("lat,lon\n1,2\n").err, "sonnenpfad-cli: --input -: Kopfzeile: die Spalte date fehlt; erwartet wird "
                                           "lat,lon,date,speed,step[,max_hours]\n");
  std::ostringstream out, err;
  const std::vector<std::string_view> arguments = {"walks", "--input", "/nonexistent/walks.csv"};
  EXPECT_EQ(cli::Run(arguments, out, err), ExitUsage);
  EXPECT_EQ(err.str(), "sonnenpfad-cli: --input /nonexistent/walks.csv: Datei kann nicht gelesen werden\n");
  EXPECT_EQ(out.str(), "");
}

// Fails the test through ADD_FAILURE, because the ASSERT macros need a function returning void;
// the default options returned then let the caller carry on.
AtlasOptions ParseAtlas(std::vector<std::string_view> arguments) {
  arguments.insert(arguments.begin(), "atlas");
  Command command = ParseCommandLine(arguments);
  if (const auto* error = std::get_if<UsageError>(&command)) ADD_FAILURE() << error->message;
  return std::holds_alternative<AtlasOptions>(command) ? std::get<AtlasOptions>(command) : AtlasOptions{};
}

TEST(AtlasGrid, StartsAtTheMiddlesOfTheCellsSouthToNorthThenWestToEast) {
  // From 40 to 65 two steps of 10° fit, with middles 45 and 55; 360° in steps of 120° give -120, 0
  // and 120. That makes 2 × 3 = 6 starting places.
  const AtlasOptions options = ParseAtlas({"--lat-range", "40:65", "--lat-step", "10", "--lon-range=-180:180",
                                           "--lon-step", "120", "--date", "21.6.2005", "--step", "2"});
  AtlasGrid grid(options);
  EXPECT_EQ(grid.Size(), 6);  // the last 5° of latitude are less than a step
  std::vector<std::string> places;
  while (auto row = grid.Next()) {
    EXPECT_EQ(row->date, "21.6.2005");
    EXPECT_EQ(row->step, "2");
    // No time limit was typed, yet the row carries the default as text.
    EXPECT_EQ(row->maxHours, "72");
    places.push_back(row->lat + " " + row->lon);
  }
  EXPECT_EQ(places, (std::vector<std::string>{"45 -120", "45 0", "45 120", "55 -120", "55 0", "55 120"}));

  // Steps without an exact binary form still fill their range.
  EXPECT_EQ(ParseAtlas({"--lat-step", "0.1"}).latitudes.Count(), 1800);
  AtlasGrid fine(
      ParseAtlas({"--lat-range", "51.4:51.5", "--lat-step", "0.05", "--lon-range", "7:7.1", "--lon-step", "0.05"}));
  // Half a step above the lower end: 51.4 + 0.05 / 2. The text must not show the rounding noise of
  // binary fractions.
  EXPECT_EQ(fine.Next()->lat, "51.425");
}

}  // namespace
}  // namespace cli
