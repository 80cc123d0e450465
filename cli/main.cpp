// sonnenpfad-cli: the walk towards the Sun and the Sun's position, computed
// without a window. See `sonnenpfad-cli --help`.
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/pictures/picture_screen.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return cli::Run(arguments, std::cout, std::cerr, cli::MakePictureScreen);
}
