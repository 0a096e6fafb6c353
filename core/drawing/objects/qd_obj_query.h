// Reading a host object back and drawing it on request.
//
// Each operation takes the instance handle first and returns 0, or -1 for a bad handle or an
// unknown id.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Draws the object's picture at once in the draw mode (nothing for an empty picture).
KESTRUM_CAPI int qd_obj_redraw(qd_handle_type* h, int32_t id, int drawMode);
// The point of the n-th node (from 0) of that type in the object's world model; -1 also when there
// is no such node (the point is then untouched).
KESTRUM_CAPI int qd_obj_getnode(qd_handle_type* h, int32_t id, uint16_t nodeType, int n, gm_point* point);
// Empties out (also when the call fails), then appends a copy of the object's model in world
// coordinates; -2 when memory runs out.
KESTRUM_CAPI int qd_obj_getpic(qd_handle_type* h, int32_t id, gm_model* out);
