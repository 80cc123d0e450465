#pragma once

#include <string>
#include <string_view>

namespace cli {

// CSV text of one cell: as it is, or in double quotes (a quote doubled) where it holds
// a comma, a quote or a line break.
inline std::string CsvCell(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace cli
