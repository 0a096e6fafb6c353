/*
 * Fills lwt_state.rows with operating points and their sound. lwt_table_rows uses the product's
 * own airflow and pressure lists if both exist; otherwise it checks the curve points and picks a
 * method by curve type, either solving for fixed target levels or running through a grid. The rows
 * go in through addRow, which asks the curve model for the band levels, so dpdata must be loaded
 * before. NR and NC are added in a final pass.
 */
#include "lwt_rows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "interp/qpca_interp.h"
#include "language/qlg_message.h"
#include "lwt_model.h"
#include "lwt_state.h"
#include "plg_dpdata.h"
#include "plg_ratings.h"

namespace lwt_rows_detail {

// Limits the curves that are tabulated; damperRows may collect more than this.
enum { MAX_DAMPER_CURVES = 10 };

// False means the table is full, and callers stop there, keeping the rows they have. A given lpa
// is stored as it is, so a row solved for 30 shows exactly 30; with a null pointer the level is
// calculated from the bands, which is why lwtdp_lw runs first.
bool addRow(float q, float p, const float* lpa, float position)
{
    if (lwt_state.nrows >= LWT_MAX_ROWS)
        return false;
    lwt_rowtype& row = lwt_state.rows[lwt_state.nrows++];
    row.airflow = q;
    row.staticpressure = p;
    row.shownpressure = lwt_shown_pressure(q, p);
    row.position = position;
    lwtdp_lw(q, p, row.lw);
    row.lpa = lpa != nullptr ? *lpa : dgr_lpa(row.lw);
    return true;
}

// Airflow is the outer loop, so the rows of one airflow stand together.
void gridRows(const float* airflows, int nq, const float* pressures, int np)
{
    for (int i = 0; i < nq; ++i)
        for (int j = 0; j < np; ++j)
            if (!addRow(airflows[i], pressures[j], nullptr, LWT_NO_POSITION))
                return;
}

std::vector<float> steps(float first, float last, float step)
{
    std::vector<float> values;
    // The 0.001 keeps the last value in when repeated adding overshoots slightly: 25 to 40 by 5
    // gives 25, 30, 35, 40.
    for (float t = first; t <= last + 0.001f; t += step)
        values.push_back(t);
    return values;
}

// Targets of the families that fix them; empty for the others.
std::vector<float> familyTargets()
{
    if (lwt_state.hood)
        return steps(25, 55, 5);
    if (lwt_state.meztable)
        return steps(15, 35, 5);
    if (lwt_state.qewtable)
        return steps(30, 70, 10);
    return {};
}

// Later code divides by a power of qv and inverts the curve, so values near zero are refused. The
// first bad point is reported and the table stays empty.
bool pointsAreGood()
{
    for (int i = 0; i < dpdata.npoints; ++i) {
        if (dpdata.points[i].qv < 1e-6f) {
            qlg_qamsg_info(nullptr, 26120, "Erroneus qv value\r\nin qvdplwpoint !");
            return false;
        }
        if (dpdata.points[i].dp < 1e-6f) {
            qlg_qamsg_info(nullptr, 26121, "Erroneus dp value\r\nin qvdplwpoint !");
            return false;
        }
    }
    return true;
}

void referenceRows()
{
    const float n = dpdata.n;
    // The reference point fixes the one curve dp = k * qv^n. With n = 2 and a reference of 100 at
    // 50, k = 0.005, so a point at qv = 200 gets dp = 200, whatever its own dp says.
    const float k = dpdata.ref[1] / std::pow(dpdata.ref[0], n);
    std::vector<dgr_curvepoint> table(static_cast<size_t>(dpdata.npoints));
    for (int i = 0; i < dpdata.npoints; ++i) {
        table[i].curve = 0;
        table[i].coefficient = k;
        table[i].dp = k * std::pow(dpdata.points[i].qv, n);
        std::copy(dpdata.points[i].lw, dpdata.points[i].lw + QPCA_BANDS, table[i].lw);
    }
    std::vector<float> targets = familyTargets();
    if (targets.empty()) {
        targets = {25, 30, 35, 40};
        if (lwt_state.boostwritten)
            targets.insert(targets.end(), {50, 60, 70});
    }
    for (float t : targets) {
        const float p = dgr_dp_at_lpa(static_cast<int16_t>(table.size()), table.data(), t, 0);
        // A pressure below 1e-4 is taken as no solution and the target is skipped. Otherwise the
        // curve is inverted for the airflow: with k = 0.005 and n = 2, p = 50 gives 100.
        if (p >= 1e-4f && !addRow(std::pow(p / k, 1.0f / n), p, &t, LWT_NO_POSITION))
            return;
    }
}

void damperRows()
{
    const float n = dpdata.n;
    std::vector<dgr_curvepoint> table(static_cast<size_t>(dpdata.npoints));
    std::vector<float> coefficients;
    std::vector<int> sizes;
    float lowest = 1e9f;
    for (int i = 0; i < dpdata.npoints; ++i) {
        const qpca_qvdplwpointtype& pt = dpdata.points[i];
        // Points are stored curve after curve with rising dp, so a drop opens a new curve: 20, 50,
        // 100, 30, 80 makes one of three points and one of two.
        if (i == 0 || pt.dp < dpdata.points[i - 1].dp) {
            // The finished curve is checked when the next begins. A curve of one point ends the
            // whole method before a row is added.
            if (!sizes.empty() && sizes.back() == 1) {
                const qpca_qvdplwpointtype& single = dpdata.points[i - 1];
                qlg_gwmsg_infof(nullptr, 26111, "Only 1 point in curve", " %0.0f/%0.0f", single.qv, single.dp);
                return;
            }
            if (coefficients.size() == DPDATA_MAX_CURVES)
                break;
            // The first point of a curve sets the coefficient for all its points.
            coefficients.push_back(pt.dp / std::pow(pt.qv, n));
            sizes.push_back(0);
        }
        ++sizes.back();
        table[i].curve = static_cast<int16_t>(coefficients.size() - 1);
        table[i].coefficient = coefficients.back();
        table[i].dp = pt.dp;
        std::copy(pt.lw, pt.lw + QPCA_BANDS, table[i].lw);
        lowest = std::min(lowest, dgr_lpa(pt.lw));
    }
    // No further drop follows the last curve, so it needs its own check.
    if (!sizes.empty() && sizes.back() == 1) {
        const qpca_qvdplwpointtype& single = dpdata.points[dpdata.npoints - 1];
        qlg_gwmsg_infof(nullptr, 26111, "Only 1 point in curve", " %0.0f/%0.0f", single.qv, single.dp);
        return;
    }
    std::vector<float> targets = familyTargets();
    // The quietest point chooses the range: 28 rounds down to 25 and gives 25 to 40, while 31
    // rounds down to 30 and gives 30 to 50.
    if (targets.empty())
        targets = std::floor(lowest / 5) * 5 < 30 ? steps(25, 40, 5) : steps(30, 50, 5);
    const int curves = std::min<int>(static_cast<int>(coefficients.size()), MAX_DAMPER_CURVES);
    for (int c = 0; c < curves; ++c)
        for (float t : targets) {
            const float p =
                dgr_dp_at_lpa(static_cast<int16_t>(table.size()), table.data(), t, static_cast<int16_t>(c));
            if (p < 1e-4f)
                continue;
            const float q = std::pow(p / coefficients[c], 1.0f / n);
            float position = LWT_NO_POSITION;
            float found = 0;
            const int16_t at = lwtdp_position_at(q, p, &found);
            // Codes 1 and -1 lie beyond the table and still carry its end position; -4 and -5
            // leave the row without one.
            if (at >= -1 && at <= 1)
                position = found;
            if (!addRow(q, p, &t, position))
                return;
        }
}

void rangeRows()
{
    const float pressures[] = {100, 250, 500, 750};
    const float lo = dpdata.qvmin, hi = dpdata.qvmax;
    // Four airflows from the lower to the upper limit, with inner ones at 33 and 66 of 100, make
    // 16 rows with the four pressures.
    const float airflows[] = {lo, qpca_linlog_interp(0, 100, 33, lo, hi), qpca_linlog_interp(0, 100, 66, lo, hi), hi};
    gridRows(airflows, 4, pressures, 4);
}

} // namespace lwt_rows_detail

