// Drawing the view of an instance through GDI+: into a Graphics, into a device context, and into
// image files of any encoder's MIME type.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Paints all objects into the Graphics (flat GDI+ handle) without the grid; the rendered mode is
// drawn by OpenGL into the Graphics' device context (nothing when OpenGL cannot be set up on it).
// 0; -1 for a bad handle.
KESTRUM_CAPI int qd_draw_to_gdiplus(qd_handle_type* h, Gdiplus::GpGraphics* graphics);
// Paints all objects through a Graphics made for the device context, whatever the picture mode: 0;
// when no Graphics can be made, paints with GDI (qd_draw_to_hdc) and returns -1.
KESTRUM_CAPI int qd_draw_to_hdc_plus(qd_handle_type* h, HDC dc);
// Draws a window-less instance's viewport into a bitmap of that pixel format (white first unless
// the picture mode is 1) and writes it with the encoder of the MIME type. The file is replaced only
// when the whole image was written. 0; -1 for a bad handle, no path, a viewport below 10 pixels,
// an unknown MIME type or a failed write (no file is left then); -3 for an instance with a window.
KESTRUM_CAPI int qd_draw_to_image_gdiplus(qd_handle_type* h, const wchar_t* path, const wchar_t* mime,
                                          int pixelFormat);
// The same as a PNG of 32 bits per pixel with alpha.
KESTRUM_CAPI int qd_draw_to_png(qd_handle_type* h, const wchar_t* path);
