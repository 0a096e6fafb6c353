/*
 * Answers the drawing control's callback codes for the model view. A right press builds the popup
 * and hands it to a replaceable tracking function. A command code carries the chosen item's id,
 * which starts a move, rotate or zoom or sets a fixed view point, and a left press starts a
 * rotation by drag. When the control ends, the stored handles are dropped; other codes go back to
 * the control.
 */
#include "modelview.h"

#include "drawing/control/qd_callback_codes.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_pan.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_rotate.h"
#include "drawing/view/qd_view_zoom.h"
#include "language/qlg_texts.h"

namespace modelview_callback_detail {

void append_item(HMENU menu, UINT id, int32_t text, const char* deftext)
{
    wchar_t name[101];
    qlg_copy_wsz_def(name, text, sizeof name / sizeof name[0], deftext);
    AppendMenuW(menu, MF_STRING, id, name);
}

int popup()
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    append_item(menu, MODELVIEW_CMD_MOVE, 4854, "Move");
    append_item(menu, MODELVIEW_CMD_ROTATE, 4856, "Rotate");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    append_item(menu, MODELVIEW_CMD_TOP, 4858, "Top view");
    append_item(menu, MODELVIEW_CMD_LEFT, 4860, "Left view");
    append_item(menu, MODELVIEW_CMD_RIGHT, 4862, "Right view");
    append_item(menu, MODELVIEW_CMD_FRONT, 4864, "Front view");
    append_item(menu, MODELVIEW_CMD_BACK, 4866, "Back view");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    append_item(menu, MODELVIEW_CMD_ZOOM_ALL, 4868, "Zoom all");
    append_item(menu, MODELVIEW_CMD_ZOOM_WINDOW, 4870, "Zoom window");
    POINT at{};
    GetCursorPos(&at);
    // The menu is destroyed as soon as this returns, so a tracking function must finish with the
    // handle during the call.
    modelview_track_popup(menu, at, modelview_window());
    DestroyMenu(menu);
    return 1;
}

int command(qd_handle_type* h, int32_t id)
{
    // Indexed by id minus MODELVIEW_CMD_TOP, so the rows must keep the order of the enum: 805
    // (right) takes row 2, the point (0, 1, 0).
    static const double kViewPoints[5][3] = {{0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    switch (id) {
    case MODELVIEW_CMD_MOVE:
        qd_pan(h);
        return 1;
    case MODELVIEW_CMD_ROTATE:
        qd_rotate(h, nullptr, 1);
        return 1;
    case MODELVIEW_CMD_ZOOM_ALL:
        qd_zoom_extents(h);
        return 1;
    case MODELVIEW_CMD_ZOOM_WINDOW:
        qd_zoom_window(h);
        return 1;
    default:
        break;
    }
    // Keeps the table index within 0 to 4; 800 or 810 ends here and is left to the control.
    if (id < MODELVIEW_CMD_TOP || id > MODELVIEW_CMD_BACK)
        return 0;
    const double* p = kViewPoints[id - MODELVIEW_CMD_TOP];
    qd_vpoint_set(h, p[0], p[1], p[2]);
    qd_invapic(h);
    return 1;
}

} // namespace modelview_callback_detail

void modelview_track_default(HMENU menu, POINT at, HWND owner)
{
    // Without TPM_RETURNCMD the choice is not returned here but reaches the owner as a WM_COMMAND
    // message.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
}

modelview_trackfn modelview_track_popup = modelview_track_default;

extern "C" int32_t WINAPI qmd_brenno_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t)
{
    namespace d = modelview_callback_detail;
    switch (code) {
    case QD_CB_COMMAND:
        return d::command(h, p1);
    case QD_CB_LEFT_PRESS:
        qd_rotate_ex(h, nullptr, QD_ROTATE_BY_DRAG | QD_TOOL_SINGLE | QD_TOOL_AT_ONCE);
        return 1;
    case QD_CB_RIGHT_PRESS:
        return d::popup();
    case QD_CB_DESTROY:
        modelview_forget();
        return 1;
    default:
        return 0;
    }
}
