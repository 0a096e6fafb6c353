// Adding, updating and deleting the host's drawing objects.
//
// Each operation takes the instance handle first, returns -1 for a bad handle and first ends the
// running view tools. An object added or updated gets its picture at once (outside the rendered
// mode), so a host can add many objects with flags 0x1 | 0x2 and regenerate and repaint once.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Flags of qd_obj_add_ex, qd_obj_update_ex and qd_obj_delete_ex.
enum : uint32_t {
    QD_CHANGE_KEEP_VALID = 0x1,   // the pictures stay valid (no full regeneration at the next paint)
    QD_CHANGE_NO_INVALIDATE = 0x2, // the window is not invalidated
    QD_CHANGE_DRAW_NOW = 0x4,     // add: draw the new picture at once; update: erase the old, draw the new
                                  // delete: erase the picture first
    QD_CHANGE_ERASE_OLD_XOR_NEW = 0x8, // update: erase the old picture, draw the new one in XOR
    QD_CHANGE_XOR_BOTH = 0x10,    // update: old and new pictures in XOR (moves an XOR image)
};

// Adds an object: its model (null: empty) placed from the system of origin, x axis and z axis
// (qd_obj_place), the low 16 bits of objectFlags as its flags, filed in list 0 (flag 0x0800) or 1.
// Id 0 asks for a new id; a given id must be positive and not carried by another host object, and
// moves the id counter past it. Returns the id; -1 for a refused id or a failed allocation of one
// (nothing added); -2 when the list cannot grow.
KESTRUM_CAPI int32_t qd_obj_add_ex(qd_handle_type* h, int32_t id, const gm_point* origin, const gm_point* xAxis,
                                   const gm_point* zAxis, const gm_model* model, uint32_t objectFlags,
                                   uint32_t addFlags);
KESTRUM_CAPI int32_t qd_obj_add(qd_handle_type* h, int32_t id, const gm_point* origin, const gm_point* xAxis,
                                const gm_point* zAxis, const gm_model* model, uint32_t objectFlags);
// Replaces the object's model and placement; its id, flags and selected byte stay. 0, -1 for an
// unknown id.
KESTRUM_CAPI int qd_obj_update_ex(qd_handle_type* h, int32_t id, const gm_point* origin, const gm_point* xAxis,
                                  const gm_point* zAxis, const gm_model* model, uint32_t updateFlags);
KESTRUM_CAPI int qd_obj_update(qd_handle_type* h, int32_t id, const gm_point* origin, const gm_point* xAxis,
                               const gm_point* zAxis, const gm_model* model);
// Deletes the object (its models released) and drops it from the selection. 0, -1 for an unknown id.
KESTRUM_CAPI int qd_obj_delete_ex(qd_handle_type* h, int32_t id, uint32_t deleteFlags);
KESTRUM_CAPI int qd_obj_delete(qd_handle_type* h, int32_t id);
// Deletes every object of lists 0 and 1 and empties the selection; the control's own objects
// (lists 2 and 3) and the temporary figure stay. 0.
KESTRUM_CAPI int qd_obj_delete_all(qd_handle_type* h);
