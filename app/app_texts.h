// The demonstration's own texts, as CP949 bytes (written in UTF-8 in
// app_texts.cpp and converted by the build).
#pragma once

// The form resource of THanWin (Sample.dfm), embedded whole.
extern const char SampleDfm[];

// Shown when the fonts cannot be opened at start-up, under FontOpenCaption.
extern const char FontOpenFailedText[];
extern const char FontOpenCaption[];
// The banner drawn centred over the picture: 52 bytes of KS C 5601 text.
extern const char BannerText[];
