// Window placement of the update manager's build of the gw library: on the
// whole primary screen rather than the monitor's work area.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Centres the window over its parent; without a parent, on the screen with
// its height reduced by 20 pixels. Kept 10 pixels inside the screen.
void gwwnd_center_screen(HWND wnd);
// Moves the top-left corner to the mouse position plus (dx, dy), kept at
// least 10 pixels from the screen's left, top and right edges and 30 pixels
// from its bottom.
void gwwnd_move_to_cursor_screen(HWND wnd, int dx, int dy);
// Centres the window at the mouse position, placed as
// gwwnd_move_to_cursor_screen places it.
void gwwnd_center_at_cursor_screen(HWND wnd);

#ifdef __cplusplus
}
#endif
