#include "cmdline/split.h"

#include <utility>

namespace cmdline {

namespace {

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// "--" and a letter: an option's name, never a value (so "--lat --json" lacks a
// value, while "--lat -5" and "--lat --5" are values).
bool LooksLikeOption(std::string_view text) {
  return text.size() > 2 && text.starts_with("--") && IsLowerLetter(text[2]);
}

// Reads one command line; each step takes the argument at next_ and moves past what
// it used.
class Splitter {
 public:
  Splitter(std::span<const std::string_view> arguments, const Grammar& grammar, const Lookup& find)
      : arguments_(arguments), grammar_(grammar), find_(find) {}

  SplitLine Run() && {
    while (!line_.problem && next_ < arguments_.size()) {
      const std::string_view argument = arguments_[next_];
      if (grammar_.endOfOptions && argument == "--") {
        if (next_ + 1 < arguments_.size()) Fail(SplitProblem::Kind::ArgumentAfterEnd, {}, arguments_[next_ + 1]);
        break;
      }
      if (argument.starts_with("--")) {
        LongOption(argument);
      } else if (argument.size() > 1 && argument.starts_with('-')) {
        if (grammar_.shortOptionGroups) {
          ShortOptionGroup(argument);
        } else {
          WholeOption(argument);
        }
      } else {
        Fail(SplitProblem::Kind::StrayArgument, {}, argument);
      }
      ++next_;
    }
    return std::move(line_);
  }

 private:
  void Fail(SplitProblem::Kind kind, std::string name, std::string_view argument) {
    line_.problem = SplitProblem{kind, std::move(name), argument};
  }

  // The value written as the next argument, if there is one that may be a value;
  // next_ moves onto it.
  std::optional<std::string_view> NextValue() {
    if (next_ + 1 >= arguments_.size()) return std::nullopt;
    if (grammar_.valuesUnlikeOptions && LooksLikeOption(arguments_[next_ + 1])) return std::nullopt;
    return arguments_[++next_];
  }

  // An option that takes its value from the next argument, or lacks it.
  void WithNextValue(const Option& option, std::string_view name, std::string_view argument) {
    if (const auto value = NextValue()) {
      line_.options.push_back({&option, *value});
    } else {
      Fail(SplitProblem::Kind::MissingValue, std::string(name), argument);
    }
  }

  // "--name", "--name=value" or "--name value".
  void LongOption(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option* option = find_(name);
    if (option == nullptr) return Fail(SplitProblem::Kind::UnknownOption, std::string(name), argument);
    if (!option->TakesValue()) {
      if (equals != std::string_view::npos) return Fail(SplitProblem::Kind::UnwantedValue, std::string(name), argument);
      line_.options.push_back({option, {}});
    } else if (equals != std::string_view::npos) {
      line_.options.push_back({option, argument.substr(equals + 1)});
    } else {
      WithNextValue(*option, name, argument);
    }
  }

  // A short option typed alone ("-h"), its value in the next argument.
  void WholeOption(std::string_view argument) {
    const Option* option = find_(argument);
    if (option == nullptr) return Fail(SplitProblem::Kind::UnknownOption, std::string(argument), argument);
    if (option->TakesValue()) {
      WithNextValue(*option, argument, argument);
    } else {
      line_.options.push_back({option, {}});
    }
  }

  // Flags after one "-", then at most one option with a value, which is the rest of
  // the argument or else the next one ("-jo DATEI", "-oDATEI").
  void ShortOptionGroup(std::string_view argument) {
    for (std::size_t k = 1; k < argument.size(); ++k) {
      const std::string name{'-', argument[k]};
      const Option* option = find_(name);
      if (option == nullptr) return Fail(SplitProblem::Kind::UnknownOption, name, argument);
      if (!option->TakesValue()) {
        line_.options.push_back({option, {}});
        continue;
      }
      if (k + 1 < argument.size()) {
        line_.options.push_back({option, argument.substr(k + 1)});
      } else {
        WithNextValue(*option, name, argument);
      }
      return;
    }
  }

  std::span<const std::string_view> arguments_;
  const Grammar& grammar_;
  const Lookup& find_;
  std::size_t next_ = 0;
  SplitLine line_;
};

}  // namespace

SplitLine Split(std::span<const std::string_view> arguments, const Grammar& grammar, const Lookup& find) {
  return Splitter(arguments, grammar, find).Run();
}

}  // namespace cmdline
