// The calculator's own work for `sonnenpfad-cli walk` of the default walk, in-process:
// the command line read, the walk planned and walked, the summary written. What a
// whole process of the same call costs beyond it is start-up (bench/cli_startup.sh).

#include <sstream>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "cli/run.h"

namespace {

void BM_DefaultWalkCommand(benchmark::State& bench) {
  const std::vector<std::string_view> arguments{"walk"};
  for (auto _ : bench) {
    std::ostringstream out, err;
    const int status = cli::Run(arguments, out, err);
    if (status != cli::ExitOk) {
      bench.SkipWithError("the default walk failed");
      break;
    }
    benchmark::DoNotOptimize(out.view().data());
  }
}
BENCHMARK(BM_DefaultWalkCommand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
