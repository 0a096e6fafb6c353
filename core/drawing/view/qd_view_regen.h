// Keeping the pictures in step with the view: the regeneration entry points of the view and the
// repaint requests.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Nothing while the pictures are valid; otherwise the full regeneration (qd_regen_full), after
// which they are. The paint handler calls it before it paints, as do the fits of the view.
KESTRUM_CAPI void qd_regen_pictures(qd_handle_type* h);
// Window-less: regenerates when needed. With a window: ends the view tools, regenerates when needed
// and invalidates the window.
KESTRUM_CAPI int qd_regen(qd_handle_type* h);
// Makes the pictures stale, then qd_regen.
KESTRUM_CAPI int qd_force_regen(qd_handle_type* h);
// Makes the pictures stale and invalidates the window; the next paint regenerates.
KESTRUM_CAPI int qd_post_regen(qd_handle_type* h);
// Invalidates the window; the pictures stay.
KESTRUM_CAPI int qd_invapic(qd_handle_type* h);
// Origin mark on or off; when on, its size and the colour of the origin pen (pen 1011).
KESTRUM_CAPI int qd_init_origo(qd_handle_type* h, int on, float size, uint8_t red, uint8_t green, uint8_t blue);
