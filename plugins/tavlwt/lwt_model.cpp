/*
 * Answers what sound and which damper position belong to an airflow q and a pressure p, using the
 * shared curve data in dpdata. lwtdp_load has to fill dpdata before the other functions give
 * useful results. Reference curves are interpolated here, while other types pass to the common
 * dpdata_lw.
 */
#include "lwt_model.h"

#include <algorithm>
#include <cmath>

#include "interp/qpca_interp.h"
#include "language/qlg_message.h"
#include "plg_dpdata.h"

void lwtdp_load(const qpca_flowdatatype* fd)
{
    dpdata_use_second_set(false);
    dpdata_load(fd, 0, 0);
}

int16_t lwtdp_lw(float q, float p, float lw[QPCA_BANDS])
{
    const int16_t type = dpdata.type;
    // For the three types handled below, p has no influence on the sound.
    if (type != DPDATA_REFERENCE && type != DPDATA_REFERENCE_SIZED && type != DPDATA_NO_PRESSURE)
        return dpdata_lw(q, p, lw);
    // Cleared first, so the early returns below leave zeros rather than old values.
    std::fill(lw, lw + QPCA_BANDS, 0.0f);
    if (q < 0.001f || dpdata.notloaded)
        return -1;
    if (dpdata.npoints < 2)
        return -4;
    int ia = 0, ib = 0;
    const int16_t pair = dpdata_reference_pair(q, &ia, &ib);
    if (pair != 0)
        return pair;
    const qpca_qvdplwpointtype& a = dpdata.points[ia];
    const qpca_qvdplwpointtype& b = dpdata.points[ib];
    for (int k = 0; k < QPCA_BANDS; ++k)
        lw[k] = std::clamp(qpca_loglin_interp(a.qv, b.qv, q, a.lw[k], b.lw[k]), 3.0f, 99.0f);
    return 0;
}

int16_t lwtdp_airflow_range(float* minimum, float* maximum)
{
    *minimum = dpdata.notloaded ? 0.0f : dpdata.qvmin;
    *maximum = dpdata.notloaded ? 1.0f : dpdata.qvmax;
    return 0;
}

int16_t lwtdp_position_at(float q, float p, float* position)
{
    *position = 0;
    if (dpdata.notloaded) {
        qlg_qamsg_info(nullptr, 26119, "Error:DpData not initialized!");
        return 0;
    }
    if (q <= 0 || p <= 0)
        return -4;
    if (dpdata.type != DPDATA_DAMPER && dpdata.type != DPDATA_DAMPER_SIZED)
        return 0;
    const int rows = dpdata.nrows;
    if (rows <= 0 || dpdata.rows[0][1] <= 0)
        return -5;
    const float n = dpdata.n;
    // Along a curve p = k * q^n, so k alone places the point among the rows, whose coefficients
    // are expected to fall from first to last.
    const float k = p / std::pow(q, n);
    auto coefficient = [n](int r) { return dpdata.rows[r][2] / std::pow(dpdata.rows[r][1], n); };
    // One percent beyond either end still counts as inside; the clamp at the end then holds the
    // position to the table.
    if (k > 1.01f * coefficient(0)) {
        *position = dpdata.rows[0][0];
        return 1;
    }
    if (dpdata.rows[rows - 1][1] <= 0)
        return -5;
    if (k < coefficient(rows - 1) / 1.01f) {
        *position = dpdata.rows[rows - 1][0];
        return -1;
    }
    // A single row within 1 % of K has no neighbour to interpolate with.
    if (rows == 1) {
        *position = dpdata.rows[0][0];
        return 0;
    }
    int u = rows - 1;
    for (int r = 1; r < rows; ++r) {
        if (dpdata.rows[r][1] <= 0)
            return -5;
        if (coefficient(r) < k) {
            u = r;
            break;
        }
    }
    const float p1 = coefficient(u - 1) * std::pow(q, n);
    const float p2 = coefficient(u) * std::pow(q, n);
    const float s1 = dpdata.rows[u - 1][0];
    const float s2 = dpdata.rows[u][0];
    // Example with n = 2, q = 100, p = 50: rows at position 0 (coefficient 0.01) and 45 (0.0025)
    // give p1 = 100 and p2 = 25, and 50 lies halfway on the log scale, so s = 22.5. Nearly equal
    // pressures would divide by almost zero.
    float s = std::fabs(p1 - p2) < 0.001f
                  ? s2
                  : (s1 - s2) * (std::log10(p) - std::log10(p2)) / (std::log10(p1) - std::log10(p2)) + s2;
    // Positions may rise or fall along the table, so the limits are sorted first.
    const float lo = std::min(dpdata.rows[0][0], dpdata.rows[rows - 1][0]);
    const float hi = std::max(dpdata.rows[0][0], dpdata.rows[rows - 1][0]);
    *position = std::clamp(s, lo, hi);
    return 0;
}
