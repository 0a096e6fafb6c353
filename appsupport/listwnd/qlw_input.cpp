// What a list window does with keys, clicks, double clicks, column resizing,
// the wheel, its scroll bars, commands and the focus; linked lists follow.
#include "qlw_record.h"

#include <windowsx.h>

#include <cstring>
#include <new>

namespace qlw_input_detail {

// The sign bit of GetKeyState is the pressed state, so a negative value means down. It is the
// state that belongs to the message being handled, which keeps a modifier matched to its click or
// key.
bool key_down(int key)
{
    return GetKeyState(key) < 0;
}

// The first visible column whose right boundary lies beyond x, or -1.
int32_t column_at(const qlw_wndtype* lw, int32_t x)
{
    // A boundary belongs to the column on its right: with bounds 0, 80, 200, x = 79 gives column 0
    // and x = 80 gives column 1, because 80 > 80 fails.
    for (int32_t c = lw->firstvis; c <= lw->lastvis && c < lw->ncol; ++c)
        if (lw->bounds[c + 1] > x)
            return c;
    return -1;
}

// A negative column counts as skipped, and is tested before the array is indexed, so the result of
// column_at can be passed in directly. There is no upper check: the caller keeps column below
// ncol.
bool skipped(qlw_wndtype* lw, int32_t column)
{
    return column < 0 || (qlw_columns(lw)[column].flags & QLW_COL_SKIP);
}

// In cell mode the cells are numbered row by row and the last record may be incomplete. With 3
// columns, record 2, column 1 is cell 7, which exists when the host answers a cell count of at
// least 8.
bool cell_exists(qlw_wndtype* lw, int32_t record, int32_t column)
{
    if (!(lw->style & QLW_CELLMODE))
        return true;
    return record * lw->ncol + column < qlw_call(lw, QLW_GETNCELL, 0, 0, nullptr);
}

// The linked list takes over top, current record, count and (from a
// multi-select list) the selection flags.
void follow_link(qlw_wndtype* lw)
{
    qlw_wndtype* other = qlw_record(lw->link);
    if (!other)
        return;
    // Rows are shared, columns are not: curcol and the visible column range of the other list stay
    // as they are. The other list's own link is not followed here, so two lists linked to each
    // other do not recurse through this function.
    other->toprec = lw->toprec;
    other->currec = lw->currec;
    other->nrec = lw->nrec;
    if ((lw->style & QLW_MULTISELECT) && lw->selflags) {
        // The flag array belongs to the record it hangs on, so it is replaced, not shared.
        // nselflags must match the array's real length; when the allocation fails it becomes 0 and
        // the copy below is left out.
        if (other->nselflags != lw->nselflags) {
            delete[] other->selflags;
            other->selflags = new (std::nothrow) uint8_t[static_cast<size_t>(lw->nselflags)];
            other->nselflags = other->selflags ? lw->nselflags : 0;
        }
        if (other->selflags)
            std::memcpy(other->selflags, lw->selflags, static_cast<size_t>(other->nselflags));
    }
    InvalidateRect(other->wnd, nullptr, TRUE);
    qlw_set_vscroll_reporting(other);
}

// Expects the position saved before the change. The host hears once about a move of record, column
// or both, and nothing when both ended where they began.
void report_change(qlw_wndtype* lw, int32_t oldrec, int32_t oldcol)
{
    if (lw->currec != oldrec || lw->curcol != oldcol)
        qlw_call(lw, QLW_CURCHANGED, lw->currec, lw->curcol, nullptr);
}

// After a move of top or current record: repaint what changed.
void show_move(qlw_wndtype* lw, int32_t oldtop, int32_t oldrec)
{
    if (lw->toprec != oldtop) {
        InvalidateRect(lw->wnd, nullptr, TRUE);
        qlw_set_vscroll_reporting(lw);
    } else {
        // With the same top, just two rows can differ: the one the current record left and the one
        // it reached.
        qlw_invalidate_row(lw, oldrec);
        qlw_invalidate_row(lw, lw->currec);
    }
}

// The lower limit is applied last, so the top ends at 0 even if the last page's top came out
// negative.
void clamp_top(qlw_wndtype* lw)
{
    if (lw->toprec > qlw_lastpagetop(lw))
        lw->toprec = qlw_lastpagetop(lw);
    if (lw->toprec < 0)
        lw->toprec = 0;
}

// Shifts the visible range without changing how many columns it holds. With 10 columns and 2 to 5
// shown, a request for first = 8 is cut to 6 and shows 6 to 9. Callers may therefore pass values
// beyond either end.
void move_visible_columns(qlw_wndtype* lw, int32_t first)
{
    const int32_t visible = lw->lastvis - lw->firstvis + 1;
    if (first > lw->ncol - visible)
        first = lw->ncol - visible;
    // Must follow the upper limit, which gives a negative first when more places are visible than
    // there are columns.
    if (first < 0)
        first = 0;
    lw->firstvis = first;
    lw->lastvis = first + visible - 1;
    qlw_fit_columns(lw);
    InvalidateRect(lw->wnd, nullptr, TRUE);
    qlw_set_scrollbars(lw);
}

// Keeps two rows of the old page in view and the current record at its distance from the top. With
// 10 rows, top 25 and current 28, the new top is 17 and the current record 20. A negative currec
// means none and is left alone.
void page_up(qlw_wndtype* lw)
{
    if (lw->toprec <= 0)
        return;
    const int32_t offset = lw->currec - lw->toprec;
    lw->toprec = lw->toprec - lw->visrows + 2 > 0 ? lw->toprec - lw->visrows + 2 : 0;
    if (lw->currec >= 0)
        lw->currec = lw->toprec + offset;
}

void page_down(qlw_wndtype* lw)
{
    // Nothing moves while at most one record lies below the full rows.
    if (lw->toprec + lw->visrows >= lw->nrec - 1)
        return;
    const int32_t offset = lw->currec - lw->toprec;
    // The mirror of page_up: with 10 rows and 50 records, top 0 goes to 8, so records 8 and 9 stay
    // in view. The top stops at the last page and the current record at the last record.
    const int32_t top = lw->toprec + lw->visrows - 2;
    lw->toprec = top < qlw_lastpagetop(lw) ? top : qlw_lastpagetop(lw);
    if (lw->currec >= 0)
        lw->currec = lw->toprec + offset < lw->nrec - 1 ? lw->toprec + offset : lw->nrec - 1;
}

// The code that reports one of the keys the host acts on.
int32_t host_key_code(WPARAM key)
{
    switch (key) {
    case VK_RETURN:
        return QLW_ENTER;
    case VK_ESCAPE:
        return QLW_ESCAPE;
    case VK_INSERT:
        return QLW_INSERT;
    // Stands for VK_DELETE: on_key passes in no keys but the four it groups together, so a new
    // host key needs a case here as well as there.
    default:
        return QLW_DELETE;
    }
}

// The old position is saved first, the key then changes top, record or column, and after that come
// selection, repaint, linked list and report. Cases that set moved take part in selection and row
// repaint; the others repaint for themselves.
void on_key(qlw_wndtype* lw, WPARAM key)
{
    qlw_close_hint(lw);
    lw->lastinput = GetTickCount();
    ReleaseCapture();
    const int32_t oldrec = lw->currec;
    const int32_t oldcol = lw->curcol;
    const int32_t oldtop = lw->toprec;
    bool moved = false;
    switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_INSERT:
    case VK_DELETE:
        qlw_call(lw, host_key_code(key), lw->currec, lw->curcol, nullptr);
        break;
    case VK_SPACE:
        // The comparison with nselflags keeps the index inside the flag array, which may be
        // shorter than the record count after a failed allocation.
        if ((lw->style & QLW_MULTISELECT) && lw->currec >= 0 && lw->currec < lw->nselflags) {
            lw->selflags[lw->currec] = !lw->selflags[lw->currec];
            qlw_invalidate_row(lw, lw->currec);
        }
        break;
    case VK_PRIOR:
        page_up(lw);
        moved = true;
        break;
    case VK_NEXT:
        page_down(lw);
        moved = true;
        break;
    case VK_END:
        // In an empty list there is no record to go to, so top and current record keep their
        // values.
        if (lw->nrec > 0) {
            lw->toprec = qlw_lastpagetop(lw);
            lw->currec = lw->nrec - 1;
        }
        moved = true;
        break;
    case VK_HOME:
        if (lw->nrec > 0) {
            lw->toprec = 0;
            lw->currec = 0;
        }
        moved = true;
        break;
    case VK_LEFT: {
        int32_t c = lw->curcol - 1;
        // Passes over columns flagged QLW_COL_SKIP. If none is left on this side, c ends at -1 and
        // the current column stays where it was.
        while (c >= 0 && skipped(lw, c))
            --c;
        if (c >= 0) {
            lw->curcol = c;
            if (c < lw->firstvis)
                move_visible_columns(lw, lw->firstvis - 1);
            qlw_invalidate_row(lw, lw->currec);
        }
        break;
    }
    case VK_RIGHT: {
        int32_t c = lw->curcol + 1;
        while (c < lw->ncol && skipped(lw, c))
            ++c;
        // Without a current record there is no cell to ask the host about, so the column may move
        // freely. With one, cell mode refuses a step past the last existing cell.
        if (c < lw->ncol && (lw->currec < 0 || cell_exists(lw, lw->currec, c))) {
            lw->curcol = c;
            if (c > lw->lastvis)
                move_visible_columns(lw, lw->firstvis + 1);
            qlw_invalidate_row(lw, lw->currec);
        }
        break;
    }
    case VK_UP:
        if (lw->currec > 0) {
            // Taken before the decrement, since the comparison would fail afterwards. A current
            // record on the top row takes the top along: top 5 and current 5 become 4 and 4.
            const bool wasTop = lw->currec == lw->toprec;
            --lw->currec;
            if (wasTop)
                --lw->toprec;
            qlw_scroll_into_view(lw);
        }
        moved = true;
        break;
    case VK_DOWN:
        // With no current column, the first cell of the next record decides whether that record
        // can be entered.
        if (lw->currec < lw->nrec - 1 && cell_exists(lw, lw->currec + 1, lw->curcol < 0 ? 0 : lw->curcol)) {
            // With top 0 and 10 rows, record 9 is on the last full row, so moving to 10 also
            // raises the top to 1. clamp_top then stops it at the last page.
            const bool wasLastFull = lw->currec >= lw->toprec + lw->visrows - 1;
            ++lw->currec;
            if (wasLastFull)
                ++lw->toprec;
            clamp_top(lw);
        }
        moved = true;
        break;
    // Other keys leave at once: no repaint, no linked list, no report.
    default:
        return;
    }
    // Ctrl moves the current record and leaves the selection as it is, so single records can then
    // be toggled with the space bar. moved is set even at the ends of the list, so an Up key on
    // the first record still reduces the selection to it.
    if (moved && (lw->style & QLW_MULTISELECT) && !key_down(VK_CONTROL)) {
        if (key_down(VK_SHIFT))
            qlw_select_range(lw, lw->currec);
        else
            qlw_select_only(lw, lw->currec);
        // The selection may have changed on rows other than the two that show_move repaints when
        // the top stays.
        InvalidateRect(lw->wnd, nullptr, TRUE);
    }
    if (moved)
        show_move(lw, oldtop, oldrec);
    // Comes after the selection step, because the flags are copied as they stand at this moment.
    follow_link(lw);
    SetFocus(lw->wnd);
    report_change(lw, oldrec, oldcol);
}

