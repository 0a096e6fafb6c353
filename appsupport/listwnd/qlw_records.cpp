// Records of a list window: their number, the current record and cell, the
// selection flags, the scroll bars and the interface functions on them.
#include "qlw_record.h"

#include <cstring>
#include <new>

#include "gwmsg.h"

namespace qlw_records_detail {

// Record numbers run from 0 to nrec - 1, so with nrec 0 nothing passes, not even the record 0 that
// qlw_regen makes current in an empty list.
bool in_records(const qlw_wndtype* lw, int32_t record)
{
    return record >= 0 && record < lw->nrec;
}

// The current record moves back until the host allows it (code 116).
void allowed_current(qlw_wndtype* lw)
{
    // Any answer but 0 refuses the record, and so does the -1 that qlw_call gives without a
    // callback. With 4 and 5 refused, a current record 5 steps to 4 and then to 3; when all down
    // to 0 are refused it ends at -1, no current record.
    while (lw->currec >= 0 && qlw_call(lw, QLW_MAYSELECT, lw->currec, lw->curcol, nullptr) != 0)
        --lw->currec;
}

} // namespace qlw_records_detail

// In cell mode the count is derived from the displayed columns: 7 cells in 3 columns make (7 + 2)
// / 3 = 3 records. That is why qlw_start sets ncol before it calls this.
int32_t qlw_read_count(qlw_wndtype* lw)
{
    if (lw->style & QLW_CELLMODE) {
        const int32_t cells = qlw_call(lw, QLW_GETNCELL, 0, 0, nullptr);
        if (cells < 1) {
            // The second question only tells an empty list from a host that has records but gives
            // no cell count; the result is 0 in both cases.
            if (qlw_call(lw, QLW_GETNREC, 0, 0, nullptr) > 0)
                gwmsg_info(lw->wnd, "Application error:\r\nGETNCELL not implemented");
            return 0;
        }
        // A remainder of cells counts as one more record; no columns, no records.
        return lw->ncol > 0 ? (cells + lw->ncol - 1) / lw->ncol : 0;
    }
    const int32_t count = qlw_call(lw, QLW_GETNREC, 0, 0, nullptr);
    // A negative answer becomes 0, so callers can use the result as a size.
    return count > 0 ? count : 0;
}

bool qlw_is_selected(const qlw_wndtype* lw, int32_t record)
{
    if (!qlw_records_detail::in_records(lw, record))
        return false;
    // With multi-select the flags alone decide, and the current record need not be selected. The
    // test against nselflags also covers flags that could not be allocated.
    if (lw->style & QLW_MULTISELECT)
        return record < lw->nselflags && lw->selflags[record];
    return record == lw->currec;
}

// Discards the earlier multi-selection and leaves at most the current record flagged. The order
// matters: the current record is clamped and the flags are sized and cleared before the host is
// asked, and the flag is set last, on the record the host allowed.
void qlw_setup_selection(qlw_wndtype* lw)
{
    if (lw->currec > lw->nrec - 1)
        lw->currec = lw->nrec - 1;
    if (lw->style & QLW_MULTISELECT) {
        if (lw->nselflags != lw->nrec) {
            delete[] lw->selflags;
            // Pointer and count are reset together, so a failed allocation leaves no count without
            // an array behind it.
            lw->selflags = nullptr;
            lw->nselflags = 0;
            if (lw->nrec > 0) {
                // Flags that cannot be had leave nothing selected.
                lw->selflags = new (std::nothrow) uint8_t[static_cast<size_t>(lw->nrec)];
                if (lw->selflags)
                    lw->nselflags = lw->nrec;
            }
        }
        if (lw->selflags)
            std::memset(lw->selflags, 0, static_cast<size_t>(lw->nselflags));
    }
    qlw_records_detail::allowed_current(lw);
    // nselflags is 0 while there is no array, so this range test also keeps single-select lists
    // away from the null pointer.
    if (lw->currec >= 0 && lw->currec < lw->nselflags)
        lw->selflags[lw->currec] = 1;
}

void qlw_select_only(qlw_wndtype* lw, int32_t record)
{
    if (!lw->selflags)
        return;
    // The old flags go in every case: a record outside the array, such as -1, leaves nothing
    // selected. The current record stays as it is and nothing is repainted here.
    std::memset(lw->selflags, 0, static_cast<size_t>(lw->nselflags));
    if (record >= 0 && record < lw->nselflags)
        lw->selflags[record] = 1;
}

// The new range joins the record with the far end of the old selection and fills all gaps, without
// asking the host about the records between. With 3 and 5 flagged, record 7 gives 3 to 7; with
// nothing flagged only the record itself is selected.
void qlw_select_range(qlw_wndtype* lw, int32_t record)
{
    if (!lw->selflags || record < 0 || record >= lw->nselflags)
        return;
    int32_t from = record;
    int32_t to = record;
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t i = 0; i < lw->nselflags; ++i)
        if (lw->selflags[i]) {
            if (first < 0)
                first = i;
            last = i;
        }
    // Flags below the record take precedence: with 3 and 9 flagged, record 5 gives 3 to 5 and 9 is
    // dropped.
    if (first >= 0 && first < record)
        from = first;
    else if (last > record)
        to = last;
    std::memset(lw->selflags, 0, static_cast<size_t>(lw->nselflags));
    std::memset(lw->selflags + from, 1, static_cast<size_t>(to - from + 1));
}

