// Conversions of flow-data points.
#include "records/qpca_points.h"

#include <cmath>

// Converts flow-data points between byte bands and float bands, with the list conversion applying
// the single-point one to each entry.
void qpca_point_expand(const qpca_storedpointtype* stored, qpca_qvdplwpointtype* point)
{
    point->qv = stored->qv;
    point->dp = stored->dp;
    for (int b = 0; b < QPCA_BANDS; ++b)
        point->lw[b] = stored->lw[b];
}

void qpca_point_pack(const qpca_qvdplwpointtype* point, qpca_storedpointtype* stored)
{
    stored->qv = point->qv;
    stored->dp = point->dp;
    for (int b = 0; b < QPCA_BANDS; ++b) {
        const float level = point->lw[b];
        // Both tests come before the cast, since converting NaN or an oversized float to uint8_t
        // is undefined; 254.9 passes them and becomes 254.
        if (std::isnan(level) || level >= QPCA_NO_LEVEL)
            stored->lw[b] = QPCA_NO_LEVEL;
        else if (level < 0)
            stored->lw[b] = 0;
        else
            stored->lw[b] = static_cast<uint8_t>(level);
    }
}

int qpca_points_expand(const qpca_storedpointtype* stored, int n, qpca_qvdplwpointtype* out, int capacity)
{
    // Tested before the loop, so a refused list writes nothing.
    if (n < 0 || n > capacity)
        return -1;
    for (int i = 0; i < n; ++i)
        qpca_point_expand(&stored[i], &out[i]);
    return n;
}
