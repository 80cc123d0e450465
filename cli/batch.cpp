#include "cli/batch.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/message_text.h"
#include "cli/batch_table.h"
#include "cli/option_values.h"
#include "cli/report_writers.h"
#include "cli/run.h"
#include "cli/walk_checks.h"
#include "cli/walk_runner.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

// A row's walk, its values read and accepted.
struct RowWalk {
  journey::JourneyParameters journey;
  long double maxHours = DefaultMaxHours;
};

// Each of a row's values: its column, its cell, how it is written, where it goes in
// the walk and the walk command's check of it (after the values before it).
struct RowValue {
  std::string_view column;
  std::string BatchRow::*cell;
  ValueKind kind;
  void (*put)(RowWalk& walk, const Value& value);
  std::optional<Refusal> (*check)(const RowWalk& walk);
};

long double RealOf(const Value& value) { return std::get<long double>(value); }

// In the order in which the walk command reads and checks its options.
constexpr RowValue RowValues[] = {
    {"lat", &BatchRow::lat, ValueKind::Real, [](RowWalk& w, const Value& v) { w.journey.latitudeDeg = RealOf(v); },
     [](const RowWalk& w) { return LatitudeRefusal(w.journey.latitudeDeg); }},
    {"lon", &BatchRow::lon, ValueKind::Real, [](RowWalk& w, const Value& v) { w.journey.longitudeDeg = RealOf(v); },
     [](const RowWalk& w) { return LongitudeRefusal(w.journey.longitudeDeg); }},
    {"date", &BatchRow::date, ValueKind::Date,
     [](RowWalk& w, const Value& v) { w.journey.date = std::get<astro::DateRec>(v); },
     [](const RowWalk& w) { return DateRefusal(w.journey.date); }},
    {"speed", &BatchRow::speed, ValueKind::Real, [](RowWalk& w, const Value& v) { w.journey.speed = RealOf(v); },
     [](const RowWalk& w) { return SpeedRefusal(w.journey.speed); }},
    {"step", &BatchRow::step, ValueKind::Real, [](RowWalk& w, const Value& v) { w.journey.stepLength = RealOf(v); },
     [](const RowWalk& w) { return StepRefusal(w.journey.stepLength, w.journey.speed); }},
    {"max_hours", &BatchRow::maxHours, ValueKind::Real, [](RowWalk& w, const Value& v) { w.maxHours = RealOf(v); },
     [](const RowWalk& w) { return MaxHoursRefusal(w.maxHours, w.journey.stepLength, w.journey.speed); }},
};

// The row's values read and checked as the walk command reads and checks its
// options: every value read in the columns' order, then each checked; the first
// problem, named by its column ("lat 95: …"), is the result. An empty max_hours is
// the default.
std::variant<RowWalk, std::string> WalkOfRow(const BatchRow& row) {
  RowWalk walk;
  for (const RowValue& value : RowValues) {
    const std::string& text = row.*value.cell;
    if (value.cell == &BatchRow::maxHours && text.empty()) continue;
    const Reading reading = ReadValue(value.kind, text);
    if (const auto* refusal = std::get_if<Refusal>(&reading)) return RefusalMessage(value.column, text, *refusal);
    value.put(walk, std::get<Value>(reading));
  }
  for (const RowValue& value : RowValues) {
    if (auto refusal = value.check(walk)) return RefusalMessage(value.column, row.*value.cell, *refusal);
  }
  return walk;
}

// Keeps a walk's path for a picture: the start, then a point wherever the walker has
// moved tolerance degrees from the last one kept, then the end.
class PathKeeper final : public TrackSink {
 public:
  explicit PathKeeper(float toleranceDeg) : tolerance_(toleranceDeg) {}

  void Add(const TrackPoint& point) override {
    last_ = {static_cast<float>(point.latitudeDeg), static_cast<float>(point.longitudeDeg)};
    lastKept_ = path_.empty() || std::fabs(last_.latDeg - path_.back().latDeg) >= tolerance_ ||
                std::fabs(last_.lonDeg - path_.back().lonDeg) >= tolerance_;
    if (lastKept_) path_.push_back(last_);
  }

  std::vector<AtlasPoint> Finish() && {
    if (!lastKept_) path_.push_back(last_);
    return std::move(path_);
  }

 private:
  float tolerance_;
  std::vector<AtlasPoint> path_;
  AtlasPoint last_{};
  bool lastKept_ = true;
};

