// The tables that turn a Johab code into glyph numbers and variant sets
// (InitialIndexTable, VowelIndexTable, FinalIndexTable, JamoSetTable and the
// JAMO_ROW_ offsets of its rows). They live in core/, shared with the embedded
// core and the font maker in tools/, so that one place holds the 8x4x4 rules.
// Threads: constant tables, readable from any thread.
#pragma once

#include <cstdint>

#include "core/han_jamo_tables.h"
