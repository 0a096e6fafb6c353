// The rendered picture without a window: drawn into a device context (a GDI+ image's), and the
// window-less pick through an off-screen bitmap.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Renders the view with OpenGL into a bitmap of the viewport's size (regenerating stale pictures),
// copies it to the device context's origin the right way up, draws the marks overlay over it, and
// drops the context again. 0; -1 without a device context or bitmap, else the result of qd_gl_init
// when that fails.
KESTRUM_CAPI int qd_gl_draw_to_dc(qd_handle_type* h, HDC dc);
// Picks the front object at the viewport pixel (x, y) of a window-less instance by rendering it
// into an off-screen bitmap; the two option bytes are the pick's faces-normal and unpickable-too
// flags. 1 with *id the object's id, 0 with *id 0 when none is there; -1 for a bad handle, an
// instance with a window, a viewport below 10 pixels or no OpenGL on bitmaps. The instance's picture
// mode and its rendered-picking bit (0x80) are as they were afterwards.
KESTRUM_CAPI int qd_obj_find_without_wnd(qd_handle_type* h, int x, int y, uint8_t facesNormal, uint8_t unpickableToo,
                                         uint32_t* id);
