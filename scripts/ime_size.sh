#!/usr/bin/env bash
# Builds the input automaton for a Cortex-M0 with Debian's arm-none-eabi-gcc,
# links it into a small keyboard firmware with the 2-set layout, and measures
# what typing costs: flash (code and tables, after --gc-sections, so the 3-set
# layouts the firmware does not use are left out), static RAM (.data/.bss,
# which must be none), the size of a HanIme, undefined symbols (none: no C
# library, no compiler runtime) and the worst-case stack of han_ime_key.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cflags=(-std=c99 -Os -mcpu=cortex-m0 -mthumb -ffunction-sections -fdata-sections
        -Wall -Wextra -pedantic -Werror -I.)
arm-none-eabi-gcc "${cflags[@]}" -fstack-usage -c core/han_ime.c -o "$out/han_ime.o"
arm-none-eabi-gcc "${cflags[@]}" -c tests/ime/m0_keyboard.c -o "$out/keyboard.o"
arm-none-eabi-gcc -mcpu=cortex-m0 -mthumb -nostdlib -Wl,--entry=main -Wl,--gc-sections \
  -Wl,-Map="$out/keyboard.map" "$out/keyboard.o" "$out/han_ime.o" -o "$out/keyboard.elf"

# Bytes the linked image holds from the automaton, by kind of section.
linked() {  # section-name pattern
  awk -v pat="$1" '
    /^Linker script and memory map/ { linked = 1 }   # sections before it were discarded
    !linked { next }
    function hex(h,   i, v) { v = 0; h = tolower(substr(h, 3))
      for (i = 1; i <= length(h); ++i) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
      return v }
    /^ [.][^ ]+$/ { name = $1; next }
    /^ [.][^ ]+ +0x/ { name = $1; sub(/^ [^ ]+/, "") }
    /^ +0x[0-9a-f]+ +0x[0-9a-f]+ / && index($0, "han_ime.o") && name ~ pat { sum += hex($2) }
    /^ +0x/ { name = "" }
    END { print sum + 0 }' "$out/keyboard.map"
}
code=$(linked '^[.]text')
tables=$(linked '^[.]rodata')
ram=$(linked '^[.](data|bss)')
undefined=$(arm-none-eabi-nm -u "$out/han_ime.o" | tr -s ' \n' ' ')
# The state's size on the target: an array of that size, measured by nm.
echo '#include "core/hanbitmap_ime.h"
char state_size[sizeof(HanIme)];' > "$out/state.c"
arm-none-eabi-gcc "${cflags[@]}" -c "$out/state.c" -o "$out/state.o"
state=$((16#$(arm-none-eabi-nm -S "$out/state.o" | awk '/state_size/ { print $2 }')))
# Stack: han_ime_key and the deepest chain of what it calls (flush, retype, put, combine).
stack() { awk -v f="$1" -F'\t' '$1 ~ ":" f "([.]|$)" { print $2 }' "$out/han_ime.su"; }
deepest=$(( $(stack han_ime_key) + $(stack retype) + $(stack put) + $(stack combine) ))

printf '%-44s %8s %8s\n' "Cortex-M0, arm-none-eabi-gcc -Os" "bytes" "goal"
printf '%-44s %8d\n' "input automaton code" "$code"
printf '%-44s %8d\n' "its tables and the 2-set layout" "$tables"
printf '%-44s %8d %8s\n' "flash in all" "$((code + tables))" "<= 2048"
printf '%-44s %8d %8s\n' "static RAM (.data + .bss)" "$ram" "0"
printf '%-44s %8s\n' "a HanIme (the caller's state)" "$state"
printf '%-44s %8d %8s\n' "stack of han_ime_key, callees included" "$deepest" "<= 96"
printf '%-44s %8s\n' "undefined symbols of the automaton" "${undefined:-none}"

fail=0
[ $((code + tables)) -le 2048 ] || { echo "ime_size: over 2 KB"; fail=1; }
[ "$ram" -eq 0 ] || { echo "ime_size: the automaton has static data"; fail=1; }
[ "$deepest" -le 96 ] || { echo "ime_size: stack over 96 bytes"; fail=1; }
[ -z "$undefined" ] || { echo "ime_size: the automaton calls out: $undefined"; fail=1; }
exit $fail
