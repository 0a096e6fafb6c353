// The edit parameter value dialog (232) of the order row dialog: a numeric
// parameter within its range and step.
#pragma once

#include <windows.h>

#include <string>

// A parameter's range as the product configuration gives it.
struct ord_paramrangetype {
    double minimum;
    double maximum;
    double step;
};

// The range as the dialog shows it, e.g. "100,150,200...,500".
std::string ord_param_range_text(const ord_paramrangetype& range);
// The entered value clamped to the range and, for a step above 0, rounded
// to a multiple of the step.
double ord_param_round(const ord_paramrangetype& range, double value);
// Dialog 232: 0 with the new value, -1 when cancelled.
int ord_param_value_dlg(HWND owner, const ord_paramrangetype& range, double* value);
