// Diagram scales: values mapped to logical drawing units on linear or
// logarithmic axes, the frame, titles, grid and labels of a diagram, and
// lines clipped to its plot.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <vector>

#include "tavqtd_api.h"

enum {
    QPDG_TITLE_SIZE = 20,   // x and y titles, their zero included
    QPDG_HEADING_SIZE = 80, // heading, its zero included
    QPDG_AREA = 10000,      // the default drawing area is 0, 0 to 10,000, 10,000
};

// A diagram scale, made by qpdg_scale_create and freed by qpdg_scale_release.
struct qpdg_scaletype {
    float xmin, ymin, xmax, ymax;    // axis ranges in the shown unit
    int16_t xwidth, xdecimals;       // x label field width in characters and decimals
    int16_t ywidth, ydecimals;       // the same for the y labels
    float xstep, ystep;              // grid step of a linear axis (0 on logarithmic axes)
    char xtitle[QPDG_TITLE_SIZE];    // under the plot
    char ytitle[QPDG_TITLE_SIZE];    // beside the plot, written upwards
    char heading[QPDG_HEADING_SIZE]; // above the plot
    uint8_t logx, logy;              // 1: logarithmic axis
    int16_t left, top, right, bottom;             // the drawing area, logical units
    int16_t plotleft, plottop, plotright, plotbottom; // the plot inside it
    int16_t headingfont, titlefont, labelfont;    // font heights
    int16_t headingoffset, xtitleoffset, xlabeloffset, ylabeloffset; // set by the layout
    int16_t xlabelmargin, ylabelmargin;
    int16_t linewidth;               // frame pen width
    float xscale, yscale;            // logical units per unit, or per decade on a logarithmic axis
    HDC dc;                          // the context of the current drawing
};

// One grid line of an axis: its value and whether it carries a label.
struct qpdg_gridmark {
    float value;
    bool label;
};

// A new scale laid out for the area 0, 0, 10,000, 10,000; null when memory
// runs out. A title of 20 characters or more, or a heading of 80 or more, is
// left empty. Free it with qpdg_scale_release.
TAVQTD_INTERNAL qpdg_scaletype* qpdg_scale_create(bool logx, bool logy, float xmin, float ymin, float xmax,
                                                  float ymax, float xstep, float ystep, int16_t xwidth,
                                                  int16_t xdecimals, int16_t ywidth, int16_t ydecimals,
                                                  const char* xtitle, const char* ytitle, const char* heading);
// Lays the scale out for an area; an area narrower or lower than 50 units is
// refused (false) and the layout kept.
TAVQTD_INTERNAL bool qpdg_scale_layout(qpdg_scaletype* scale, int left, int top, int right, int bottom);
TAVQTD_INTERNAL void qpdg_scale_ranges(const qpdg_scaletype* scale, float* xmin, float* ymin, float* xmax,
                                       float* ymax);
// Logical coordinates of values.
TAVQTD_INTERNAL int qpdg_scale_x(const qpdg_scaletype* scale, float x);
TAVQTD_INTERNAL int qpdg_scale_y(const qpdg_scaletype* scale, float y);
// The segment between two value points in logical units, clipped to the
// plot; false when none of it lies in the plot.
TAVQTD_INTERNAL bool qpdg_scale_clip(const qpdg_scaletype* scale, float x1, float y1, float x2, float y2, POINT* a,
                                     POINT* b);
// Draws the segment between two value points, clipped to the plot, with the
// selected pen.
TAVQTD_INTERNAL void qpdg_scale_line(qpdg_scaletype* scale, HDC dc, float x1, float y1, float x2, float y2);
// Draws the frame, heading, titles, grid lines and (when asked) the labels.
TAVQTD_INTERNAL void qpdg_scale_draw(qpdg_scaletype* scale, HDC dc, bool labelx, bool labely);
// Grid lines of a logarithmic or linear axis from min to max, in drawing
// order.
TAVQTD_INTERNAL std::vector<qpdg_gridmark> qpdg_scale_log_marks(float min, float max);
TAVQTD_INTERNAL std::vector<qpdg_gridmark> qpdg_scale_linear_marks(float min, float max, float step);
TAVQTD_INTERNAL void qpdg_scale_release(qpdg_scaletype* scale);
