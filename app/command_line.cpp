#include "app/command_line.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace app {

namespace {

// How an option is written: alone, or with its value after it ("--tempo 4") or after
// an equals sign ("--tempo=4").
enum class ValueKind { Flag, Pace };

// Stores an option in call, with its value (empty for a flag); returns why the value
// cannot be used, or nothing.
using Take = std::optional<std::string> (*)(ProgramCall& call, std::string_view value);

// One option of the command line and its lines in the help.
struct OptionEntry {
  std::string_view name;
  std::string_view shortName{};  // empty: none
  ValueKind kind;
  std::string_view valueName{};  // how the help writes the value, for an option with one
  // German; its lines are broken as the help shows them, each within the terminal's
  // 80 columns once it is indented to DescriptionColumn.
  std::string_view help;
  Take take = nullptr;
};

constexpr std::string_view HelpOption = "--help";

// The column in which the help's descriptions of the options start; an option
// written wider than that gets two blanks before its description.
constexpr std::size_t DescriptionColumn = 16;

std::optional<std::string> TakePace(ProgramCall& call, std::string_view value) {
  const std::optional<long double> pace = ParsePace(value);
  if (!pace) return "erwartet wird eine Zahl ab 0.125 oder max";
  call.pace = *pace;
  return std::nullopt;
}

std::optional<std::string> TakeWorldMap(ProgramCall& call, std::string_view /*value*/) {
  call.worldMap = true;
  return std::nullopt;
}

std::optional<std::string> TakeVersion(ProgramCall& call, std::string_view /*value*/) {
  call.version = true;
  return std::nullopt;
}

std::optional<std::string> TakeHelp(ProgramCall& call, std::string_view /*value*/) {
  call.help = true;
  return std::nullopt;
}

constexpr OptionEntry Options[] = {
    {.name = "--tempo",
     .kind = ValueKind::Pace,
     .valueName = "H",
     .help = "Tempo der Wanderung in gewanderten Stunden je Sekunde: eine Zahl\n"
             "ab 0.125 (auch mit Dezimalkomma) oder max, ein Schritt je\n"
             "Millisekunde; ohne die Option 1. Das Tempo gilt für alle\n"
             "Wanderungen.",
     .take = TakePace},
    {.name = "--world-map",
     .kind = ValueKind::Flag,
     .help = "zeigt jeden Weg auf der Weltkarte, auf den Weg zugeschnitten;\n"
             "die Bildkarte UmgebungEssenk.jpg gilt weiter, wo sie passt.",
     .take = TakeWorldMap},
    {.name = "--version", .kind = ValueKind::Flag, .help = "zeigt die Version des Programms", .take = TakeVersion},
    {.name = HelpOption, .shortName = "-h", .kind = ValueKind::Flag, .help = "diese Hilfe", .take = TakeHelp},
};

constexpr std::string_view About = "Zeigt auf dem ganzen Bildschirm, wohin ein Wanderer kommt, der bei Sonnenaufgang\n"
                                   "aufbricht und immer der Sonne entgegengeht, bis sie untergegangen ist.\n"
                                   "Startort, Datum, Geschwindigkeit und Schrittweite fragt das Programm in kleinen\n"
                                   "Fenstern ab.\n";

constexpr std::string_view KeysAndStatus =
    "Tasten während der Wanderung: + und - verdoppeln und halbieren das Tempo (von\n"
    "0.125 bis max), Esc neue Eingabe, e Einzelschritte ein und aus, p Pause, s Bild\n"
    "speichern, Strg-C beendet das Programm.\n"
    "\n"
    "Rückgabewert: 0 beendet, 1 eine Kartendatei fehlt, 2 falscher Aufruf.\n";

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

const OptionEntry* FindOption(std::string_view name) {
  const auto* found = std::find_if(std::begin(Options), std::end(Options), [name](const OptionEntry& option) {
    return name == option.name || (!option.shortName.empty() && name == option.shortName);
  });
  return found == std::end(Options) ? nullptr : found;
}

// "--tempo H": an option with its value as the help writes it.
std::string Usage(const OptionEntry& option) {
  std::string usage(option.name);
  if (option.kind != ValueKind::Flag) usage.append(" ").append(option.valueName);
  return usage;
}

std::string OptionLines(const OptionEntry& option) {
  std::string lines = "  ";
  if (!option.shortName.empty()) lines.append(option.shortName).append(", ");
  lines += Usage(option);
  lines.append(std::max(DescriptionColumn, lines.size() + 2) - lines.size(), ' ');
  for (const char c : option.help) {
    lines.push_back(c);
    if (c == '\n') lines.append(DescriptionColumn, ' ');
  }
  return lines + "\n";
}

// The first problem of one argument, or nothing; i moves past a value that follows
// its option as the next argument.
std::optional<std::string> ReadArgument(std::span<const std::string_view> arguments, std::size_t& i,
                                        ProgramCall& call) {
  const std::string_view argument = arguments[i];
  const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
  const std::string_view name = argument.substr(0, equals);
  const OptionEntry* option = FindOption(name);
  if (option == nullptr)
    return (argument.starts_with('-') ? "unbekannte Option " : "unerwartetes Argument ") + Quoted(argument) + " (" +
           std::string(HelpOption) + " zeigt die Aufrufe)";
  std::string_view value;
  if (option->kind == ValueKind::Flag) {
    if (equals != std::string_view::npos) return std::string(name) + " erwartet keinen Wert";
  } else if (equals != std::string_view::npos) {
    value = argument.substr(equals + 1);
  } else if (i + 1 < arguments.size()) {
    value = arguments[++i];
  } else {
    return std::string(name) + ": Wert fehlt";
  }
  if (std::optional<std::string> reason = option->take(call, value))
    return std::string(name) + " " + Quoted(value) + ": " + *reason;
  return std::nullopt;
}

}  // namespace

ProgramCall ReadCommandLine(std::span<const std::string_view> arguments) {
  ProgramCall call;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (std::optional<std::string> error = ReadArgument(arguments, i, call)) {
      call.error = std::move(*error);
      break;
    }
  }
  return call;
}

std::string HelpText() {
  std::string text = "Aufruf: sonnenpfad";
  for (const OptionEntry& option : Options)
    if (option.name != HelpOption && option.take != TakeVersion) text += " [" + Usage(option) + "]";
  text += "\n        sonnenpfad " + std::string(HelpOption) + " | --version\n\n" + std::string(About) + "\n";
  for (const OptionEntry& option : Options) text += OptionLines(option);
  return text + "\n" + std::string(KeysAndStatus);
}

std::string VersionText() { return std::string("sonnenpfad ") + SONNENPFAD_VERSION + "\n"; }

}  // namespace app