std::string InputCells(const BatchRow& row) {
  std::string cells = std::to_string(row.index);
  for (const std::string* value : {&row.lat, &row.lon, &row.date, &row.speed, &row.step})
    cells.append(",").append(CsvCell(*value));
  return cells;
}

// Without a walk, the result's cells are left empty.
std::string CsvText(const BatchRow& row, const WalkOutcome* walk, long double maxHours, const std::string& error,
                    const OutputClock& clock) {
  return InputCells(row).append(WalkTableCells(walk, maxHours, clock)).append(",").append(CsvCell(error)).append("\n");
}

std::string JsonLineText(const BatchRow& row, const WalkOutcome* walk, long double maxHours, const std::string& error,
                         const OutputClock& clock) {
  Json line = {{"index", row.index}};
  if (walk != nullptr) {
    line.update(WalkJson(*walk, maxHours, clock));
  } else {
    line["error"] = error;
  }
  return line.dump() + "\n";
}

// The text of a row's result; without a walk, that of its error.
std::string ResultText(const BatchRow& row, const WalkOutcome* walk, long double maxHours, const std::string& error,
                       const BatchFormat& format) {
  switch (format.output) {
    case BatchOutput::Csv: return CsvText(row, walk, maxHours, error, format.clock);
    case BatchOutput::JsonLines: return JsonLineText(row, walk, maxHours, error, format.clock);
    case BatchOutput::None: return {};
  }
  return {};
}

}  // namespace

std::string BatchCsvHeader(const OutputClock& clock) {
  std::string header = "index";
  for (const RowValue& value : RowValues)
    if (value.cell != &BatchRow::maxHours) header.append(",").append(value.column);
  return header + WalkTableHeader(clock) + ",error\n";
}

BatchResult ComputeBatchRow(const BatchRow& row, const BatchFormat& format) {
  BatchResult result;
  result.index = row.index;
  std::variant<RowWalk, std::string> walk =
      row.problem.empty() ? WalkOfRow(row) : std::variant<RowWalk, std::string>(row.problem);
  if (const auto* problem = std::get_if<std::string>(&walk)) {
    result.refusal = row.place + ": " + *problem;
    result.text = ResultText(row, nullptr, DefaultMaxHours, *problem, format);
    return result;
  }
  const RowWalk& values = std::get<RowWalk>(walk);
  std::optional<PathKeeper> keeper;
  if (format.pathToleranceDeg > 0.0F) keeper.emplace(format.pathToleranceDeg);
  const WalkOutcome outcome = RunWalk(values.journey, values.maxHours, keeper ? &*keeper : nullptr);
  result.text = ResultText(row, &outcome, values.maxHours, {}, format);
  if (keeper) {
    result.path.points = std::move(*keeper).Finish();
    result.path.distanceKm = static_cast<float>(outcome.state.StepCount * outcome.state.StepLength);
  }
  return result;
}

std::size_t BatchWindow(std::int32_t jobs) { return 8 * static_cast<std::size_t>(std::max(jobs, 1)); }

