// The OpenGL side of the rendered picture (picture mode 1): the context of an instance on its window
// or on a device context, rendering the objects' pictures with lamps, materials and textures, and
// the selection pass of rendered picking.
//
// The context is current only while a paint, a pick or a drawing into a device context runs; every
// function here that draws expects it current (qd_gl_make_current) unless it says otherwise.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"
#include "drawing/pick/qd_gl_pick.h"

// Sets OpenGL up on the device context (the window's when dc is null): pixel format, context and
// its start state. 0; -1 without a device context or when no pixel format can be set, -3 when
// OPENGL32 cannot be loaded, -5 when no context can be made. The context is not left current.
KESTRUM_CAPI int qd_gl_init(qd_handle_type* h, HDC dc);
// Makes the instance's context current on dc: 1 when it is, else 0.
KESTRUM_CAPI int qd_gl_make_current(qd_handle_type* h, HDC dc);
KESTRUM_CAPI void qd_gl_release_current(void);
// Deletes the instance's context (harmless without one).
KESTRUM_CAPI void qd_gl_delete_context(qd_handle_type* h);
// The format the pixel-format rule chooses for dc (0 for none; the warnings of the rule are given).
KESTRUM_CAPI int qd_gl_choose_pixel_format(qd_handle_type* h, HDC dc, PIXELFORMATDESCRIPTOR* pfd);
// The sample counts the multisample probe asks for, highest first: level, level / 2, ... 1.
// Writes at most capacity of them and returns how many there are.
KESTRUM_CAPI int qd_gl_multisample_levels(int level, int* out, int capacity);

// Renders every object list into the current context over the viewport; overlay is set to 1 when
// the GDI marks overlay is needed. Flip exchanges top and bottom (bottom-up device contexts).
KESTRUM_CAPI void qd_gl_render(qd_handle_type* h, int* overlay, int flip);
// Loads the projection of the view box (left, right, bottom, top in view-plane units) and the
// model-view matrix of the view system, as rendering and picking use them.
KESTRUM_CAPI void qd_gl_load_projection(qd_handle_type* h, const double box[4]);
// The view box of the viewport: the view-plane coordinates of its outer pixel edges.
KESTRUM_CAPI void qd_gl_view_box(const qd_handle_type* h, double box[4]);
// The selection pass installed for rendered picking (see qd_gl_pick.h).
KESTRUM_CAPI int qd_gl_select_pass(qd_handle_type* h, const qd_pick_request* request, uint32_t* buffer,
                                   int capacity);
