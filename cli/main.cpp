// sonnenpfad-cli: the walk towards the Sun and the Sun's position, computed
// without a window. See `sonnenpfad-cli --help`.
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/pictures/atlas_picture.h"
#include "cli/pictures/picture_screen.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  // A write beyond a file size limit (ulimit -f) is to fail with EFBIG and be
  // reported like any failed write, not end the program with SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return cli::Run(arguments, std::cout, std::cerr, cli::MakePictureScreen, cli::MakeAtlasPicture, &std::cin);
}
