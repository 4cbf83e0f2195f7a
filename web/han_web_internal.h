/* What the glue lends the JavaScript package's own calls (bindings/js/han_module.c),
 * which are linked into the package's han.wasm only: nothing here is exported, and
 * the page's build, which calls none of it, leaves it out. Addresses are into the
 * module's memory; the text is the one written at han_web_text_buffer's address. */
#ifndef HAN_WEB_INTERNAL_H
#define HAN_WEB_INTERNAL_H

#include <stddef.h>
#include <stdint.h>

#include "core/hanbitmap_core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Returns the fonts the page put in place. */
HanCoreFont han_web_font(void);

/* Returns the text's address, or 0 when no text was written. */
char* han_web_text_start(void);

/* Returns the width in pixels of the text's widest line, as han_web_render draws it
 * (with the pack, when one is in); 0 when no text was written. */
int han_web_text_width(void);

/* Makes `bytes` of room past the text, forgetting the last picture. Returns its
 * address, or 0 when no text was written or memory cannot grow. */
uint8_t* han_web_room_after_text(size_t bytes);

/* Keeps `bytes` of memory below the text (and above a pack), which moves past it:
 * the text and the last picture are forgotten, and so is the room when a pack is
 * written later. Returns the room's address, or 0 (none kept) for 0 bytes or when
 * memory cannot grow. */
uint8_t* han_web_keep_room(size_t bytes);

/* Returns the kept room's address, or 0 when none is kept. */
uint8_t* han_web_kept_room(void);

/* Draws the text's lines on the surface as han_web_render draws them, each from x,
 * 16 rows apart from y, clipped; with `opaque` 0 only the ink. */
void han_web_draw_text(const HanSurface* surface, int x, int y, uint32_t ink, uint32_t background,
                       int opaque);

#ifdef __cplusplus
}
#endif

#endif
