#!/usr/bin/env bash
# Sets up a fresh machine, builds the library and makes the data files in build/run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
echo "data files in build/run:"
ls -l build/run
