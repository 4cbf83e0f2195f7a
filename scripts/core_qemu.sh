#!/usr/bin/env bash
# Runs a firmware of the project's on an emulated Cortex-M0 and checks it
# against the same program built for the host: the core, both font files and a
# few texts drawn into a 128x64 HAN_MONO_VLSB and a 240x135 HAN_RGB565_BE buffer
# (tests/core/firmware/), built with Debian's arm-none-eabi-gcc for the
# micro:bit and run under qemu-system-arm -M microbit with semihosting, then
# built with cc for the host. The two outputs must be the same bytes. qemu runs
# with -icount (one instruction a nanosecond of virtual time), so the firmware
# also reports what a glyph costs in instructions, set against the goals for
# syllables drawn with fonts in memory. All of it twice: with the core built
# size-first (HAN_CORE_SIZE_FIRST), whose figures are reported, and as it is
# by default, whose figures the goals judge. A timeout keeps a hung run from
# hanging CI.
# usage: scripts/core_qemu.sh RUN_DIR   (the folder holding Han.Fnt and Eng.Fnt)
set -euo pipefail
cd "$(dirname "$0")/.."
run_dir=$(realpath "${1:?usage: $0 RUN_DIR}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
root=$PWD
sources=(core/han_glyph.c core/han_utf8.c core/han_draw.c core/han_pack.c core/han_nibbles.c tests/core/firmware/firmware.c)

for font in Han.Fnt Eng.Fnt; do cp "$run_dir/$font" "$out/$font"; done
cd "$out"
for font in Han.Fnt Eng.Fnt; do
  arm-none-eabi-objcopy -I binary -O elf32-littlearm -B arm \
    --rename-section .data=.rodata,alloc,load,readonly,data,contents --set-section-alignment .rodata=4 "$font" "$font.m0.o"
  objcopy -I binary -O elf64-x86-64 -B i386:x86-64 \
    --rename-section .data=.rodata,alloc,load,readonly,data,contents "$font" "$font.host.o"
done

# Builds the firmware and its host twin with the core compiled with `flags`
# (none: the default build), runs it and compares; leaves qemu.log.
run_firmware() {  # label, flags...
  local label=$1
  shift
  # The firmware: the core as a firmware compiles it (-Os), the fonts in flash.
  arm-none-eabi-gcc -std=c99 -Os -mcpu=cortex-m0 -mthumb -ffunction-sections -fdata-sections \
    -fno-tree-loop-distribute-patterns -Wall -Wextra -pedantic -Werror -I"$root" "$@" -nostdlib -nostartfiles \
    -T "$root/tests/core/firmware/microbit.ld" -Wl,--gc-sections \
    "${sources[@]/#/$root/}" "$root/tests/core/firmware/m0_platform.c" Han.Fnt.m0.o Eng.Fnt.m0.o \
    -lgcc -o firmware.elf
  data=$(arm-none-eabi-size -A firmware.elf | awk '$1 == ".data" { print $2 }')
  [ "${data:-0}" -eq 0 ] || { echo "core_qemu: the firmware has initialised data, which its start does not copy"; exit 1; }
  # The same program for the host.
  cc -std=c99 -O2 -Wall -Wextra -pedantic -Werror -I"$root" "$@" "${sources[@]/#/$root/}" \
    "$root/tests/core/firmware/host_platform.c" Han.Fnt.host.o Eng.Fnt.host.o -Wl,-z,noexecstack -o firmware-host
  ./firmware-host host.out

  start=$(date +%s.%N)
  timeout 120 qemu-system-arm -M microbit -nographic -monitor none -serial none \
    -semihosting-config enable=on,target=native -icount shift=0 -kernel firmware.elf > qemu.log 2>&1 ||
    { cat qemu.log; echo "core_qemu: the firmware ($label) failed or timed out"; exit 1; }
  end=$(date +%s.%N)
  cmp firmware.out host.out || { echo "core_qemu: the M0's output ($label) differs from the host's"; exit 1; }
  printf 'Cortex-M0 under qemu-system-arm -M microbit, %s: %d output bytes equal to the host build'"'"'s, %.1f s\n' \
    "$label" "$(stat -c %s firmware.out)" "$(echo "$end - $start" | bc)"
  cat qemu.log
}

# The size-first core (HAN_CORE_SIZE_FIRST) first, reported only: it trades
# time for flash. Then the default build, whose figures the goals below judge.
run_firmware "the core built size-first" -DHAN_CORE_SIZE_FIRST
run_firmware "the core's default build"

# The goals for a syllable drawn with fonts in memory, into HAN_MONO_VLSB and
# into HAN_RGB565_BE opaque: reported against the figures, not (yet) enforced.
goal() {  # pattern, limit
  local n
  n=$(awk -v p="$1" 'index($0, p) { print $NF }' qemu.log)
  [ -n "$n" ] || { echo "core_qemu: no figure for $1"; exit 1; }
  if [ "$n" -le "$2" ]; then echo "goal met: $1 $n <= $2"; else echo "goal not met: $1 $n > $2"; fi
}
goal "syllable HAN_MONO_VLSB opaque, pointers" 300
goal "syllable HAN_RGB565_BE opaque, pointers" 900
