// Interpolation in the coil tables of the technical data: rows of floats
// whose first value is x.
#pragma once

#include <stdint.h>

// Sorts the count rows (stride floats each) by x in descending order, in
// place, rows whose x differ by less than 0.1 counting as equal, and
// interpolates the value of the column at x linearly between the rows
// around it (the end row's value outside them). 0 for no rows.
float coil_table_value(float* rows, int16_t count, int stride, int column, float x);
