/*
 * Splits command lines into options with their values and compares the result as one line of text.
 * Each case goes through Written, which looks options up in a small table and prints the
 * occurrences followed by the problem, if there is one. The same table serves two grammars, so the
 * differences in the results come from the grammar alone.
 */
#include "cmdline/split.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cmdline {
namespace {

// An option with a valueName takes a value; one without is a flag. The keys are what the expected
// texts show before the equals sign.
constexpr Option Options[] = {
    {.key = 0, .name = "--json", .shortName = "-j"},
    {.key = 1, .name = "--track", .shortName = "-o", .valueName = "DATEI"},
    {.key = 2, .name = "--lat", .valueName = "GRAD"},
};

constexpr Grammar Gnu{};
constexpr Grammar WholeArguments{.shortOptionGroups = false, .valuesUnlikeOptions = false, .endOfOptions = false};

// Without a default label, compilers can warn when a new kind is not handled here. The last kind
// breaks out to the final return, so that every path returns a string.
const char* KindName(SplitProblem::Kind kind) {
  switch (kind) {
    case SplitProblem::Kind::UnknownOption: return "unknown";
    case SplitProblem::Kind::UnwantedValue: return "unwanted";
    case SplitProblem::Kind::MissingValue: return "missing";
    case SplitProblem::Kind::StrayArgument: return "stray";
    case SplitProblem::Kind::ArgumentAfterEnd: break;
  }
  return "after-end";
}

// The line as "key=value " words and, after the options split before it, the
// problem as "!kind name|argument".
std::string Written(std::vector<std::string_view> arguments, const Grammar& grammar) {
  // Split gets the table only through this lookup.
  const SplitLine line = Split(arguments, grammar, [](std::string_view typed) { return Find(Options, typed); });
  std::ostringstream text;
  for (const Occurrence& typed : line.options) text << typed.option->key << '=' << typed.value << ' ';
  if (line.problem)
    text << '!' << KindName(line.problem->kind) << ' ' << line.problem->name << '|' << line.problem->argument;
  return text.str();
}

TEST(Split, GnuOptionsAndTheirProblems) {
  // Splitting stops at the first problem: after the stray "Essen" the valid --json no longer
  // appears. "-jjo weg.gpx" reads as -j, -j and -o with the next argument as its value. "-5" may
  // follow --lat because it is no option, whereas "--json" in that place means that the value is
  // missing.
  const struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    const char* expected;
  } cases[] = {
      {"nothing", {}, ""},
      {"long forms", {"--lat", "5", "--lat=-3", "--json"}, "2=5 2=-3 0= "},
      {"a negative value after its option", {"--lat", "-5"}, "2=-5 "},
      {"an empty value after equals", {"--track="}, "1= "},
      {"a group of flags ending in an option with its value", {"-jjo", "weg.gpx"}, "0= 0= 1=weg.gpx "},
      {"a short option's value in the same argument", {"-oweg.gpx", "-j"}, "1=weg.gpx 0= "},
      {"the end of the options", {"-j", "--"}, "0= "},
      {"an option where a value should be", {"--lat", "--json"}, "!missing --lat|--lat"},
      {"a value at the end missing", {"-j", "-o"}, "0= !missing -o|-o"},
      {"an unknown letter in a group", {"-jx"}, "0= !unknown -x|-jx"},
      {"an unknown long option with its value", {"--tempo=3"}, "!unknown --tempo|--tempo=3"},
      {"a flag with a value", {"--json=1"}, "!unwanted --json|--json=1"},
      {"a bare word", {"Essen", "--json"}, "!stray |Essen"},
      {"a lone dash", {"-"}, "!stray |-"},
      {"anything after the end", {"--", "x"}, "!after-end |x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.arguments, Gnu), c.expected);
  }
}

TEST(Split, WholeArgumentsTakeAnyNextValueAndKnowNoGroupsOrEnd) {
  // With valuesUnlikeOptions off, --lat takes whatever follows, even the name of a known option,
  // so only the later -j counts as a flag.
  EXPECT_EQ(Written({"--lat", "--json", "-j"}, WholeArguments), "2=--json 0= ");
  EXPECT_EQ(Written({"-o", "-j"}, WholeArguments), "1=-j ");
  EXPECT_EQ(Written({"-jo", "x"}, WholeArguments), "!unknown -jo|-jo");
  // Without an end marker "--" is looked up like any other name and not found.
  EXPECT_EQ(Written({"--"}, WholeArguments), "!unknown --|--");
}

}  // namespace
}  // namespace cmdline
