// The list window QLISTWND: a virtual grid of records and columns that asks
// its host for everything it shows and reports everything the user does,
// through one callback.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

// Style flags given at creation.
enum {
    QLW_MULTISELECT = 1,  // a selection flag per record
    QLW_DOUBLEHEIGHT = 2, // rows twice as high, a second text line per cell
    QLW_CELLMODE = 4,     // records are rows of cells; the current cell is the selection
    QLW_NOHEADER = 8,
    QLW_SUBCOLUMNS = 16,  // a second header row; sub-columns grouped under top columns
    QLW_NOVSCROLL = 32,
    QLW_HOSTCOLOURS = 64, // host text colours stay on selected rows
};

// Column flags.
enum {
    QLW_COL_SKIP = 1,      // skipped by clicks and by the left and right keys
    QLW_COL_OWNERDRAW = 2, // the host draws the cells (code 111)
};

// Callback codes.
enum {
    QLW_GETNREC = 101,
    QLW_GETTEXT = 102,
    QLW_DBLCLICK = 103,
    QLW_RBUTTON = 104,
    QLW_ENTER = 105,
    QLW_ESCAPE = 106,
    QLW_INSERT = 107,
    QLW_DELETE = 108,
    QLW_TITLECLICK = 109,
    QLW_TITLERCLICK = 110,
    QLW_DRAWCELL = 111,
    QLW_GETTEXT2 = 112,
    QLW_CLICK = 113,
    QLW_RCLICKEMPTY = 114,
    QLW_GETNCELL = 115,
    QLW_MAYSELECT = 116,
    QLW_GETTOOLTIP = 117,
    QLW_SCROLLED = 118,
    QLW_SEPARATOR = 119,
    QLW_CURCHANGED = 120,
    QLW_DESTROY = 999,
};

// Limits and text sizes.
enum {
    QLW_MAXCOLUMNS = 50,
    QLW_TITLE_SIZE = 80,      // a title line, wide characters with the terminating zero
    QLW_CELLTEXT_SIZE = 204,  // narrow cell text buffer (203 characters)
    QLW_CELLTEXTW_SIZE = 202, // wide cell text buffer (201 characters)
    QLW_TIPTEXT_SIZE = 2004,  // narrow tooltip buffer (2003 characters)
    QLW_TIPTEXTW_SIZE = 2002, // wide tooltip buffer (2001 characters)
    QLW_HANDLED_NOFOCUS = -99,
};

