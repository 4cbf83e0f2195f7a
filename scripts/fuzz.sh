#!/usr/bin/env bash
# Builds the fuzz build (clang, libFuzzer, ASan and UBSan) and runs fuzz targets.
#
#   scripts/fuzz.sh [-t SECONDS] [-p] [TARGET...]
#
#   -t SECONDS  how long each target runs (default 60)
#   -p          run the targets at the same time instead of one after another
#   TARGET      names of fuzz/*_fuzz.cpp targets, e.g. pcx_fuzz (default: all)
#
# Each target <name>_fuzz starts from its committed seeds in fuzz/seeds/<name>/
# and keeps what it learns in fuzz/corpus-<name>/ (git-ignored); inputs that fail
# are written to fuzz/artifacts/. For each target the script prints how long it
# ran and how many inputs it tried; it exits non-zero when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

# All in one function, called from the last line: bash has then read the whole
# script before it runs, so editing the file during a long run cannot derail it.
main() {
  seconds=60
  parallel=0
  while getopts "t:ph" option; do
    case $option in
      t) seconds=$OPTARG ;;
      p) parallel=1 ;;
      *) sed -n '2,15p' "$0"; exit 2 ;;
    esac
  done
  shift $((OPTIND - 1))

  if [ $# -gt 0 ]; then
    targets=("$@")
  else
    targets=()
    for source in fuzz/*_fuzz.cpp; do
      [ -e "$source" ] && targets+=("$(basename "$source" .cpp)")
    done
  fi
  if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets" >&2
    exit 2
  fi

  bash scripts/setup.sh clang libclang-rt-14-dev
  build=build-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$build" -DHAN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

  mkdir -p fuzz/artifacts
  logs=$(mktemp -d)
  trap 'rm -rf "$logs"' EXIT

  run_target() {
    local target=$1 name=${1%_fuzz}
    # Absolute paths: a target may change its current directory (the library opens
    # its data files there) while libFuzzer still reads and writes these folders.
    local corpus=$PWD/fuzz/corpus-$name seeds=$PWD/fuzz/seeds/$name
    mkdir -p "$corpus"
    local dirs=("$corpus")
    [ -d "$seeds" ] && dirs+=("$seeds")
    local start=$SECONDS status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$PWD/fuzz/artifacts/$target-" "${dirs[@]}" >"$logs/$target.log" 2>&1 || status=$?
    echo "$status $((SECONDS - start))" >"$logs/$target.result"
  }

  if [ $parallel -eq 1 ]; then
    for target in "${targets[@]}"; do run_target "$target" & done
    wait
  else
    for target in "${targets[@]}"; do run_target "$target"; done
  fi

  failed=0
  for target in "${targets[@]}"; do
    read -r status elapsed <"$logs/$target.result"
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$target.log" | tail -n 1)
    if [ "$status" -eq 0 ]; then
      echo "$target: ran ${elapsed}s, ${inputs:-?} inputs, nothing found"
    else
      failed=1
      echo "$target: FAILED after ${elapsed}s, ${inputs:-?} inputs (exit $status); log follows"
      tail -n 60 "$logs/$target.log"
    fi
  done
  exit $failed
}

main "$@"; exit $?
