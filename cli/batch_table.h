#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/batch.h"
#include "cli/csv_cell.h"

namespace cli {

// A table of walks in CSV: a header line naming the columns lat, lon, date, speed and
// step, and optionally max_hours, in any order, then one walk per line. Cells are
// separated by commas, without quotes; blanks around a cell are dropped. Numbers have
// a decimal point, dates are D.M.YYYY. Empty lines are no rows; a line may end in
// CR LF, and the header may begin with a UTF-8 byte order mark.
class BatchTable {
 public:
  // Reads the header from in, which the table then reads on; the reason, UTF-8,
  // where the header is missing or names a column twice, none that is needed or one
  // that is not known.
  static std::variant<BatchTable, std::string> Open(std::istream& in);

  // The next data row: its index counts the data rows from 0, its place is the line
  // number ("Zeile 3", the header being line 1). A line with too few or too many cells
  // is a row with its problem. Nothing at the end of the input.
  std::optional<BatchRow> Next();

 private:
  // The columns in the order of BatchRow's values: lat, lon, date, speed, step,
  // max_hours.
  static constexpr std::size_t ColumnCount = 6;
  static constexpr std::size_t NoColumn = SIZE_MAX;

  explicit BatchTable(std::istream& in) : in_(&in) {}

  std::istream* in_;
  std::array<std::size_t, ColumnCount> cellOfColumn_{};  // NoColumn: not in the table
  std::size_t cellCount_ = 0;
  std::int64_t lineNumber_ = 1;
  std::int64_t nextIndex_ = 0;
};

}  // namespace cli
