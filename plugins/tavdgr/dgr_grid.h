// Logarithmic grids: per decade the lines at the whole multiples, the half
// steps between the lower ones and the fifths of the second, thick and
// labelled at 1, 2, 3, 5 and 10.
#pragma once

#include <windows.h>

#include "dgr_axes.h"

// The grid across the frame on the x axis, labels in the named font with the
// axes' x decimals below the frame.
void dgr_log_grid_x(HDC dc, const char* font, const dgr_axestype* axes);
// The grid on the y axis, labels in "DPDG_YN" left of the frame.
void dgr_log_grid_y(HDC dc, const dgr_axestype* axes);
// The same grids with the labels' font and decimals of the caller.
void dgr_log_grid(HDC dc, const dgr_axestype* axes, bool xaxis, const char* font, int decimals);
