#!/bin/sh
# The calculator's start-up: `sonnenpfad-cli walk` of the default walk as a whole
# process against /bin/true, in one hyperfine run, beside the walk's own time
# in-process (cli_bench). Prints the three figures and the bound the whole process
# is held to, twice /bin/true plus the walk's own time; exit status 1 above it.
#   bench/cli_startup.sh [BUILD_DIR]     (default: build, a Release build)
# Needs hyperfine (tools/install-deps --test) and python3. Measure on a quiet
# machine: other processes on the cores show as start-up time.
set -eu
build=${1:-build}
cli=$build/bin/sonnenpfad-cli
bench=$build/bin/cli_bench
for program in "$cli" "$bench"; do
  [ -x "$program" ] || { echo "bench/cli_startup.sh: $program is missing (build $build first)" >&2; exit 2; }
done
command -v hyperfine > /dev/null || { echo "bench/cli_startup.sh: hyperfine is missing" >&2; exit 2; }

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
# -N: the programs started directly, without a shell whose start would be measured too.
hyperfine -N --warmup 200 --runs 2000 --export-json "$results/processes.json" /bin/true "$cli walk"
"$bench" --benchmark_filter=BM_DefaultWalkCommand --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json > "$results/walk.json"

python3 - "$results/processes.json" "$results/walk.json" <<'EOF'
import json
import sys

processes = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
true_ms = processes["/bin/true"]["median"] * 1e3
cli_ms = next(r for command, r in processes.items() if command != "/bin/true")["median"] * 1e3
walk = next(b for b in json.load(open(sys.argv[2]))["benchmarks"] if b.get("aggregate_name") == "median")
walk_ms = walk["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[walk["time_unit"]]
bound_ms = 2 * true_ms + walk_ms
print(f"/bin/true                  {true_ms:6.3f} ms (median of the processes)")
print(f"sonnenpfad-cli walk        {cli_ms:6.3f} ms (median of the processes)")
print(f"the walk's own time        {walk_ms:6.3f} ms (in-process, median)")
print(f"bound 2 x true + walk      {bound_ms:6.3f} ms: {'within' if cli_ms <= bound_ms else 'ABOVE'}")
sys.exit(0 if cli_ms <= bound_ms else 1)
EOF
