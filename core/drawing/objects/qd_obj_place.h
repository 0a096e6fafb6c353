// Placing a host's model in world coordinates: the model is given in a system of an origin, an x
// axis and a z axis (the y axis follows from them), and the control keeps a copy in world
// coordinates. The host keeps its own model.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_model.h"

// Empties out, then puts into it a copy of model (null: none) taken from the system (origin null:
// the world origin; x axis null: (1, 0, 0); z axis null: (0, 0, 1)) into world coordinates. 0, or
// -2 when memory runs out (out then empty).
KESTRUM_CAPI int qd_obj_place(const gm_point* origin, const gm_point* xAxis, const gm_point* zAxis,
                              const gm_model* model, gm_model* out);
