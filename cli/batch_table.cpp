/*
 * Reads a table of walks from a text stream, header first, then one row per call. Open matches the
 * header's names with the known columns and notes in cellOfColumn_ where each one stands; Next
 * uses that map to pick the cells of a data line, so the columns may come in any order. A bad
 * header gives a message and no table, while a data line of the wrong length still gives a row
 * that carries its problem. The table keeps only a pointer to the stream, which must outlive it.
 */
#include "cli/batch_table.h"

#include <string>
#include <vector>

#include "base/message_text.h"

namespace cli {

namespace {

// The column names in the order of BatchRow's values; all but the last are needed.
constexpr std::array<std::string_view, 6> ColumnNames = {"lat", "lon", "date", "speed", "step", "max_hours"};
constexpr std::size_t NeededColumns = 5;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The views point into line, which must outlive them. There is always at least one cell: "" gives
// one empty cell, and "a,,b" gives three.
std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(Trimmed(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) return cells;
    start = comma + 1;
  }
}

// The next line without its line break; nothing at the end of the input.
std::optional<std::string> ReadLine(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Gives "lat,lon,date,speed,step[,max_hours]"; the bracket opens before the comma because the
// comma is optional too.
std::string ExpectedHeader() {
  std::string header;
  for (std::size_t i = 0; i < ColumnNames.size(); ++i)
    header.append(i == NeededColumns ? "[" : "").append(i == 0 ? "" : ",").append(ColumnNames[i]);
  return header + "]";
}

}  // namespace

std::variant<BatchTable, std::string> BatchTable::Open(std::istream& in) {
  std::optional<std::string> header = ReadLine(in);
  if (!header) return std::string("die Tabelle ist leer; erwartet wird die Kopfzeile ") + ExpectedHeader();
  // The byte order mark that spreadsheets put in front of UTF-8 text.
  if (header->starts_with(ByteOrderMark)) header->erase(0, ByteOrderMark.size());
  BatchTable table(in);
  // The array starts out as zeros, and 0 is a valid cell, so without this fill the first column
  // found would count as a duplicate.
  table.cellOfColumn_.fill(NoColumn);
  const std::vector<std::string_view> names = Cells(*header);
  table.cellCount_ = names.size();
  for (std::size_t cell = 0; cell < names.size(); ++cell) {
    std::size_t column = 0;
    while (column < ColumnNames.size() && ColumnNames[column] != names[cell]) ++column;
    if (column == ColumnNames.size())
      return "Kopfzeile: unbekannte Spalte " + base::EscapedText(names[cell]) + "; erwartet wird " + ExpectedHeader();
    if (table.cellOfColumn_[column] != NoColumn)
      return "Kopfzeile: die Spalte " + std::string(names[cell]) + " steht zweimal darin";
    table.cellOfColumn_[column] = cell;
  }
  for (std::size_t column = 0; column < NeededColumns; ++column) {
    if (table.cellOfColumn_[column] == NoColumn)
      return "Kopfzeile: die Spalte " + std::string(ColumnNames[column]) + " fehlt; erwartet wird " + ExpectedHeader();
  }
  return table;
}

std::optional<BatchRow> BatchTable::Next() {
  std::optional<std::string> line;
  do {
    line = ReadLine(*in_);
    ++lineNumber_;
  } while (line && Trimmed(*line).empty());
  if (!line) return std::nullopt;

  BatchRow row;
  row.index = nextIndex_++;
  row.place = "Zeile " + std::to_string(lineNumber_);
  const std::vector<std::string_view> cells = Cells(*line);
  const auto cell = [&](std::size_t column) {
    const std::size_t at = cellOfColumn_[column];
    // NoColumn is SIZE_MAX, so this one comparison covers both a column absent from the header and
    // a line that is too short.
    return at < cells.size() ? std::string(cells[at]) : std::string();
  };
  row.lat = cell(0);
  row.lon = cell(1);
  row.date = cell(2);
  row.speed = cell(3);
  row.step = cell(4);
  row.maxHours = cell(5);
  // A decimal comma shows up here: under five columns, "52,5,13.4,1.6.2000,5,1" splits into six
  // cells, all shifted after the first.
  if (cells.size() != cellCount_) {
    row.problem = std::to_string(cells.size()) + (cells.size() == 1 ? " Feld" : " Felder") + ", erwartet " +
                  std::to_string(cellCount_);
  }
  return row;
}

}  // namespace cli
