// The control's own object 10 of list 2 in the rendered mode: the origin mark and the grid of
// grid mode 4 as lines and faces, so that OpenGL draws them with the objects.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The part of the grid plane (z = elevation) that the viewport shows, each bound rounded to the
// nearest multiple of the grid step: x min, y min, x max, y max. The painter's grid uses it too.
KESTRUM_CAPI void qd_grid_extents(const qd_handle_type* h, double bounds[4]);
// Finds or makes object 10 in list 2 and builds it again: empty unless the origin mark is shown or
// the grid mode is 4; then the origin mark (arms in pen 1011 and arrowheads as faces in the origin
// pen's colour) and the grid lines in pen 1013, the zero lines in three pieces when the mark does
// not cover them; finally its surface model.
KESTRUM_CAPI void qd_grid3d_object_build(qd_handle_type* h);
