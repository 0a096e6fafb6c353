// The selection set: the host objects the user or the host selected, in selection order, without
// duplicate ids, and what the selection edits do with them (bounding box, saved copies, deletion,
// drawing, transforming).
//
// An entry keeps the object's id and where its record was last found (list and index); the place is
// found again from the id whenever records may have moved (qd_selset_resolve). An object's selected
// byte is 1 while it is in the set. The operations that draw at once use qd_paint_object_now in the
// line-picture modes and invalidate the window in the rendered mode.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Exported operations; each returns -1 for a bad handle unless it says otherwise.

// Selects the object and draws it highlighted. 0, also for an unknown id (nothing changes).
KESTRUM_CAPI int qd_selset_append(qd_handle_type* h, int32_t id);
// Deselects the object and draws it unselected. 0, also for an unknown id.
KESTRUM_CAPI int qd_selset_remove(qd_handle_type* h, int32_t id);
// Ends the view tools; qd_selset_clear with deselect and redraw. 0.
KESTRUM_CAPI int qd_selset_reset(qd_handle_type* h);
// The number of selected objects; 0 for a bad handle.
KESTRUM_CAPI int qd_selset_get_n(qd_handle_type* h);
// Copies the first min(count, capacity) ids in selection order; returns that number (0 for a bad
// handle or a null array).
KESTRUM_CAPI int qd_selset_get_ids(qd_handle_type* h, int32_t* ids, int capacity);
// qd_selset_bbox. 0.
KESTRUM_CAPI int qd_selset_bounding_box(qd_handle_type* h, gm_point* min, gm_point* max);
// The rotation step of the selection edits in degrees (5.0 at creation); -1.0 for a bad handle.
KESTRUM_CAPI double qd_selset_rotate_get_fiistep(qd_handle_type* h);
KESTRUM_CAPI int qd_selset_rotate_set_fiistep(qd_handle_type* h, double degrees);
// The base point of the move, copy or rotation that is starting (the host calls it while it answers
// the start callback). 0.
KESTRUM_CAPI int qd_selset_set_cursor_pos(qd_handle_type* h, const gm_point* point);
// Appends a point that moves with the selection: a node of the host's type, pen 0. 0, or -2 when
// memory runs out.
KESTRUM_CAPI int qd_selset_add_snap(qd_handle_type* h, uint16_t nodeType, const gm_point* point);
// The first selection snap point of the type, taken through the last edit coordinate system
// (gm_point_trans_to_cs): 1; 0 with (0, 0, 0) when there is none.
KESTRUM_CAPI int qd_selset_get_snap(qd_handle_type* h, uint16_t nodeType, gm_point* point);

// Internal operations of the control; the handle is valid.

// Sets the selected byte of the record at (list, index) and appends it to the set unless its id is
// there already; with redraw and a window the object is drawn at once. Nothing for a bad place.
KESTRUM_CAPI void qd_obj_select(qd_handle_type* h, int list, int index, int redraw);
// Clears the selected byte and removes the first entry of its id; with redraw and a window the
// object is drawn again unselected (draw mode 4).
KESTRUM_CAPI void qd_obj_deselect(qd_handle_type* h, int list, int index, int redraw);
// Only with a window (a window-less instance keeps its set): with both flags 0 the set is just
// emptied; otherwise every selected object that still exists loses its selected byte, and with
// redraw a non-empty set is drawn unselected first (qd_selset_paint, mode 4, set hidden).
KESTRUM_CAPI void qd_selset_clear(qd_handle_type* h, int deselect, int redraw);
// Finds every entry's record again by its id; entries whose object no longer exists are removed.
KESTRUM_CAPI void qd_selset_resolve(qd_handle_type* h);
// The position of the id in the set, or -1.
KESTRUM_CAPI int qd_selset_find(qd_handle_type* h, int32_t id);
// The OR of the flags of the selected objects (0 for an empty set): 0, or -1 when an entry's
// record cannot be fetched.
KESTRUM_CAPI int qd_selset_flags(qd_handle_type* h, uint16_t* flags);
// The world box of the selected objects: in the line modes of their pictures brought back from view
// coordinates, in the rendered mode of the face model of their models. Both corners (0, 0, 0) for an
// empty selection.
KESTRUM_CAPI void qd_selset_bbox(qd_handle_type* h, gm_point* min, gm_point* max);
// The middle of qd_selset_bbox.
KESTRUM_CAPI void qd_selset_centre(qd_handle_type* h, gm_point* centre);
// Replaces the array's records (their models freed) by deep copies of the selected records that
// exist; returns the selection count. The array's item size is that of qd_object.
KESTRUM_CAPI int qd_selset_read_objects(qd_handle_type* h, qdarray* objects);
// For every position i of the set whose object has the id of the array's record i, copies that
// record deep over the object and files it back.
KESTRUM_CAPI void qd_selset_write_objects(qd_handle_type* h, const qdarray* objects);
// Asks the host with callback 110; when it answers 0, deletes every selected object that exists,
// empties the set, makes the pictures stale and invalidates the window. 1 when deleted, else 0.
KESTRUM_CAPI int qd_selset_delete_objects(qd_handle_type* h);
// Needs a window and a non-empty set. With setHidden each selected object gets flag 0x0400 for draw
// mode 1 and loses it otherwise; then the objects are drawn at once in the draw mode.
KESTRUM_CAPI void qd_selset_paint(qd_handle_type* h, int drawMode, int setHidden);
// Takes every selected object's model into cs (gm_model_trans_to_cs); with unhide its flag 0x0400 is
// cleared first. With a window its picture is made again at once in the line modes.
KESTRUM_CAPI void qd_selset_transform(qd_handle_type* h, const gm_cs* cs, int unhide);
