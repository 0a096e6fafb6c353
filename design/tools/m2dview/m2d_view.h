// Plan drawings of node models: text lines turned to read left to right,
// snap points at the corners of the model's box, and a drawing that shows
// one model from above.
#pragma once

#include "geometry/kernel/gm_model.h"

struct qd_handle_type;

// Text lines whose reading direction points backwards are turned to read
// left to right, their top and bottom alignment swapped.
void m2d_model_fix_texts(gm_model* model);
// Snap points 1107 to 1110 at the corners of the model's box.
void m2d_model_set_box_snap_points(gm_model* model);
// The drawing shows only the model (object 1), from above, zoomed to all.
void m2d_qd_show_model(qd_handle_type* qd, const gm_model* model);
