// Scaling of node models, which reaches each solid primitive through the primitive table.
#pragma once

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

// Scales about the origin by the three factors: plain points and the direction nodes of texts,
// references, connection points and faces (which keep their scaled lengths) by each factor, arcs and
// circles as runs, and each solid primitive through its scale handler (gm_prim_handler.h); a
// primitive without one is passed over unscaled. Always 0.
KESTRUM_CAPI int gm_model_scale(gm_model* m, double sx, double sy, double sz);
