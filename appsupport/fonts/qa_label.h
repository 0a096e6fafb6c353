// Labels with a compact mark-up for superscripts, subscripts and the delta
// sign, and lines and tables drawn with named pens.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

// Draws the label at (x, y) with the text-alignment flags (left set on the
// device). "@t" switches to the small font raised, "@b" to the small font
// lowered, "@@" back to the main font (each draws the character after it at
// once), "@d" draws a delta triangle in the current pen, "@" and any other
// character draws that character. A turned main font turns the label: the
// characters move on along its base line. Fonts are named fonts; one that is not
// defined counts 30 (main) or 18 (small) high and is not selected.
TAVAPI_CAPI void qa_drawlabel(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont,
                              const char* smallFont, uint32_t alignFlags);
// The same, each character converted from code page 1252 and drawn as wide text.
TAVAPI_CAPI void qa_drawlabelw(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont,
                               const char* smallFont, uint32_t alignFlags);
// How far qa_drawlabel moves on over the whole label with these fonts: what a
// caller needs to centre or right-align a label, whose characters are each
// placed by the alignment flags on their own. 0 for a null or empty text.
TAVAPI_CAPI int32_t qa_label_width(const char* text, const char* mainFont, const char* smallFont);
// As qa_drawlabel and qa_drawlabelw, but a centred or right-aligned label is
// placed as a whole by its width (its characters then stand left-aligned
// from its left end); the vertical flags are kept.
TAVAPI_CAPI void qa_drawlabel_placed(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont,
                                     const char* smallFont, uint32_t alignFlags);
TAVAPI_CAPI void qa_drawlabelw_placed(HDC dc, int32_t x, int32_t y, const char* text, const char* mainFont,
                                      const char* smallFont, uint32_t alignFlags);
// Selects the named pen (the black stock pen for an unknown name) and draws
// the line.
TAVAPI_CAPI void qa_drawline(HDC dc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const char* pen);
// Grid of rows x columns cells of width w and height v from (x, y): the inner
// lines with the inner pen, then the outline with the frame pen.
TAVAPI_CAPI void qa_drawtable(HDC dc, int16_t x, int16_t y, int16_t w, int16_t v, int16_t rows, int16_t columns,
                              const char* innerPen, const char* framePen);