// Index of the column whose left boundary (after the first visible column)
// lies within 2 pixels of x in the header, or 0.
int32_t resize_boundary(const qlw_wndtype* lw, int32_t x, int32_t y)
{
    // 0 can mean "no boundary" because the search starts after the first visible column. That
    // column's left edge has no shown neighbour to resize, so it is not offered.
    if (y >= lw->headerheight + lw->headerheight2)
        return 0;
    for (int32_t c = lw->firstvis + 1; c <= lw->lastvis && c < lw->ncol; ++c)
        if (x >= lw->bounds[c] - 2 && x <= lw->bounds[c] + 2)
            return c;
    return 0;
}

// A press is tried in turn as the start of a column drag, a title click and a cell click, and the
// first that fits ends the handling. Dragging is for the left button alone.
void on_button_down(qlw_wndtype* lw, bool left, int32_t x, int32_t y)
{
    lw->buttondown = 1;
    lw->lastinput = 0;
    qlw_close_hint(lw);
    SetFocus(lw->wnd);
    const int32_t boundary = left ? resize_boundary(lw, x, y) : 0;
    if (boundary) {
        lw->resizecol = boundary;
        // Both neighbours keep at least 20 pixels. With bounds 0, 100, 180, boundary 1 can be
        // dragged from 20 to 160.
        lw->resizemin = lw->bounds[boundary - 1] + 20;
        lw->resizemax = lw->bounds[boundary + 1] - 20;
        // Capture keeps the mouse moves coming when the pointer leaves the window; on_button_up
        // gives it back. The return that follows keeps a drag from also counting as a title click.
        SetCapture(lw->wnd);
        return;
    }
    const int32_t header = lw->headerheight + lw->headerheight2;
    const int32_t column = column_at(lw, x);
    if (y < header) {
        if (!skipped(lw, column))
            qlw_call(lw, left ? QLW_TITLECLICK : QLW_TITLERCLICK, 0, column, nullptr);
        return;
    }
    // With a header of 20 and rows of 16 pixels, y = 70 gives row 50 / 16 = 3, counted from the
    // top record.
    const int32_t row = (y - header) / lw->rowheight;
    const int32_t record = lw->toprec + row;
    // A row equal to visrows is let through: it is the partly shown row below the full ones. A
    // right click on an empty list has a code of its own, as there is no record to name.
    if (row > lw->visrows || record >= lw->nrec) {
        if (!left && lw->nrec == 0)
            qlw_call(lw, QLW_RCLICKEMPTY, 0, 0, nullptr);
        return;
    }
    // The order matters: the host is asked about a record and column only after the column is
    // known to be valid and not skipped. Any answer other than 0 refuses the click.
    if (skipped(lw, column) || qlw_call(lw, QLW_MAYSELECT, record, column, nullptr) != 0
        || !cell_exists(lw, record, column))
        return;
    const int32_t oldrec = lw->currec;
    const int32_t oldcol = lw->curcol;
    // A click on the partly shown row scrolls one record so that the row becomes full. record was
    // worked out before this and still names the clicked row.
    if (row >= lw->visrows && lw->toprec < qlw_lastpagetop(lw)) {
        ++lw->toprec;
        qlw_set_vscroll_reporting(lw);
    }
    if (lw->style & QLW_MULTISELECT) {
        // A right click inside the selection keeps it whole, so a command can apply to several
        // records. Outside it, the clicked record becomes the only selected one.
        if (!left) {
            if (!qlw_is_selected(lw, record))
                qlw_select_only(lw, record);
        } else if (key_down(VK_CONTROL)) {
            if (record < lw->nselflags)
                lw->selflags[record] = !lw->selflags[record];
        } else if (key_down(VK_SHIFT)) {
            qlw_select_range(lw, record);
        } else {
            qlw_select_only(lw, record);
        }
    }
    lw->currec = record;
    lw->curcol = column;
    InvalidateRect(lw->wnd, nullptr, TRUE);
    follow_link(lw);
    // The handle is copied because lw may be gone when the call returns; the check below must not
    // read it from the record.
    const HWND wnd = lw->wnd;
    qlw_call(lw, left ? QLW_CLICK : QLW_RBUTTON, lw->currec, lw->curcol, nullptr);
    // The host's answer to a click (a command of its pop-up menu) may close
    // the list, and its record with it.
    if (qlw_record(wnd) != lw)
        return;
    report_change(lw, oldrec, oldcol);
}