void qlw_scroll_into_view(qlw_wndtype* lw)
{
    if (lw->currec >= 0) {
        if (lw->currec < lw->toprec)
            lw->toprec = lw->currec;
        // Scrolls just far enough to make the current record the last full row: with 5 rows,
        // record 12 gives 12 - 5 + 1 = 8.
        if (lw->currec >= lw->toprec + lw->visrows)
            lw->toprec = lw->currec - lw->visrows + 1;
    }
    // Applies without a current record too, as after a shrunken list; when all records fit the
    // rows, the last page starts at 0.
    if (lw->toprec > qlw_lastpagetop(lw))
        lw->toprec = qlw_lastpagetop(lw);
    if (lw->toprec < 0)
        lw->toprec = 0;
}

void qlw_set_scrollbars(qlw_wndtype* lw)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_DISABLENOSCROLL greys a bar that is not needed instead of removing it, so the client
    // area keeps its size.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if (!(lw->style & QLW_NOVSCROLL)) {
        const int32_t n = lw->nrec > 1 ? lw->nrec : 1;
        info.nMin = 0;
        // nMax is inclusive. 100 records and 10 rows give a range of 0 to 99 and a page of 10, so
        // the thumb stops at 90, the value of qlw_lastpagetop.
        info.nMax = n - 1;
        info.nPage = static_cast<UINT>(n < lw->visrows ? n : lw->visrows);
        info.nPos = qlw_records_detail::in_records(lw, lw->toprec) ? lw->toprec : 0;
        SetScrollInfo(lw->wnd, SB_VERT, &info, TRUE);
    }
    // The same structure is filled again for the other bar, which counts columns: with columns 1
    // and 2 of 4 shown, the range is 0 to 3, the page 2 and the position 1.
    info.nMin = 0;
    info.nMax = lw->ncol > 0 ? lw->ncol - 1 : 0;
    info.nPage = static_cast<UINT>(lw->ncol > 0 ? lw->lastvis - lw->firstvis + 1 : 1);
    info.nPos = lw->firstvis;
    SetScrollInfo(lw->wnd, SB_HORZ, &info, TRUE);
}

void qlw_set_vscroll_reporting(qlw_wndtype* lw)
{
    qlw_set_scrollbars(lw);
    qlw_call(lw, QLW_SCROLLED, lw->toprec, 0, nullptr);
}

void qlw_invalidate_row(qlw_wndtype* lw, int32_t record)
{
    // One row beyond visrows passes, because part of a further row can show below the full ones.
    if (record < lw->toprec || record > lw->toprec + lw->visrows)
        return;
    RECT client{};
    GetClientRect(lw->wnd, &client);
    const int32_t top = lw->headerheight + lw->headerheight2 + (record - lw->toprec) * lw->rowheight;
    // The separators of the rows above and below are part of the row.
    RECT row = {0, top - 2, client.right, top + lw->rowheight + 2};
    InvalidateRect(lw->wnd, &row, FALSE);
}

int qlw_start(HWND list)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    // This is where defined columns become displayed ones. It has to come first, since the column
    // layout and the count in cell mode depend on ncol.
    lw->ncol = (lw->style & QLW_SUBCOLUMNS) ? lw->nsubcol : lw->ntopcol;
    if (lw->lastvis < 1) {
        lw->firstvis = 0;
        lw->lastvis = lw->ncol - 1;
    }
    qlw_regen_columns(list);
    lw->nrec = qlw_read_count(lw);
    qlw_setup_selection(lw);
    // A list in a dialog is left as it is: the dialog shows its controls and places the focus.
    if (!lw->dialogcontrol) {
        ShowWindow(list, SW_SHOW);
        SetFocus(list);
    }
    qlw_set_scrollbars(lw);
    return 0;
}

int qlw_regen(HWND list, int32_t resetSelection)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    const int32_t count = qlw_read_count(lw);
    // An unchanged count keeps the flags, so a plain refresh does not lose a multi-selection.
    if (count != lw->nrec || resetSelection) {
        lw->nrec = count;
        qlw_setup_selection(lw);
    }
    if (lw->currec > lw->nrec - 1)
        lw->currec = lw->nrec - 1;
    if (lw->currec < 0)
        lw->currec = 0;
    if (lw->toprec > lw->currec)
        lw->toprec = lw->currec;
    if (lw->toprec > qlw_lastpagetop(lw))
        lw->toprec = qlw_lastpagetop(lw);
    if (lw->currec >= lw->toprec + lw->visrows)
        lw->toprec = lw->currec - lw->visrows + 1;
    InvalidateRect(list, nullptr, TRUE);
    qlw_set_scrollbars(lw);
    return 0;
}

