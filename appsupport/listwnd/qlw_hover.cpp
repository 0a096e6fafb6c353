// Hover tooltips of a list window: after the pointer rests on a cell the
// host is asked for its tooltip, which the hint window shows.
#include "qlw_record.h"

#include <cstring>

#include "fonts/qa_textconv.h"
#include "hint/qa_hint.h"

namespace qlw_hover_detail {

// Tells the hover timer from others of the window; qlw_hover_timer ignores other ids.
constexpr UINT_PTR kHoverTimer = 777;
constexpr UINT kHoverDelay = 500;
// Milliseconds after lastinput during which pointer moves are ignored.
constexpr DWORD kQuietAfterInput = 1000;

// Setting a timer with the same id replaces the pending one, so each move starts the half second
// anew.
void restart_timer(qlw_wndtype* lw)
{
    SetTimer(lw->wnd, kHoverTimer, kHoverDelay, nullptr);
    lw->hovertimer = true;
}

// Finds the cell again from the stored pointer position, since the list may have changed during
// the wait. A nonzero answer or an empty text shows nothing.
void show_tooltip(qlw_wndtype* lw)
{
    int32_t record = -1;
    int32_t column = -1;
    if (!qlw_cell_at(lw, lw->mousex, lw->mousey, &record, &column))
        return;
    wchar_t text[QLW_TIPTEXTW_SIZE] = {};
    if (qlw_wide(lw)) {
        if (qlw_call(lw, QLW_GETTOOLTIP, record, column, text) != 0)
            return;
        text[QLW_TIPTEXTW_SIZE - 1] = L'\0';
    } else {
        char narrow[QLW_TIPTEXT_SIZE] = {};
        if (qlw_call(lw, QLW_GETTOOLTIP, record, column, narrow) != 0)
            return;
        narrow[QLW_TIPTEXT_SIZE - 1] = '\0';
        qa_ansi_to_wide(CP_ACP, narrow, text, QLW_TIPTEXTW_SIZE);
    }
    if (text[0])
        lw->hint = qa_hint_show(lw->wnd, text);
}

} // namespace qlw_hover_detail

// With a header of 42, rows of 18 and top record 10, y = 100 gives 10 + 58 / 18 = record 13. Over
// the header the outputs stay untouched, so callers preset them to -1.
bool qlw_cell_at(qlw_wndtype* lw, int32_t x, int32_t y, int32_t* record, int32_t* column)
{
    const int32_t header = lw->headerheight + lw->headerheight2;
    if (y < header || lw->rowheight <= 0)
        return false;
    *record = lw->toprec + (y - header) / lw->rowheight;
    *column = -1;
    for (int32_t c = lw->firstvis; c <= lw->lastvis && c < lw->ncol; ++c)
        if (lw->bounds[c + 1] > x) {
            *column = c;
            break;
        }
    return *record < lw->nrec && *column >= 0;
}

void qlw_close_hint(qlw_wndtype* lw)
{
    if (lw->hovertimer) {
        KillTimer(lw->wnd, qlw_hover_detail::kHoverTimer);
        lw->hovertimer = false;
    }
    if (lw->hint) {
        DestroyWindow(lw->hint);
        lw->hint = nullptr;
    }
}

void qlw_hover_move(qlw_wndtype* lw, int32_t x, int32_t y)
{
    // The unsigned difference stays right when the tick count wraps.
    if (GetTickCount() - lw->lastinput < qlw_hover_detail::kQuietAfterInput)
        return;
    lw->mousex = x;
    lw->mousey = y;
    RECT client{};
    GetClientRect(lw->wnd, &client);
    const POINT at = {x, y};
    if (!PtInRect(&client, at)) {
        ReleaseCapture();
        lw->buttondown = 0;
        qlw_close_hint(lw);
        return;
    }
    int32_t record = -1;
    int32_t column = -1;
    qlw_cell_at(lw, x, y, &record, &column);
    if (lw->hint && (record != lw->mouserec || column != lw->mousecol))
        qlw_close_hint(lw);
    lw->mouserec = record;
    lw->mousecol = column;
    // Capture keeps moves coming after the pointer leaves the window, so the branch above can
    // close the hint.
    if (GetCapture() != lw->wnd)
        SetCapture(lw->wnd);
    if (!lw->hint)
        qlw_hover_detail::restart_timer(lw);
}

void qlw_hover_timer(qlw_wndtype* lw, WPARAM id)
{
    if (id != qlw_hover_detail::kHoverTimer)
        return;
    // Windows timers repeat, so this one is stopped before the host is asked.
    KillTimer(lw->wnd, qlw_hover_detail::kHoverTimer);
    lw->hovertimer = false;
    if (!lw->buttondown && !lw->hint)
        qlw_hover_detail::show_tooltip(lw);
}
