// One object's pictures made from its model for the current view and display modes.
//
// In the line-picture modes the picture is an edge picture in view coordinates seen by the
// control's fixed eye (text lines of stroke faces added as lines); in the rendered mode a surface
// model in world coordinates. In the hiding line mode (picture mode 0, hide mode 0, no view rotation
// dragging) the object also gets its shadow picture (hiding faces prepared for the eye) unless it
// casts none (flag 0x0200), and its picture stays an edge picture until the full regeneration has
// hidden it against the others.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Empties the object's picture and shadow and makes them again; an object hidden (flag 0x0400) or
// without nodes keeps them empty. convert turns the picture of the hiding line mode into polylines
// at once (arcs and circles at the curve step). The caller files the record back.
KESTRUM_CAPI void qd_obj_regen(qd_handle_type* h, qd_object* o, int convert);
// qd_obj_regen without conversion for every record of the list (0 to 3).
KESTRUM_CAPI void qd_objlist_regen(qd_handle_type* h, int list);
// 1 while a view rotation is being dragged: regenerations then make quick pictures (no self-hiding,
// no shadows, no hiding between objects, no snap marks).
KESTRUM_CAPI int qd_view_rotating(const qd_handle_type* h);
// 1 in the hiding line mode: picture mode 0, hide mode 0 and no rotation dragging.
KESTRUM_CAPI int qd_hiding_mode(const qd_handle_type* h);
