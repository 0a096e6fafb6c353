// The class QLISTWND: registration, creation as a child window or from a
// dialog control, the window procedure and the end of a list window.
#include "qlw_record.h"

#include <new>

#include "gwmsg.h"
#include "gwstate.h"
#include "hint/qa_hint.h"
#include "language/qlg_message.h"

namespace qlw_window_detail {

constexpr wchar_t kListClass[] = L"QLISTWND";

LRESULT CALLBACK list_proc(HWND wnd, UINT message, WPARAM wp, LPARAM lp);

void end_list(HWND wnd)
{
    qlw_wndtype* lw = qlw_record(wnd);
    if (!lw)
        return;
    // The host is told while the record is still attached, so its answer can still use the list's
    // functions.
    qlw_call(lw, QLW_DESTROY, 0, 0, nullptr);
    qlw_close_hint(lw);
    delete[] lw->selflags;
    // Detached before it is freed: messages that follow WM_DESTROY, such as WM_NCDESTROY, then
    // find no record and go to DefWindowProcW.
    SetWindowLongPtrW(wnd, 0, 0);
    delete lw;
}

HWND create_list(HWND parent, int32_t x, int32_t y, int32_t width, int32_t height, qlw_callback ansi,
                 qlw_callback wide, uint32_t style)
{
    qlw_registerclass(gwst.instance);
    tooltip_registerclass(gwst.instance);
    qlw_wndtype* lw = new (std::nothrow) qlw_wndtype{};
    HWND wnd = nullptr;
    if (lw) {
        // WS_VISIBLE is left out; qlw_start shows the window once columns and records are known.
        const DWORD windowStyle = WS_CHILD | WS_HSCROLL | ((style & QLW_NOVSCROLL) ? 0 : WS_VSCROLL);
        // Messages sent during the creation find an empty extra word, so list_proc hands them to
        // DefWindowProcW.
        wnd = CreateWindowExW(0, kListClass, L"", windowStyle, x, y, width, height, parent, nullptr, gwst.instance,
                              nullptr);
    }
    // Covers a failed allocation as well as a failed creation; deleting null does nothing.
    if (!wnd) {
        delete lw;
        qlg_gwmsg_info(parent, 26124, "Cannot create listwindow");
        return nullptr;
    }
    qlw_setup_record(lw, wnd, ansi, wide, style, 0);
    SetWindowLongPtrW(wnd, 0, reinterpret_cast<LONG_PTR>(lw));
    qlw_layout(lw);
    return wnd;
}

int init_control(HWND control, qlw_callback ansi, qlw_callback wide, uint32_t style)
{
    if (!qlw_window_is_qlw(control)) {
        gwmsg_info(control ? GetParent(control) : nullptr, "Wrong type of dialog control (Excepting QWlist)");
        return -1;
    }
    qlw_wndtype* lw = qlw_record(control);
    // A control set up before keeps its window but changes hosts: the old callback hears
    // QLW_DESTROY, and hint and flags are released before the record is cleared, as their pointers
    // would be lost with it.
    if (lw) {
        qlw_call(lw, QLW_DESTROY, 0, 0, nullptr);
        qlw_close_hint(lw);
        delete[] lw->selflags;
        *lw = qlw_wndtype{};
    } else {
        lw = new (std::nothrow) qlw_wndtype{};
        if (!lw)
            return -1;
    }
    qlw_setup_record(lw, control, ansi, wide, style, 1);
    SetWindowLongPtrW(control, 0, reinterpret_cast<LONG_PTR>(lw));
    // Lets the dialog's Tab key reach the list.
    SetWindowLongW(control, GWL_STYLE, GetWindowLongW(control, GWL_STYLE) | WS_TABSTOP);
    qlw_layout(lw);
    return 0;
}

LRESULT CALLBACK list_proc(HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    qlw_wndtype* lw = qlw_record(wnd);
    if (!lw)
        return DefWindowProcW(wnd, message, wp, lp);
    switch (message) {
    case WM_PAINT:
        qlw_paint(lw);
        return 0;
    case WM_SIZE:
        // The low word is the new client width. Below 20 pixels the old layout stays.
        if (LOWORD(lp) >= 20) {
            qlw_layout(lw);
            qlw_regen(wnd, 0);
        }
        return 0;
    case WM_GETDLGCODE:
        // Without this answer the dialog would use the arrow keys to move between its controls.
        return DLGC_WANTARROWS;
    case WM_DESTROY:
        end_list(wnd);
        return 0;
    default:
        break;
    }
    LRESULT result = 0;
    if (qlw_handle_input(lw, message, wp, lp, &result))
        return result;
    return DefWindowProcW(wnd, message, wp, lp);
}

} // namespace qlw_window_detail

