// The engineering-view page: its header band, the window-less drawing of
// the room below it with the drawing's pens and fonts, the named fonts and
// pens of the data tables, and the ETO mark.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "drawing/control/qd_handle.h"

enum {
    ENGVIEW_OBJ_ROOM = 1,    // room box and occupied zone
    ENGVIEW_OBJ_DIMS = 31,   // dimension lines
    ENGVIEW_OBJ_RULERS = 32, // floor rulers
    ENGVIEW_OBJ_GRID = 33,   // ceiling grid
    ENGVIEW_ETO_TEXT_ID = 24602,
};

// Rows of the header band by device class, case and panel airflow.
int engview_header_rows(void);
// The header band's height H: (rows + 1) x 40, (rows + 2) x 40 in boost mode.
int engview_header_height(void);
// The text height of the room drawing by the room and the view direction.
int engview_view_font_height(double length, double width, double height, const double viewdir[3]);
// Writes the ETO mark, centred at (x, y), in a pale blue rotated font.
void engview_eto_mark(HDC dc, int x, int y);
// Where the page's ETO mark stands.
int engview_eto_y(int header_height);
