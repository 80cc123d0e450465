/*
 * Turns Option records into the aligned, wrapped text of a help page. OptionLines drives the work:
 * Words splits the description, PaddedTo brings the option's usage to the description column, and
 * Wrapped joins the two and breaks the lines. Widths count characters, not bytes, so umlauts keep
 * the columns aligned.
 */
#include "cmdline/help_layout.h"

#include <algorithm>
#include <utility>

namespace cmdline {

std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  // With <=, an empty text or a trailing blank still yields an empty word; the last pass sets
  // start to size + 1.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t space = std::min(text.find(' ', start), text.size());
    words.emplace_back(text.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

std::string PaddedTo(std::string text, std::size_t column, std::size_t gap) {
  const std::size_t columns = Columns(text);
  // The maximum is never below columns, so the unsigned difference cannot wrap: for column 30 and
  // gap 2, 29 columns get 2 blanks.
  text.append(std::max(column, columns + gap) - columns, ' ');
  return text;
}

std::string Wrapped(std::string head, const std::vector<std::string>& words, std::size_t indent, std::size_t width) {
  std::string text = std::move(head);
  std::size_t column = Columns(text);
  bool lineStart = true;
  for (const std::string& word : words) {
    // A word wider than the line stays whole, since nothing breaks at a line start.
    if (!lineStart && column + 1 + Columns(word) > width) {
      text += '\n';
      text.append(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      text += ' ';
      ++column;
    }
    text += word;
    column += Columns(word);
    lineStart = false;
  }
  return text;
}

std::string Usage(const Option& option) {
  std::string usage(option.name);
  if (option.TakesValue()) usage.append(" ").append(option.valueName);
  return usage;
}

std::string OptionLines(const Option& option, const HelpLayout& layout) {
  const std::string shortName = option.shortName.empty() ? "" : std::string(option.shortName) + ", ";
  std::vector<std::string> words = Words(option.help);
  // Pushed as one word, so a default containing blanks is never split.
  if (!option.defaultText.empty()) words.push_back(std::string("(").append(option.defaultText).append(")"));
  const std::string head = PaddedTo("  " + shortName + Usage(option), layout.descriptionColumn, layout.gap);
  return Wrapped(head, words, layout.descriptionColumn, layout.width) + "\n";
}

std::string VersionLine(std::string_view programName) {
  return std::string(programName) + " " + SONNENPFAD_VERSION + "\n";
}

}  // namespace cmdline
