// The temporary figure: one model that the host shows above every object, outside the object lists;
// it is never picked or snapped, and only qd_tmpfig_add makes its picture.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Replaces the figure by the model placed from the system of origin, x axis and z axis
// (qd_obj_place); outside the rendered mode its picture is made at once and, with flag 1, drawn. A
// figure drawn before is not erased (qd_tmpfig_delete with flag 1 does that). 0, -1 for a bad handle.
KESTRUM_CAPI int qd_tmpfig_add(qd_handle_type* h, const gm_point* origin, const gm_point* xAxis,
                               const gm_point* zAxis, const gm_model* model, uint32_t flags);
// With flag 1 erases a figure that has a picture from the window first; then empties the figure.
KESTRUM_CAPI int qd_tmpfig_delete(qd_handle_type* h, uint32_t flags);
