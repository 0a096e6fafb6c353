// The pressure-drop diagram's curves: the reference curve, the damper
// curves, the k-lines of a measured-pressure diagram, and the LpA marks and
// lines.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dgr_axes.h"
#include "plg_ratings.h"

enum { DGR_MAX_TABLE = 30, DGR_MAX_CURVES = 20, DGR_LINE_POINTS = 10, DGR_SMOOTH_POINTS = 200 };

// The pressure the diagram shows: the static pressure, or the total
// pressure at that airflow when the diagram shows total pressure.
float dgr_shown_pressure(float airflow, float pressure);
// A light-grey circle (the brush selected) at the point with its LpA
// "offset" units right of and below it; nothing outside the axes' ranges.
void dgr_lpa_mark(HDC dc, const dgr_axestype* axes, float airflow, float pressure, float lpa, int offset);
// Header, frame and scales, then the curves of the loaded product.
void dgr_draw_dp_diagram(HDC dc);
// The LpA search table of the model's points for the curve type; the number
// of curves (or airflow groups) into curves. -1 after a point with an
// airflow or pressure below 1e-6.
int dgr_curve_table(dgr_curvepoint table[DGR_MAX_TABLE], int* curves);
// The qv(dpm) title of the measurement kind.
void dgr_dpm_title(int16_t kind, int16_t size2, char* out, int size);
