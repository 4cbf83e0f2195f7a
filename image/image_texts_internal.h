// The image toolkit's messages, CP949 bytes (image_texts.cpp is converted at build time).
#pragma once

extern const char kNoticeCaption[];        // "알림"
extern const char kPixelMemoryText[];      // CreateImage: no pixel block
extern const char kHeaderMemoryText[];     // CreateImage: no header block
extern const char kPaletteMemoryText[];    // CreateImagePalette: no palette block
extern const char kPcxHeaderErrorText[];   // LoadPcx: short or impossible header
extern const char kPcxFormatErrorText[];   // LoadPcx: not version 5, or a layout not read
extern const char kPcxPaletteErrorText[];  // LoadPcx: file shorter than the palette section
extern const char kPngFileErrorText[];     // LoadPng: no PNG, or broken

// Shows `text` under kNoticeCaption in a modal box with only an OK button and
// returns 0, so that a failure reads as one line: `return Notice(kPixelMemoryText);`
int Notice(const char* text);

// Returns the text of the last Notice on this thread (one of the constants above), null before
// the first; a caller that gets 0 back from deeper down learns from it what was
// shown.
const char* LastNotice();
