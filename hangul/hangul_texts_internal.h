// The text engine's messages, CP949 bytes (hangul_texts.cpp is converted at build time).
#pragma once

extern const char kErrorCaption[];   // "오류"
extern const char kSlotRangeText[];  // OpenHan: slot greater than 9
extern const char kFontFileText[];   // OpenHan: a font file does not open
extern const char kCodeFileText[];   // OpenHan: "Code.Dat" does not open

// Shows `text` under kErrorCaption with only an OK button and returns 0.
int HanError(const char* text);
