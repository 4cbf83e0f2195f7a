/* What the core examples share: reading a font file, writing a PNG. */
#ifndef CORE_COMMON_H
#define CORE_COMMON_H

#include <stddef.h>
#include <stdint.h>

/* Reads the font file `dir`/`name` into `bytes`, which holds `size` bytes.
 * Returns 1 when the file was read and is exactly `size` bytes long, 0
 * otherwise (with a message on stderr). */
int ReadFontFile(const char* dir, const char* name, uint8_t* bytes, size_t size);

/* Writes `width` x `height` pixels of 8-bit RGB (3 bytes a pixel, rows of
 * `stride` bytes, top row first) to the PNG file `path`.
 * Returns 1 when the file is written, 0 otherwise (with a message on stderr). */
int WriteRgbPng(const char* path, const uint8_t* rgb, int width, int height, int stride);

#endif /* CORE_COMMON_H */
