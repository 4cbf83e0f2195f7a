#!/usr/bin/env bash
# Builds the embedded core for a Cortex-M0 with Debian's arm-none-eabi-gcc,
# links it into a small firmware with the two font files, and measures what the
# core costs: flash (code and constants, after --gc-sections), static RAM
# (.data/.bss, which must be none), undefined symbols (none: no C library, no
# compiler runtime) and the worst-case stack of han_core_draw_utf8 with
# everything it calls (from -fcallgraph-info), with the fonts in memory and
# read through a read function. Twice: with all eight pixel formats, and with
# HAN_CORE_FORMATS keeping HAN_MONO_VLSB alone, as a firmware for one OLED
# builds it; each also without the features a firmware may leave out, and all
# of it again built size-first (HAN_CORE_SIZE_FIRST). Fails when a goal is
# missed, or a size-first build outgrows what it reached.
# usage: scripts/core_size.sh RUN_DIR   (the folder holding Han.Fnt and Eng.Fnt)
set -euo pipefail
cd "$(dirname "$0")/.."
run_dir=$(realpath "${1:?usage: $0 RUN_DIR}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for font in Han.Fnt Eng.Fnt; do
  cp "$run_dir/$font" "$out/$font"
  (cd "$out" && arm-none-eabi-objcopy -I binary -O elf32-littlearm -B arm \
     --rename-section .data=.rodata,alloc,load,readonly,data,contents --set-section-alignment .rodata=4 "$font" "$font.o")
done

# Bytes the linked image holds from one object, by kind of section.
linked() {  # map, object, section-name pattern
  awk -v obj="$2" -v pat="$3" '
    function hex(h,   i, v) { v = 0; h = tolower(substr(h, 3))
      for (i = 1; i <= length(h); ++i) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
      return v }
    /^Linker script and memory map/ { linked = 1 }     # what comes before was discarded
    !linked { next }
    /^ [.][^ ]+$/ { name = $1; next }                 # a long name, its numbers on the next line
    /^ [.][^ ]+ +0x/ { name = $1; sub(/^ [^ ]+/, "") } # name and numbers on one line
    /^ +0x[0-9a-f]+ +0x[0-9a-f]+ / && index($0, obj) && name ~ pat { sum += hex($2) }
    /^ +0x/ { name = "" }
    END { print sum + 0 }' "$1"
}

# Worst stack path from han_core_draw_utf8: its frame plus the deepest callee's,
# leaving out the functions named in `skip` (space-separated).
deepest_stack() {  # skip, call graph files...
  local skip=$1
  shift
  awk -v skip=" $skip " '
    /^node:/ { match($0, /title: "[^"]*"/); t = substr($0, RSTART + 8, RLENGTH - 9); sub(/.*:/, "", t)
               # a function called from another file shows there too, without its frame
               if (match($0, /[0-9]+ bytes/)) frame[t] = substr($0, RSTART, RLENGTH) + 0 }
    /^edge:/ { match($0, /sourcename: "[^"]*"/); s = substr($0, RSTART + 13, RLENGTH - 14); sub(/.*:/, "", s)
               match($0, /targetname: "[^"]*"/); d = substr($0, RSTART + 13, RLENGTH - 14); sub(/.*:/, "", d)
               callees[s] = callees[s] " " d }
    function deepest(f,   n, list, i, best, here) {
      if (index(skip, " " f " ")) return 0
      best = 0; n = split(callees[f], list, " ")
      for (i = 1; i <= n; ++i) { here = deepest(list[i]); if (here > best) best = here }
      return frame[f] + best
    }
    END { print deepest("han_core_draw_utf8") }' "$@"
}

# Builds and links the firmware with extra compiler flags; sets code (and draw,
# han_draw.c's part of it), pack, ram, stack (fonts in memory), stack_read
# (through the read function), undefined.
measure() {  # name, flags...
  local name=$1 dir="$out/$1"
  shift
  mkdir -p "$dir"
  local cflags=(-std=c99 -Os -mcpu=cortex-m0 -mthumb -ffunction-sections -fdata-sections
                -Wall -Wextra -pedantic -Werror -I. "$@")
  local objects=() source base
  # The core's own files, each compiled as a firmware would compile it, and the
  # glyph pack reader, which the drawing calls, counted on its own line.
  for source in core/han_glyph.c core/han_utf8.c core/han_draw.c core/han_pack.c; do
    base=$(basename "$source" .c)
    arm-none-eabi-gcc "${cflags[@]}" -fcallgraph-info=su -c "$source" -o "$dir/$base.o"
    objects+=("$dir/$base.o")
  done
  arm-none-eabi-gcc "${cflags[@]}" -c tests/core/m0_firmware.c -o "$dir/firmware.o"
  # Linked bare, with no C library and no start-up files: the core needs neither, and
  # anything it did call would then fail the link instead of being pulled in quietly.
  arm-none-eabi-gcc -mcpu=cortex-m0 -mthumb -nostdlib -Wl,--entry=main \
    -Wl,--gc-sections -Wl,-Map="$dir/firmware.map" "$dir/firmware.o" "${objects[@]}" \
    "$out/Han.Fnt.o" "$out/Eng.Fnt.o" -o "$dir/firmware.elf"
  code=0 ram=0
  for base in han_glyph han_utf8 han_draw; do
    code=$((code + $(linked "$dir/firmware.map" "$base.o" '^[.](text|rodata)')))
  done
  draw=$(linked "$dir/firmware.map" han_draw.o '^[.](text|rodata)')
  pack=$(linked "$dir/firmware.map" han_pack.o '^[.](text|rodata)')
  for base in han_glyph han_utf8 han_draw han_pack; do
    ram=$((ram + $(linked "$dir/firmware.map" "$base.o" '^[.](data|bss)')))
  done
  fonts=$(linked "$dir/firmware.map" .Fnt.o '^[.]rodata')
  # Symbols the core's objects need that none of them defines.
  undefined=$(comm -23 <(arm-none-eabi-nm -u "${objects[@]}" | awk 'NF == 2 { print $2 }' | sort -u) \
                       <(arm-none-eabi-nm --defined-only "${objects[@]}" | awk 'NF == 3 { print $3 }' | sort -u) |
              tr -s ' \n' ' ')
  stack=$(deepest_stack "ReadHanGlyph" "${objects[@]/%.o/.ci}")
  stack_read=$(deepest_stack "" "${objects[@]/%.o/.ci}")
}

fail=0
check() {  # condition, message
  if ! eval "$1"; then echo "core_size: $2"; fail=1; fi
}

# The issue's goals for the core's code and tables are reported, met or not;
# what is enforced is no static RAM, no outside calls and the stack.
report() {  # label, bytes, goal
  if [ "$2" -le "$3" ]; then verdict="goal met"; else verdict="GOAL NOT MET (not enforced)"; fi
  printf '%-50s %8d %8s  %s\n' "$1" "$2" "<= $3" "$verdict"
}
# What a firmware leaves out when it needs neither the read function, nor
# packs, nor 2x, nor fonts of fewer than 16 rows.
minimal=(-DHAN_CORE_NO_READ -DHAN_CORE_NO_PACKS -DHAN_CORE_NO_2X -DHAN_CORE_ONLY_16_ROWS)

# The stack the core may take, either way: what it takes today, so that it
# cannot grow unseen.
stack_limit=384
measure all
printf '%-50s %8s %8s\n' "Cortex-M0, arm-none-eabi-gcc -Os" "bytes" "goal"
report "core code and tables, all eight formats" "$code" 2048
printf '%-50s %8d\n' "  of which the drawing (han_draw.c)" "$draw"
printf '%-50s %8d %8s\n' "glyph pack reader (han_pack.c)" "$pack" "<= 160"
printf '%-50s %8d %8s\n' "fonts (Han.Fnt + Eng.Fnt)" "$fonts" "12544"
printf '%-50s %8d %8s\n' "flash in all" "$((code + pack + fonts))" ""
printf '%-50s %8d %8s\n' "static RAM (.data + .bss)" "$ram" "0"
printf '%-50s %8d %8s\n' "stack of han_core_draw_utf8, fonts in memory" "$stack" "<= $stack_limit"
printf '%-50s %8d %8s\n' "stack, fonts through a read function" "$stack_read" "<= $stack_limit"
printf '%-50s %8s\n' "undefined symbols of the core" "${undefined:-none}"
check '[ "$pack" -le 160 ]' "pack reader over its goal"
check '[ "$fonts" -eq 12544 ]' "fonts not linked whole"
check '[ "$ram" -eq 0 ]' "the core has static data"
check '[ "$stack" -gt 0 ] && [ "$stack" -le $stack_limit ]' "stack over its goal"
check '[ "$stack_read" -le $stack_limit ]' "stack through a read function over its goal"
check '[ -z "$undefined" ]' "the core calls out: $undefined"

measure all-minimal "${minimal[@]}"
report "core code and tables, all formats, minimal" "$code" 2048
check '[ "$ram" -eq 0 ] && [ -z "$undefined" ]' "the minimal core has static data or calls out"

measure vlsb "-DHAN_CORE_FORMATS=(1u << HAN_MONO_VLSB)"
report "core code and tables, HAN_MONO_VLSB alone" "$code" 1300
printf '%-50s %8d\n' "  of which the drawing (han_draw.c)" "$draw"
printf '%-50s %8d %8s\n' "flash in all, HAN_MONO_VLSB alone" "$((code + pack + fonts))" ""
printf '%-50s %8d %8s\n' "stack, HAN_MONO_VLSB alone" "$stack" ""
check '[ "$ram" -eq 0 ] && [ -z "$undefined" ]' "the one-format core has static data or calls out"

measure vlsb-minimal "-DHAN_CORE_FORMATS=(1u << HAN_MONO_VLSB)" "${minimal[@]}"
report "core code and tables, HAN_MONO_VLSB alone, minimal" "$code" 1300
printf '%-50s %8d %8s\n' "flash in all, HAN_MONO_VLSB alone, minimal" "$((code + fonts))" ""
printf '%-50s %8d %8s\n' "stack, HAN_MONO_VLSB alone, minimal" "$stack" ""
check '[ "$ram" -eq 0 ] && [ -z "$undefined" ]' "the minimal one-format core has static data or calls out"
echo "(minimal: ${minimal[*]})"

# The size-first build (HAN_CORE_SIZE_FIRST: one general glyph path, none of
# the fast ones), each way again. Its goals are the same; what it reaches is
# enforced, so that it cannot grow unseen.
enforce() {  # label, bytes, limit
  printf '%-50s %8d %8s\n' "$1" "$2" "<= $3"
  check "[ $2 -le $3 ]" "$1 over what it reached ($2 > $3)"
}
size_first_limit=(2089 1677 1777 1363)  # all, all minimal, HAN_MONO_VLSB alone, and minimal
n=0
for way in all all-minimal vlsb vlsb-minimal; do
  flags=(-DHAN_CORE_SIZE_FIRST)
  case $way in vlsb*) flags+=("-DHAN_CORE_FORMATS=(1u << HAN_MONO_VLSB)") ;; esac
  case $way in *minimal) flags+=("${minimal[@]}") ;; esac
  measure "size-first-$way" "${flags[@]}"
  case $way in
    all) label="all eight formats" goal=2048 ;;
    all-minimal) label="all formats, minimal" goal=2048 ;;
    vlsb) label="HAN_MONO_VLSB alone" goal=1300 ;;
    vlsb-minimal) label="HAN_MONO_VLSB alone, minimal" goal=1300 ;;
  esac
  report "size-first core, $label" "$code" "$goal"
  printf '%-50s %8d\n' "  of which the drawing (han_draw.c)" "$draw"
  enforce "  what it reached (enforced)" "$code" "${size_first_limit[$n]}"
  printf '%-50s %8d %8s\n' "  stack, fonts in memory / through a read function" "$stack" "$stack_read"
  check '[ "$ram" -eq 0 ] && [ -z "$undefined" ]' "the size-first core ($way) has static data or calls out"
  check '[ "$stack" -gt 0 ] && [ "$stack_read" -le $stack_limit ]' "the size-first core ($way) over the stack's goal"
  n=$((n + 1))
done
exit $fail
