#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace cli {

// The calculator draws its pictures with the window program's toolkit, which it
// does not link: it starts without Qt and without a shared C++ runtime, so that a
// walk or a sun report costs little more than starting any program. A call that asks
// for a picture is handed whole to the picture program sonnenpfad-pictures, the same
// calculator with the pictures' code and Qt linked in. The calculator replaces itself
// by it (exec), so the standard streams, the working folder, the signals' handling
// and the exit status stay the call's own.
//
// The calculator puts its version in front of the arguments as CalculatorVersionOption,
// and the picture program refuses a calculator of another version: the two are built
// and installed together, and a mixture would draw with other rules than it computes.
inline constexpr std::string_view CalculatorVersionOption = "--calculator-version=";

// The picture program's file for the calculator at executablePath (as the kernel
// reports it, every link resolved): the path from the installed programs' folder to
// the picture program (bin/../libexec/sonnenpfad/ in the usual layout) taken from
// the executable's folder, as the build tree mirrors it. Empty for a path without a
// folder.
std::string PictureProgramPath(std::string_view executablePath);

// Whether a parsed command line is a valid call that draws a picture: walk with
// --png or --bmp, atlas with --png.
bool DrawsPicture(const Command& command);

// Replaces the calculator by the picture program at path, started with argv (the
// calculator's own, its name first) and the version in front of the arguments.
// Returns only where the program cannot be started, after one line on err naming it
// and the reason: ExitMapFile.
int HandOverToPictureProgram(const std::string& path, std::span<char* const> argv, std::ostream& err);

// The picture program's side: the calculator's arguments from those it was started
// with (after its name, the version first), or nothing after one line on err where
// they do not come from a calculator of its own version. programPath names the
// picture program in that line.
std::optional<std::span<const std::string_view>> CalculatorArguments(std::span<const std::string_view> arguments,
                                                                     const std::string& programPath, std::ostream& err);

}  // namespace cli
