// The list-box header control GWLBHDR: column titles over an owner-drawn
// list box, with column widths from weights, and the drawing of the list's
// items in those columns.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

enum { GW_LBHDR_MAX_COLUMNS = 30 };
enum { GW_LBHDR_TITLE_SIZE = 400 };
// Sent to a header with the new width in pixels (wParam): refits the
// columns and the font.
enum { GW_LBHDR_REFIT = WM_USER + 1 };
// Separators of a list item's text: between columns, and between a
// column's first and second line.
enum { GW_LBHDR_FIELD_SEP = 1, GW_LBHDR_LINE_SEP = 2 };

// Per-window record of a header, zero-filled at creation.
typedef struct gwlbheader {
    HFONT font;                                   // fitted fixed-pitch font, or null
    int32_t ncolumns;                             // at most GW_LBHDR_MAX_COLUMNS
    int32_t positions[GW_LBHDR_MAX_COLUMNS];      // column x in header pixels; the first is 0
    float fractions[GW_LBHDR_MAX_COLUMNS];        // position / header width at set-up
    wchar_t title[GW_LBHDR_TITLE_SIZE];           // titles split by '|', lines by '\\'
    int16_t guifont;                              // 1: default GUI font; 0: fitted "Courier New"
    int16_t totalweight;                          // sum of the column weights
    int16_t widetext;                             // 1: the list box holds wide texts
} gwlbheader;

// Registers the wide window class GWLBHDR for the module instance of gwinit;
// 0, or -1 when it cannot be registered.
int gwLBheader_registerclass(void);
// Record of a header window; null when the window is no GWLBHDR or has none.
// Valid until the window is destroyed.
gwlbheader* gwLBheader_record(HWND header);
// Sets up the header with the given id: one weight per column (a weight unit
// is one character of the fitted font), the titles, the font choice and
// whether the list box under it holds wide texts. 0; -1 (reported through
// gwerror with -99 for too many columns or a control of another class) for
// more than 30 columns, a missing control, another class or no record.
int gwLBheader_init_ext(HWND dlg, int id, const wchar_t* title, const uint8_t* weights, int32_t count,
                        int guifont, int widetext);
// gwLBheader_init_ext with the default GUI font and wide list texts.
int gwLBheader_init(HWND dlg, int id, const wchar_t* title, const uint8_t* weights, int32_t count);
// Column positions in the coordinates of the list box above which the header
// stands (id - 1), the column count, the font to draw with and the wide flag.
// 0; -1 with every output 0 when the control is missing, has no record or is
// of another class (the last reported through gwerror). Any output may be
// null; positions holds GW_LBHDR_MAX_COLUMNS entries.
int gwLBheader_getinfo(HWND dlg, int id, int32_t* positions, int32_t* count, HFONT* font, int32_t* wide);
// Draws one item of an owner-drawn list box in the columns of the header with
// the list box's id + 1; draw requests of other control types are ignored.
void gwLBheader_drawitem(HWND dlg, const DRAWITEMSTRUCT* item);
// Character width of the fitted font for a header width in pixels: the
// smaller of the horizontal dialog base unit and (width - 4 x columns) /
// total weight, at least 1.
int gwLBheader_charwidth(const gwlbheader* header, int32_t width);
// Shortens a text of 3 or more characters in place until it is narrower than
// width pixels in the device context's font (never below 2 characters); a
// shortened text ends in '>'.
void gwtext_fit(HDC dc, wchar_t* text, int32_t width);

#ifdef __cplusplus
}
#endif
