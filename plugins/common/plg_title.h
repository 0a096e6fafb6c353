// A drawn table's title kept inside its table: drawn in the table's title
// font, or smaller where the text would run past the table's edges.
#pragma once

#include <windows.h>

#include <stdint.h>

// The largest Arial height from largest down to 11 at which the text is at
// most width wide; 10 when none is.
int16_t plg_fit_height(const char* text, int width, int16_t largest);
// Draws the title centred on x with its top at y (recorded as drawn): in the
// named font when it fits the width there, else in an Arial of the height
// plg_fit_height gives from the named font's height down.
void plg_draw_title(HDC dc, int x, int y, int width, const char* title, const char* font);
