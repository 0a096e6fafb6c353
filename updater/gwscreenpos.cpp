// Placing windows on the whole screen, as the update manager's gw build does.
#include "gwscreenpos.h"

namespace gwscreenpos_detail {

// First off the low edge, then off the high edge, so a window larger than
// the screen ends past its low edge.
int keepBetween(int pos, int size, int low, int high)
{
    if (pos < low)
        pos = low;
    if (pos + size > high)
        pos = high - size;
    return pos;
}

void placeAt(HWND wnd, int x, int y)
{
    SetWindowPos(wnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace gwscreenpos_detail

void gwwnd_center_screen(HWND wnd)
{
    namespace d = gwscreenpos_detail;
    RECT r;
    if (!GetWindowRect(wnd, &r))
        return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int screenw = GetSystemMetrics(SM_CXSCREEN), screenh = GetSystemMetrics(SM_CYSCREEN);
    int x = (screenw - w) / 2;
    int y = (screenh - 20 - h) / 2;
    HWND parent = GetParent(wnd);
    RECT p;
    if (parent && GetWindowRect(parent, &p)) {
        x = p.left + (p.right - p.left - w) / 2;
        y = p.top + (p.bottom - p.top - h) / 2;
    }
    d::placeAt(wnd, d::keepBetween(x, w, 10, screenw - 10), d::keepBetween(y, h, 10, screenh - 10));
}

void gwwnd_move_to_cursor_screen(HWND wnd, int dx, int dy)
{
    namespace d = gwscreenpos_detail;
    RECT r;
    POINT cursor;
    if (!GetWindowRect(wnd, &r) || !GetCursorPos(&cursor))
        return;
    const int screenw = GetSystemMetrics(SM_CXSCREEN), screenh = GetSystemMetrics(SM_CYSCREEN);
    d::placeAt(wnd, d::keepBetween(cursor.x + dx, r.right - r.left, 10, screenw - 10),
               d::keepBetween(cursor.y + dy, r.bottom - r.top, 10, screenh - 30));
}

void gwwnd_center_at_cursor_screen(HWND wnd)
{
    RECT r;
    if (GetWindowRect(wnd, &r))
        gwwnd_move_to_cursor_screen(wnd, -(r.right - r.left) / 2, -(r.bottom - r.top) / 2);
}
