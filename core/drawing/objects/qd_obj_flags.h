// The flags and the id of a host object: setting and clearing flag bits, hiding, and the new ids of
// the copies that an interactive copy makes.
//
// Each operation takes the instance handle first, returns -1 for a bad handle or an unknown id and
// 0 when done.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Ends the view tools and sets (add non-zero) or clears the low 16 bits of bits in the object's
// flags; bit 0x0040 (not pickable) also clears the selected and mark bytes. A change of bit 0x0800
// moves the object to the end of the other list. With redraw the window is invalidated in the
// rendered mode, else the object drawn at once. -2 when the object cannot move to the other list (it
// stays where it was, bit 0x0800 as before, the other bits changed).
KESTRUM_CAPI int qd_obj_flag_change(qd_handle_type* h, int32_t id, uint32_t bits, int add, int redraw);
KESTRUM_CAPI int qd_obj_add_objflag(qd_handle_type* h, int32_t id, uint32_t bits, int redraw);
KESTRUM_CAPI int qd_obj_del_objflag(qd_handle_type* h, int32_t id, uint32_t bits, int redraw);
// Ends the view tools; visible 0 sets flag 0x0400 (hidden: no picture at the next regeneration),
// any other value clears it. The object stays selected; the pictures become stale, nothing repaints.
KESTRUM_CAPI int qd_obj_set_visibility(qd_handle_type* h, int32_t id, int visible);
// Only while an interactive copy runs (interaction mode 3): gives the object with oldId (searched in
// list 0, then list 1, from their first records) the id newId, in its record and in the first
// selection entry with oldId. newId must be positive and carried by no other host object; it moves
// the id counter past it. -1 otherwise, nothing changed.
KESTRUM_CAPI int qd_obj_change_id(qd_handle_type* h, int32_t oldId, int32_t newId);
