// sonnenpfad-cli: the walk towards the Sun and the Sun's position, computed
// without a window. See `sonnenpfad-cli --help`.
#include <csignal>
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "base/program_paths.h"
#include "cli/options.h"
#include "cli/picture_program.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  // A write beyond a file size limit (ulimit -f) is to fail with EFBIG and be
  // reported like any failed write, not end the program with SIGXFSZ. The picture
  // program keeps the setting across the hand-over.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const cli::Command command = cli::ParseCommandLine(arguments);
  // The pictures' toolkit is started only when a picture is asked for.
  if (cli::DrawsPicture(command)) {
    return cli::HandOverToPictureProgram(cli::PictureProgramPath(base::RunningExecutablePath()),
                                         std::span<char* const>(argv, static_cast<std::size_t>(argc)), std::cerr);
  }
  return cli::Run(command, std::cout, std::cerr, {}, &std::cin);
}
