// Tooltips of the control: the rest timer (666), choosing the text when it fires, and the tooltip
// window ("QD_TOOLTIP") that shows up to eight lines near the cursor.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// Starts the timer with the tooltip timeout unless a tooltip is shown or the timer runs.
KESTRUM_CAPI void qd_tooltip_timer_start(qd_handle_type* h);
// Kills the timer when it runs.
KESTRUM_CAPI void qd_tooltip_timer_stop(qd_handle_type* h);
// The timer fired: stops it and shows the host's text (code 167), a snap mark's texts, the
// polyline's differences or the expanded template of the running mode, the first that is there.
KESTRUM_CAPI void qd_tooltip_timer(qd_handle_type* h);
// Shows text ('|' separates lines; at most 8 lines of 98 characters) right of the cursor for
// xSign >= 0, else left, and below for ySign >= 0, else above. 1 when a window was shown, else 0.
KESTRUM_CAPI int qd_tooltip_show(qd_handle_type* h, const wchar_t* text, int xSign, int ySign);
// The texts of the snap marks under the cursor (codes 166), shown right of and above it; 1 when shown.
KESTRUM_CAPI int qd_snapmark_tooltip(qd_handle_type* h);
// The window procedure of the tooltip class.
KESTRUM_CAPI LRESULT CALLBACK qd_tooltip_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
