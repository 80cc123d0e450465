#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "cli/options.h"
#include "cli/walk_pictures.h"

namespace cli {

// Exit statuses of the calculator.
inline constexpr int ExitOk = 0;
inline constexpr int ExitWriteFailed = 1;  // a track, a picture or the standard output could not be written
inline constexpr int ExitUsage = 2;        // unknown command or option, a value unreadable or refused
// A map file for a picture, or the picture program that draws it, is missing or
// damaged: nothing was written.
inline constexpr int ExitMapFile = 3;

// Writes one problem to err as the calculator reports each: "sonnenpfad-cli: message"
// on a line of its own.
void Complain(std::ostream& err, std::string_view message);

// Runs the calculator for the arguments after the program's name: results go to
// out, each problem as one line "sonnenpfad-cli: …" to err. Gives the exit status.
// pictures makes the screens of --png and --bmp and the pictures of `atlas --png`;
// without them they are refused. in is the standard input of `walks --input -`.
int Run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
        const PictureFactories& pictures = {}, std::istream* in = nullptr);

// The same for a command line already parsed (ParseCommandLine).
int Run(const Command& command, std::ostream& out, std::ostream& err, const PictureFactories& pictures,
        std::istream* in);

}  // namespace cli
