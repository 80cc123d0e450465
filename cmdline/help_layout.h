#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/option.h"

namespace cmdline {

// How a help text lays out its descriptions, in terminal columns (one per UTF-8
// character): each option's description starts in descriptionColumn, or gap columns
// after an option written wider; lines are broken before a word that would reach past
// width.
struct HelpLayout {
  std::size_t descriptionColumn;
  std::size_t gap;
  std::size_t width = 80;
};

// The columns UTF-8 text takes on a terminal: one per character.
std::size_t Columns(std::string_view text);

// The words of text, split at single blanks.
std::vector<std::string> Words(std::string_view text);

// text padded with blanks to column, or gap blanks past it where text reaches that far.
std::string PaddedTo(std::string text, std::size_t column, std::size_t gap);

// head, then the words: the first right after it, each further one after a blank or,
// where it would reach past width, on a new line indented by indent columns. No line
// break at the end.
std::string Wrapped(std::string head, const std::vector<std::string>& words, std::size_t indent, std::size_t width);

// "--lat GRAD": an option and its value as the help writes it.
std::string Usage(const Option& option);

// An option's lines in the help: "  -h, --help" or "  --lat GRAD", its description
// from layout's column on and, where it has one, its default in parentheses as the
// last word. Ends in a line break.
std::string OptionLines(const Option& option, const HelpLayout& layout);

// The line of --version: the program's name and the project's version, ending in a
// line break.
std::string VersionLine(std::string_view programName);

}  // namespace cmdline