int qlw_invalidate_rec(HWND list, int32_t record)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    qlw_invalidate_row(lw, record < 0 ? lw->currec : record);
    return 0;
}

int32_t qlw_get_current_rec(HWND list)
{
    const qlw_wndtype* lw = qlw_record(list);
    return lw ? lw->currec : -1;
}

int32_t qlw_get_current_col(HWND list)
{
    const qlw_wndtype* lw = qlw_record(list);
    return lw ? lw->curcol : -1;
}

int qlw_set_current_rec(HWND list, int32_t record)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw || !qlw_records_detail::in_records(lw, record))
        return -1;
    lw->currec = record;
    qlw_scroll_into_view(lw);
    // The set-up clears the other flags and may move the current record back when the host refuses
    // it. A single-select list takes the record without asking.
    if (lw->style & QLW_MULTISELECT)
        qlw_setup_selection(lw);
    InvalidateRect(list, nullptr, TRUE);
    qlw_set_scrollbars(lw);
    return 0;
}

int qlw_set_current_col(HWND list, int32_t column)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    // A column out of range is ignored, yet the call still returns 0.
    if (column >= 0 && column < lw->ncol)
        lw->curcol = column;
    InvalidateRect(list, nullptr, TRUE);
    return 0;
}

int32_t qlw_get_current_cell(HWND list)
{
    const qlw_wndtype* lw = qlw_record(list);
    if (!lw || lw->currec < 0 || lw->curcol < 0)
        return -1;
    // Record 2, column 1 of 3 columns is cell 2 * 3 + 1 = 7. The last record may be only partly
    // filled, so with 7 cells the result is held at 6.
    const int32_t cell = lw->currec * lw->ncol + lw->curcol;
    const int32_t cells = qlw_call(const_cast<qlw_wndtype*>(lw), QLW_GETNCELL, 0, 0, nullptr);
    return cell < cells - 1 ? cell : cells - 1;
}

int qlw_set_current_cell(HWND list, int32_t cell)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return -1;
    const int32_t cells = qlw_call(lw, QLW_GETNCELL, 0, 0, nullptr);
    if (cell < 0 || cell >= cells || lw->ncol <= 0) {
        // No current record makes qlw_get_current_cell answer -1, although the column is 0.
        lw->currec = -1;
        lw->curcol = 0;
    } else {
        lw->currec = cell / lw->ncol;
        lw->curcol = cell % lw->ncol;
    }
    qlw_scroll_into_view(lw);
    InvalidateRect(list, nullptr, TRUE);
    qlw_set_scrollbars(lw);
    return 0;
}

int qlw_get_cellrect(HWND list, int32_t record, int32_t column, RECT* rect)
{
    const qlw_wndtype* lw = qlw_record(list);
    // A column scrolled out of view has no place: its edges are those of
    // an earlier layout.
    if (!lw || !rect || column < 0 || column >= lw->ncol || column < lw->firstvis || column > lw->lastvis
        || record < lw->toprec || record >= lw->toprec + lw->visrows)
        return -1;
    const int32_t top = lw->headerheight + lw->headerheight2 + (record - lw->toprec) * lw->rowheight;
    rect->left = lw->bounds[column] + 1;
    rect->right = lw->bounds[column + 1] - 1;
    rect->top = top + 1;
    rect->bottom = top + lw->rowheight;
    return 0;
}

int qlw_rec_is_selected(HWND list, int32_t record)
{
    const qlw_wndtype* lw = qlw_record(list);
    return lw && qlw_is_selected(lw, record) ? 1 : 0;
}

int32_t qlw_get_nmb_of_selected_recs(HWND list)
{
    const qlw_wndtype* lw = qlw_record(list);
    if (!lw)
        return 0;
    if (!(lw->style & QLW_MULTISELECT))
        return lw->currec >= 0 ? 1 : 0;
    int32_t count = 0;
    for (int32_t i = 0; i < lw->nselflags; ++i)
        count += lw->selflags[i] ? 1 : 0;
    return count;
}

int qlw_set_select(HWND list, int32_t record, int32_t flag)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw || !(lw->style & QLW_MULTISELECT) || record < 0 || record >= lw->nselflags)
        return -1;
    lw->selflags[record] = flag ? 1 : 0;
    qlw_invalidate_row(lw, record);
    return 0;
}

int qlw_unselect_all(HWND list)
{
    qlw_wndtype* lw = qlw_record(list);
    if (!lw || !(lw->style & QLW_MULTISELECT))
        return -1;
    lw->nrec = qlw_read_count(lw);
    // Cleared before the set-up, which would otherwise flag the current record again.
    lw->currec = -1;
    qlw_setup_selection(lw);
    InvalidateRect(list, nullptr, TRUE);
    return 0;
}

int qlw_link_selections_and_hscrolls(HWND list1, HWND list2)
{
    qlw_wndtype* first = qlw_record(list1);
    qlw_wndtype* second = qlw_record(list2);
    if (!first || !second)
        return -1;
    // Window handles are kept, not records, and each list has one partner: linking again replaces
    // it.
    first->link = list2;
    second->link = list1;
    return 0;
}
