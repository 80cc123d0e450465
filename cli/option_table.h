#pragma once

#include <span>
#include <string_view>

#include "cli/option_checks.h"
#include "cli/option_values.h"
#include "cli/options.h"
#include "cli/settings.h"
#include "cmdline/option.h"

namespace cli {

// One option of the calculator, for reading it, checking it and describing it; its
// key is its OptionId.
struct OptionEntry {
  cmdline::Option option;
  ValueKind kind;
  Check check = nullptr;      // nothing: every value that reads is accepted
  bool picturesOnly = false;  // shapes the pictures, so needs --png or --bmp

  constexpr OptionId Id() const { return static_cast<OptionId>(option.key); }
};

// Every option of the calculator, in OptionId's order.
std::span<const OptionEntry> AllOptions();
const OptionEntry& Entry(OptionId id);

// An option as a command lists it. A command's options that it takes as the command
// before it does are described together by a line that refers to that command.
struct OptionUse {
  OptionId id;
  bool asBefore = false;
};

struct CommandEntry {
  std::string_view name;
  std::string_view summary;            // the usage text's description, UTF-8
  std::span<const OptionUse> options;  // in the order of the usage text and of the checks
  Command (*build)(const Settings& settings);
};

// The calculator's commands, in the order of the usage text.
std::span<const CommandEntry> AllCommands();

}  // namespace cli
