// The keyboard handlers of the control's window and its commands: the Escape action, the built-in
// command ids (qd_callback_codes.h) and the properties command.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The Escape action: -1 while the callback guard is set; otherwise the first of: zoom at cursor,
// panning, interactive zoom, rotation, zoom window ends (151, 152 or 153), the interaction mode is
// cancelled, or the host gets 161. 0.
KESTRUM_CAPI int qd_escape(qd_handle_type* h);
// The Escape action from the host; -1 for a bad handle.
KESTRUM_CAPI int qd_cancel(qd_handle_type* h);
// A command message: the host gets 101 with the id and, when it answers 0, the control runs its
// built-in command of that id; then the cursor is set again.
KESTRUM_CAPI void qd_command(qd_handle_type* h, int id);
// With one selected object the host gets 109 with its id, with more 108, with none nothing; -1 for
// a bad handle, else 0.
KESTRUM_CAPI int qd_properties_command(qd_handle_type* h);

KESTRUM_CAPI void qd_key_down(qd_handle_type* h, WPARAM key);
KESTRUM_CAPI void qd_key_up(qd_handle_type* h, WPARAM key);
KESTRUM_CAPI void qd_char(qd_handle_type* h, WPARAM character);
