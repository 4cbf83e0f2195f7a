// The image record's life cycle: CreateImage, FreeImage, CreateImagePalette.
#include <cstdint>
#include <cstring>

#include "image/image.h"
#include "image/image_texts_internal.h"

namespace {

// Bytes per row for the depth, padded to a multiple of 4; computed in 64 bits so
// that no width can overflow it. One-bit rows are rounded up to whole bytes, so a
// width that is not a multiple of 8 still has room for its last pixels.
std::int64_t RowLength(std::int64_t width, int bpp) {
  std::int64_t bytes;
  if (bpp == 1)
    bytes = (width + 7) / 8;
  else if (bpp == 8)
    bytes = width;
  else
    bytes = 3 * width;  // 24 bits, and every depth that has no layout of its own
  return (bytes + 3) / 4 * 4;
}

void ReleaseBlock(HGLOBAL& handle) {
  if (handle == nullptr) return;
  GlobalUnlock(handle);
  GlobalFree(handle);
  handle = nullptr;
}

void FillHeader(DibImage* image) {
  BITMAPINFOHEADER* header = image->infoHeader;
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = image->width;
  header->biHeight = -image->height;  // negative: rows top-down
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(image->bpp);
  header->biCompression = BI_RGB;
}

void FillColourTable(DibImage* image) {
  RGBQUAD* table = image->bitmapInfo->bmiColors;
  for (int i = 0; i < 256; ++i) {
    table[i].rgbRed = image->rgb[i][0];
    table[i].rgbGreen = image->rgb[i][1];
    table[i].rgbBlue = image->rgb[i][2];
    table[i].rgbReserved = 0;
  }
}

// A failed CreateImage leaves no half-built image behind: what was allocated is
// released and the record is marked empty.
int FailCreate(DibImage* image, const char* text) {
  FreeImage(image);
  return Notice(text);
}

}  // namespace

int CreateImage(DibImage* image, int width, int height, int bpp) {
  FreeImage(image);  // releases only the handles that are set, so any record is safe

  const std::int64_t stride = width > 0 ? RowLength(width, bpp) : 0;
  // Tested by division: the product of the largest sizes overflows even 64 bits.
  const bool fits = stride > 0 && height > 0 && stride <= INT32_MAX / height;
  const std::int64_t size = fits ? stride * height : 0;
  image->rows = height / 16;
  image->height = height;
  image->bpp = bpp;
  image->stride = fits ? static_cast<std::int32_t>(stride) : 0;
  image->size = fits ? static_cast<std::int32_t>(size) : 0;

  // A zero, negative or absurd size is a request no memory can serve.
  image->hBits =
      fits ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size)) : nullptr;
  if (image->hBits == nullptr) return FailCreate(image, kPixelMemoryText);
  image->pixels = static_cast<std::uint8_t*>(GlobalLock(image->hBits));

  image->hInfo = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DIB_HEADER_BLOCK_SIZE);
  if (image->hInfo == nullptr) return FailCreate(image, kHeaderMemoryText);
  void* header = GlobalLock(image->hInfo);
  image->infoHeader = static_cast<BITMAPINFOHEADER*>(header);
  image->bitmapInfo = static_cast<BITMAPINFO*>(header);
  image->width = width;
  FillHeader(image);

  if (image->hasPalette == 0) {
    if (bpp > 1)
      std::memcpy(image->rgb, DefaultPalette, sizeof image->rgb);
    else
      std::memset(image->rgb[1], 0, 3);  // entry 0 keeps whatever the record had
  }
  FillColourTable(image);
  CreateImagePalette(image);
  return 1;
}

void FreeImage(DibImage* image) {
  ReleaseBlock(image->hBits);
  ReleaseBlock(image->hInfo);
  ReleaseBlock(image->hLogPalette);
  if (image->hPalette != nullptr) {
    DeleteObject(image->hPalette);  // deferred by the platform while still selected
    image->hPalette = nullptr;
  }
  image->width = 0;
}

int CreateImagePalette(DibImage* image) {
  // An empty record's colour-table address is stale (or null): nothing to read.
  if (image == nullptr || image->width <= 0 || image->hInfo == nullptr) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DIB_PALETTE_BLOCK_SIZE);
  if (block == nullptr) return Notice(kPaletteMemoryText);
  // A second call replaces the palette; the old block and object are ours to release.
  ReleaseBlock(image->hLogPalette);
  image->hLogPalette = block;
  image->logPalette = static_cast<LOGPALETTE*>(GlobalLock(block));
  image->logPalette->palVersion = 0x300;
  image->logPalette->palNumEntries = 256;
  const RGBQUAD* table = image->bitmapInfo->bmiColors;
  PALETTEENTRY* entries = image->logPalette->palPalEntry;
  for (int i = 0; i < 256; ++i) {
    entries[i].peRed = table[i].rgbRed;
    entries[i].peGreen = table[i].rgbGreen;
    entries[i].peBlue = table[i].rgbBlue;
    entries[i].peFlags = 0;
  }
  HPALETTE palette = CreatePalette(image->logPalette);
  if (palette != nullptr) {
    if (image->hPalette != nullptr) DeleteObject(image->hPalette);
    image->hPalette = palette;
  }
  return 1;
}

bool ImageHoldsPixels(const DibImage* image) {
  if (image == nullptr || image->width <= 0 || image->height <= 0 || image->pixels == nullptr ||
      image->bitmapInfo == nullptr || image->infoHeader == nullptr || image->stride <= 0)
    return false;
  const std::int64_t rowBits = std::int64_t{image->width} * image->bpp;
  return rowBits <= std::int64_t{image->stride} * 8 &&
         std::int64_t{image->stride} * image->height <= image->size;
}
