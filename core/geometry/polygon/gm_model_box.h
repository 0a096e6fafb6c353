// The bounding box of a node model.
#pragma once

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// The box of every point that the model's elements draw: polyline, face, mesh and snap points, arcs
// through their tessellation, circles, text-line boxes and external references. 0, or -1 with min
// and max untouched when no node contributes.
KESTRUM_CAPI int gm_model_get_bounding_box(const gm_model* m, gm_point* min, gm_point* max);
