// The main window's layout record, the tab state, and the arithmetic on
// them: the tab bar metrics, the view rectangles, the minimum width, tab
// rectangles and hit tests, the zoom maps and the two-line split of a tab
// text. Everything here is 16-bit integer arithmetic on given numbers, so it
// is computed without a window.
#pragma once

#include <windows.h>

#include <stdint.h>

enum {
    APP_MAX_TABS = 8,
    APP_MAX_SIDE_TABS = 16,
};

// View kinds of the main window.
enum {
    APP_VIEW_SEARCH = 2,
    APP_VIEW_PRODUCT = 3,
    APP_VIEW_SELECTED = 5,
    APP_VIEW_HELP = 6,
    APP_VIEW_ENGINEER = 11,
};

struct app_recttype {
    int16_t x, y, cx, cy;
};

struct app_layouttype {
    // Tab bar metrics (app_tab_metrics).
    int16_t tableft, tabtop, tabwidth, tabgap, tabheight;
    int16_t tabx[APP_MAX_TABS];
    int16_t sidetabwidth, sidetabheight, sidetabgap, sidecolgap;
    int16_t sidetaby[APP_MAX_SIDE_TABS];
    int16_t border;
    int16_t statusheight;
    // From the client rectangle (app_layout_compute).
    int16_t clientright, clientbottom;
    int16_t viewbottom, sidecolx, leftthird;
    app_recttype view;
    int16_t searchbottom;
    app_recttype find, tree, list;
    // Configuration panel values.
    int16_t rowstep, panelx0, panely0, dropwidth;
    app_recttype dots;   // the first "..." button
    app_recttype title;  // the panel's title rectangle
    int16_t cmdwidth, cmdheight, cmdtop;
};

struct app_tabstatetype {
    int16_t ntabs, curtab, reqtab;
    int16_t nsidetabs, cursidetab, reqsidetab;
    int16_t hovertab, hoversidetab;
    int16_t viewkind, sidetabkind;
};

// The layout and tab state of the main window.
app_layouttype& app_layout_record();
app_tabstatetype& app_tab_state();

// Tab bar metrics from the dialog base units and the status bar height
// (that of the bar + 2, or 0 without one).
void app_tab_metrics(app_layouttype& layout, int16_t baseX, int16_t baseY, int16_t statusHeight);
// The view rectangles from the client size, for a view kind, with or
// without side tabs; scrollWidth is the width of a vertical scroll bar.
void app_layout_compute(app_layouttype& layout, int16_t baseX, int16_t baseY, int16_t clientRight,
                        int16_t clientBottom, int16_t viewKind, bool sideTabs, int16_t scrollWidth);
// Right edge of the last of ntabs top tabs + 3 tab gaps + the side column.
int16_t app_min_width_of(const app_layouttype& layout, int16_t ntabs);
// Where the main window goes when its width is below the minimum: true
// with the new rectangle (x centred on the desktop, 0 when the desktop is
// narrower, y = 5, the given height); false when the width suffices.
bool app_fit_rect(int16_t width, int16_t height, int16_t minWidth, int16_t desktopWidth, RECT* out);
// The rectangle of top tab (side 0) or side tab (side 1) i; inset moves
// the left edge 4 pixels further left.
RECT app_tab_rect_of(const app_layouttype& layout, int side, int16_t index, int inset);
// Which tab a click at (x, y) chooses: 1 a top tab, 2 a side tab (index
// out), 0 none.
int app_tab_hit(const app_layouttype& layout, const app_tabstatetype& state, int x, int y, int16_t* index);
// The top tab and the side tab under a point, -1 when none.
int16_t app_tab_under(const app_layouttype& layout, const app_tabstatetype& state, int x, int y);
int16_t app_side_tab_under(const app_layouttype& layout, const app_tabstatetype& state, int x, int y);

// Zoom commands 180 to 185 and their percentages.
int16_t app_zoom_from_command(int command);
int app_zoom_to_command(int16_t zoom);

// Width in pixels of the first len characters of a text.
typedef int (*app_text_measure)(const wchar_t* text, int len, void* context);
// Splits a text into two lines that fit width (each cut to size - 1
// characters): the whole text on the first line when it fits; else the
// break at the blank the walk from the left chooses, or no break.
void app_split_two_lines_by(const wchar_t* text, int width, wchar_t* first, wchar_t* second, int size,
                            app_text_measure measure, void* context);
