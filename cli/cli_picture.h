// Pictures for the command-line programs: every picture is worked on as a
// 24-bit image record; these read one in from PCX or PNG, fill, copy, enlarge,
// and write the result as PNG, with one colour transparent if asked.
#pragma once

#include <string>

#include "cli/cli_options.h"
#include "image/image.h"

// Reads the PCX or PNG picture `path` (told apart by the file's first bytes,
// not its name) into `image` as a 24-bit record, whatever depth the file has.
// Returns 1, or 0 with `*reason` saying why in one line (the library's
// reason, or the system's when the file does not open).
int LoadCliPicture(DibImage* image, const char* path, std::string* reason);

// Makes `image` a width x height 24-bit record with every pixel `colour`.
// Returns 1, or 0 with `*reason` set when the record cannot be made (too large,
// or no memory).
int MakeCliCanvas(DibImage* image, int width, int height, CliColour colour, std::string* reason);

// Copies the w x h rectangle at (sx, sy) of the 24-bit `source` to (dx, dy) of
// the 24-bit `destination`, every pixel as it is (black too), clipped to both.
void CopyCliPixels(DibImage* destination, int dx, int dy, const DibImage* source, int sx, int sy,
                   int w, int h);

// Makes `destination` the 24-bit `source` enlarged `factor` times, each pixel
// a factor x factor square.
// Returns 1, or 0 with `*reason` set when the record cannot be made.
int EnlargeCliPicture(DibImage* destination, const DibImage* source, int factor,
                      std::string* reason);

// Writes the 24-bit `image` to `path` as a PNG. With `transparent` null it is
// an RGB PNG written by SaveImagePng; otherwise every pixel of that colour is
// marked fully transparent (a colour key in the PNG). A file left half written
// is removed.
// Returns 1, or 0 with `*reason` set.
int WriteCliPng(const DibImage* image, const char* path, const CliColour* transparent,
                std::string* reason);
