#!/usr/bin/env bash
# Builds a project outside the tree against the installed package and runs it.
# usage: package_test.sh install BUILD PREFIX WORK
#        package_test.sh HOW SOURCE PREFIX WORK CXX PROGRAM [ARG...]
#   install              empty PREFIX and WORK, then install BUILD into PREFIX
#   lifecycle            install BUILD into PREFIX, move the tree and run its
#                        hantext with no data folder named, move it back, then
#                        uninstall: PREFIX must be gone
#   HOW cmake            configure SOURCE with find_package(HanBitmap) and build it
#       subproject       the same for a SOURCE that takes the tree in itself
#       pkgconfig        compile SOURCE/*.cpp as C++17 with pkg-config's flags only
#       pkgconfig-units  the coexistence units as C++17 and as C++20, main.cpp once
# PROGRAM then runs in WORK with the ARGs and the installed data files (through
# HAN_DATA_DIR: PREFIX is a scratch one, not the one the build was configured
# with); every ARG ending in .png must come out as a file that is not empty.
set -euo pipefail
if [ "$1" = install ]; then
  rm -rf "$3" "$4"
  cmake --install "$2" --prefix "$3" >/dev/null
  exit 0
fi
if [ "$1" = lifecycle ]; then
  build=$2 prefix=$3/prefix work=$4
  rm -rf "$3" "$work"
  mkdir -p "$work"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  mv "$prefix" "$3/moved"
  (cd "$work" && env -u HAN_DATA_DIR "$3/moved/bin/hantext" -o moved.png "옮긴 설치")
  test -s "$work/moved.png"
  mv "$3/moved" "$prefix"
  cmake --build "$build" --target uninstall >/dev/null
  if [ -e "$prefix" ]; then
    echo "package_test: uninstall left $(find "$prefix" | head -5)" >&2
    exit 1
  fi
  exit 0
fi
how=$1 source=$2 prefix=$3 work=$4 cxx=$5 program=$6
shift 6

rm -rf "$work"
mkdir -p "$work"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
flags=(-Wall -Wextra -Werror)
case "$how" in
  cmake | subproject)
    cmake -S "$source" -B "$work" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
    cmake --build "$work" -j 4 >/dev/null
    ;;
  pkgconfig)
    "$cxx" -std=c++17 "${flags[@]}" $(pkg-config --cflags hanbitmap) "$source"/*.cpp \
      $(pkg-config --libs hanbitmap) -pthread -o "$work/$program"
    ;;
  pkgconfig-units)
    objects=()
    for standard in 17 20; do
      for unit in others_first others_after windows_macros; do
        "$cxx" -std=c++$standard "${flags[@]}" -DUNIT_SUFFIX=_cxx$standard \
          $(pkg-config --cflags hanbitmap) -c "$source/$unit.cpp" -o "$work/${unit}_$standard.o"
        objects+=("$work/${unit}_$standard.o")
      done
    done
    "$cxx" -std=c++17 "${flags[@]}" $(pkg-config --cflags hanbitmap) "$source/main.cpp" \
      "${objects[@]}" $(pkg-config --libs hanbitmap) -o "$work/$program"
    ;;
  *) echo "package_test: unknown way of building: $how" >&2; exit 2 ;;
esac

cd "$work"
# The library brings no SDL2: a program of its own loads none.
if ldd "./$program" | grep -q libSDL2; then
  echo "package_test: $program loads libSDL2" >&2
  exit 1
fi
HAN_DATA_DIR="$prefix/share/hanbitmap" "./$program" "$@"
for arg in "$@"; do
  if [[ "$arg" == *.png && ! -s "$arg" ]]; then
    echo "package_test: $program wrote no $arg" >&2
    exit 1
  fi
done
