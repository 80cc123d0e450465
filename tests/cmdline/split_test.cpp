#include "cmdline/split.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cmdline {
namespace {

constexpr Option Options[] = {
    {.key = 0, .name = "--json", .shortName = "-j"},
    {.key = 1, .name = "--track", .shortName = "-o", .valueName = "DATEI"},
    {.key = 2, .name = "--lat", .valueName = "GRAD"},
};

constexpr Grammar Gnu{};
constexpr Grammar WholeArguments{.shortOptionGroups = false, .valuesUnlikeOptions = false, .endOfOptions = false};

// The line as "key=value" words and, after the options split before it, the
// problem as "!kind name|argument".
std::string Written(std::vector<std::string_view> arguments, const Grammar& grammar) {
  const SplitLine line = Split(arguments, grammar, [](std::string_view typed) { return Find(Options, typed); });
  std::string text;
  for (const Occurrence& typed : line.options)
    text += std::to_string(typed.option->key) + "=" + std::string(typed.value) + " ";
  if (line.problem) {
    text += "!" + std::to_string(static_cast<int>(line.problem->kind)) + " " + line.problem->name + "|" +
            std::string(line.problem->argument);
  }
  return text;
}

TEST(Split, GnuOptionsAndTheirProblems) {
  using Kind = SplitProblem::Kind;
  const auto problem = [](Kind kind, const std::string& rest) {
    return "!" + std::to_string(static_cast<int>(kind)) + " " + rest;
  };
  const struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string expected;
  } cases[] = {
      {"nothing", {}, ""},
      {"long forms", {"--lat", "5", "--lat=-3", "--json"}, "2=5 2=-3 0= "},
      {"a negative value after its option", {"--lat", "-5"}, "2=-5 "},
      {"an empty value after equals", {"--track="}, "1= "},
      {"a group of flags ending in an option with its value", {"-jjo", "weg.gpx"}, "0= 0= 1=weg.gpx "},
      {"a short option's value in the same argument", {"-oweg.gpx", "-j"}, "1=weg.gpx 0= "},
      {"the end of the options", {"-j", "--"}, "0= "},
      {"an option where a value should be", {"--lat", "--json"}, "" + problem(Kind::MissingValue, "--lat|--lat")},
      {"a value at the end missing", {"-j", "-o"}, "0= " + problem(Kind::MissingValue, "-o|-o")},
      {"an unknown letter in a group", {"-jx"}, "0= " + problem(Kind::UnknownOption, "-x|-jx")},
      {"an unknown long option with its value", {"--tempo=3"}, problem(Kind::UnknownOption, "--tempo|--tempo=3")},
      {"a flag with a value", {"--json=1"}, problem(Kind::UnwantedValue, "--json|--json=1")},
      {"a bare word", {"Essen", "--json"}, problem(Kind::StrayArgument, "|Essen")},
      {"a lone dash", {"-"}, problem(Kind::StrayArgument, "|-")},
      {"anything after the end", {"--", "x"}, problem(Kind::ArgumentAfterEnd, "|x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.arguments, Gnu), c.expected);
  }
}

TEST(Split, WholeArgumentsTakeAnyNextValueAndKnowNoGroupsOrEnd) {
  using Kind = SplitProblem::Kind;
  EXPECT_EQ(Written({"--lat", "--json", "-j"}, WholeArguments), "2=--json 0= ");
  EXPECT_EQ(Written({"-o", "-j"}, WholeArguments), "1=-j ");
  EXPECT_EQ(Written({"-jo", "x"}, WholeArguments),
            "!" + std::to_string(static_cast<int>(Kind::UnknownOption)) + " -jo|-jo");
  EXPECT_EQ(Written({"--"}, WholeArguments), "!" + std::to_string(static_cast<int>(Kind::UnknownOption)) + " --|--");
}

}  // namespace
}  // namespace cmdline
