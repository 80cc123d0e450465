// Reading the calculator's command line: the command, its options split from their
// values, each value read, then each option checked in the command's order.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/option_table.h"
#include "cli/options.h"
#include "cli/settings.h"
#include "cmdline/split.h"

namespace cli {

namespace {

// The calculator's options in the GNU manner, "-jo DATEI" and "--" included.
constexpr cmdline::Grammar CalculatorGrammar{};

// The commands to choose from, for a command line without a known one.
std::string CommandChoice() {
  const std::span<const CommandEntry> commands = AllCommands();
  std::string choice;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) choice += i + 1 == commands.size() ? " oder " : ", ";
    choice += commands[i].name;
  }
  return choice + " (" + std::string(Entry(OptionId::Help).option.name) + " zeigt die Aufrufe)";
}

const cmdline::Option* FindOption(const CommandEntry& command, std::string_view name) {
  for (const OptionUse& use : command.options)
    if (Entry(use.id).option.IsCalled(name)) return &Entry(use.id).option;
  return nullptr;
}

UsageError SplitError(const CommandEntry& command, const cmdline::SplitProblem& problem) {
  using Kind = cmdline::SplitProblem::Kind;
  switch (problem.kind) {
    case Kind::UnknownOption:
      return {"unbekannte Option " + Echo(problem.name) + " für " + std::string(command.name) + " (" +
              std::string(Entry(OptionId::Help).option.name) + " zeigt die Optionen)"};
    case Kind::UnwantedValue: return {problem.name + " erwartet keinen Wert"};
    case Kind::MissingValue: return {problem.name + ": Wert fehlt"};
    case Kind::StrayArgument:
      return {"unerwartetes Argument " + Echo(problem.argument) + " (Optionen beginnen mit - oder --)"};
    case Kind::ArgumentAfterEnd: break;
  }
  return {"unerwartetes Argument " + Echo(problem.argument) + " nach --"};
}

std::optional<UsageError> Take(const OptionEntry& entry, std::string_view text, Setting& setting) {
  Reading reading = ReadValue(entry.kind, text);
  if (const auto* refusal = std::get_if<Refusal>(&reading))
    return UsageError{RefusalMessage(entry.option.name, text, *refusal)};
  setting.text = text;
  setting.value = std::move(std::get<Value>(reading));
  return std::nullopt;
}

// An option that shapes the pictures where none is asked for: the last one typed.
std::optional<UsageError> PictureOptionWithoutPicture(const CommandEntry& command, const Settings& settings) {
  if (settings.Typed(OptionId::Png) || settings.Typed(OptionId::Bmp) || settings.Typed(OptionId::AtlasPng))
    return std::nullopt;
  const OptionEntry* last = nullptr;
  for (const OptionUse& use : command.options) {
    const Setting& setting = settings[use.id];
    if (!Entry(use.id).picturesOnly || !setting.typed) continue;
    if (last == nullptr || setting.position > settings[last->Id()].position) last = &Entry(use.id);
  }
  if (last == nullptr) return std::nullopt;
  return UsageError{std::string(last->option.name) + " gilt nur für Bilder: mit --png oder --bmp angeben"};
}

// The settings of a command's options: the defaults, then the arguments read in their
// order, then each option checked in the command's order. The first problem found is
// the result.
std::variant<Settings, UsageError> ReadSettings(const CommandEntry& command,
                                                std::span<const std::string_view> arguments) {
  const cmdline::SplitLine line = cmdline::Split(
      arguments, CalculatorGrammar, [&command](std::string_view name) { return FindOption(command, name); });
  if (line.problem) return SplitError(command, *line.problem);
  Settings settings;
  for (const OptionUse& use : command.options) {
    const OptionEntry& entry = Entry(use.id);
    if (entry.option.defaultText.empty()) continue;
    if (auto error = Take(entry, entry.option.defaultText, settings[use.id])) return *error;
  }
  for (std::size_t position = 0; position < line.options.size(); ++position) {
    const OptionEntry& entry = Entry(static_cast<OptionId>(line.options[position].option->key));
    Setting& setting = settings[entry.Id()];
    if (auto error = Take(entry, line.options[position].value, setting)) return *error;
    setting.typed = true;
    setting.position = position;
  }
  for (const OptionUse& use : command.options) {
    const OptionEntry& entry = Entry(use.id);
    if (entry.check == nullptr) continue;
    if (auto refusal = entry.check(settings))
      return UsageError{RefusalMessage(entry.option.name, settings[use.id].text, *refusal)};
  }
  if (auto error = PictureOptionWithoutPicture(command, settings)) return *error;
  return settings;
}

