// The full regeneration of an instance's pictures, hiding objects against each other, and moving
// every object.
//
// The full regeneration, in this order: the extra pens are dropped (painting makes them again); in
// the rendered mode the origin mark and grid object is built; the pictures of lists 0 and 1 are made
// again; the snap marks follow (emptied while a rotation drags or snapping is off); in the hiding
// line mode the objects are hidden against each other and their shadows freed; then the extents,
// the picture centre and the scroll bars; unless a rotation drags, the selection is found again;
// and the pictures count as valid.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The full regeneration, whether or not the pictures were valid.
KESTRUM_CAPI void qd_regen_full(qd_handle_type* h);
// Hides every object of lists 0 to 3 that is neither hidden (0x0400) nor never hidden (0x0100)
// against the shadows of the other visible objects, in list and record order: hidden parts get line
// type 98, or 99 for an object flagged 0x0080; then every picture becomes polylines. Objects whose
// boxes cannot overlap in the view, or whose shadow lies wholly behind the picture, are not compared:
// they cannot hide anything of each other.
KESTRUM_CAPI void qd_hide_between_objects(qd_handle_type* h);
// Empties the shadow of every object of lists 0 to 3.
KESTRUM_CAPI void qd_free_shadows(qd_handle_type* h);
// Moves the model of every object of lists 0 and 1 by (dx, dy, dz) and regenerates in full.
KESTRUM_CAPI void qd_move_all_objects(qd_handle_type* h, double dx, double dy, double dz);

// Exported view operations on the whole drawing; -1 for a bad handle, else 0. They invalidate a
// window.
KESTRUM_CAPI int qd_move_pic(qd_handle_type* h, double dx, double dy, double dz);
// Regenerates when the pictures are stale, then moves every object by minus the picture centre.
KESTRUM_CAPI int qd_move_pic_to_origo(qd_handle_type* h);
// The same, writing the vector moved by; (0, 0, 0) for a bad handle.
KESTRUM_CAPI int qd_move_pic_to_origo_ex(qd_handle_type* h, gm_point* moved);
