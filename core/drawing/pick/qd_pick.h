// Picking: the drawing object under a point of the view, the boxes of text lines and references
// that picking and the window selection test, and the pick search distance.
//
// In the line pictures each object's display picture is tested in the view plane; in the rendered
// picture the OpenGL selection decides (qd_gl_pick.h).
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Exported operations; each returns -1 for a bad handle.

// *id = 0; then picks at the world point's place in the view (faces drawn in the pick pass unless
// QD_FNC_PICK_FACES is on; unpickable objects left out). 1 with the object's id and, when point is
// not null, the pick point in world coordinates (in the rendered picture the given point); else 0.
KESTRUM_CAPI int qd_obj_find(qd_handle_type* h, const gm_point* world, uint32_t* id, gm_point* point);
// *id = 0; picks at the world point, or at the mouse cursor's pixel when it is null, with the flags
// of qd_pick_object. Found: *id, and with select the object becomes the only selected object (left
// as it is when it already is); 1. Not found: with select a non-empty selection is emptied; 0.
KESTRUM_CAPI int qd_obj_find_ex(qd_handle_type* h, const gm_point* world, int flagA, int flagB, int select,
                                 uint32_t* id);
// The pick search distance in drawing units; -1.0 for a bad handle.
KESTRUM_CAPI double qd_search_distance(qd_handle_type* h);
// Stores the pick search distance in pixels, used from the next zoom change on. 0.
KESTRUM_CAPI int qd_set_search_distance_pix(qd_handle_type* h, int pixels);

// Internal operations; the handle is valid.

// The four corners of the text line whose position node is at index (four nodes must follow it),
// in this view: 0 or -1. The length is the X direction's unless one is given.
KESTRUM_CAPI int qd_textline_box(const qd_handle_type* h, const gm_model* m, int index, gm_point corners[4],
                                 const double* length);
// The four corners of the reference whose id node is at index (three nodes must follow it): 0 or -1.
KESTRUM_CAPI int qd_xref_box(const gm_model* m, int index, gm_point corners[4]);
// 1 when the object's picture is found at the view point (vx, vy), with the pick point in world
// coordinates (text and reference boxes give none: (0, 0, 0)); else 0 and (0, 0, 0).
KESTRUM_CAPI int qd_pick_test_object(const qd_handle_type* h, const qd_object* o, double vx, double vy,
                                     gm_point* pick);
// The object at the view point: in the line pictures the last object of lists 0 and 1 taken as one
// sequence whose picture is found (unpickable objects only with flagB); in the rendered picture the
// OpenGL selection with flagA (faces in their normal pass) and flagB. Copies the record to out and
// the pick point to point (each may be null) and returns the index within its own list and the list
// in *list (may be null); -1 when nothing is found.
KESTRUM_CAPI int qd_pick_object(qd_handle_type* h, double vx, double vy, int flagA, int flagB, qd_object* out,
                                gm_point* point, int* list);
// The object at a client pixel as the mouse handlers look for it (flag a: QD_FNC_PICK_FACES off);
// -1 or its index as qd_pick_object.
KESTRUM_CAPI int qd_pick_at_pixel(qd_handle_type* h, int px, int py, qd_object* out, int* list);
