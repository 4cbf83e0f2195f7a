#!/usr/bin/env bash
# Runs the demo's scrolling display for a million ticks without a display and
# reports memory at the start and the end and the ticks per second; then runs the
# headless end-to-end test once under valgrind's memcheck. Not part of the tests.
#
#   scripts/soak.sh [TICKS]
set -euo pipefail
cd "$(dirname "$0")/.."

ticks=${1:-1000000}
bash scripts/setup.sh valgrind
build=build-soak
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target han_soak demo_test data_files test_pcx

echo "== soak: $ticks ticks"
"$build/app/han_soak" --dir "$build/run" --ticks "$ticks"

echo "== valgrind memcheck: the headless end-to-end test"
valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  "$build/tests/app/demo_test" --gtest_brief=1
echo "valgrind: no error, no leak"