namespace {

bool InShard(const BatchRow& row, BatchShard shard) { return row.index % shard.count == shard.part; }

// The rows under way on the threads of a batch and their results, kept until the
// sink has taken every result before them. The calling thread reads the rows and
// hands on the results; the workers compute.
class OrderedBatch {
 public:
  OrderedBatch(std::int32_t jobs, const RowWork& work) : work_(work), results_(BatchWindow(jobs)) {
    for (std::int32_t i = 0; i < jobs; ++i) workers_.emplace_back([this] { Work(); });
  }
  OrderedBatch(const OrderedBatch&) = delete;
  OrderedBatch& operator=(const OrderedBatch&) = delete;
  ~OrderedBatch() {
    {
      // Rows not yet begun are dropped: the batch was stopped.
      const std::lock_guard lock(mutex_);
      closed_ = true;
      queue_.clear();
    }
    rowWaiting_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  // Queues row as the next one, once the window has room; meanwhile hands the
  // finished results to sink. False when sink asked to stop.
  bool Add(BatchRow row, const ResultSink& sink) {
    std::unique_lock lock(mutex_);
    while (added_ - delivered_ == results_.size()) {
      if (!DeliverReady(lock, sink)) return false;
      if (added_ - delivered_ == results_.size()) resultReady_.wait(lock);
    }
    queue_.push_back({added_++, std::move(row)});
    rowWaiting_.notify_one();
    return DeliverReady(lock, sink);
  }

  // Waits for every queued row and hands on its result.
  void Finish(const ResultSink& sink) {
    std::unique_lock lock(mutex_);
    while (delivered_ < added_) {
      if (!DeliverReady(lock, sink)) return;
      if (delivered_ < added_) resultReady_.wait(lock);
    }
  }

 private:
  struct Job {
    std::size_t sequence;
    BatchRow row;
  };

  // Hands the results that are next in order to sink, without the lock held.
  bool DeliverReady(std::unique_lock<std::mutex>& lock, const ResultSink& sink) {
    while (delivered_ < added_) {
      std::optional<BatchResult>& slot = results_[delivered_ % results_.size()];
      if (!slot) return true;
      BatchResult result = std::move(*slot);
      slot.reset();
      ++delivered_;
      lock.unlock();
      const bool goOn = sink(std::move(result));
      lock.lock();
      if (!goOn) return false;
    }
    return true;
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      rowWaiting_.wait(lock, [this] { return closed_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Job job = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      BatchResult result = work_(job.row);
      lock.lock();
      results_[job.sequence % results_.size()] = std::move(result);
      if (job.sequence == delivered_) resultReady_.notify_one();
    }
  }

  const RowWork& work_;
  std::mutex mutex_;
  std::condition_variable rowWaiting_;
  std::condition_variable resultReady_;
  std::deque<Job> queue_;
  // Result of the row with sequence number s at s modulo the window.
  std::vector<std::optional<BatchResult>> results_;
  std::size_t added_ = 0;      // rows queued so far
  std::size_t delivered_ = 0;  // results handed to the sink so far
  bool closed_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

void RunBatch(const RowSource& source, BatchShard shard, std::int32_t jobs, const RowWork& work,
              const ResultSink& sink) {
  if (jobs <= 1) {
    while (std::optional<BatchRow> row = source()) {
      if (InShard(*row, shard) && !sink(work(*row))) return;
    }
    return;
  }
  OrderedBatch batch(jobs, work);
  while (std::optional<BatchRow> row = source()) {
    if (InShard(*row, shard) && !batch.Add(std::move(*row), sink)) return;
  }
  batch.Finish(sink);
}

int WriteBatch(const RowSource& source, const BatchOptions& options, const BatchFormat& format, std::ostream& out,
               std::ostream& err, const std::function<void(BatchResult&)>& keep) {
  if (format.output == BatchOutput::Csv) out << BatchCsvHeader(format.clock);
  bool refused = false;
  const RowWork work = [&format](const BatchRow& row) { return ComputeBatchRow(row, format); };
  RunBatch(source, options.shard, options.jobs, work, [&](BatchResult&& result) {
    if (!result.refusal.empty()) {
      refused = true;
      Complain(err, result.refusal);
    }
    if (keep && result.refusal.empty()) keep(result);
    out << result.text;
    return static_cast<bool>(out);
  });
  out.flush();
  if (!out) {
    Complain(err, "die Ausgabe konnte nicht geschrieben werden");
    return ExitWriteFailed;
  }
  return refused ? ExitUsage : ExitOk;
}

int RunWalksCommand(const WalksOptions& options, std::istream* in, std::ostream& out, std::ostream& err) {
  const std::string inputName = "--input " + base::EscapedText(options.inputPath);
  std::ifstream file;
  std::istream* input = in;
  if (options.inputPath != "-") {
    file.open(options.inputPath, std::ios::binary);
    if (!file) {
      Complain(err, inputName + ": Datei kann nicht gelesen werden");
      return ExitUsage;
    }
    input = &file;
  } else if (input == nullptr) {
    Complain(err, inputName + ": keine Standardeingabe");
    return ExitUsage;
  }
  std::variant<BatchTable, std::string> opened = BatchTable::Open(*input);
  if (const auto* problem = std::get_if<std::string>(&opened)) {
    Complain(err, inputName + ": " + *problem);
    return ExitUsage;
  }
  BatchTable& table = std::get<BatchTable>(opened);
  const BatchFormat format{.output = options.jsonLines ? BatchOutput::JsonLines : BatchOutput::Csv,
                           .clock = options.batch.clock};
  return WriteBatch([&table] { return table.Next(); }, options.batch, format, out, err);
}

}  // namespace cli
