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
#include "cli/report_writers.h"
#include "cli/run.h"
#include "cli/walk_runner.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

// The walk command's option for each of a row's values, and the column it comes from.
struct ValueOption {
  std::string_view option;
  std::string_view column;
  std::string BatchRow::*value;
};
constexpr ValueOption ValueOptions[] = {
    {"--lat", "lat", &BatchRow::lat},    {"--lon", "lon", &BatchRow::lon},
    {"--date", "date", &BatchRow::date}, {"--speed", "speed", &BatchRow::speed},
    {"--step", "step", &BatchRow::step}, {"--max-hours", "max_hours", &BatchRow::maxHours},
};

// The walk command's message about a value, with the column's name in place of the
// option's: "lat 95: …".
std::string ColumnMessage(std::string message) {
  for (const ValueOption& value : ValueOptions) {
    const std::string_view option = value.option;
    if (message.starts_with(option) && message.size() > option.size() &&
        (message[option.size()] == ' ' || message[option.size()] == ':'))
      return std::string(value.column) + message.substr(option.size());
  }
  return message;
}

// The row's values read and checked as `walk --lat=… --lon=… …` reads them; an empty
// max_hours is the default.
std::variant<WalkOptions, std::string> WalkOfRow(const BatchRow& row) {
  std::vector<std::string> texts = {"walk"};
  for (const ValueOption& value : ValueOptions) {
    const std::string& text = row.*value.value;
    if (value.value == &BatchRow::maxHours && text.empty()) continue;
    texts.push_back(std::string(value.option) + "=" + text);
  }
  const std::vector<std::string_view> arguments(texts.begin(), texts.end());
  Command command = ParseCommandLine(arguments);
  if (auto* error = std::get_if<UsageError>(&command)) return ColumnMessage(std::move(error->message));
  return std::get<WalkOptions>(std::move(command));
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

// The leaves of a walk's JSON object in order, their names joined by "_"; the
// summary lines are left out.
void Flatten(const Json& json, const std::string& prefix, std::vector<std::pair<std::string, const Json*>>& leaves) {
  for (const auto& [key, value] : json.items()) {
    if (prefix.empty() && key == "summary") continue;
    const std::string name = prefix.empty() ? key : prefix + "_" + key;
    if (value.is_object()) {
      Flatten(value, name, leaves);
    } else {
      leaves.emplace_back(name, &value);
    }
  }
}

std::vector<std::pair<std::string, const Json*>> Leaves(const Json& json) {
  std::vector<std::pair<std::string, const Json*>> leaves;
  Flatten(json, "", leaves);
  return leaves;
}

// A leaf as a CSV cell: numbers and truth values as the JSON writes them, texts as
// they are, null empty.
std::string LeafCell(const Json& leaf) {
  if (leaf.is_null()) return {};
  if (leaf.is_string()) return CsvCell(leaf.get<std::string>());
  return leaf.dump();
}

std::string InputCells(const BatchRow& row) {
  std::string cells = std::to_string(row.index);
  for (const std::string* value : {&row.lat, &row.lon, &row.date, &row.speed, &row.step})
    cells.append(",").append(CsvCell(*value));
  return cells;
}

// Without a walk, the result's cells are left empty.
std::string CsvText(const BatchRow& row, const Json* walk, const std::string& error, const OutputClock& clock) {
  std::string text = InputCells(row);
  if (walk != nullptr) {
    for (const auto& leaf : Leaves(*walk)) text.append(",").append(LeafCell(*leaf.second));
  } else {
    text.append(Leaves(WalkJson(WalkOutcome{}, DefaultMaxHours, clock)).size(), ',');
  }
  return text.append(",").append(CsvCell(error)).append("\n");
}

std::string JsonLineText(const BatchRow& row, const Json* walk, const std::string& error) {
  Json line = {{"index", row.index}};
  if (walk != nullptr) {
    line.update(*walk);
  } else {
    line["error"] = error;
  }
  return line.dump() + "\n";
}

std::string ResultText(const BatchRow& row, const Json* walk, const std::string& error, const BatchFormat& format) {
  switch (format.output) {
    case BatchOutput::Csv: return CsvText(row, walk, error, format.clock);
    case BatchOutput::JsonLines: return JsonLineText(row, walk, error);
    case BatchOutput::None: return {};
  }
  return {};
}

}  // namespace

std::string BatchCsvHeader(const OutputClock& clock) {
  std::string header = "index";
  for (const ValueOption& value : ValueOptions)
    if (value.value != &BatchRow::maxHours) header.append(",").append(value.column);
  for (const auto& leaf : Leaves(WalkJson(WalkOutcome{}, DefaultMaxHours, clock)))
    header.append(",").append(leaf.first);
  return header + ",error\n";
}

BatchResult ComputeBatchRow(const BatchRow& row, const BatchFormat& format) {
  BatchResult result;
  result.index = row.index;
  std::variant<WalkOptions, std::string> walk =
      row.problem.empty() ? WalkOfRow(row) : std::variant<WalkOptions, std::string>(row.problem);
  if (const auto* problem = std::get_if<std::string>(&walk)) {
    result.refusal = row.place + ": " + *problem;
    result.text = ResultText(row, nullptr, *problem, format);
    return result;
  }
  const WalkOptions& options = std::get<WalkOptions>(walk);
  std::optional<PathKeeper> keeper;
  if (format.pathToleranceDeg > 0.0F) keeper.emplace(format.pathToleranceDeg);
  const WalkOutcome outcome = RunWalk(options.journey, options.maxHours, keeper ? &*keeper : nullptr);
  const Json json = WalkJson(outcome, options.maxHours, format.clock);
  result.text = ResultText(row, &json, {}, format);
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
