// Text output of the painter through GDI and GDI+, text fonts, and the tests the primitives make
// before they draw a text.
//
// Positions and directions are in view coordinates; heights in model units. Alignment flags (the
// GM_TEXT_ bits): 0x01 centred, 0x02 right, 0x04 bottom, 0x08 middle, 0x10 top (none of the three:
// baseline), 0x20 a text reading upside down is turned and its left and right exchanged.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"
#include "drawing/paint/qd_painter.h"

// 1 when flag 0x20 is set and the direction reads upside down.
KESTRUM_CAPI int qd_text_flip_needed(uint16_t flags, const gm_point* direction);
// The direction flattened and normalised; reversed, with left and right exchanged in *flags, when
// qd_text_flip_needed. False for a direction without x and y.
KESTRUM_CAPI int qd_text_turn(gm_point* direction, uint16_t* flags);
// Degrees of the flattened direction from the x axis, 0 to 360, snapped to 0, 90, 180 and 270
// within half a degree.
KESTRUM_CAPI float qd_text_angle(const gm_point* direction);
// The GDI text-align value of the flags; *middle is set for 0x08 (middle).
KESTRUM_CAPI UINT qd_text_align_gdi(uint16_t flags, int* middle);
// Text-line flags to alignment flags: centred for 0x02 or 0x04, else left; top unless 0x08 or 0x10
// (then baseline).
KESTRUM_CAPI uint16_t qd_text_flags_convert(uint16_t flags);
// Escapement of a font along the direction, tenths of degrees in -1800 .. 1800.
KESTRUM_CAPI double qd_font_escapement(const gm_point* direction);
// A GDI font of that face for the direction and height (model units at the view's scale); the
// caller deletes it. Null when it cannot be made.
KESTRUM_CAPI HFONT qd_font_create(const qd_handle_type* h, const gm_point* direction, double height,
                                  const wchar_t* face, int bold, int italic, int underline);

// Draws the text with GDI at the mapped position; nothing for an empty text or a text seen edge-on
// (direction z beyond 0.9 in magnitude). Without a face, the device context's font is used.
KESTRUM_CAPI void qd_text_out_gdi(const qd_handle_type* h, HDC dc, const gm_point* position, const gm_point* direction,
                                  double height, uint16_t flags, COLORREF colour, int bold, int italic, int underline,
                                  const wchar_t* text, const wchar_t* face);
// Draws the text with GDI+; 0, or -1 for an empty text.
KESTRUM_CAPI int qd_text_out_gdiplus(const qd_handle_type* h, qd_gdip_graphics* g, const gm_point* position,
                                     const gm_point* direction, double height, uint16_t flags, COLORREF colour,
                                     int bold, int italic, int underline, const wchar_t* text, const wchar_t* face);
// Draws the text with GDI+ at a pixel, turned by angle degrees, height in pixels; 0, or -1 for an
// empty text.
KESTRUM_CAPI int qd_gdip_text_draw(qd_gdip_graphics* g, float x, float y, float angle, float height, uint16_t flags,
                                   COLORREF colour, int bold, int italic, int underline, const wchar_t* text,
                                   const wchar_t* face);
// The width of the text in model units, measured with its font along x: 0, or -1 for an empty text
// or face, a font that cannot be made or a failed measure.
KESTRUM_CAPI int qd_text_width(const qd_handle_type* h, HDC dc, const wchar_t* text, const wchar_t* face,
                               double height, double* width);
// 1 when all four corners of the text's box map inside the clip rectangle, else 0.
KESTRUM_CAPI int qd_text_box_visible(const qd_handle_type* h, const gm_point* position, const gm_point* direction,
                                     double height, double width, uint16_t flags);
