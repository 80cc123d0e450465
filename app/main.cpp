// Sonnenpfad: where does a walker end up who sets off at sunrise and always walks
// towards the sun until sunset? The full-screen program; the journey driver does
// the work on the drawing window's ticks.

#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include <QApplication>

#include "app/command_line.h"
#include "app/journey_driver.h"
#include "base/program_paths.h"
#include "graphics/drawing_window.h"
#include "graphics/input_dialog.h"
#include "graphics/screen.h"
#include "graphics/title_page.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // beyond a file size limit a write fails with EFBIG: the error box
  // Read before the toolkit starts, so that --help and a wrong call need no display.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const app::ProgramCall call = app::ReadCommandLine(arguments);
  if (!call.error.empty()) {
    std::cerr << "sonnenpfad: " << call.error << '\n';
    return app::ExitUsage;
  }
  if (call.help) {
    std::cout << app::HelpText();
    return 0;
  }
  if (call.version) {
    std::cout << app::VersionText();
    return 0;
  }

  QApplication application(argc, argv);
  graphics::Screen screen;
  base::ProgramPaths paths = base::DeriveProgramPaths(base::RunningExecutablePath());
  paths.helpTextFile = graphics::TitleTextFile(paths);
  graphics::TGrundfenster grundfenster(screen, paths);
  graphics::TEingabeDialog eingabeDialog(grundfenster);
  app::JourneyDriver driver(grundfenster, eingabeDialog, call.pace,
                            {.plainWorldMap = call.worldMap, .installedDataFolder = paths.installedDataFolder});
  return application.exec();
}
