#include "app/command_line.h"

#include <optional>

namespace app {

namespace {

constexpr std::string_view TempoOption = "--tempo";

constexpr std::string_view Help = "Aufruf: sonnenpfad [--tempo H]\n"
                                  "        sonnenpfad --help\n"
                                  "\n"
                                  "Zeigt auf dem ganzen Bildschirm, wohin ein Wanderer kommt, der bei Sonnenaufgang\n"
                                  "aufbricht und immer der Sonne entgegen geht, bis sie untergegangen ist. Startort,\n"
                                  "Datum, Geschwindigkeit und Schrittweite fragt das Programm in kleinen Fenstern ab.\n"
                                  "\n"
                                  "  --tempo H   Tempo der Wanderung in gewanderten Stunden je Sekunde: eine Zahl ab\n"
                                  "              0.125 (auch mit Dezimalkomma) oder max, ein Schritt je Millisekunde;\n"
                                  "              ohne die Option 1. Das Tempo gilt für alle Wanderungen.\n"
                                  "  -h, --help  diese Hilfe\n"
                                  "\n"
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

// The pace of a --tempo value, or the reason it is none.
std::optional<long double> ReadPace(std::string_view value, std::string& error) {
  const std::optional<long double> pace = ParsePace(value);
  if (!pace) error = std::string(TempoOption) + " " + Quoted(value) + ": erwartet wird eine Zahl ab 0.125 oder max";
  return pace;
}

}  // namespace

ProgramCall ReadCommandLine(std::span<const std::string_view> arguments) {
  ProgramCall call;
  for (std::size_t i = 0; i < arguments.size() && call.error.empty(); ++i) {
    const std::string_view argument = arguments[i];
    std::optional<long double> pace;
    if (argument == "--help" || argument == "-h") {
      call.help = true;
    } else if (argument == TempoOption) {
      if (i + 1 == arguments.size()) {
        call.error = std::string(TempoOption) + ": Wert fehlt";
      } else {
        pace = ReadPace(arguments[++i], call.error);
      }
    } else if (argument.starts_with(std::string(TempoOption) + "=")) {
      pace = ReadPace(argument.substr(TempoOption.size() + 1), call.error);
    } else {
      call.error = (argument.starts_with('-') ? "unbekannte Option " : "unerwartetes Argument ") + Quoted(argument) +
                   " (--help zeigt die Aufrufe)";
    }
    if (pace) call.pace = *pace;
  }
  return call;
}

std::string_view HelpText() { return Help; }

}  // namespace app
