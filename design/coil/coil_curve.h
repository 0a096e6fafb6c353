// Coil curves: segments of formula kinds 1 to 8 over a range of x, read
// from their stored bytes and evaluated.
#pragma once

#include <stdint.h>

#include "coil/coil_types.h"

// The value of the curve's first count segments at x (count bounded to 8).
// With first_only segment 0 is used without clamping x; otherwise the first
// segment that is empty or holds x, else the end segment at its end of the
// range. 0 when no segment applies or the value is not finite.
double coil_curve_eval(const coil_curvetype* curve, int16_t count, double x, int first_only);
// x raised to the power: whole powers by repeated squaring (a negative one
// gives the reciprocal), fractional ones with pow.
double coil_power_of(double x, double power);
// Decodes count stored segments from bytes (size bytes) into the curve at
// their byte offsets. The count used: bounded to 8 and to what size holds;
// 0 (the curve missing, zeroed) when a segment's range is reversed or any
// value is not a number.
int16_t coil_curve_from_bytes(const uint8_t* bytes, int size, int count, coil_curvetype* curve);
