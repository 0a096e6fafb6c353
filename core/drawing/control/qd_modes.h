// The small get and set operations of an instance's display and interaction modes. Each returns -1
// for a bad handle; a setter returns 0 when done.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The picture mode: 0 and 2 line pictures, 1 the rendered picture.
KESTRUM_CAPI int qd_picmode_get(qd_handle_type* h);
// A mode other than 0, 1 or 2 gives -1 before the handle is looked at. Window-less: stores the mode
// and makes the pictures stale. With a window: ends the view tools; a change is refused (-1) while
// an interaction mode runs, clears the selection, and switching to 1 sets OpenGL up on the window
// (qd_gl_init; when that fails -1, mode kept); switching to 0 or 2 drops the OpenGL context; then
// stores the mode, makes the pictures stale and invalidates the window.
KESTRUM_CAPI int qd_picmode_set(qd_handle_type* h, int mode);
// 0 objects hide each other, 1 they do not; another value -3.
KESTRUM_CAPI int qd_hidemode_get(qd_handle_type* h);
KESTRUM_CAPI int qd_hidemode_set(qd_handle_type* h, int mode);
// 0 to 2; another value -3. Updates the hidden-line marker.
KESTRUM_CAPI int qd_hiddenlinemode_get(qd_handle_type* h);
KESTRUM_CAPI int qd_hiddenlinemode_set(qd_handle_type* h, int mode);
// 0 or 1; another value -3.
KESTRUM_CAPI int qd_selfhidelinemode_get(qd_handle_type* h);
KESTRUM_CAPI int qd_selfhidelinemode_set(qd_handle_type* h, int mode);
// 1 when the detail mode is on, else 0. The setter takes 0 or 1 (else -1) and makes the pictures stale.
KESTRUM_CAPI int qd_detailmode_get(qd_handle_type* h);
KESTRUM_CAPI int qd_detailmode_set(qd_handle_type* h, int mode);
KESTRUM_CAPI int qd_set_text3Dmode(qd_handle_type* h, uint16_t mode);
// Milliseconds of rest before a tooltip shows; below 5 gives -1 before the handle is looked at.
KESTRUM_CAPI int qd_set_tooltip_timeout(qd_handle_type* h, int16_t milliseconds);
// Curve resolution: level 0 or less: step 11.25, hidden-line option 16, edge flags 0, surface
// flags 0; level 1: 11.25, 32, 8, 8; level 2 or more: 5.625, 64, 0x20, 32.
KESTRUM_CAPI int qd_calcresolution_set(qd_handle_type* h, int16_t level);
// Background, highlight colour and mouse mode of the rendered picture.
KESTRUM_CAPI int qd_facepicbkg_set(qd_handle_type* h, uint8_t red, uint8_t green, uint8_t blue);
KESTRUM_CAPI int qd_facepichilight_set(qd_handle_type* h, uint8_t red, uint8_t green, uint8_t blue);
KESTRUM_CAPI int qd_facepicmousemode_set(qd_handle_type* h, uint16_t mode);
// The host's free point.
KESTRUM_CAPI int qd_set_p_param(qd_handle_type* h, const gm_point* point);
KESTRUM_CAPI int qd_get_p_param(qd_handle_type* h, gm_point* point);
// Switch the QD_FNC_ bits of the mask on or off; bits above 24 are ignored.
KESTRUM_CAPI int qd_enable_fnc(qd_handle_type* h, uint32_t mask);
KESTRUM_CAPI int qd_disable_fnc(qd_handle_type* h, uint32_t mask);
// 1 when the QD_FNC_ bit is on.
KESTRUM_CAPI int qd_fnc_enabled(const qd_handle_type* h, uint32_t bit);
