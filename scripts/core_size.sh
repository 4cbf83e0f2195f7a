#!/usr/bin/env bash
# Builds the embedded core for a Cortex-M0 with Debian's arm-none-eabi-gcc,
# links it into a small firmware with the two font files, and measures what the
# core costs: flash (code and constants, after --gc-sections), static
# RAM (.data/.bss, which must be none), undefined symbols (none: no C library,
# no compiler runtime) and the worst-case stack of han_core_draw_utf8 with
# everything it calls (from -fcallgraph-info). Fails when a goal is missed.
# usage: scripts/core_size.sh RUN_DIR   (the folder holding Han.Fnt and Eng.Fnt)
set -euo pipefail
cd "$(dirname "$0")/.."
run_dir=$(realpath "${1:?usage: $0 RUN_DIR}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cflags=(-std=c99 -Os -mcpu=cortex-m0 -mthumb -ffunction-sections -fdata-sections
        -Wall -Wextra -pedantic -Werror -I.)
# The core's own files, each compiled as a firmware would compile it; the
# linker keeps only what the firmware uses.
core_sources=(core/han_glyph.c core/han_utf8.c core/han_draw.c)
core_objects=()
for source in "${core_sources[@]}"; do
  name=$(basename "$source" .c)
  arm-none-eabi-gcc "${cflags[@]}" -fcallgraph-info=su -c "$source" -o "$out/$name.o"
  core_objects+=("$out/$name.o")
done
# The glyph pack reader, which the drawing calls, is counted on its own line.
arm-none-eabi-gcc "${cflags[@]}" -fcallgraph-info=su -c core/han_pack.c -o "$out/han_pack.o"
arm-none-eabi-gcc "${cflags[@]}" -c tests/core/m0_firmware.c -o "$out/firmware.o"
for font in Han.Fnt Eng.Fnt; do
  cp "$run_dir/$font" "$out/$font"
  (cd "$out" && arm-none-eabi-objcopy -I binary -O elf32-littlearm -B arm \
     --rename-section .data=.rodata,alloc,load,readonly,data,contents "$font" "$font.o")
done
# Linked bare, with no C library and no start-up files: the core needs neither, and
# anything it did call would then fail the link instead of being pulled in quietly.
arm-none-eabi-gcc -mcpu=cortex-m0 -mthumb -nostdlib -Wl,--entry=main \
  -Wl,--gc-sections -Wl,-Map="$out/firmware.map" "$out/firmware.o" "${core_objects[@]}" "$out/han_pack.o" \
  "$out/Han.Fnt.o" "$out/Eng.Fnt.o" -o "$out/firmware.elf"

# Bytes the linked image holds from one object, by kind of section.
linked() {  # object, section-name pattern
  awk -v obj="$1" -v pat="$2" '
    function hex(h,   i, v) { v = 0; h = tolower(substr(h, 3))
      for (i = 1; i <= length(h); ++i) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
      return v }
    /^Linker script and memory map/ { linked = 1 }     # what comes before was discarded
    !linked { next }
    /^ [.][^ ]+$/ { name = $1; next }                 # a long name, its numbers on the next line
    /^ [.][^ ]+ +0x/ { name = $1; sub(/^ [^ ]+/, "") } # name and numbers on one line
    /^ +0x[0-9a-f]+ +0x[0-9a-f]+ / && index($0, obj) && name ~ pat { sum += hex($2) }
    /^ +0x/ { name = "" }
    END { print sum + 0 }' "$out/firmware.map"
}
code=0 ram=0
for object in "${core_objects[@]}"; do
  code=$((code + $(linked "$(basename "$object")" '^[.](text|rodata)')))
  ram=$((ram + $(linked "$(basename "$object")" '^[.](data|bss)')))
done
pack=$(linked han_pack.o '^[.](text|rodata)')
ram=$((ram + $(linked han_pack.o '^[.](data|bss)')))
fonts=$(linked .Fnt.o '^[.]rodata')
flash=$((code + pack + fonts))
# Symbols the core's objects need that none of them defines.
all_objects=("${core_objects[@]}" "$out/han_pack.o")
undefined=$(comm -23 <(arm-none-eabi-nm -u "${all_objects[@]}" | awk 'NF == 2 { print $2 }' | sort -u) \
                     <(arm-none-eabi-nm --defined-only "${all_objects[@]}" | awk 'NF == 3 { print $3 }' | sort -u) |
            tr -s ' \n' ' ')

# Worst stack path from han_core_draw_utf8: its frame plus the deepest callee's.
stack=$(awk '
  /^node:/ { match($0, /title: "[^"]*"/); t = substr($0, RSTART + 8, RLENGTH - 9); sub(/.*:/, "", t)
             # a function called from another file shows there too, without its frame
             if (match($0, /[0-9]+ bytes/)) frame[t] = substr($0, RSTART, RLENGTH) + 0 }
  /^edge:/ { match($0, /sourcename: "[^"]*"/); s = substr($0, RSTART + 13, RLENGTH - 14); sub(/.*:/, "", s)
             match($0, /targetname: "[^"]*"/); d = substr($0, RSTART + 13, RLENGTH - 14); sub(/.*:/, "", d)
             callees[s] = callees[s] " " d }
  function deepest(f,   n, list, i, best, here) {
    best = 0; n = split(callees[f], list, " ")
    for (i = 1; i <= n; ++i) { here = deepest(list[i]); if (here > best) best = here }
    return frame[f] + best
  }
  END { print deepest("han_core_draw_utf8") }' "${all_objects[@]/%.o/.ci}")

printf '%-44s %8s %8s\n' "Cortex-M0, arm-none-eabi-gcc -Os" "bytes" "goal"
printf '%-44s %8d %8s\n' "core code and tables, all eight formats" "$code" "<= 2048"
printf '%-44s %8d %8s\n' "glyph pack reader (han_pack.c)" "$pack" ""
printf '%-44s %8d %8s\n' "fonts (Han.Fnt + Eng.Fnt)" "$fonts" "12544"
printf '%-44s %8d %8s\n' "flash in all" "$flash" "< 14950"
printf '%-44s %8d %8s\n' "static RAM (.data + .bss)" "$ram" "0"
printf '%-44s %8d %8s\n' "stack of han_core_draw_utf8, callees included" "$stack" "<= 128"
printf '%-44s %8s\n' "undefined symbols of the core" "${undefined:-none}"

fail=0
[ "$code" -le 2048 ] || { echo "core_size: code over 2 KB"; fail=1; }
[ "$fonts" -eq 12544 ] || { echo "core_size: fonts not linked whole"; fail=1; }
[ "$flash" -lt 14950 ] || { echo "core_size: flash over 14.6 KB"; fail=1; }
[ "$ram" -eq 0 ] || { echo "core_size: the core has static data"; fail=1; }
[ "$stack" -gt 0 ] && [ "$stack" -le 128 ] || { echo "core_size: stack over 128 bytes"; fail=1; }
[ -z "$undefined" ] || { echo "core_size: the core calls out: $undefined"; fail=1; }
exit $fail
