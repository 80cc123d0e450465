// The table of `sonnenpfad-cli walks`: the input is the CSV text. Every row read gets
// one output row of the header's width and, where refused, one line naming it.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "base/number_text.h"
#include "cli/batch.h"
#include "cli/batch_table.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Rows whose walk could take longer than this many steps are only read, not walked:
// a fuzz input must finish in a few seconds.
constexpr long double MostSteps = 20000.0L;
constexpr int MostRows = 64;

bool Cheap(const cli::BatchRow& row) {
  const base::RealParse speed = base::ParseReal(row.speed);
  const base::RealParse step = base::ParseReal(row.step);
  const base::RealParse hours = base::ParseReal(row.maxHours.empty() ? "72" : row.maxHours);
  if (speed.errorPosition != 0 || step.errorPosition != 0 || hours.errorPosition != 0) return true;
  return hours.value * speed.value / step.value <= MostSteps;
}

// The cells of one CSV line as CsvCell writes them; -1 for a line that is not one.
long CellCount(std::string_view line) {
  if (line.empty() || line.back() != '\n') return -1;
  line.remove_suffix(1);
  long cells = 1;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++cells;
    if (c == '\n' && !quoted) return -1;
  }
  return quoted ? -1 : cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in{std::string(fuzz_support::AsText(data, size))};
  auto opened = cli::BatchTable::Open(in);
  if (const auto* problem = std::get_if<std::string>(&opened)) {
    if (problem->empty() || problem->find('\n') != std::string::npos) std::abort();
    return 0;
  }
  auto& table = std::get<cli::BatchTable>(opened);
  const cli::BatchFormat format;
  const long headerCells = CellCount(cli::BatchCsvHeader(format.clock));
  std::int64_t index = 0;
  for (int rows = 0; rows < MostRows; ++rows) {
    const std::optional<cli::BatchRow> row = table.Next();
    if (!row) break;
    if (row->index != index++) std::abort();
    if (!Cheap(*row)) continue;
    const cli::BatchResult result = cli::ComputeBatchRow(*row, format);
    if (CellCount(result.text) != headerCells) std::abort();
    if (!result.refusal.empty() &&
        (!result.refusal.starts_with(row->place + ": ") || result.refusal.find('\n') != std::string::npos))
      std::abort();
  }
  return 0;
}
