#!/usr/bin/env bash
# Installs, as root on Debian, whatever of the listed packages is missing.
# usage: scripts/setup.sh [extra-package ...]
set -euo pipefail

packages=(
  cmake g++ make pkg-config        # build
  libsdl2-dev libpng-dev           # the demo window, message boxes, PNG snapshots
  googletest libgtest-dev          # tests
  libbenchmark-dev                 # benchmarks
  clang-format                     # the code's format, checked by the tests
  unifont                          # the glyphs our font files are made from
  xfonts-baekmuk zlib1g-dev        # the Baekmuk families and the reader of their PCF files
  openssl                          # checking the Galmuri fonts' tarball
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Galmuri fonts, from the npm registry by name and exact version, with Debian's
# npm unless one is there already (a Node install of its own carries one).
if ! command -v npm >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends npm
fi
bash "$(dirname "$0")/fetch_galmuri.sh"
