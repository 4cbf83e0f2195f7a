// The functions of the units, one set for each language standard they are built as.
#pragma once

#define UNIT_JOIN2(name, suffix) name##suffix
#define UNIT_JOIN(name, suffix) UNIT_JOIN2(name, suffix)
#define UNIT_NAME(name) UNIT_JOIN(name, UNIT_SUFFIX)

// Each returns 0 when the unit's values came out as expected, else a line number.
int OthersFirst_cxx17();
int OthersFirst_cxx20();
int OthersAfter_cxx17();
int OthersAfter_cxx20();
int WindowsMacros_cxx17();
int WindowsMacros_cxx20();
