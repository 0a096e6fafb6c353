// The tooltip template of the interaction modes and its expansion into the numbers of the asking.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Expands the template with the point asking's base A, current point B, second point C, plane
// normal N and angle: %X %Y %Z (B - A), %X2 %Y2 %Z2 (B), %2X %2Y (twice |B - A| along the axis),
// %L (|AB|), %D (2 |AB|), %F (B's signed distance from the plane through A normal to N), %AH (the
// arc height of A, B, C), %RA (the angle, or an arrow for up and down); letters in either case
// except %F. Another character after % drops the %. Numbers are scaled by the coordinate scale,
// printed with its decimals and followed by the unit label. Writes at most size - 1 characters and
// a 0; returns the number written.
KESTRUM_CAPI int qd_tooltip_expand(const qd_handle_type* h, const wchar_t* templ, wchar_t* out, int size);
// A coordinate number as the tooltips print it.
KESTRUM_CAPI int qd_tooltip_number(const qd_handle_type* h, double value, wchar_t* out, int size);
