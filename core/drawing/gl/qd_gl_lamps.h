// The lamps of the rendered picture: the eight lamp records of an instance, the global ambient light,
// and how they become OpenGL lights.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Stores the level the next pixel-format set-up asks multisampling for: 0.
KESTRUM_CAPI int qd_set_max_multisampling_level(qd_handle_type* h, int level);
// Copies the 94-byte record into lamp slot 1..8: 0; -1 for a bad handle, slot or record.
KESTRUM_CAPI int qd_set_lampdata(qd_handle_type* h, int slot, const qd_lampdata* record);
// Copies lamp slot 1..8 out: 0; for a bad handle or slot the record is zero-filled and -1.
KESTRUM_CAPI int qd_get_lampdata(qd_handle_type* h, int slot, qd_lampdata* record);
// The global ambient light's red, green and blue (alpha stays): 0.
KESTRUM_CAPI int qd_set_global_ambient_light(qd_handle_type* h, float red, float green, float blue);
KESTRUM_CAPI int qd_get_global_ambient_light(qd_handle_type* h, float* red, float* green, float* blue);
// The default lighting (qd_lamps_default): 0.
KESTRUM_CAPI int qd_set_default_lightning(qd_handle_type* h);

// Sets the light model's ambient and OpenGL lights 0..7 from the lamp slots, with the model-view
// matrix of the view loaded; box is the projection's view box.
KESTRUM_CAPI void qd_gl_setup_lights(qd_handle_type* h, const double box[4]);
