// The search of the quick selection within a product family: the opening
// at which a candidate meets the criteria of the state (bisections), the
// capacity of a beam result, the number of combinations a search visits and
// the ordering of the results.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "gwarray.h"
#include "dialogs/quickselect/qsel_types.h"
#include "records/qpca_flowdata.h"

// Damper modes of qsel_damper_search.
enum {
    QSEL_DAMPER_NONE = 0,
    QSEL_DAMPER_PLENUM = 1,   // the plenum's damper
    QSEL_DAMPER_TWO = 2,      // a product with two dampers
};

// The smaller and the larger adjustment value of the first and the last row
// of the flow data's adjustment table; both QSEL_NONE when it is empty.
void qsel_opening_range(const qpca_flowdatatype* fd, float* lo, float* hi);
// v rounded half up to the decimals.
float qsel_round_to(float v, int16_t decimals);
// The opening of a non-beam candidate (code, plenum code and airflow of the
// result set) at which the criteria of qsel_st hold: 1 with adjustment,
// damper position, pressures, level and over-filter flag in the result,
// else 0.
int qsel_damper_search(const qpca_flowdatatype* fd, int16_t dampermode, qsel_resulttype* r);
// The same for a beam (AQ position or damper position).
int qsel_beam_search(const qpca_flowdatatype* fd, qsel_resulttype* r);
// Capacity of a beam result with the design data: 0 with the result's
// design data completed, or -1 when the water data lie out of the product's
// ranges or the calculation fails.
int qsel_beam_capacity(const qsel_designdatatype* design, qsel_resulttype* r);

// Combinations the selections of qsel_st make a search visit.
int32_t qsel_combination_count(void);

// Difference of a and b under the sort key (0 to 9): below 0, 0 or above 0.
int qsel_compare_results(const qsel_resulttype* a, const qsel_resulttype* b, int16_t key);
// Sorts an array of qsel_resulttype ascending by the key.
void qsel_sort_results(gwarray* results, int16_t key);
// The sort keys of the result list's columns, in column order, for the
// state's product (the columns the dialog makes): their count.
int32_t qsel_column_keys(int16_t* keys, int32_t size);
// The sort key of a column of the result list; -1 beyond the last column.
int16_t qsel_column_key(int32_t column);
