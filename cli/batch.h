#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cli/options.h"
#include "cli/time_text.h"
#include "cli/walk_pictures.h"

namespace cli {

// One walk of a batch: its values as typed (UTF-8), and where it came from.
struct BatchRow {
  std::int64_t index = 0;  // the 0-based data row
  std::string place;       // the row in messages: "Zeile 3" of a table
  std::string lat, lon, date, speed, step;
  std::string maxHours;  // empty: DefaultMaxHours
  std::string problem;   // not empty: the row could not be read, for this reason
};

// How the results of a batch are written.
enum class BatchOutput {
  Csv,        // BatchCsvHeader, then one row per walk
  JsonLines,  // one JSON object per line
  None,       // nothing (an atlas whose picture takes the standard output)
};

struct BatchFormat {
  BatchOutput output = BatchOutput::Csv;
  OutputClock clock;  // of the clock times written
  // Above 0: the walk's path is kept for a picture, a point wherever it has moved
  // this many degrees in latitude or longitude since the last one kept, and its end.
  float pathToleranceDeg = 0.0F;
};

// One walk's result, as the output takes it.
struct BatchResult {
  std::int64_t index = 0;
  std::string text;     // what is written for it, ending in a line break
  std::string refusal;  // empty, or the line for the standard error: "Zeile 3: lat 95: …"
  AtlasPath path;       // with a path tolerance
};

// The CSV header: index, the input's columns lat, lon, date, speed, step, then the
// members of `walk --json` with the clock's members, nested names joined by "_"
// (end_lat_deg, extremes_north_lat_deg, …; max_hours is the walk's, also where the
// input has no such column), without summary, and error. Ends in a line break.
std::string BatchCsvHeader(const OutputClock& clock);

// The walk of one row, computed and reported exactly as `sonnenpfad-cli walk` with
// the row's values as options: the values read and checked by the walk command's own
// options, the walk by RunWalk, the results those of `walk --json`. A row that cannot
// be read or is refused gets its index, its input and the field error.
BatchResult ComputeBatchRow(const BatchRow& row, const BatchFormat& format);

// Gives the rows of a batch one by one in index order; nothing at the end.
using RowSource = std::function<std::optional<BatchRow>()>;
// Computes one row's result; called on any of the batch's threads.
using RowWork = std::function<BatchResult(const BatchRow& row)>;
// Takes the results in index order, on the calling thread; false stops the batch
// (no further row is read; those under way are finished and dropped).
using ResultSink = std::function<bool(BatchResult&& result)>;

// How many rows a batch on jobs threads holds at most at once, read but not yet
// handed to the sink: enough for every thread to have work while one slow row
// keeps the output waiting, and no more, so that memory does not grow with the rows.
std::size_t BatchWindow(std::int32_t jobs);

// Runs work on the rows of source that belong to shard (index modulo count is part),
// on jobs threads (1: on the calling thread alone), and hands the results to sink in
// the order of the rows, each as soon as it and all before it are done.
void RunBatch(const RowSource& source, BatchShard shard, std::int32_t jobs, const RowWork& work,
              const ResultSink& sink);

// Runs a batch as `walks` and `atlas` do: the results to out (the CSV header first),
// each refusal as one line "sonnenpfad-cli: …" to err, and every result that keeps
// its path passed to keep. Gives ExitOk, ExitUsage when a row was refused, or
// ExitWriteFailed when out failed.
int WriteBatch(const RowSource& source, const BatchOptions& options, const BatchFormat& format, std::ostream& out,
               std::ostream& err, const std::function<void(BatchResult&)>& keep = {});

// `sonnenpfad-cli walks`: the table of options.inputPath, or of in for "-" (nothing:
// no standard input, refused).
int RunWalksCommand(const WalksOptions& options, std::istream* in, std::ostream& out, std::ostream& err);

}  // namespace cli