// Windows sends this in place of the second button-down message, so the first press has normally
// made the cell current already. The position is set again here and a change is reported before
// the double click itself.
void on_double_click(qlw_wndtype* lw, int32_t x, int32_t y)
{
    const int32_t header = lw->headerheight + lw->headerheight2;
    if (y < header)
        return;
    const int32_t record = lw->toprec + (y - header) / lw->rowheight;
    const int32_t column = column_at(lw, x);
    if (record >= lw->nrec || column < 0 || !cell_exists(lw, record, column))
        return;
    const int32_t oldrec = lw->currec;
    const int32_t oldcol = lw->curcol;
    lw->currec = record;
    lw->curcol = column;
    report_change(lw, oldrec, oldcol);
    InvalidateRect(lw->wnd, nullptr, TRUE);
    follow_link(lw);
    qlw_call(lw, QLW_DBLCLICK, record, column, nullptr);
}

void on_button_up(qlw_wndtype* lw)
{
    // Ends a column drag: with resizecol at 0, mouse moves go back to choosing the cursor and
    // hovering.
    lw->resizecol = 0;
    qlw_close_hint(lw);
    lw->buttondown = 0;
    lw->lastinput = GetTickCount();
    ReleaseCapture();
}

void on_wheel(qlw_wndtype* lw, int32_t delta)
{
    // Fine wheels send less than a full notch, so the remainder is carried over. Three deltas of
    // 50 add up to 150: one notch, with 30 kept. Division truncates towards zero, so -150 gives -1
    // and keeps -30.
    const int32_t sum = lw->wheel + delta;
    const int32_t notches = sum / WHEEL_DELTA;
    lw->wheel = static_cast<int16_t>(sum - notches * WHEEL_DELTA);
    if (!notches)
        return;
    const int32_t oldrec = lw->currec;
    const int32_t oldcol = lw->curcol;
    const int32_t oldtop = lw->toprec;
    // A positive delta means turning away from the user, which goes towards the start: three
    // records for each notch. The current record does not move along and may scroll out of view.
    lw->toprec -= 3 * notches;
    clamp_top(lw);
    InvalidateRect(lw->wnd, nullptr, TRUE);
    if (lw->toprec != oldtop)
        qlw_set_vscroll_reporting(lw);
    else
        qlw_set_scrollbars(lw);
    follow_link(lw);
    report_change(lw, oldrec, oldcol);
}

