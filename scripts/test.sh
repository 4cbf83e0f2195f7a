#!/usr/bin/env bash
# Sets up a fresh machine, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh xvfb xdotool x11-apps xauth xfonts-utils bdf2psf \
  libncurses-dev libjpeg-dev libx11-dev \
  gcc-arm-none-eabi libnewlib-arm-none-eabi qemu-system-arm bc \
  libhangul-dev  # headers a program may include beside ours; the core's Cortex-M0 build; the input automaton's reference
# The web playground: clang and wasm-ld build han.wasm, headless Chromium tests the page.
bash scripts/setup.sh clang lld chromium python3
# The bindings: the Python module (pybind11, Pillow, pytest, venv for its install test)
# and the JavaScript module's tests under Node.
bash scripts/setup.sh python3-dev pybind11-dev python3-pybind11 python3-pil python3-pytest \
  python3-venv python3-setuptools nodejs
build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DHAN_SANITIZE=ON -DHAN_WEB=ON -DHAN_PYTHON=ON
cmake --build "$build" -j "$(nproc)"

echo "== format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== tests"
cd "$build"
ctest --output-on-failure -j "$(nproc)"

echo "== embedded core: Cortex-M0 build, flash, RAM and stack"
cd ..
bash scripts/core_size.sh "$build/run"
echo "== embedded core: a firmware under qemu-system-arm -M microbit against the host build"
bash scripts/core_qemu.sh "$build/run"
echo "== input automaton: Cortex-M0 build with the 2-set layout, flash, RAM and stack"
bash scripts/ime_size.sh

# The thread test again under ThreadSanitizer, in a build of its own: only the
# platform, image and text libraries it links and the test itself.
echo "== thread test under ThreadSanitizer"
tsan=build-tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DHAN_TSAN=ON -DHAN_BENCH=OFF >/dev/null
cmake --build "$tsan" --target image_threads_test -j "$(nproc)"
TSAN_OPTIONS=halt_on_error=1 "$tsan/tests/image_threads_test"

# The optimiser's warnings differ from the debug build's, and -Werror makes them
# errors: build what run.sh builds, so the main command cannot break unseen.
echo "== release build, as scripts/run.sh makes it"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"
