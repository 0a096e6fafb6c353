// Creation, validation and release of drawing-control instances, with a window or window-less.
//
// Every handle is checked against the module's list of live instances before anything is read
// through it, so that a forged, freed or foreign pointer is refused without being touched; the tag
// is checked as well.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "drawing/control/qd_handle.h"

// The handle when it is a live instance; null otherwise, after the warning "Invalid interface
// handle" (a null handle gives null without a warning).
KESTRUM_CAPI qd_handle_type* qd_check_handle(qd_handle_type* h);
// 1 when h is one of the module's live instances (nothing is read through it).
KESTRUM_CAPI int qd_instance_is_live(const qd_handle_type* h);

// A new window-less instance over that viewport, its grid mode 0 and its callback
// brenno_default_callback; null after "Out of memory (3)". Release it with qd_release.
KESTRUM_CAPI qd_handle_type* qd_create_without_wnd(int x, int y, int width, int height);
// Releases a window-less instance and frees it: 0; -1 for a bad handle and for an instance with a
// window (its window releases it when destroyed).
KESTRUM_CAPI int qd_release(qd_handle_type* h);

// Creates the control as a visible child window with both scroll bars (qd_create_wnd) or with the
// horizontal one for flag 1 and the vertical one for flag 2 (qd_create_wnd_ex); a null callback
// stands for brenno_default_callback. Returns the instance and writes the window, or returns null
// with *window 0 when the window or its instance cannot be made.
KESTRUM_CAPI qd_handle_type* qd_create_wnd(HWND parent, HWND* window, int x, int y, int width, int height,
                                           qd_callback_fnc callback);
KESTRUM_CAPI qd_handle_type* qd_create_wnd_ex(HWND parent, HWND* window, int x, int y, int width, int height,
                                              qd_callback_fnc callback, uint16_t flags);
// Binds a control that a dialog template created by its class name: sets its callback (null:
// brenno_default_callback) and switches rectangle selection off. The instance, or null when the
// item is not a control.
KESTRUM_CAPI qd_handle_type* qd_init_ctrl(HWND dialog, int item, qd_callback_fnc callback);
KESTRUM_CAPI qd_handle_type* qd_init_qd_ctrl(HWND control, qd_callback_fnc callback);
// The instance of a dialog item, or null.
KESTRUM_CAPI qd_handle_type* qd_get_hqd(HWND dialog, int item);
// The instance's window; 0 for a window-less instance or a bad handle.
KESTRUM_CAPI HWND qd_hwnd(qd_handle_type* h);
// 1 when the window is a drawing control: its class is the control's class (by atom), its window
// procedure the control's, and its window data one of the live instances; else 0.
KESTRUM_CAPI int qd_is_brenno_window(HWND window);
// The instance of a drawing-control window by the rule of qd_is_brenno_window, or null.
KESTRUM_CAPI qd_handle_type* qd_window_instance(HWND window);

// The default host callback: 0 for every code.
KESTRUM_CAPI int32_t brenno_default_callback(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2);
// Calls the host callback with (code, p1, p2) when the instance has one; its result, else 0.
KESTRUM_CAPI int32_t qd_send_ex(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2);
KESTRUM_CAPI int32_t qd_send(qd_handle_type* h, int32_t code);

// Allocates and initialises an instance: with a window (flags 1 and 2: that scroll bar is missing)
// or over a viewport (left, top, width, height). Null when memory runs out.
qd_handle_type* qd_instance_create(HWND window, int flags, const int32_t viewport[4]);
// Releases everything the instance holds and frees the record.
void qd_instance_destroy(qd_handle_type* h);
