// Lighting defaults of an instance's rendered picture, and the old lighting entry points that only
// refuse (lighting is set through the lamp records).
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// All eight lamps cleared; lamps 1 and 2 shine as directions fixed in the world, (2.0, 1.0, 0.5) and
// (-1.5, -0.5, -0.5), with ambient (0.2, 0.2, 0.2, 1), diffuse and specular (1, 1, 1, 1), cut-off
// 30 and exponent 0.5; global ambient light (0.7, 0.7, 0.7, 1.0). A new instance starts with them;
// the rendered picture's lighting operations reset to them as well.
KESTRUM_CAPI void qd_lamps_default(qd_handle_type* h);

// Change nothing and return -1 (after the handle check).
KESTRUM_CAPI int qd_set_ambient_light(qd_handle_type* h, float red, float green, float blue);
KESTRUM_CAPI int qd_set_lamp(qd_handle_type* h, int lamp, float x, float y, float z, float red, float green,
                             float blue, float a, float b, float c);
KESTRUM_CAPI int qd_set_nmb_of_lamps(qd_handle_type* h, int count);
