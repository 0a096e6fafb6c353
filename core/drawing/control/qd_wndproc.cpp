// The control's window procedure.
#include "drawing/control/qd_wndproc.h"

#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "drawing/control/qd_module.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_scroll.h"
#include "drawing/view/qd_view_zoom.h"

#include <windowsx.h>

namespace {

qd_handle_type* instanceOf(HWND window)
{
    auto* h = reinterpret_cast<qd_handle_type*>(GetWindowLongPtrW(window, 0));
    return qd_instance_is_live(h) ? h : nullptr;
}

LRESULT onCreate(HWND window, const CREATESTRUCTW* cs)
{
    const int flags = ((cs->style & WS_HSCROLL) ? 0 : 1) | ((cs->style & WS_VSCROLL) ? 0 : 2);
    qd_handle_type* h = qd_instance_create(window, flags, nullptr);
    if (!h)
        qd_warning("Out of memory (4)");
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(h));
    return 0;
}

void onDestroy(HWND window, qd_handle_type* h)
{
    qd_send(h, 999);
    SetWindowLongPtrW(window, 0, 0);
    qd_instance_destroy(h);
}

void onSize(qd_handle_type* h)
{
    RECT client{};
    GetClientRect(h->window, &client);
    h->centrePixel[0] = (client.left + client.right) / 2;
    h->centrePixel[1] = (client.top + client.bottom) / 2;
    qd_scroll_update(h);
    qd_osnap_project(h);
}

void onScroll(qd_handle_type* h, int bar, WPARAM wparam)
{
    if (h->zoomWindow.state == 2)
        return;
    qd_scroll_message(h, bar, LOWORD(wparam), HIWORD(wparam));
    if (GetFocus() != h->window)
        SetFocus(h->window);
}

void onWheel(qd_handle_type* h, WPARAM wparam, LPARAM lparam)
{
    if (!qd_fnc_enabled(h, QD_FNC_WHEEL_ZOOM))
        return;
    POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ScreenToClient(h->window, &p);
    qd_wheel(h, GET_WHEEL_DELTA_WPARAM(wparam), p.x, p.y);
}

} // namespace

LRESULT CALLBACK qd_wndproc_func(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CREATE)
        return onCreate(window, reinterpret_cast<const CREATESTRUCTW*>(lparam));
    qd_handle_type* h = instanceOf(window);
    if (!h) {
        switch (message) {
        case WM_DESTROY:
        case WM_SIZE:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_MOUSEWHEEL:
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
        }
    }
    switch (message) {
    case WM_DESTROY:
        onDestroy(window, h);
        return 0;
    case WM_SIZE:
        onSize(h);
        return 0;
    case WM_ERASEBKGND:
        if (h->picMode == 1)
            return 1;
        break;
    case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT) {
            qd_set_mode_cursor(h);
            return TRUE;
        }
        break;
    case WM_HSCROLL:
        onScroll(h, SB_HORZ, wparam);
        return 0;
    case WM_VSCROLL:
        onScroll(h, SB_VERT, wparam);
        return 0;
    case WM_MOUSEWHEEL:
        onWheel(h, wparam, lparam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}
