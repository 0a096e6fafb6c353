// The location window QLOCWND, interim version: class, data and row move.
#include "views/locwnd.h"

#include <cwchar>

#include "dialogs/dsgdlg_state.h"
#include "services/dsg_view_services.h"

namespace locwnd_detail {

constexpr char kClassName[] = "QLOCWND";
// One handler for the whole module, not one per window: setting a new one replaces the last, and
// null switches the call off.
locwnd_rowmove_handler rowmoveHandler = nullptr;

void paint(HWND wnd)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint also validate the update region. Without the pair Windows would keep
    // sending WM_PAINT.
    HDC dc = BeginPaint(wnd, &ps);
    RECT rc;
    GetClientRect(wnd, &rc);
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const auto* state = reinterpret_cast<const dsgdlg_statetype*>(GetWindowLongPtrA(wnd, 0));
    // A window without data, or with an empty error text, stays plain white.
    if (state != nullptr && state->preview_error[0] != L'\0') {
        // The saved context brings back the font and background mode before the context is
        // released.
        const int saved = SaveDC(dc);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, state->preview_error, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        RestoreDC(dc, saved);
    }
    EndPaint(wnd, &ps);
}

LRESULT CALLBACK wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        paint(wnd);
        return 0;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

} // namespace locwnd_detail

int locwnd_registerclass(HINSTANCE instance)
{
    WNDCLASSA wc{};
    // A class already registered counts as success, so repeated calls are harmless; a second
    // RegisterClassA would fail.
    if (GetClassInfoA(instance, locwnd_detail::kClassName, &wc))
        return 0;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = locwnd_detail::wndproc;
    // Room for one pointer at offset 0. Windows clears it on creation, so the state reads as null
    // until locwnd_set_data stores one.
    wc.cbWndExtra = sizeof(dsgdlg_statetype*);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = locwnd_detail::kClassName;
    return RegisterClassA(&wc) != 0 ? 0 : -1;
}

int locwnd_picture_list(gwarray*)
{
    return 0;
}

void locwnd_set_data(HWND window, dsgdlg_statetype* state)
{
    if (window == nullptr)
        return;
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
    InvalidateRect(window, nullptr, TRUE);
}

dsgdlg_statetype* locwnd_get_data(HWND window)
{
    return window != nullptr ? reinterpret_cast<dsgdlg_statetype*>(GetWindowLongPtrA(window, 0)) : nullptr;
}

void locwnd_set_rowmove_handler(locwnd_rowmove_handler handler)
{
    locwnd_detail::rowmoveHandler = handler;
}

int locwnd_row_moved(HWND window)
{
    if (locwnd_detail::rowmoveHandler == nullptr)
        return 0;
    // The handler gets the parent, not this window, since it updates the dialog.
    locwnd_detail::rowmoveHandler(GetParent(window));
    return 1;
}
