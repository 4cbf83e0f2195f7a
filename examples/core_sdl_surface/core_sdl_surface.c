/* Tutorial: the embedded core drawing onto an SDL_Surface.
 *
 *   core_sdl_surface [--png OUT.png] [FONT_DIR]
 *
 * The core draws into any buffer of pixels it is told the layout of, so an
 * SDL surface needs nothing but a HanSurface that describes it. With a display
 * the picture is shown in a window until it is closed or a key is pressed;
 * without one (or with --png) it is written to a PNG file instead.
 *
 * The fonts are read from FONT_DIR (default: the current directory) into
 * memory here; on a device they would sit in flash as constant arrays. */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

#include "core/hanbitmap_core.h"
#include "core_common.h"

enum { WIDTH = 480, HEIGHT = 176, HAN_FNT_SIZE = 11008, ENG_FNT_SIZE = 1536 };

static uint8_t HanFont[HAN_FNT_SIZE];
static uint8_t EngFont[ENG_FNT_SIZE];

/* The surface's pixels as RGB rows for the PNG writer. */
static int SavePng(SDL_Surface* surface, const char* path) {
  static uint8_t rgb[WIDTH * HEIGHT * 3];
  int x, y;
  for (y = 0; y < HEIGHT; ++y) {
    const uint8_t* row = (const uint8_t*)surface->pixels + y * surface->pitch;
    for (x = 0; x < WIDTH; ++x) {
      rgb[(y * WIDTH + x) * 3 + 0] = row[4 * x + 2]; /* B, G, R, A in memory */
      rgb[(y * WIDTH + x) * 3 + 1] = row[4 * x + 1];
      rgb[(y * WIDTH + x) * 3 + 2] = row[4 * x + 0];
    }
  }
  return WriteRgbPng(path, rgb, WIDTH, HEIGHT, WIDTH * 3);
}

int main(int argc, char** argv) {
  const char* png = NULL;
  const char* fontDir = ".";
  HanCoreFont font;
  HanSurface target;
  SDL_Surface* picture;
  int i, pen;

  for (i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--png") == 0 && i + 1 < argc)
      png = argv[++i];
    else
      fontDir = argv[i];
  }

  /* 1. The fonts, as stored in their files. */
  if (!ReadFontFile(fontDir, "Han.Fnt", HanFont, sizeof HanFont) ||
      !ReadFontFile(fontDir, "Eng.Fnt", EngFont, sizeof EngFont))
    return 1;
  font.han = HanFont;
  font.eng = EngFont;

  /* 2. A 32-bit surface whose bytes are B, G, R, A on every machine. */
  picture = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_BGRA32);
  if (picture == NULL) {
    fprintf(stderr, "SDL_CreateRGBSurfaceWithFormat: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(picture, NULL, SDL_MapRGB(picture->format, 0xFA, 0xF6, 0xE8));

  /* 3. Describe the surface to the core. Lock it first: some surfaces keep
   *    their pixels elsewhere until locked. */
  SDL_LockSurface(picture);
  target.pixels = (uint8_t*)picture->pixels;
  target.width = picture->w;
  target.height = picture->h;
  target.stride = picture->pitch;
  target.format = HAN_BGRA8888;

  /* 4. Draw. Colours are 0xRRGGBB; a line feed starts a new line 16 rows down
   *    at the same x. Opaque text paints its cells' background too. */
  han_core_draw_utf8(&font, &target, 16, 16, "한글 비트맵 글꼴, straight into an SDL_Surface.",
                     0x1B3A6B, 0, 0);
  han_core_draw_utf8(&font, &target, 16, 48,
                     "Every syllable composed at draw time:\n"
                     "가각 하한 어원 똠뷁 힣",
                     0x202020, 0, 0);
  pen =
      han_core_draw_utf8(&font, &target, 16, 112, " opaque, white on red ", 0xFFFFFF, 0xB22222, 1);
  han_core_draw_utf8(&font, &target, pen + 8, 112, "and transparent", 0xB22222, 0, 0);
  /* Characters without a glyph, and broken UTF-8 (here E0 80), draw '?'. */
  han_core_draw_utf8(&font, &target, 16, 144, "€ and broken UTF-8 \xE0\x80 draw '?'", 0x606060, 0,
                     0);
  SDL_UnlockSurface(picture);

  /* 5. Show it, or write it. */
  if (png == NULL && SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window =
        SDL_CreateWindow("The embedded core on an SDL_Surface", SDL_WINDOWPOS_CENTERED,
                         SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, 0);
    SDL_Event event;
    int running = window != NULL;
    while (running) {
      SDL_BlitSurface(picture, NULL, SDL_GetWindowSurface(window), NULL);
      SDL_UpdateWindowSurface(window);
      if (SDL_WaitEvent(&event) && (event.type == SDL_QUIT || event.type == SDL_KEYDOWN))
        running = 0;
    }
    if (window != NULL) SDL_DestroyWindow(window);
    SDL_Quit();
  } else {
    if (png == NULL) png = "core_sdl_surface.png"; /* no display */
    if (!SavePng(picture, png)) return 1;
    printf("wrote %s\n", png);
  }
  SDL_FreeSurface(picture);
  return 0;
}
