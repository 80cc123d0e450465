#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/option.h"

namespace cmdline {

// How a program's command line is written besides the GNU long options, which every
// program takes: "--name", "--name value" and "--name=value".
struct Grammar {
  // Several short options after one "-" ("-jo FILE"): flags, then at most one that
  // takes the rest of the argument or else the next argument as its value
  // ("-oFILE"). Without it a short option is looked up as the whole argument.
  bool shortOptionGroups = true;
  // A value written as the next argument may not look like an option ("--" and a
  // letter): "--lat --json" lacks the value of --lat, while "--lat -5" has one.
  // Without it the next argument is the value, whatever it looks like.
  bool valuesUnlikeOptions = true;
  // "--" ends the options; nothing may follow it, since the programs take no other
  // arguments. Without it "--" is an unknown option.
  bool endOfOptions = true;
};

// Finds an option by the name typed ("--lat", "-j"); nothing for an unknown name.
using Lookup = std::function<const Option*(std::string_view typed)>;

// One option as typed, with its value (empty for a flag).
struct Occurrence {
  const Option* option;
  std::string_view value;
};

// Why a command line cannot be split into options; the program words the message.
struct SplitProblem {
  enum class Kind {
    UnknownOption,     // name is no option of the program
    UnwantedValue,     // the flag name is written with "=value"
    MissingValue,      // the option name takes a value, and none follows
    StrayArgument,     // an argument that is no option: it does not begin with "-"
    ArgumentAfterEnd,  // an argument after "--"
  };
  Kind kind;
  std::string name;           // the option as typed without "=value"; a short option of a group as "-x"
  std::string_view argument;  // the whole argument at fault
};

// The options typed before the first problem, in their order, and that problem.
struct SplitLine {
  std::vector<Occurrence> options;
  std::optional<SplitProblem> problem;
};

// Splits the arguments after the program's (or command's) name into options and
// their values, looking each name up with find, as grammar says they are written.
// The views point into arguments and into the options that find gives.
SplitLine Split(std::span<const std::string_view> arguments, const Grammar& grammar, const Lookup& find);

}  // namespace cmdline
