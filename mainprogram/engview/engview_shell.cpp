// The main window's entries of the engineer view, over its one object.
#include "engview_shell.h"

#include "app_dialogs.h"
#include "app_layout.h"
#include "engview_build.h"
#include "engview_check.h"
#include "engview_view.h"
#include "language/qlg_texts.h"
#include "listwnd/qlw.h"
#include "ord_document.h"

namespace engview_shell_detail {

// Passes the main window's events on to the single view object and decides when its rows are built
// again. Rows come before lists, because the lists read them through callbacks. Creating the view
// builds and checks the rows first, switching the kind closes and creates it again, and a refill
// keeps the list windows and makes them read the new rows.
RECT view_rect()
{
    const app_layouttype& l = app_layout_record();
    return {l.view.x, l.view.y, l.view.x + l.view.cx, l.view.y + l.view.cy};
}

// The rows built again from the quotation and checked by the design
// module, with the progress message and the wait cursor meanwhile.
void rebuild(HWND owner)
{
    // A named object, so the message and cursor last through both the build and the check.
    EngviewBusy busy(owner);
    engview_build_rows(engview().rows(), engview().kind(), ord_document());
    engview_check_rows(owner, engview().rows(), engview().kind(), ord_document());
}

} // namespace engview_shell_detail

// SetCursor returns the cursor it replaces, which is kept for the destructor to put back.
EngviewBusy::EngviewBusy(HWND owner) : cursor_(SetCursor(LoadCursorW(nullptr, IDC_WAIT)))
{
    wchar_t text[APP_MESSAGE_TEXT_SIZE];
    qlg_copy_wsz_def(text, 9200, sizeof text, "Checking calculations. Please wait...");
    app_progress_open(owner, text);
}

EngviewBusy::~EngviewBusy()
{
    app_progress_close();
    SetCursor(cursor_);
}

void engview_create(HWND owner)
{
    if (!engview().exists())
        engview_shell_detail::rebuild(owner);
    engview().create_lists(owner, engview_shell_detail::view_rect());
}

void engview_close()
{
    engview().close();
}

bool engview_exists()
{
    return engview().exists();
}

void engview_focus_list()
{
    if (HWND right = engview().list(true))
        SetFocus(right);
}

// The size passed in is ignored: the rectangle comes from the layout record, which must be up to
// date before this call.
void engview_resize(int, int)
{
    if (engview().exists())
        engview().layout(engview_shell_detail::view_rect());
}

void engview_paint_frame(HDC dc)
{
    if (!engview().exists())
        return;
    for (bool right : {false, true}) {
        RECT r = engview().list_rect(right);
        InflateRect(&r, 2, 2);
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    }
}

bool engview_is_dragging()
{
    return engview().is_dragging();
}

bool engview_over_splitter(int x, int y)
{
    // The list rectangles keep their last values after closing, so existence is tested first.
    return engview().exists() && engview().over_splitter(x, y);
}

void engview_set_dragging(bool dragging)
{
    engview().set_dragging(dragging);
}

bool engview_move_splitter(HWND, int x)
{
    return engview().move_splitter(x);
}

void engview_switch_kind(HWND owner, int kind)
{
    if (kind == engview().kind())
        return;
    // Set even while the view is closed, so that the next create uses the new kind.
    engview().set_kind(kind);
    if (!engview().exists())
        return;
    // Closing must come first: engview_create builds rows and lists only when none exist.
    engview_close();
    engview_create(owner);
}

void engview_load_texts()
{
    engview().set_texts();
}

void engview_refill(HWND owner)
{
    engview_shell_detail::rebuild(owner);
    for (bool right : {false, true})
        if (HWND list = engview().list(right))
            qlw_regen(list, 1);
    engview().redraw();
}
