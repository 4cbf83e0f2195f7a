#!/usr/bin/env bash
# The legibility judge: Tesseract's Korean model (Debian's tesseract-ocr-kor, its
# output list widened to every syllable its codes spell) reads each face and the
# source it was made from, and prints their figures and each face's rules (PASS or
# FAIL) for the README. Slow (about a minute), so it is not part of the test command.
#
#   scripts/legibility.sh [judge options, e.g. --seed 2025 or --sources-only]
#
# Builds with HAN_JOBS parallel jobs (a positive number), by default the
# processors there are but at most 4, so that it can run beside other work.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${HAN_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "legibility.sh: HAN_JOBS must be a positive number, got '$jobs'" >&2
  exit 2
fi

bash scripts/setup.sh tesseract-ocr tesseract-ocr-kor python3
build=build-legibility
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs" --target legibility_judge data_files family_files galmuri_files

work=$build/legibility
rm -rf "$work"
mkdir -p "$work/tessdata" "$work/lines"
model=$(find /usr/share/tesseract-ocr -name kor.traineddata | head -n 1)
python3 tests/legibility/widen_tessdata.py "$model" "$work/tessdata"

galmuri=$(grep '^HAN_GALMURI_DIR:' "$build/CMakeCache.txt" | cut -d= -f2-)
baekmuk=/usr/share/fonts/X11/75dpi
run=$build/run
"$build/tests/legibility/legibility_judge" --tessdata "$work/tessdata" \
  --spellable "$work/tessdata/spellable.txt" --prose tests/legibility/prose.txt \
  --work "$work/lines" "$@" \
  --face unifont "$run/Han.Fnt" /usr/share/unifont/unifont.hex \
  --face galmuri "$run/Galmuri.Fnt" "$galmuri/dist/Galmuri14.bdf" \
  --face batang "$run/Batang.Fnt" "$baekmuk/batang16.pcf.gz" \
  --face dotum "$run/Dotum.Fnt" "$baekmuk/dotum16.pcf.gz" \
  --face gulim "$run/Gulim.Fnt" "$baekmuk/gulim16.pcf.gz" \
  --face headline "$run/Headline.Fnt" "$baekmuk/hline16.pcf.gz" \
  --face galmuri12 "$run/Han12.Fnt" "$galmuri/dist/Galmuri11.bdf"
