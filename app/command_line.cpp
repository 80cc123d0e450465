/*
 * Turns the arguments after the program's name into a ProgramCall and builds the German help text
 * and the version line. One option table serves both directions: ReadCommandLine has
 * cmdline::Split cut the arguments by it and passes the occurrences to Take one by one, while
 * HelpText takes its usage and description lines from the same entries. Nothing is printed here: a
 * problem comes back as text in ProgramCall::error, and the caller prints it and picks the exit
 * status.
 */
#include "app/command_line.h"

#include <optional>
#include <string>
#include <utility>

#include "cmdline/help_layout.h"
#include "cmdline/split.h"

namespace app {

namespace {

// main writes the same name itself in front of an error, so a new name has to be changed there
// too.
constexpr std::string_view ProgramName = "sonnenpfad";

// The program's options, each its index in Options.
enum class OptionKey : std::size_t { Tempo, WorldMap, Version, Help };

constexpr std::size_t KeyOf(OptionKey key) { return static_cast<std::size_t>(key); }

// Entry uses the key as an index, so the entries must stand in the order of OptionKey: Help is 3
// and must be Options[3]. The help lists the options in this order too.
constexpr cmdline::Option Options[] = {
    {.key = KeyOf(OptionKey::Tempo),
     .name = "--tempo",
     .valueName = "H",
     .help = "Tempo der Wanderung in gewanderten Stunden je Sekunde: eine Zahl ab 0.125 (auch mit Dezimalkomma) oder "
             "max, ein Schritt je Millisekunde; ohne die Option 1. Das Tempo gilt für alle Wanderungen."},
    {.key = KeyOf(OptionKey::WorldMap),
     .name = "--world-map",
     .help = "zeigt jeden Weg auf der Weltkarte, auf den Weg zugeschnitten; die Bildkarte UmgebungEssenk.jpg gilt "
             "weiter, wo sie passt."},
    {.key = KeyOf(OptionKey::Version), .name = "--version", .help = "zeigt die Version des Programms"},
    {.key = KeyOf(OptionKey::Help), .name = "--help", .shortName = "-h", .help = "diese Hilfe"},
};

constexpr const cmdline::Option& Entry(OptionKey key) { return Options[KeyOf(key)]; }

// The program's options stand alone, each in its own argument, and a value follows
// its option whatever it looks like: the program takes no other arguments.
constexpr cmdline::Grammar ProgramGrammar{
    .shortOptionGroups = false, .valuesUnlikeOptions = false, .endOfOptions = false};

// The help's descriptions start in this column, two blanks after a wider option.
constexpr cmdline::HelpLayout Layout{.descriptionColumn = 16, .gap = 2};

constexpr std::string_view About = "Zeigt auf dem ganzen Bildschirm, wohin ein Wanderer kommt, der bei Sonnenaufgang\n"
                                   "aufbricht und immer der Sonne entgegengeht, bis sie untergegangen ist.\n"
                                   "Startort, Datum, Geschwindigkeit und Schrittweite fragt das Programm in kleinen\n"
                                   "Fenstern ab.\n";

// The limits and exit statuses are typed out by hand: 0.125 is SlowestPace, which the help of
// --tempo and the message in Take repeat, and 2 is ExitUsage. A change of either constant must be
// carried into these texts.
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

// Stores an option in call; why its value cannot be used, or nothing.
std::optional<std::string> Take(ProgramCall& call, const cmdline::Occurrence& typed) {
  switch (static_cast<OptionKey>(typed.option->key)) {
    case OptionKey::Tempo: {
      // "0,5" gives 0.5; "0.1" lies below SlowestPace and gives nothing, so call.pace keeps its
      // earlier value. A later --tempo overwrites an earlier one.
      const std::optional<long double> pace = ParsePace(typed.value);
      if (!pace) return "erwartet wird eine Zahl ab 0.125 oder max";
      call.pace = *pace;
      break;
    }
    case OptionKey::WorldMap: call.worldMap = true; break;
    case OptionKey::Version: call.version = true; break;
    case OptionKey::Help: call.help = true; break;
  }
  return std::nullopt;
}

std::string ProblemText(const cmdline::SplitProblem& problem) {
  using Kind = cmdline::SplitProblem::Kind;
  switch (problem.kind) {
    case Kind::UnwantedValue: return problem.name + " erwartet keinen Wert";
    case Kind::MissingValue: return problem.name + ": Wert fehlt";
    case Kind::UnknownOption:
    case Kind::StrayArgument:
    case Kind::ArgumentAfterEnd: break;
  }
  // Reached by the three kinds that break above. The first character picks the wording: "--foo" is
  // reported as an unknown option, "foo" as an unexpected argument.
  return (problem.argument.starts_with('-') ? "unbekannte Option " : "unerwartetes Argument ") +
         Quoted(problem.argument) + " (" + std::string(Entry(OptionKey::Help).name) + " zeigt die Aufrufe)";
}

}  // namespace

ProgramCall ReadCommandLine(std::span<const std::string_view> arguments) {
  ProgramCall call;
  const cmdline::SplitLine line =
      cmdline::Split(arguments, ProgramGrammar, [](std::string_view typed) { return cmdline::Find(Options, typed); });
  // The arguments count in their order: a value that cannot be used before a later
  // problem of the line is the one reported.
  for (const cmdline::Occurrence& typed : line.options) {
    // Options stored before the bad one stay set: "--help --tempo 0" returns with both help and
    // error filled, so a caller must test error first, as main does.
    if (std::optional<std::string> reason = Take(call, typed)) {
      call.error = std::string(typed.option->name) + " " + Quoted(typed.value) + ": " + *reason;
      return call;
    }
  }
  if (line.problem) call.error = ProblemText(*line.problem);
  return call;
}

std::string HelpText() {
  const std::string help(Entry(OptionKey::Help).name);
  const std::string version(Entry(OptionKey::Version).name);
  std::string text = "Aufruf: " + std::string(ProgramName);
  for (const OptionKey key : {OptionKey::Tempo, OptionKey::WorldMap}) text += " [" + cmdline::Usage(Entry(key)) + "]";
  // The eight blanks are as wide as "Aufruf: ", so that both calls start in the same column.
  text += "\n        " + std::string(ProgramName) + " " + help + " | " + version + "\n\n" + std::string(About) + "\n";
  for (const cmdline::Option& option : Options) text += cmdline::OptionLines(option, Layout);
  return text + "\n" + std::string(KeysAndStatus);
}

std::string VersionText() { return cmdline::VersionLine(ProgramName); }

}  // namespace app
