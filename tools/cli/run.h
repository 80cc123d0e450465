#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace cli {

// Exit statuses of the calculator.
inline constexpr int ExitOk = 0;
inline constexpr int ExitWriteFailed = 1;  // the track or the standard output could not be written
inline constexpr int ExitUsage = 2;        // unknown command or option, a value unreadable or refused

// Runs the calculator for the arguments after the program's name: results go to
// out, each problem as one line "sonnenpfad-cli: …" to err. Gives the exit status.
int Run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace cli
