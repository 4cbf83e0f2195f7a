/* Line layout: where a line of text stands in the width it is given (left,
 * centred or right-aligned), and the centred paragraph's rule (how much of a
 * text one line holds, where it breaks, where it is drawn), for the library,
 * the page, the JavaScript module, the tools and firmware alike.
 *
 * Freestanding C99 like the rest of the core: no heap, no C library call, no
 * writable static data, no division, no switch. */
#include "hanbitmap_core.h"

/* Three cells of a line are held back, so that the line may run two cells
 * past the count at which it is finished. */
#define HELD_BACK_CELLS 3

int han_core_centre(int line_px, int area_px) {
  if (line_px >= area_px) return 0;
  /* The difference, halved, as an unsigned: it may pass INT_MAX. */
  return (int)(((unsigned)area_px - (unsigned)line_px) >> 1);
}

int han_core_line_x(int line_px, int area_px, HanAlign align) {
  if (align == HAN_ALIGN_CENTRE) return han_core_centre(line_px, area_px);
  if (align == HAN_ALIGN_RIGHT && line_px < area_px) {
    /* The room left, as an unsigned: it may pass INT_MAX. */
    const unsigned room = (unsigned)area_px - (unsigned)line_px, largest = ~0u >> 1;
    return (int)(room > largest ? largest : room);
  }
  return 0;
}

int han_core_paragraph_line(const char* cells, uint32_t limit, int width_px,
                            HanParagraphLine* line) {
  const uint8_t* text = (const uint8_t*)cells;
  uint32_t i = 0, first, end;
  uint32_t perLine;
  if (line == 0) return 0;
  line->start = line->length = line->next = 0;
  line->x = 0;
  if (text == 0 || width_px < 8 * (HELD_BACK_CELLS + 1)) return 0; /* no room for one cell */
  perLine = ((uint32_t)width_px >> 3) - HELD_BACK_CELLS;
  /* A character always joins the line; the line is finished after it when it
   * already held perLine - 1 cells, or when the text ends with it. */
  while (i < limit && text[i] != 0) {
    const int roomLeft = i < perLine - 1;
    if (text[i] & 0x80u) {
      if (text[i + 1] == 0) { /* a lead byte before the terminator: (lead, 0), the last */
        ++i;
        break;
      }
      i += 2;
    } else {
      ++i;
    }
    if (!roomLeft) break;
  }
  if (i == 0) return 0;
  line->next = i;
  /* Blanks trimmed from both ends; a line of blanks keeps its row, empty. */
  for (first = 0; first < i && text[first] == ' '; ++first) {
  }
  for (end = i; end > first && text[end - 1] == ' '; --end) {
  }
  line->start = first;
  line->length = end - first;
  line->x = han_core_centre((int)(8 * line->length), width_px);
  return 1;
}
