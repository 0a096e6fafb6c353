// The control's window procedure.
#include "drawing/control/qd_wndproc.h"

#include "drawing/control/qd_callback_codes.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_keys.h"
#include "drawing/control/qd_modes.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_mouse.h"
#include "drawing/control/qd_tooltip.h"
#include "drawing/gl/qd_gl.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/snap/qd_osnap.h"
#include "drawing/tooltip/qd_tooltip_show.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_scroll.h"
#include "drawing/view/qd_view_zoom.h"

#include <windowsx.h>

namespace {

// Routes window messages to the instance whose pointer is kept in the window's extra bytes at
// offset 0, which the window class has to reserve. WM_CREATE is handled before the lookup because
// it stores that pointer; other messages fetch it and check that the instance is live, so those
// that arrive after destruction or a failed creation take the branch without an instance. The
// local handlers cover creation, size, scrolling, the wheel and painting, and leave the rest to
// the view, mouse and key functions. A handled button message ends by taking the focus and setting
// the cursor.
qd_handle_type* instanceOf(HWND window)
{
    auto* h = reinterpret_cast<qd_handle_type*>(GetWindowLongPtrW(window, 0));
    return qd_instance_is_live(h) ? h : nullptr;
}

LRESULT onCreate(HWND window, const CREATESTRUCTW* cs)
{
    // Bit 1 means no horizontal scroll bar and bit 2 no vertical one: a window with only
    // WS_VSCROLL gives 1, one with neither style gives 3.
    const int flags = ((cs->style & WS_HSCROLL) ? 0 : 1) | ((cs->style & WS_VSCROLL) ? 0 : 2);
    qd_handle_type* h = qd_instance_create(window, flags, nullptr);
    if (!h)
        qd_warning("Out of memory (4)");
    // Stored even when null: the window is still created, and its later messages find no instance.
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(h));
    return 0;
}

void onDestroy(HWND window, qd_handle_type* h)
{
    qd_tooltip_close(h);
    // The host is told while the pointer is still in place, so messages sent from its handler
    // reach the instance. The pointer is cleared before the instance goes, so nothing can fetch it
    // during the release.
    qd_send(h, QD_CB_DESTROY);
    SetWindowLongPtrW(window, 0, 0);
    qd_instance_destroy(h);
}

void onSize(qd_handle_type* h)
{
    qd_tooltip_close(h);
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
    qd_tooltip_close(h);
    // The low word is the scroll request; the high word holds the thumb position, which Windows
    // fills in only for the thumb requests, and only with 16 bits.
    qd_scroll_message(h, bar, LOWORD(wparam), HIWORD(wparam));
    if (GetFocus() != h->window)
        SetFocus(h->window);
}

void onWheel(qd_handle_type* h, WPARAM wparam, LPARAM lparam)
{
    if (!qd_fnc_enabled(h, QD_FNC_WHEEL_ZOOM))
        return;
    // Wheel messages carry screen coordinates, unlike the other mouse messages, hence the
    // conversion. The signed macros keep positions negative on a monitor left of or above the
    // primary one.
    POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ScreenToClient(h->window, &p);
    qd_wheel(h, GET_WHEEL_DELTA_WPARAM(wparam), p.x, p.y);
}

// Regenerates stale pictures and paints the line picture; the rendered picture is drawn by OpenGL
// on the window's rendering context, with the marks over it.
void onPaint(qd_handle_type* h)
{
    // Done before BeginPaint, which validates the update region, so an area invalidated during the
    // regeneration still belongs to this paint.
    if (!h->pictureValid)
        qd_regen_pictures(h);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(h->window, &ps);
    if (!dc)
        return;
    if (h->picMode != 1) {
        // Restoring the saved state undoes what the painting selected into the device context
        // before EndPaint gets it back.
        const int saved = SaveDC(dc);
        qd_paint(h, dc);
        RestoreDC(dc, saved);
    } else if (qd_gl_make_current(h, dc)) {
        int overlay = 0;
        qd_gl_render(h, &overlay, 0);
        // The rendering context is let go before the marks are drawn over the picture through the
        // same device context.
        qd_gl_release_current();
        if (overlay)
            qd_marks_overlay(h, dc);
        qd_osnap_paint_marks(h, dc);
    }
    EndPaint(h->window, &ps);
}

// After a button message: the control takes the focus and sets its cursor.
void focusAndCursor(qd_handle_type* h)
{
    if (GetFocus() != h->window)
        SetFocus(h->window);
    qd_set_mode_cursor(h);
}

} // namespace

LRESULT CALLBACK qd_wndproc_func(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CREATE)
        return onCreate(window, reinterpret_cast<const CREATESTRUCTW*>(lparam));
    qd_handle_type* h = instanceOf(window);
    if (!h) {
        // These messages end here without default handling. The others, WM_PAINT among them, go to
        // the system, which validates the window; answering a paint with a bare 0 would make
        // Windows send it again and again.
        switch (message) {
        case WM_DESTROY:
        case WM_SIZE:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_MOUSEWHEEL:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_COMMAND:
        case WM_TIMER:
        case WM_GETDLGCODE:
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
        // Answering 1 reports the background as erased, so the window brush does not flash before
        // the rendered picture.
        if (h->picMode == 1)
            return 1;
        break;
    case WM_SETCURSOR:
        // Borders and scroll bars keep the system's cursors; TRUE stops further processing, which
        // could replace the one set here.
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
    case WM_PAINT:
        onPaint(h);
        return 0;
    case WM_GETDLGCODE:
        // In a dialog, this answer brings Tab, Enter, Escape and the arrow keys to the control
        // instead of the dialog's navigation.
        return qd_fnc_enabled(h, QD_FNC_HOST_KEYS) ? DLGC_WANTALLKEYS : 0;
    case WM_KEYDOWN:
        qd_key_down(h, wparam);
        return 0;
    case WM_KEYUP:
        qd_key_up(h, wparam);
        return 0;
    case WM_CHAR:
        qd_char(h, wparam);
        return 0;
    case WM_COMMAND:
        qd_command(h, LOWORD(wparam));
        return 0;
    case WM_TIMER:
        if (wparam == QD_TOOLTIP_TIMER)
            qd_tooltip_timer(h);
        return 0;
    case WM_MOUSEMOVE:
        qd_mouse_move(h, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), wparam);
        return 0;
    case WM_LBUTTONDOWN:
    // With double clicks enabled for the class, this message replaces the second press, so it has
    // to run the press handler too.
    case WM_LBUTTONDBLCLK:
        qd_left_press(h, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), wparam, message == WM_LBUTTONDBLCLK);
        focusAndCursor(h);
        return 0;
    case WM_LBUTTONUP:
        qd_left_release(h);
        focusAndCursor(h);
        return 0;
    case WM_RBUTTONDOWN:
        // A right or middle press is ignored while the left button is down, but its release is
        // still dispatched, so the release handlers can run without a matching press.
        if (wparam & MK_LBUTTON)
            return 0;
        qd_right_press(h, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        focusAndCursor(h);
        return 0;
    case WM_RBUTTONUP:
        qd_right_release(h);
        focusAndCursor(h);
        return 0;
    case WM_MBUTTONDOWN:
        if (wparam & MK_LBUTTON)
            return 0;
        qd_middle_press(h, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), wparam);
        focusAndCursor(h);
        return 0;
    case WM_MBUTTONUP:
        qd_middle_release(h);
        focusAndCursor(h);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}
