// The temporary object of the selection edits: the selected objects' models gathered into one model
// with the selection snap points, its picture, and the temporary picture that a move, copy or
// rotation drags about (the feedback object 21 of list 3 in the rendered mode).
//
// The edit modes build the temporary object when they start (qd_selset_build_temp), transform the
// temporary picture with the current edit coordinate system on every mouse move
// (qd_temp_picture_transform) and draw it in XOR (qd_temp_picture_paint, draw mode 2).
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Empties the temporary object, the temporary picture and list 3; then the temporary object's model
// becomes the models of the selected objects in selection order followed by the selection snap
// points, its picture is made (converted to polylines) and a copy becomes the temporary picture.
KESTRUM_CAPI void qd_selset_build_temp(qd_handle_type* h);
// The temporary picture for the temporary object taken into cs: in the line modes the picture of
// the object's model transformed, in the rendered mode the object's picture transformed.
KESTRUM_CAPI void qd_temp_picture_transform(qd_handle_type* h, const gm_cs* cs);
// Empties the temporary picture and list 3; then the line modes keep a copy of the model as the
// temporary picture, the rendered mode a copy in the picture of feedback object 21 (made in list 3).
KESTRUM_CAPI void qd_temp_picture_set(qd_handle_type* h, const gm_model* model);
// Draws the temporary picture into the window at once, unselected, in the draw mode; the rendered
// mode invalidates the window. Nothing without a window.
KESTRUM_CAPI void qd_temp_picture_paint(qd_handle_type* h, int drawMode);
// Empties the temporary object, the temporary picture and list 3, and with withSnaps the selection
// snap points.
KESTRUM_CAPI void qd_temp_reset(qd_handle_type* h, int withSnaps);
// qd_temp_reset with the snap points.
KESTRUM_CAPI void qd_temp_clear(qd_handle_type* h);
