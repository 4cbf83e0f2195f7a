#!/usr/bin/env bash
# Sets up a fresh machine, builds the library, makes the data files in build/run
# and starts the demo there: in a window when a display is available, otherwise
# headless, writing screenshots of the window into build/run/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
echo "data files in build/run:"
ls -l build/run

cd build/run
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "starting the demo: Enter starts and stops the scrolling, the close button ends it"
  exec ./handemo
fi
# No display: the same program on the headless backend, driven by a script that
# presses Enter and lets the timer tick, with a screenshot before and after.
mkdir -p screenshots
echo "no display: running the demo headless"
HAN_HEADLESS_SCRIPT="png screenshots/startup.png; key 13; tick 40; png screenshots/scrolling.png" \
  ./handemo
echo "the screenshots are in $(pwd)/screenshots: startup.png after start-up," \
     "scrolling.png after Enter and 40 ticks"
