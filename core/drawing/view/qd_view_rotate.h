// Rotating the view: the rotation tool, its drag and turning the view about an axis so that the
// rotation centre keeps its pixel.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// qd_rotate_ex with QD_ROTATE_BY_DRAG when flag is not 0, else no flags.
KESTRUM_CAPI int qd_rotate(qd_handle_type* h, const gm_point* centre, int flag);
// Ends the view tools and waits for a press that starts rotating about the centre (null: the
// picture centre, computed again). Flags QD_ROTATE_BY_DRAG, QD_TOOL_SINGLE, QD_TOOL_AT_ONCE (start at
// the cursor at once).
KESTRUM_CAPI int qd_rotate_ex(qd_handle_type* h, const gm_point* centre, uint16_t flags);
// Starts the drag at a pixel, the axis not chosen yet.
KESTRUM_CAPI void qd_rotation_start(qd_handle_type* h, int px, int py);
// The drag moved to a pixel, with the QD_KEY_ keys held: chooses the axis on the first clear move
// (X key world X, Y key world Y; by the drag's direction with QD_ROTATE_BY_DRAG: mostly sideways
// world Z, mostly up or down the screen's horizontal axis; otherwise world Z), then turns the view by
// about 2.5 pi over the client height. 1 when the view turned, 0 when the move changed nothing yet.
KESTRUM_CAPI int qd_rotation_move(qd_handle_type* h, int px, int py, int keys);
// Ends the rotation: the pictures are made stale (snap marks placed again in picture mode 1) and
// the host gets 153.
KESTRUM_CAPI void qd_rotation_end(qd_handle_type* h);
// Turns the view by angle radians about the axis (QD_AXIS_WORLD_X, _Y, _Z or QD_AXIS_SCREEN_X); the
// rotation centre keeps its place on the screen. 0, or -1 when no view results.
KESTRUM_CAPI int qd_view_rotate(qd_handle_type* h, uint16_t axis, double angle);
