// sonnenpfad-pictures: the calculator with its pictures, started by sonnenpfad-cli
// (and only by it) for a call that draws one; see cli/picture_program.h.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_paths.h"
#include "cli/picture_program.h"
#include "cli/pictures/atlas_picture.h"
#include "cli/pictures/picture_screen.h"
#include "cli/run.h"

namespace {

// The installation's data folder seen from the picture program's own (libexec/
// sonnenpfad/../../share/sonnenpfad in the usual layout; the build tree mirrors it),
// where the detail map lies; empty where the program's path is not known.
std::string InstalledDataFolder(const std::string& programPath) {
  if (programPath.empty()) return {};
  return (std::filesystem::path(programPath).parent_path() / SONNENPFAD_DATA_FROM_PICTURE_PROGRAM)
      .lexically_normal()
      .string();
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // as in the calculator: a write beyond ulimit -f fails with EFBIG
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::string programPath = base::RunningExecutablePath();
  const auto calculatorArguments = cli::CalculatorArguments(arguments, programPath, std::cerr);
  if (!calculatorArguments) return cli::ExitMapFile;
  const std::string installedDataFolder = InstalledDataFolder(programPath);
  const auto walkScreen = [&installedDataFolder](const cli::PictureOptions& options,
                                                 const journey::ParameterTexts& texts) {
    return cli::MakePictureScreen(options, texts, installedDataFolder);
  };
  return cli::Run(*calculatorArguments, std::cout, std::cerr,
                  {.walkScreen = walkScreen, .atlas = cli::MakeAtlasPicture}, &std::cin);
}
