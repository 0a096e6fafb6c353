// The popup menus of the running mode and of the selected objects, and the hand-over of a drag
// that starts on a snap mark.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The items a mode menu offers; exposed so that the choice of enabled items can be checked.
struct qd_menu_item {
    int id;         // command id, 0 for a separator
    int textId;     // the control's text table
    int enabled;
};
// Fills at most max items of the mode menu of the running mode (none in modes 0, 5 and 7); their number.
KESTRUM_CAPI int qd_mode_menu_items(const qd_handle_type* h, qd_menu_item* items, int max);
// Fills at most max items of the object menu; their number.
KESTRUM_CAPI int qd_object_menu_items(qd_handle_type* h, qd_menu_item* items, int max);
// Shows the menus at the cursor; the chosen item arrives as a command.
KESTRUM_CAPI void qd_mode_popup_menu(qd_handle_type* h);
KESTRUM_CAPI void qd_object_popup_menu(qd_handle_type* h);
// Searches the snap marks within 6 pixels of the press; on one, sends 135 with its object id and
// a positive answer hands the drag to the host (drag state 2): 1. Else 0.
KESTRUM_CAPI int qd_osnap_drag_begin(qd_handle_type* h, int px, int py);