// Help or version asked for before "--": as a whole argument, or as a letter among
// short flags ("-jh"), before the first letter that takes a value.
std::optional<Command> HelpOrVersion(std::span<const std::string_view> arguments) {
  const auto request = [](const cmdline::Option* option) -> std::optional<Command> {
    if (option == &Entry(OptionId::Help).option) return HelpRequest{};
    if (option == &Entry(OptionId::Version).option) return VersionRequest{};
    return std::nullopt;
  };
  const auto byName = [](std::string_view name) -> const cmdline::Option* {
    for (const OptionEntry& entry : AllOptions())
      if (entry.option.IsCalled(name)) return &entry.option;
    return nullptr;
  };
  for (const std::string_view argument : arguments) {
    if (argument == "--") break;
    if (argument.starts_with("--")) {
      if (auto asked = request(byName(argument))) return asked;
      continue;
    }
    if (!argument.starts_with('-')) continue;
    for (std::size_t k = 1; k < argument.size(); ++k) {
      const cmdline::Option* option = byName(std::string{'-', argument[k]});
      if (auto asked = request(option)) return asked;
      if (option == nullptr || option->TakesValue()) break;
    }
  }
  return std::nullopt;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b; });
}

}  // namespace

std::int64_t GridAxis::Count() const {
  // A quotient within 1e-9 of a whole number counts as that number, so that 180° in
  // steps of 0.1° are 1800 cells although 0.1 has no exact binary form.
  const long double cells = (to - from) / step;
  // Tiny steps give quotients far beyond 64 bits; every count past the atlas's limit
  // is refused alike, so they all count as one past it.
  if (!(cells <= static_cast<long double>(MaxAtlasWalks))) return MaxAtlasWalks + 1;
  const long double whole = std::nearbyint(cells);
  return static_cast<std::int64_t>(std::fabs(cells - whole) <= 1e-9L * cells ? whole : std::floor(cells));
}

std::optional<TrackFormat> TrackFormatOfPath(std::string_view path) {
  // A bare extension has no file name in front of it.
  if (EndsWithIgnoringCase(path, ".gpx") && path.size() > 4) return TrackFormat::Gpx;
  if (EndsWithIgnoringCase(path, ".geojson") && path.size() > 8) return TrackFormat::GeoJson;
  if (EndsWithIgnoringCase(path, ".csv") && path.size() > 4) return TrackFormat::Csv;
  return std::nullopt;
}

Command ParseCommandLine(std::span<const std::string_view> arguments) {
  if (std::optional<Command> request = HelpOrVersion(arguments)) return *request;
  if (arguments.empty()) return UsageError{"kein Befehl angegeben: " + CommandChoice()};
  const std::string_view name = arguments.front();
  if (name == "help") return HelpRequest{};
  for (const CommandEntry& command : AllCommands()) {
    if (command.name != name) continue;
    auto settings = ReadSettings(command, arguments.subspan(1));
    if (const auto* error = std::get_if<UsageError>(&settings)) return *error;
    return command.build(std::get<Settings>(settings));
  }
  return UsageError{"unbekannter Befehl " + Echo(name) + ": " + CommandChoice()};
}

}  // namespace cli
