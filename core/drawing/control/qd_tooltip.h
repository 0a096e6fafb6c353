// Closing the control's tooltip: every mouse button, key, scroll and command closes it.
#pragma once

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Stops the tooltip timer (666) and destroys the tooltip window when there is one.
KESTRUM_CAPI void qd_tooltip_close(qd_handle_type* h);

constexpr UINT_PTR QD_TOOLTIP_TIMER = 666;
