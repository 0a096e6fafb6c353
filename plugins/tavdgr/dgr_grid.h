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

// Round steps of a linear axis (dgr_nice_steps); an empty range gives one
// unit from a.
struct dgr_linearsteps {
    double start = 0, end = 1, step = 1;
    int decimals = 0;
};
dgr_linearsteps dgr_linear_steps(double a, double b);
// The top of the x name under linear axes: a row under the frame, or
// clear of the x labels where they are higher than that row.
int dgr_linear_xname_top(HDC dc, const dgr_axestype* axes);
// The frame of linear axes with a grid line and a label at every step, the
// x name under the frame and the y name left of it; labels that would run
// into their neighbours (a diagram drawn small) stand only every few steps.
void dgr_linear_grid(HDC dc, const dgr_axestype* axes, const dgr_linearsteps& x, const dgr_linearsteps& y,
                     const char* xname, const char* yname);
