// The calculator without its pictures: the same Run, given no picture code, so that
// the process loads no toolkit. The floor against which processes of one walk each
// are measured (bench/walks-scaling); `--png`, `--bmp` and `atlas --png` are refused.
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return cli::Run(arguments, std::cout, std::cerr, {}, {}, &std::cin);
}
