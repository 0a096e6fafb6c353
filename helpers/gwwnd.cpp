// Enabling and focus of dialog items, modal dialogs from the module's
// resources, and placing windows inside the monitor's work area.
#include "gwdlg.h"

#include "gwstate.h"

namespace {

// Work area of the monitor nearest to the window; the screen less 20 pixels
// at the bottom when the monitor cannot be asked.
RECT workArea(HWND reference)
{
    MONITORINFO info;
    if (gwmonitor_info(reference, MONITOR_DEFAULTTONEAREST, &info) == 0)
        return info.rcWork;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 20};
}

// Keeps a 10-pixel margin: first off the left (top) edge, then off the right
// (bottom) edge, so a window larger than the area ends right of it.
int keepInside(int pos, int size, LONG low, LONG high)
{
    if (pos < low + 10)
        pos = low + 10;
    if (pos + size > high - 10)
        pos = high - size - 10;
    return pos;
}

// Moves the window to a screen position without resizing it.
void moveTo(HWND wnd, int x, int y)
{
    POINT p{x, y};
    if ((GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) && GetParent(wnd))
        ScreenToClient(GetParent(wnd), &p);
    SetWindowPos(wnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void gwdlg_enable(HWND dlg, int id, int enable)
{
    HWND item = GetDlgItem(dlg, id);
    if (item && (IsWindowEnabled(item) != FALSE) != (enable != 0))
        EnableWindow(item, enable != 0);
}

void gwdlg_set_focus(HWND dlg, int id)
{
    if (HWND item = GetDlgItem(dlg, id))
        SetFocus(item);
}

void gwmenu_enable(HWND wnd, UINT item, UINT flags)
{
    if (HMENU menu = GetMenu(wnd))
        EnableMenuItem(menu, item, flags);
}

INT_PTR gwdlg_modal(HWND owner, int resource, DLGPROC proc)
{
    return DialogBoxParamA(gwst.instance, MAKEINTRESOURCEA(resource), owner, proc, 0);
}

INT_PTR gwdlg_modalw(HWND owner, int resource, DLGPROC proc)
{
    return DialogBoxParamW(gwst.instance, MAKEINTRESOURCEW(resource), owner, proc, 0);
}

void gwdlg_baseunits(int* x, int* y)
{
    const LONG units = GetDialogBaseUnits();
    if (x)
        *x = LOWORD(units);
    if (y)
        *y = HIWORD(units);
}

int gwmonitor_info(HWND wnd, DWORD flags, MONITORINFO* out)
{
    if (!out)
        return -1;
    *out = MONITORINFO{};
    HMONITOR monitor = MonitorFromWindow(wnd, flags);
    out->cbSize = sizeof(MONITORINFO);
    if (monitor && GetMonitorInfoW(monitor, out))
        return 0;
    *out = MONITORINFO{};
    return -1;
}

void gwwnd_center(HWND wnd)
{
    RECT r;
    if (!GetWindowRect(wnd, &r))
        return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    HWND parent = GetParent(wnd);
    HWND reference = parent ? parent : wnd;
    const RECT area = workArea(reference);
    int x, y;
    RECT p;
    if (parent && GetWindowRect(parent, &p)) {
        x = p.left + (p.right - p.left - w) / 2;
        y = p.top + (p.bottom - p.top - h) / 2;
    } else {
        x = area.left + (area.right - area.left - w) / 2;
        y = area.top + (area.bottom - area.top - h) / 2;
    }
    moveTo(wnd, keepInside(x, w, area.left, area.right), keepInside(y, h, area.top, area.bottom));
}

void gwwnd_move_to_cursor(HWND wnd, int dx, int dy)
{
    RECT r;
    POINT cursor;
    if (!GetWindowRect(wnd, &r) || !GetCursorPos(&cursor))
        return;
    const RECT area = workArea(wnd);
    moveTo(wnd, keepInside(cursor.x + dx, r.right - r.left, area.left, area.right),
           keepInside(cursor.y + dy, r.bottom - r.top, area.top, area.bottom));
}

void gwwnd_center_at_cursor(HWND wnd)
{
    RECT r;
    if (GetWindowRect(wnd, &r))
        gwwnd_move_to_cursor(wnd, -(r.right - r.left) / 2, -(r.bottom - r.top) / 2);
}

void gwwnd_center_at(HWND wnd, POINT at)
{
    RECT r;
    if (!GetWindowRect(wnd, &r))
        return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &info))
        area = info.rcWork;
    moveTo(wnd, keepInside(at.x - w / 2, w, area.left, area.right), keepInside(at.y - h / 2, h, area.top, area.bottom));
}

void gwwait(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < milliseconds)
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}
