/*
 * Handles the events of the hood drawing control. A right press builds a popup menu, and the entry
 * chosen from it is handled in a separate call with QD_CB_COMMAND, its id in p1, which pans or
 * zooms the drawing. The menu is shown through the replaceable pointer hoodmod_track_popup.
 */
#include "hoodmod.h"

#include "drawing/control/qd_callback_codes.h"
#include "drawing/control/qd_handle.h"
#include "drawing/view/qd_view_pan.h"
#include "drawing/view/qd_view_zoom.h"
#include "language/qlg_texts.h"

namespace hoodmod_callback_detail {

void append_item(HMENU menu, UINT id, int32_t text, const char* deftext)
{
    wchar_t name[101];
    qlg_copy_wsz_def(name, text, sizeof name / sizeof name[0], deftext);
    AppendMenuW(menu, MF_STRING, id, name);
}

int popup(qd_handle_type* h)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    append_item(menu, HOODMOD_CMD_MOVE, 21150, "Move");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    append_item(menu, HOODMOD_CMD_ZOOM_ALL, 21152, "Zoom all");
    append_item(menu, HOODMOD_CMD_ZOOM_WINDOW, 21154, "Zoom window");
    POINT at{};
    GetCursorPos(&at);
    hoodmod_track_popup(menu, at, h ? h->window : nullptr);
    DestroyMenu(menu);
    return 1;
}

} // namespace hoodmod_callback_detail

void hoodmod_track_default(HMENU menu, POINT at, HWND owner)
{
    // Without TPM_RETURNCMD the choice is not returned here but sent to the owner as WM_COMMAND,
    // so the menu may be destroyed once this returns.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
}

hoodmod_trackfn hoodmod_track_popup = hoodmod_track_default;

extern "C" int32_t WINAPI mhd_brenno_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t)
{
    if (code == QD_CB_RIGHT_PRESS)
        return hoodmod_callback_detail::popup(h);
    if (code != QD_CB_COMMAND)
        return 0;
    switch (p1) {
    case HOODMOD_CMD_MOVE:
        // A negative view result is reported as 0, the same answer as for an unknown command.
        return qd_pan(h) < 0 ? 0 : 1;
    case HOODMOD_CMD_ZOOM_ALL:
        return qd_zoom_all(h) < 0 ? 0 : 1;
    case HOODMOD_CMD_ZOOM_WINDOW:
        return qd_zoom_window(h) < 0 ? 0 : 1;
    default:
        return 0;
    }
}
