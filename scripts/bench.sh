#!/usr/bin/env bash
# Installs the benchmark-only dependencies (the peers we compare with), builds in
# release mode, runs every benchmark program once and prints one table: each
# figure (a median of interleaved repetitions) beside its peer or limit, with the
# ratio and the goal.
#
#   scripts/bench.sh [--filter REGEX]    (REGEX is passed to every program)
set -euo pipefail
cd "$(dirname "$0")/.."

filter=()
if [ "${1:-}" = "--filter" ]; then filter=(--benchmark_filter="$2"); fi

bash scripts/setup.sh libsdl2-ttf-dev libsdl2-image-dev fonts-nanum python3 \
  python3-dev python3-pil pybind11-dev nodejs  # the bindings against Pillow and the C library
# Node's headers for the JavaScript benchmark's addon: Debian's libnode-dev, unless the
# installed Node brought its own.
[ -f /usr/include/node/node_api.h ] || bash scripts/setup.sh libnode-dev
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHAN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

results=$build/results
rm -rf "$results"
mkdir -p "$results"
for program in "$build"/bench/*_bench; do
  name=$(basename "$program")
  echo "== $name" >&2
  # The data files are read from the run folder, as the demo reads them.
  # Five repetitions of each benchmark, interleaved with those of the others in
  # the same program (the machine is shared and noisy); the report takes medians.
  (cd "$build/run" && "../bench/$name" --benchmark_format=json --benchmark_out_format=json \
    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 \
    --benchmark_out="../results/$name.json" "${filter[@]}" >/dev/null)
done
python3 bench/report.py "$results"