int qlw_registerclass(HINSTANCE instance)
{
    WNDCLASSW wc{};
    if (GetClassInfoW(instance, qlw_window_detail::kListClass, &wc))
        return 0;
    // CS_DBLCLKS is needed to receive double-click messages at all. The redraw styles repaint the
    // whole window on a size change, since the boundaries are fitted to the client width.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = qlw_window_detail::list_proc;
    // Room for one pointer, zeroed by Windows; a null there means that no record is attached yet.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = qlw_window_detail::kListClass;
    RegisterClassW(&wc);
    return 0;
}

HWND qlw_init(HWND parent, int32_t x, int32_t y, int32_t width, int32_t height, qlw_callback callback,
              uint32_t style)
{
    return qlw_window_detail::create_list(parent, x, y, width, height, callback, nullptr, style);
}

HWND qlw_init_wc(HWND parent, int32_t x, int32_t y, int32_t width, int32_t height, qlw_callback callback,
                 uint32_t style)
{
    return qlw_window_detail::create_list(parent, x, y, width, height, nullptr, callback, style);
}

int qlw_init_control(HWND control, qlw_callback callback, uint32_t style)
{
    return qlw_window_detail::init_control(control, callback, nullptr, style);
}

int qlw_init_control_wc(HWND control, qlw_callback callback, uint32_t style)
{
    return qlw_window_detail::init_control(control, nullptr, callback, style);
}

int qlw_window_is_qlw(HWND window)
{
    wchar_t name[16] = {};
    // The buffer cuts longer names at 15 characters, which still cannot equal the 8 of the list
    // class. Class names do not depend on case, hence the comparison without it.
    if (!window || !GetClassNameW(window, name, 16))
        return 0;
    return lstrcmpiW(name, qlw_window_detail::kListClass) == 0 ? 1 : 0;
}

qlw_wndtype* qlw_record(HWND list)
{
    // The class is checked before the extra word is read, because in other classes that word is
    // absent or holds something else.
    if (!qlw_window_is_qlw(list))
        return nullptr;
    return reinterpret_cast<qlw_wndtype*>(GetWindowLongPtrW(list, 0));
}

int32_t qlw_call(qlw_wndtype* lw, int32_t code, int32_t a, int32_t b, void* c)
{
    if (lw->ansicallback)
        return lw->ansicallback(lw->wnd, code, a, b, c);
    if (lw->widecallback)
        return lw->widecallback(lw->wnd, code, a, b, c);
    return -1;
}

// Overwrites the record without releasing anything, so the selection flags and the hint of an
// earlier use must be gone before the call.
void qlw_setup_record(qlw_wndtype* lw, HWND wnd, qlw_callback ansi, qlw_callback wide, uint32_t style,
                      int32_t dialogcontrol)
{
    *lw = qlw_wndtype{};
    lw->wnd = wnd;
    lw->ansicallback = ansi;
    lw->widecallback = wide;
    lw->style = style;
    lw->dialogcontrol = dialogcontrol;
    // Stock fonts belong to the system, so the end of a list has no fonts to delete.
    const HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    lw->cellfont = gui;
    lw->headerfont = gui;
    lw->headerfont2 = gui;
    // Zero would mean the first record and column, so none has to be set explicitly.
    lw->currec = -1;
    lw->curcol = -1;
    lw->margin = 4;
    lw->visrows = 1;
    lw->rowheight = qlw_default_rowheight(style);
}
