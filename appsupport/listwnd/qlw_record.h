// The record behind each list window and the helpers its parts share.
#pragma once

#include "qlw.h"

// One column definition: a top column, or a sub-column under a top column.
struct qlw_column {
    int32_t width;  // dialog base units
    uint32_t flags; // QLW_COL_ values
    int32_t parent; // sub-columns: top column index + 1
    wchar_t titles[2][QLW_TITLE_SIZE];
};

// One per list window, zero-filled, kept in the window's extra word.
struct qlw_wndtype {
    HWND wnd;
    HWND link; // linked list window, or null
    HFONT cellfont;
    HFONT headerfont;
    HFONT headerfont2;
    HDC paintdc; // only while painting
    int32_t dialogcontrol;
    uint32_t style;
    int32_t headerheight;
    int32_t headerheight2;
    int32_t rowheight;
    int32_t margin;
    int32_t visrows;
    int32_t ncol;     // displayed columns
    int32_t ntopcol;  // top columns defined
    int32_t nsubcol;  // sub-columns defined
    int32_t currec;   // -1: none
    int32_t curcol;   // -1: none
    int32_t toprec;
    int32_t firstvis;
    int32_t lastvis;
    int32_t nrec;
    int32_t bounds[QLW_MAXCOLUMNS + 1]; // pixel x of the visible columns' left edges and the right edge
    qlw_column topcols[QLW_MAXCOLUMNS];
    qlw_column subcols[QLW_MAXCOLUMNS];
    int32_t resizecol; // boundary being dragged, 0 when none
    int32_t resizemin;
    int32_t resizemax;
    int16_t wheel;
    uint8_t twoline;
    uint8_t* selflags; // multi-select: one byte a record
    int32_t nselflags;
    int32_t sortmarker; // 0 none, +(column + 1) ascending, -(column + 1) descending
    qlw_celldraw celldraw;
    COLORREF rowcolour;  // text colour of the row being painted
    COLORREF cellcolour; // text colour the host set for the cell being painted
    qlw_callback ansicallback;
    qlw_callback widecallback;
    int16_t buttondown;
    HWND hint;
    DWORD lastinput; // milliseconds of the last key press or button release
    int32_t mousex;
    int32_t mousey;
    int32_t mouserec;
    int32_t mousecol;
    bool hovertimer;
};

// The record of a list window; null for any other window.
TAVAPI_INTERNAL qlw_wndtype* qlw_record(HWND list);
// Calls the host (the ANSI callback when set, else the wide one); -1 without callback.
TAVAPI_INTERNAL int32_t qlw_call(qlw_wndtype* lw, int32_t code, int32_t a, int32_t b, void* c);
// Whether the host's texts are wide.
inline bool qlw_wide(const qlw_wndtype* lw)
{
    return !lw->ansicallback && lw->widecallback;
}
// The displayed columns (sub-columns with style 16, else top columns).
inline qlw_column* qlw_columns(qlw_wndtype* lw)
{
    return (lw->style & QLW_SUBCOLUMNS) ? lw->subcols : lw->topcols;
}
// The last page's top record.
inline int32_t qlw_lastpagetop(const qlw_wndtype* lw)
{
    const int32_t top = lw->nrec - lw->visrows;
    return top > 0 ? top : 0;
}

// Row height without the host's choice: the vertical dialog base unit + 2,
// doubled with double-height rows.
TAVAPI_INTERNAL int32_t qlw_default_rowheight(uint32_t style);
// Header heights, boundaries fitted to the client width and visible rows.
TAVAPI_INTERNAL void qlw_layout(qlw_wndtype* lw);
TAVAPI_INTERNAL void qlw_fit_columns(qlw_wndtype* lw);
// Sets the record up for a callback and style (fonts, heights, no columns).
TAVAPI_INTERNAL void qlw_setup_record(qlw_wndtype* lw, HWND wnd, qlw_callback ansi, qlw_callback wide,
                                      uint32_t style, int32_t dialogcontrol);
// Reads the number of records from the host (cells in cell mode).
TAVAPI_INTERNAL int32_t qlw_read_count(qlw_wndtype* lw);
// The selection set-up after the number of records or the current record changed.
TAVAPI_INTERNAL void qlw_setup_selection(qlw_wndtype* lw);
// Range selection up to the record (Shift).
TAVAPI_INTERNAL void qlw_select_range(qlw_wndtype* lw, int32_t record);
// Only that record selected (multi-select).
TAVAPI_INTERNAL void qlw_select_only(qlw_wndtype* lw, int32_t record);
// Keeps the current record among the shown rows.
TAVAPI_INTERNAL void qlw_scroll_into_view(qlw_wndtype* lw);
// Sets both scroll bars; qlw_set_vscroll_reporting also sends code 118.
TAVAPI_INTERNAL void qlw_set_scrollbars(qlw_wndtype* lw);
TAVAPI_INTERNAL void qlw_set_vscroll_reporting(qlw_wndtype* lw);
// Whether a record is selected (flag, or current record).
TAVAPI_INTERNAL bool qlw_is_selected(const qlw_wndtype* lw, int32_t record);
// Repaints the row of a record when it is visible.
TAVAPI_INTERNAL void qlw_invalidate_row(qlw_wndtype* lw, int32_t record);
// Window procedure parts of the other files.
TAVAPI_INTERNAL void qlw_paint(qlw_wndtype* lw);
TAVAPI_INTERNAL bool qlw_handle_input(qlw_wndtype* lw, UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
// Hover tooltips: pointer moves, the hover timer, and closing the hint
// window (or stopping the timer).
TAVAPI_INTERNAL void qlw_hover_move(qlw_wndtype* lw, int32_t x, int32_t y);
TAVAPI_INTERNAL void qlw_hover_timer(qlw_wndtype* lw, WPARAM id);
TAVAPI_INTERNAL void qlw_close_hint(qlw_wndtype* lw);
// The record and column under a client point; false off the records.
TAVAPI_INTERNAL bool qlw_cell_at(qlw_wndtype* lw, int32_t x, int32_t y, int32_t* record, int32_t* column);