float lwt_shown_pressure(float airflow, float staticpressure)
{
    if (!lwt_state.conversion || lwt_state.pressurekind == 0)
        return staticpressure;
    // A velocity flow data has no outlet area: its value is the velocity itself.
    if (!lwt_state.velocity && lwt_state.outletarea < 1e-8f)
        return staticpressure;
    // Example for a duct: airflow 100 and area 0.02 give v = 5 and 0.6 * 25 = 15, so a static 50
    // is shown as 65, or as 35 when pressurekind is -1.
    const float v = lwt_state.velocity ? airflow : airflow / 1000.0f / lwt_state.outletarea;
    const float k = lwt_state.pressurekind == 1 ? 0.6f : -0.6f;
    return staticpressure + k * v * v;
}

int16_t lwt_table_rows(void)
{
    using namespace lwt_rows_detail;
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Reset here because a retry in ombr_entry can come through a second time.
    lwt_state.nrows = 0;
    if (lwt_state.nairflows > 0 && lwt_state.npressures > 0) {
        gridRows(lwt_state.airflows, lwt_state.nairflows, lwt_state.pressures, lwt_state.npressures);
    } else if (pointsAreGood()) {
        switch (dpdata.type) {
        case DPDATA_REFERENCE:
        case DPDATA_REFERENCE_SIZED:
            referenceRows();
            break;
        case DPDATA_DAMPER:
        case DPDATA_DAMPER_SIZED:
            damperRows();
            break;
        case DPDATA_RANGE:
            rangeRows();
            break;
        // Other curve types give no rows, and lwt_draw_table then draws nothing.
        default:
            break;
        }
    }
    for (int r = 0; r < lwt_state.nrows; ++r) {
        lwt_state.rows[r].nr = dgr_nr(lwt_state.rows[r].lw);
        lwt_state.rows[r].nc = dgr_nc(lwt_state.rows[r].lw);
    }
    SetCursor(previous);
    return lwt_state.nrows;
}
