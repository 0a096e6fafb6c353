// The built-in stroke font: a table of 85 characters, each with its advance and its strokes, the
// drawing of one character into a node model, and the width of a text.
//
// Glyph units: digits and capitals stand from y = 0 to y = 100, small letters have an x-height of 67
// and descenders down to y = -33; x runs from the left edge of the character's cell and z is 0. A
// text of height H is drawn 0.75 H / 100 per unit across and H / 100 per unit upwards.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

constexpr int QD_STROKE_FONT_SIZE = 85;
constexpr double QD_STROKE_SPACE_ADVANCE = 38.0;   // a space: no strokes
constexpr double QD_STROKE_UNKNOWN_ADVANCE = 95.0; // a character outside the table: no strokes
constexpr double QD_STROKE_WIDTH_FACTOR = 0.75;    // glyph units across are 0.75 of those upwards

// One character of the font. strokes is a run of commands ending with 0: 1 a polyline (a count n,
// then n points x, y), 2 a circle (centre x, y, radius), 3 a dot (centre x, y: the closed diamond
// of half-diagonal 5 about it).
struct qd_stroke_font_entry {
    uint32_t character; // compared as a 16-bit code unit
    float advance;      // glyph units
    const int16_t* strokes;
};

// The table in its fixed order; a search takes the first match. Constant data of the library.
KESTRUM_CAPI const qd_stroke_font_entry* qd_stroke_font(void);
// The table entry of a character, or null.
KESTRUM_CAPI const qd_stroke_font_entry* qd_stroke_font_find(wchar_t c);
// The advance of a character in glyph units: its entry's, 38 for a space, else 95.
KESTRUM_CAPI double qd_stroke_advance(wchar_t c);
// Appends the character's strokes to the model with the pen (polylines, lines and circles in the
// glyph units, circles with normal (0, 0, 1)) and returns its advance. A character outside the table
// appends nothing.
KESTRUM_CAPI double qd_stroke_glyph(gm_model* model, wchar_t c, uint16_t pen);

// The length of a text in the stroke font at a height: the sum of its advances times
// 0.75 x height / 100. 0.0 for an empty or null text.
KESTRUM_CAPI double qd_sysfont_textwidthw(const wchar_t* text, double height);
// The same for a narrow text, converted from the ANSI code page (at most 799 characters).
KESTRUM_CAPI double qd_sysfont_textwidth(const char* text, double height);
