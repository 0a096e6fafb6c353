// Text nodes of node models: short texts, text lines, wide-text chunks, readable turning,
// text boxes and the layout of dimension texts.
#pragma once

#include <cstdint>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"

// Alignment flags of text lines, text boxes and dimension layouts.
constexpr uint16_t GM_TEXT_CENTRE = 0x01;
constexpr uint16_t GM_TEXT_RIGHT = 0x02;
constexpr uint16_t GM_TEXT_BOTTOM = 0x04;
constexpr uint16_t GM_TEXT_MIDDLE = 0x08;
constexpr uint16_t GM_TEXT_TOP = 0x10;
constexpr uint16_t GM_TEXT_KEEP_READABLE = 0x20; // text lines: turned when they read upside down

// Flags of gm_locate_dimtext.
constexpr int GM_DIMTEXT_GAP = 0x01;           // text in a gap of the dimension line
constexpr int GM_DIMTEXT_ACROSS = 0x02;        // text across the line (implies the gap)
constexpr int GM_DIMTEXT_OUTSIDE_FIRST = 0x04; // text outside, beyond the first point
constexpr int GM_DIMTEXT_OUTSIDE = 0x08;       // text outside, beyond the second point
constexpr int GM_DIMTEXT_SHRINK = 0x10;        // shrink to fit
constexpr int GM_DIMTEXT_FIRST_SIDE = 0x20;    // outside text goes beyond the first point

// The layout of a dimension: where its text goes, its lines and its two arrow heads.
struct gm_dimtext_layout {
    gm_point textPosition;
    gm_point textDirection; // unit reading direction
    gm_point normal;        // unit normal of the dimension's plane
    double textHeight;      // scaled down when the dimension was shrunk to fit
    double textWidth;
    double arrowLength;
    uint16_t alignment;
    uint16_t lineCount; // 0 to 3
    gm_point lineStart[4];
    gm_point lineEnd[4];
    gm_point firstArrow[3];  // tip (the first point) and the two corners of its base
    gm_point secondArrow[3]; // tip (the second point) and the two corners of its base
};
static_assert(sizeof(gm_dimtext_layout) == 440, "dimension layout record");

// 1031 (style, position), 1032 (alignment, direction), 1033 with the first 20 characters. Returns 0.
KESTRUM_CAPI int gm_text(gm_model* m, const gm_point* position, const gm_point* direction, uint16_t style,
                         uint16_t alignment, const char* text);
// A text line of narrow text (encoding 0, alignment 0); an empty text appends nothing. Returns 0.
KESTRUM_CAPI int gm_textline(gm_model* m, const gm_point* position, const gm_point* direction,
                             const gm_point* normal, double width, double height, const char* text, uint16_t pen1,
                             uint16_t pen2, uint16_t pen3, const char* font, uint8_t red, uint8_t green,
                             uint8_t blue);
// A text line stored as UTF-8 (encoding 1) with the alignment flags; -1 for an empty text,
// -2 when memory for the conversion runs out, else 0.
KESTRUM_CAPI int gm_wtextline_a(gm_model* m, const gm_point* position, const gm_point* direction,
                                const gm_point* normal, double width, double height, const wchar_t* text,
                                uint16_t pen1, uint16_t pen2, uint16_t pen3, const wchar_t* font, uint8_t red,
                                uint8_t green, uint8_t blue, uint16_t flags);
KESTRUM_CAPI int gm_wtextline(gm_model* m, const gm_point* position, const gm_point* direction,
                              const gm_point* normal, double width, double height, const wchar_t* text,
                              uint16_t pen1, uint16_t pen2, uint16_t pen3, const wchar_t* font, uint8_t red,
                              uint8_t green, uint8_t blue);
// Appends the text as 1034 chunks of 10 characters (one node for an empty text). Returns 0.
KESTRUM_CAPI int gm_wtext_buf(gm_model* m, const wchar_t* text);
// Reads the chunked text at *index into out (size characters, always terminated) and leaves
// *index after the last chunk read; -1 (*index advanced by one) when no chunk is there.
KESTRUM_CAPI int gm_wtext_read_buf(const gm_model* m, int* index, wchar_t* out, unsigned int size);
// 1 when a text along direction reads upside down in the XY plane.
KESTRUM_CAPI int gm_text_is_upside_down(const gm_point* direction);
// Right becomes left and left right; centre stays.
KESTRUM_CAPI void gm_text_swap_horiz_alignment(uint16_t* flags);
// Turns every keep-readable text line that reads upside down (negates its X and Y vectors).
KESTRUM_CAPI void gm_model_swap_textlines(gm_model* m);
// The corners of a text box counter-clockwise from its lower left one.
KESTRUM_CAPI void gm_get_text_corners(const gm_point* position, const gm_point* direction, const gm_point* normal,
                                      double width, double height, uint16_t flags, gm_point* c1, gm_point* c2,
                                      gm_point* c3, gm_point* c4);
// Lays out a dimension from p1 to p2 in the plane of normal; the reading direction is judged in
// cs when one is given. 0, or -1 when refused (points closer than minLength, minLength beyond
// arrow, arrow below 1e-7, the normal within 5 degrees of the measured direction or of its
// reverse, or a point or size that is not a number).
KESTRUM_CAPI int gm_locate_dimtext(const gm_point* p1, const gm_point* p2, const gm_point* normal, double height,
                                   double width, double arrow, int flags, double minLength, const gm_cs* cs,
                                   gm_dimtext_layout* out);