// Device context and cell rectangle handed to the host with code 111.
struct qlw_celldraw {
    HDC dc;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The host's function: (list window, code, a, b, c); a and b are usually a
// record and a column, c a text buffer (narrow for the ANSI callback, wide for
// the wide one) or a qlw_celldraw block.
typedef int32_t (*qlw_callback)(HWND list, int32_t code, int32_t a, int32_t b, void* c);

// Every function returns -1 (0 for counts and flags) for a window that is no
// list window.

// Creation.
// Registers QLISTWND for a module (its dialogs can then hold list windows); 0.
TAVAPI_CAPI int qlw_registerclass(HINSTANCE instance);
// A hidden child list window with a horizontal and (unless QLW_NOVSCROLL) a
// vertical scroll bar; null after "Cannot create listwindow".
TAVAPI_CAPI HWND qlw_init(HWND parent, int32_t x, int32_t y, int32_t width, int32_t height, qlw_callback callback,
                          uint32_t style);
TAVAPI_CAPI HWND qlw_init_wc(HWND parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             qlw_callback callback, uint32_t style);
// Turns a dialog control of class QLISTWND into a list window (one set up
// before hears code 999 and starts anew); -1 after the wrong-type message for
// a control of another class.
TAVAPI_CAPI int qlw_init_control(HWND control, qlw_callback callback, uint32_t style);
TAVAPI_CAPI int qlw_init_control_wc(HWND control, qlw_callback callback, uint32_t style);

// Columns.
// Appends a top column (width in dialog base units, two title lines cut to
// 79 characters); -1 when 50 exist.
TAVAPI_CAPI int qlw_init_column(HWND list, int32_t width, const char* title1, const char* title2, uint32_t flags);
TAVAPI_CAPI int qlw_init_column_wc(HWND list, int32_t width, const wchar_t* title1, const wchar_t* title2,
                                   uint32_t flags);
// Appends a displayed sub-column under top column parent - 1 (style 16); -1
// when 50 exist or the top column does not.
TAVAPI_CAPI int qlw_init_subcolumn_wc(HWND list, int32_t width, int32_t parent, const wchar_t* title1,
                                      const wchar_t* title2, uint32_t flags);
// Sets the number of displayed columns to 0 (the top columns stay defined).
TAVAPI_CAPI int qlw_delete_columns(HWND list);
TAVAPI_CAPI int qlw_get_nmb_of_columns(HWND list);
// A top column's width, flags and title lines (buffers of QLW_TITLE_SIZE;
// the narrow form takes 100 and 200 bytes).
TAVAPI_CAPI int qlw_get_column_info_wc(HWND list, int32_t column, int32_t* width, wchar_t* title1, wchar_t* title2,
                                       uint32_t* flags);
TAVAPI_CAPI int qlw_get_column_info(HWND list, int32_t column, int32_t* width, char* title1, char* title2,
                                    uint32_t* flags);
// Shows only the first n displayed columns (1 .. displayed columns).
TAVAPI_CAPI int qlw_set_showed_ncol(HWND list, int32_t n);
TAVAPI_CAPI int qlw_set_header_font(HWND list, HFONT font);
TAVAPI_CAPI int qlw_set_header_font2(HWND list, HFONT font);
// Row height in pixels; below 1 the default.
TAVAPI_CAPI int qlw_set_rowheight(HWND list, int32_t height);
// Sort marker on a column's title; a column below 0 removes it.
TAVAPI_CAPI int qlw_set_sort_column(HWND list, int32_t column, int32_t ascending);

// Start and refresh.
// Lays the columns out, reads the number of records and shows the list.
TAVAPI_CAPI int qlw_start(HWND list);
// Reads the number of records again after the host's data changed; keeps
// current and top record inside the records (current 0 in an empty list).
TAVAPI_CAPI int qlw_regen(HWND list, int32_t resetSelection);
// Header heights, boundaries and visible rows anew, after columns or fonts changed.
TAVAPI_CAPI int qlw_regen_columns(HWND list);
TAVAPI_CAPI int qlw_invalidate_rec(HWND list, int32_t record);

// Current record, cell and selection.
TAVAPI_CAPI int32_t qlw_get_current_rec(HWND list);
TAVAPI_CAPI int32_t qlw_get_current_col(HWND list);
// Makes an existing record current and scrolls it into view; -1 otherwise.
TAVAPI_CAPI int qlw_set_current_rec(HWND list, int32_t record);
TAVAPI_CAPI int qlw_set_current_col(HWND list, int32_t column);
// Cell mode: current record x columns + current column; -1 without one.
TAVAPI_CAPI int32_t qlw_get_current_cell(HWND list);
// Cell mode: a cell outside the cells makes no record current (column 0).
TAVAPI_CAPI int qlw_set_current_cell(HWND list, int32_t cell);
// Client rectangle of a cell of a visible row and a shown column; -1
// otherwise (a column scrolled out of view too).
TAVAPI_CAPI int qlw_get_cellrect(HWND list, int32_t record, int32_t column, RECT* rect);
TAVAPI_CAPI int qlw_rec_is_selected(HWND list, int32_t record);
TAVAPI_CAPI int32_t qlw_get_nmb_of_selected_recs(HWND list);
// Multi-select only: one record's flag; -1 otherwise.
TAVAPI_CAPI int qlw_set_select(HWND list, int32_t record, int32_t flag);
TAVAPI_CAPI int qlw_unselect_all(HWND list);
// Links two lists both ways: each follows the other's top, current record
// and selection after the user's input.
TAVAPI_CAPI int qlw_link_selections_and_hscrolls(HWND list1, HWND list2);

// Drawing and queries.
// While the list paints (inside codes 102, 111, 112): the cell's text colour;
// -1 at other times.
TAVAPI_CAPI int qlw_set_textcolor(HWND list, COLORREF colour);
// Draws the text with the context's alignment, cut from its end until it is
// at most width pixels wide; nothing when not one character fits.
TAVAPI_CAPI void qlw_write_txt(HDC dc, int32_t x, int32_t y, int32_t width, const char* text);
TAVAPI_CAPI void qlw_write_wtxt(HDC dc, int32_t x, int32_t y, int32_t width, const wchar_t* text);
// Copies text into out (size characters with the end) as it fits width
// pixels in the context's font: whole, or shortened at its end and closed
// with "..." so that a cut text never reads as a whole one (empty when not
// even the mark fits). 1 when shortened, 0 when whole, -1 without text or
// buffer.
TAVAPI_CAPI int qlw_fit_text_wc(HDC dc, const wchar_t* text, int32_t width, wchar_t* out, int32_t size);
// The pixel edges of a shown column (the boundaries its cells lie between);
// -1 when the column is not shown.
TAVAPI_CAPI int qlw_get_column_edges(HWND list, int32_t column, int32_t* left, int32_t* right);
// A list with sub-columns: the first title line of the group over a shown
// sub-column as the header draws it, over the shown part of the group and
// fitted to it (qlw_fit_text_wc), and that part's edges; -1 otherwise.
TAVAPI_CAPI int qlw_get_group_title_wc(HWND list, int32_t column, wchar_t* text, int32_t size, int32_t* left,
                                       int32_t* right);
// The text the host gives a cell: line 0 its first (or only) line, 1 the
// second line of a double-height list (empty in other lists). 0; 1 for a
// column the host draws itself (text empty); -1 for no such record, column
// or line.
TAVAPI_CAPI int qlw_get_celltext_wc(HWND list, int32_t record, int32_t column, int32_t line, wchar_t* text,
                                    int32_t size);
// 1 when the window's class is QLISTWND (any case), else 0.
TAVAPI_CAPI int qlw_window_is_qlw(HWND window);
