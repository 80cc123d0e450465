#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/pace.h"

namespace app {

// What the window program's command line asks for.
struct ProgramCall {
  long double pace = DefaultPace;  // --tempo: walked hours per second, FastestPace for "max"
  bool worldMap = false;           // --world-map: the plain world map wherever the picture map does not fit
  bool help = false;               // --help or -h: the help text instead of the program
  bool version = false;            // --version: the version line instead of the program
  std::string error;               // why the command line cannot be used; empty when it can
};

// Reads the arguments after the program's name: "--tempo H" or "--tempo=H" (the last
// one counts), "--world-map", "--help" or "-h". Any other argument, a missing value, a
// value given to an option that takes none or a pace that is no number from
// SlowestPace up, or "max", is an error (the first one is reported).
ProgramCall ReadCommandLine(std::span<const std::string_view> arguments);

// The help text of --help, in German, lines of at most 80 columns.
std::string HelpText();

// The line of --version: the program's name and version.
std::string VersionText();

// The exit status of a call with an error: the program does not start.
inline constexpr int ExitUsage = 2;

}  // namespace app
