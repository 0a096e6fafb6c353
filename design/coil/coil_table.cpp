// Coil table interpolation.
#include "coil/coil_table.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "interp/qpca_interp.h"

// Sorts the table in the caller's own array, then scans the sorted copy for the two rows that
// bracket x and interpolates the column between them.
float coil_table_value(float* rows, int16_t count, int stride, int column, float x)
{
    if (!rows || count < 1 || stride < 1 || column < 0 || column >= stride) {
        return 0.0f;
    }
    std::vector<std::vector<float>> sorted;
    for (int i = 0; i < count; ++i) {
        sorted.emplace_back(rows + i * stride, rows + (i + 1) * stride);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::vector<float>& a, const std::vector<float>& b) {
        return static_cast<int>((b[0] - a[0]) * 10.0f) < 0;
    });
    for (int i = 0; i < count; ++i) {
        memcpy(rows + i * stride, sorted[i].data(), stride * sizeof(float));
    }
    // With x values 30, 20, 10 and x = 25, upper is row 0 and lower is row 1. Beyond either end
    // both land on the same end row, as they do on an exact hit.
    int upper = 0;
    for (int i = 0; i < count; ++i) {
        if (sorted[i][0] >= x) {
            upper = i;
        }
    }
    int lower = count - 1;
    for (int i = 0; i < count; ++i) {
        if (sorted[i][0] <= x) {
            lower = i;
            break;
        }
    }
    if (upper == lower) {
        return sorted[upper][column];
    }
    return qpca_linlin_interp(sorted[upper][0], sorted[lower][0], x, sorted[upper][column], sorted[lower][column]);
}