void on_vscroll(qlw_wndtype* lw, int request)
{
    const int32_t oldtop = lw->toprec;
    switch (request) {
    case SB_LINEUP:
        --lw->toprec;
        break;
    case SB_LINEDOWN:
        ++lw->toprec;
        break;
    case SB_PAGEUP:
        // Paging moves the current record with the top; the line and thumb requests move the top
        // alone.
        page_up(lw);
        break;
    case SB_PAGEDOWN:
        page_down(lw);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // The position in the message itself has just 16 bits. Asking the scroll bar gives the
        // full 32, so lists of more than 65535 records can be dragged.
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(lw->wnd, SB_VERT, &info);
        lw->toprec = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    clamp_top(lw);
    // A line or thumb request that ends at the same top stops here, while a page request goes on
    // to the repaint and the linked list.
    if (lw->toprec == oldtop && request != SB_PAGEUP && request != SB_PAGEDOWN)
        return;
    InvalidateRect(lw->wnd, nullptr, TRUE);
    qlw_set_vscroll_reporting(lw);
    follow_link(lw);
}

// Positions here count columns, not pixels, and a page is the number of visible columns. With 2 to
// 5 shown, a page right asks for first = 6. The limits are left to move_visible_columns.
void on_hscroll(qlw_wndtype* lw, int request)
{
    const int32_t visible = lw->lastvis - lw->firstvis + 1;
    switch (request) {
    case SB_LINELEFT:
        move_visible_columns(lw, lw->firstvis - 1);
        break;
    case SB_LINERIGHT:
        move_visible_columns(lw, lw->firstvis + 1);
        break;
    case SB_PAGELEFT:
        move_visible_columns(lw, lw->firstvis - visible);
        break;
    case SB_PAGERIGHT:
        move_visible_columns(lw, lw->firstvis + visible);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(lw->wnd, SB_HORZ, &info);
        move_visible_columns(lw, info.nTrackPos);
        break;
    }
    default:
        break;
    }
}

} // namespace qlw_input_detail

