/* See core_common.h. */
#include "core_common.h"

#include <png.h>
#include <stdio.h>

int ReadFontFile(const char* dir, const char* name, uint8_t* bytes, size_t size) {
  char path[1024];
  FILE* file;
  size_t got;
  snprintf(path, sizeof path, "%s/%s", dir, name);
  file = fopen(path, "rb");
  if (file == NULL) {
    perror(path);
    return 0;
  }
  /* With `size` 1536, a 1000-byte file leaves `got` at 1000 and a longer one makes it 1537, so one
     comparison with `size` rejects both. */
  got = fread(bytes, 1, size, file);
  /* One byte more would mean a longer file: not a font of this layout. */
  if (got == size && fgetc(file) != EOF) got = size + 1;
  fclose(file);
  if (got != size) fprintf(stderr, "%s: not a file of %zu bytes\n", path, size);
  return got == size;
}

int WriteRgbPng(const char* path, const uint8_t* rgb, int width, int height, int stride) {
  FILE* file = fopen(path, "wb");
  png_structp png;
  png_infop info;
  int y;
  if (file == NULL) {
    perror(path);
    return 0;
  }
  png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  info = png ? png_create_info_struct(png) : NULL;
  /* libpng reports an error in the calls below by jumping back here, so this branch cleans up for
     them too. Testing `info` first keeps png_jmpbuf from a null `png`. */
  if (info == NULL || setjmp(png_jmpbuf(png))) {
    fprintf(stderr, "%s: cannot write the PNG\n", path);
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return 0;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  /* `stride` may exceed 3 * `width`; the padding is skipped. The product is taken in size_t so a
     large picture cannot overflow int. */
  for (y = 0; y < height; ++y) png_write_row(png, rgb + (size_t)y * (size_t)stride);
  png_write_end(png, NULL);
  png_destroy_write_struct(&png, &info);
  /* Closing flushes buffered bytes, so a full disk may show only here. */
  return fclose(file) == 0;
}
