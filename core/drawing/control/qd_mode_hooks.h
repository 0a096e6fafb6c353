// What the window's handlers ask of the interaction modes (point asking, moving, rotating, copying,
// polyline drawing) and of the control's popup menus. The interaction code installs these
// operations; until it does, or for an operation it leaves null, the handlers skip that step.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

struct qd_mode_hooks {
    void (*accept)(qd_handle_type* h);      // a left press or release accepts the mode's point
    void (*cancel)(qd_handle_type* h);      // Escape, command 764
    void (*rightPress)(qd_handle_type* h);  // a right press while the mode runs
    void (*mouseMove)(qd_handle_type* h);   // the cursor point moved
    void (*suspend)(qd_handle_type* h);     // hide the feedback (the cursor left, a pan starts)
    // The commands of the edit modes (751, 752, 754, 761 to 763, 766 to 768).
    void (*command)(qd_handle_type* h, int id);
    void (*objectMenu)(qd_handle_type* h);  // the object popup menu after a right press on an object
    void (*elevationKey)(qd_handle_type* h); // the Z key released while a point is asked with flag 4
    void (*dragStart)(qd_handle_type* h, unsigned keys); // a left drag of the selection (MK_ flags)
};

// Installs the operations (null: none); the record is copied.
KESTRUM_CAPI void qd_mode_set_hooks(const qd_mode_hooks* hooks);
// The installed operations; every field null when none are.
KESTRUM_CAPI const qd_mode_hooks* qd_mode_get_hooks(void);
