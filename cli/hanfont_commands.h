// The commands of hanfont, one file each. Every one reads its own command line
// (argv[1] is the command's name), does its work and reports as hantext does: one
// line on standard error for a failure, exit status 1 for a failure of the work and
// 2 for a command line it does not understand.
#pragma once

// hanfont make --from FILE -o Han.Fnt (hanfont_make.cpp).
// Returns the exit status.
int RunHanfontMake(int argc, char** argv);

// hanfont export Han.Fnt [--eng Eng.Fnt] -o FILE [--hex | --c-array NAME]
// [--notice FILE] (hanfont_export.cpp).
// Returns the exit status.
int RunHanfontExport(int argc, char** argv);

// hanfont sheet Han.Fnt... [--eng Eng.Fnt] -o sheet.png (hanfont_sheet.cpp).
// Returns the exit status.
int RunHanfontSheet(int argc, char** argv);

// hanfont compare A.Fnt B.Fnt [--eng Eng.Fnt] -o diff.png (hanfont_compare.cpp).
// Returns the exit status.
int RunHanfontCompare(int argc, char** argv);

// hanfont pack --from FILE -o OUT [--ksx1001 | --ksx1001-symbols | --plane0 |
// --range LIST | --text FILE]... [--no-syllables] [--c-array NAME] [--notice FILE]
// (hanfont_pack.cpp).
// Returns the exit status.
int RunHanfontPack(int argc, char** argv);
