// The window procedure of the control's class.
//
// It makes the instance when the window is created and releases it when the window is destroyed
// (after telling the host with code 999), keeps the centre pixel and the scroll bars with the
// window's size, scrolls, zooms by the wheel (with QD_FNC_WHEEL_ZOOM), paints and sets the cursor.
// The mouse buttons (qd_mouse.h), the keys and commands (qd_keys.h) are dispatched to their
// handlers; after a button message the control takes the focus. A message without a handler gets
// the system's default handling; a window without an instance answers 0 except to painting,
// erasing and the cursor.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"

// Exported so that a host can subclass the control or forward messages to it.
KESTRUM_CAPI LRESULT CALLBACK qd_wndproc_func(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
