// The right-button popup with pan and zoom that every preview of the
// design module's group tools binds to its drawing control.
#include "hoods/hood_brenno.h"

#include "drawing/control/qd_handle.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "hoods/hood_group.h"
#include "language/qlg_texts.h"
#include "drawing/view/qd_view_pan.h"
#include "drawing/view/qd_view_zoom.h"

namespace hood_brenno_detail {

void trackPopup(HMENU menu, POINT at, HWND owner)
{
    // Without TPM_RETURNCMD the choice is sent to the owner as a command message instead of being
    // returned.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
}

void appendItem(HMENU menu, UINT id, int32_t text, const char* deftext)
{
    wchar_t name[101];
    qlg_copy_wsz_def(name, text, sizeof name, deftext);
    AppendMenuW(menu, MF_STRING, id, name);
}

} // namespace hood_brenno_detail

// A local static is built at the first call, so the global below can be filled from it during
// start-up.
const hood_brennocalls& hood_brenno_defaults()
{
    static const hood_brennocalls calls = {qd_pan, qd_zoom_all, qd_zoom_window, hood_brenno_detail::trackPopup};
    return calls;
}

// A changeable copy: replacing an entry redirects the popup or a command, and the defaults can be
// assigned back. Entries are called without a null test.
hood_brennocalls hood_brenno_calls = hood_brenno_defaults();

// Works in two steps: the right button shows the menu, and the choice is handled in a later call
// with HOOD_BRENNO_COMMAND and the item's id in p1. Returns 1 when something was done, else 0.
int32_t WINAPI hood_brenno_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t)
{
    if (code == HOOD_BRENNO_RBUTTON) {
        HMENU menu = CreatePopupMenu();
        if (!menu) {
            return 0;
        }
        hood_brenno_detail::appendItem(menu, HOOD_CMD_MOVE, 21150, "Move");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        hood_brenno_detail::appendItem(menu, HOOD_CMD_ZOOM_ALL, 21152, "Zoom all");
        hood_brenno_detail::appendItem(menu, HOOD_CMD_ZOOM_WINDOW, 21154, "Zoom window");
        POINT at{};
        GetCursorPos(&at);
        hood_brenno_calls.track(menu, at, h ? h->window : nullptr);
        // TrackPopupMenu returns once the menu has closed, so it can be destroyed here.
        DestroyMenu(menu);
        return 1;
    }
    if (code != HOOD_BRENNO_COMMAND) {
        return 0;
    }
    switch (p1) {
    case HOOD_CMD_MOVE:
        // A negative result becomes 0; zero and above count as handled.
        return hood_brenno_calls.pan(h) < 0 ? 0 : 1;
    case HOOD_CMD_ZOOM_ALL:
        return hood_brenno_calls.zoom_all(h) < 0 ? 0 : 1;
    case HOOD_CMD_ZOOM_WINDOW:
        return hood_brenno_calls.zoom_window(h) < 0 ? 0 : 1;
    default:
        return 0;
    }
}

// Same callback without WINAPI, since in 32-bit builds the two calling conventions differ.
int32_t hood_brenno_control_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2)
{
    return hood_brenno_cb(h, code, p1, p2);
}

// Replaces the dialog's placeholder item with a drawing control of the same place and size. The
// placeholder is gone even when null is returned.
qd_handle_type* hood_brenno_preview_control(HWND dlg, int id)
{
    HWND frame = GetDlgItem(dlg, id);
    RECT r{};
    GetWindowRect(frame, &r);
    // The position must be read before the frame is destroyed, and in dialog coordinates, as the
    // new window is a child.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    DestroyWindow(frame);
    HWND window = nullptr;
    qd_handle_type* h =
        qd_create_wnd(dlg, &window, r.left, r.top, r.right - r.left, r.bottom - r.top, hood_brenno_control_cb);
    if (window) {
        // Taking over the id lets GetDlgItem find the new control under the old number.
        SetWindowLongPtrW(window, GWLP_ID, id);
        // Above the group box around it, which would otherwise paint over it.
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    if (h)
        qd_enable_fnc(h, 3);
    return h;
}
