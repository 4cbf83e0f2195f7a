#!/usr/bin/env bash
# Sets up a fresh machine, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh xvfb xdotool x11-apps xauth xfonts-utils bdf2psf \
  libncurses-dev libjpeg-dev libx11-dev  # headers a program may include beside ours
build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DHAN_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"

echo "== format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== tests"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
