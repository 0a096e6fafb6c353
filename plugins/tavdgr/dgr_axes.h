// The axes of a diagram: data ranges, the frame on the page, the mapping
// between them, and the clipping of lines to the frame.
#pragma once

#include <windows.h>

#include <stdint.h>

enum {
    DGR_NAME_SIZE = 20,
    DGR_TITLE_SIZE = 120,
};

// Extra scales around the frame (bit flags of dgr_axestype::extrascales).
enum {
    DGR_SCALE_MINMAX = 0x01,
    DGR_SCALE_VELOCITY = 0x02,
    DGR_SCALE_DM3S = 0x04,
    DGR_SCALE_M3H = 0x08,
    DGR_SCALE_LPA = 0x10,
    DGR_SCALE_ROOM = 0x20,
    DGR_SCALE_THROW = 0x40,
};

struct dgr_axestype {
    float xmin, ymin, xmax, ymax;
    uint8_t xlog, ylog;
    int16_t extrascales;
    char yname[DGR_NAME_SIZE];
    char yunit[DGR_NAME_SIZE];
    char title[DGR_TITLE_SIZE];
    int16_t left, top, right, bottom;
    int16_t xdecimals;
    int16_t yfontheight;
    int16_t rowheight;
    int16_t xlabelgap;
    int16_t ynamemargin;
    int16_t ylabelgap;
    float xfactor, yfactor;
    wchar_t xname[DGR_NAME_SIZE];
    uint8_t xdecimalsflag;
};

// Logical page coordinates of a data value, truncated to whole units.
int dgr_x_to_page(const dgr_axestype* axes, float x);
int dgr_y_to_page(const dgr_axestype* axes, float y);
// Set the ranges and the factors for the frame as it stands.
void dgr_axes_set_log(dgr_axestype* axes, float xmin, float ymin, float xmax, float ymax);
void dgr_axes_set_linear(dgr_axestype* axes, float xmin, float ymin, float xmax, float ymax);
void dgr_axes_get_range(const dgr_axestype* axes, float* xmin, float* ymin, float* xmax, float* ymax);
void dgr_axes_get_frame(const dgr_axestype* axes, RECT* frame);

// Draws the part of the segment (data values) inside the frame with the
// selected pen: -1 nothing inside, 0 drawn whole (a vertical segment clamped
// to the frame counts as whole), 1 cut.
int dgr_clip_line(const dgr_axestype* axes, HDC dc, float x1, float y1, float x2, float y2);
// As dgr_clip_line without drawing; the clipped ends in page units.
int dgr_clip_coords(const dgr_axestype* axes, float x1, float y1, float x2, float y2, int out[4]);
// Clips a polyline of page points to the frame in place: it ends where it
// first leaves the frame, and starts where it first enters it. Returns the
// number of points kept.
int dgr_clip_polyline(POINT* points, int count, const RECT* frame);

// Round steps of a linear axis from a to b: 0, or -1 when the range is
// empty.
int dgr_nice_steps(double a, double b, double* start, double* end, double* step, int* decimals);
