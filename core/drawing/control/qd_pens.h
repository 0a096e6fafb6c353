// Pen slots of an instance and the GDI pens and brushes made from them: the user pens 1 to 90, the
// fixed pens, the extra pens 1100 and up, and the dimension arrow length.
//
// A slot's width of 0 or more is in drawing units and follows the view's scale, so every change of
// the scale remakes those pens (qd_pens_rescale); a negative width is a size in pixels.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Number of the first extra pen.
constexpr int QD_EXTRA_PEN_BASE = 1100;

// Width in pixels of the slot's GDI pen at the instance's scale: floor(width x sx + 0.5) for a width
// of 0 or more, the magnitude truncated for a negative one; at least 1.
KESTRUM_CAPI int qd_pen_pixel_width(const qd_handle_type* h, const qd_pen* pen);
// Deletes the slot's GDI pen and makes it again: that width, style 0 for styles -1 to -8 and 2
// (dotted) below -8, else the slot's style, and the slot's colour.
KESTRUM_CAPI void qd_pen_make(qd_handle_type* h, qd_pen* pen);
// After a change of the scale: the user pens and the fixed pens 1001 to 1004 whose width is above 0,
// then every extra pen, get new GDI pens.
KESTRUM_CAPI void qd_pens_rescale(qd_handle_type* h);

// The number of an extra pen of that colour whose width differs by less than 0.001; otherwise a new
// slot (style 0, mark length 0) with its GDI pen. 1100 + its index, or -2 after "Out of memory (2)"
// with the extra pens as they were.
KESTRUM_CAPI int qd_extra_pen(qd_handle_type* h, double width, uint8_t red, uint8_t green, uint8_t blue);
// Deletes the extra pens and their GDI pens.
KESTRUM_CAPI void qd_extra_pens_free(qd_handle_type* h);

// The dimension arrow length in pixels (length x sx when it is 0 or more, else its magnitude) and in
// drawing units (the length when above 0, else its magnitude / sx).
KESTRUM_CAPI double qd_dimarrow_pixels(const qd_handle_type* h);
KESTRUM_CAPI double qd_dimarrow_units(const qd_handle_type* h);

// Fills the fixed pens with their defaults and makes their GDI pens, then the five brushes.
void qd_pens_init(qd_handle_type* h);
// Deletes the GDI pens of every slot, the extra pens and the brushes.
void qd_pens_release(qd_handle_type* h);
