// Runs every unit, under both language standards, and says which failed.
#include <hanbitmap.h>

#include <cstdio>

#include "units.h"

// Goes through a fixed table of functions and carries on after a failure, so one run reports them
// all; the exit status is 1 if any failed, else 0.
int main() {
  struct Unit {
    const char* name;
    int (*run)();
  };
  const Unit units[] = {
      {"others first, C++17", OthersFirst_cxx17},
      {"others first, C++20", OthersFirst_cxx20},
      {"others after, C++17", OthersAfter_cxx17},
      {"others after, C++20", OthersAfter_cxx20},
      {"windows macros, C++17", WindowsMacros_cxx17},
      {"windows macros, C++20", WindowsMacros_cxx20},
  };
  int failed = 0;
  for (const Unit& unit : units) {
    // A unit returns at its first failing check, so later checks in it have not run.
    if (const int line = unit.run()) {
      std::fprintf(stderr, "coexist: %s: check at line %d failed\n", unit.name, line);
      failed = 1;
    }
  }
  std::printf("coexist: hanbitmap %s\n", HANBITMAP_VERSION);
  return failed;
}
