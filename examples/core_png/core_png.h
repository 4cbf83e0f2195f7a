/* Writing a picture of the core examples as a PNG file, through libpng. */
#ifndef CORE_PNG_H
#define CORE_PNG_H

#include <stdint.h>

/* Writes `width` x `height` pixels of 8-bit RGB (3 bytes a pixel, rows of
 * `stride` bytes, top row first) to the PNG file `path`.
 * Returns 1 when the file is written, 0 otherwise (with a message on stderr). */
int WriteRgbPng(const char* path, const uint8_t* rgb, int width, int height, int stride);

#endif /* CORE_PNG_H */