// Returns true when the message is dealt with and *result is its answer; false leaves the message
// to the caller.
bool qlw_handle_input(qlw_wndtype* lw, UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // The signed macros matter: during a captured drag the pointer may be left of or above the
    // client area, and its coordinates are then negative. For messages without a position the two
    // values go unused.
    const int32_t x = GET_X_LPARAM(lp);
    const int32_t y = GET_Y_LPARAM(lp);
    *result = 0;
    switch (message) {
    case WM_KEYDOWN:
        qlw_input_detail::on_key(lw, wp);
        return true;
    // Reported as not handled, so Alt combinations keep their normal meaning after the hint has
    // closed.
    case WM_SYSKEYDOWN:
        qlw_close_hint(lw);
        lw->lastinput = GetTickCount();
        ReleaseCapture();
        return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        qlw_input_detail::on_button_down(lw, message == WM_LBUTTONDOWN, x, y);
        return true;
    case WM_LBUTTONDBLCLK:
        qlw_input_detail::on_double_click(lw, x, y);
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        qlw_input_detail::on_button_up(lw);
        return true;
    case WM_MOUSEMOVE:
        if (lw->resizecol) {
            // During a drag x is held between the limits set at the press: with 20 to 160, x = 300
            // places the boundary at 160.
            int32_t at = x < lw->resizemin ? lw->resizemin : x;
            at = at > lw->resizemax ? lw->resizemax : at;
            lw->bounds[lw->resizecol] = at;
            InvalidateRect(lw->wnd, nullptr, TRUE);
            // Paint messages wait until the queue is otherwise empty, so without this the boundary
            // would lag behind a fast drag.
            UpdateWindow(lw->wnd);
            return true;
        }
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(qlw_input_detail::resize_boundary(lw, x, y)
                                                                     ? IDC_SIZEWE
                                                                     : IDC_ARROW)));
        qlw_hover_move(lw, x, y);
        return true;
    // Default handling would put the window class's cursor back on every move. Outside the client
    // area, as on scroll bars and borders, it is left to do so.
    case WM_SETCURSOR:
        // The cursor chosen on the last move stays.
        if (LOWORD(lp) == HTCLIENT) {
            *result = TRUE;
            return true;
        }
        return false;
    case WM_MOUSEWHEEL:
        qlw_input_detail::on_wheel(lw, GET_WHEEL_DELTA_WPARAM(wp));
        return true;
    case WM_VSCROLL:
        qlw_input_detail::on_vscroll(lw, LOWORD(wp));
        return true;
    case WM_HSCROLL:
        qlw_input_detail::on_hscroll(lw, LOWORD(wp));
        return true;
    case WM_TIMER:
        qlw_hover_timer(lw, wp);
        return true;
    case WM_COMMAND:
        if (qlw_call(lw, LOWORD(wp), lw->currec, lw->curcol, nullptr) != QLW_HANDLED_NOFOCUS)
            SetFocus(lw->wnd);
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (message == WM_KILLFOCUS)
            qlw_close_hint(lw);
        // paint_list draws the focus frame only while the window has the focus, so the current row
        // must be repainted when the focus comes or goes.
        qlw_invalidate_row(lw, lw->currec);
        return true;
    default:
        return false;
    }
}
