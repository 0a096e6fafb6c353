/*
 * Draws sound level against airflow on linear axes, one curve for each of the chosen pressures.
 * The curves are computed first, because their lowest and highest levels decide the y axis; then
 * come the title, the grid and the lines. Labels wait until all curves are drawn, so that
 * dgr_spread_labels can move them apart together. The shared axes are left with the linear range
 * in the user's units.
 */
#include "dgr_lpadiagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "acoustics/qpca_lw.h"
#include "dgr_axes.h"
#include "dgr_grid.h"
#include "dgr_header.h"
#include "dgr_state.h"
#include "fonts/qa_label.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "units/qa_units.h"

namespace dgr_lpadiagram_detail {

const int kUnitPressure = 10, kUnitAirflow = 12, kUnitLpa = 28;

struct Curve {
    float pressure;
    float lpa[DGR_LPA_STEPS];
};

// Samples the level at evenly spaced airflows in the user's unit, converted back to SI for the
// calculation. The right end itself is not sampled: the last point lies one step before it. A
// level of 0 marks an airflow without a result.
Curve computeCurve(const qpca_flowdatatype& fd, const qpca_ductsizetype& duct, float pressure, const dgr_linearsteps& x)
{
    Curve c{pressure, {}};
    const double dx = (x.end - x.start) / DGR_LPA_STEPS;
    for (int i = 0; i < DGR_LPA_STEPS; ++i) {
        const float q = unit_trans(kUnitAirflow, static_cast<float>(x.start + i * dx), 1);
        qpca_lwspectrumtype lw{};
        c.lpa[i] = qpca_lw(&fd, q, pressure, &lw, &duct) == QPCA_LW_DONE ? qpca_LpA(&lw) : 0;
    }
    return c;
}

std::string unitLabel(int property)
{
    char label[64] = "";
    unit_get_label(property, label);
    return label;
}

void textAt(HDC dc, int x, int y, const char* s, UINT align)
{
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, s, static_cast<int>(std::strlen(s)));
}

} // namespace dgr_lpadiagram_detail

// Moves labels down until neighbours are at least 25 apart, changing heights in place while the
// caller's order stays. Heights of 100 and 110 become 100 and 125 after 15 rounds, which is the
// return value. A return of 100 means the limit was reached, and some labels may still be closer.
int dgr_spread_labels(int* heights, int count)
{
    std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [heights](int a, int b) { return heights[a] < heights[b]; });
    int rounds = 0;
    for (; rounds < 100; ++rounds) {
        bool moved = false;
        for (size_t i = 1; i < order.size(); ++i)
            if (heights[order[i]] - heights[order[i - 1]] < 25) {
                ++heights[order[i]];
                moved = true;
            }
        if (!moved)
            break;
    }
    return rounds;
}

void dgr_draw_lpa_airflow_diagram(HDC dc)
{
    using namespace dgr_lpadiagram_detail;
    dgr_axestype& a = dgr_state.axes;
    const dgr_linearsteps x = dgr_linear_steps(unit_trans(kUnitAirflow, dgr_state.qvmin, 0), unit_trans(kUnitAirflow, dgr_state.qvmax, 0));

    // A copy, so that putting the second set of points in place for radiated sound leaves the
    // shared flow data unchanged.
    qpca_flowdatatype fd = dgr_state.flowdata;
    if (dgr_state.radiated) {
        std::memcpy(fd.points, fd.points2, sizeof fd.points);
        fd.npoints = fd.npoints2;
    }
    const qpca_ductsizetype duct{static_cast<int16_t>(dgr_state.size2 > 0 ? 1 : 0), dgr_state.size1,
                                 dgr_state.size2 > 0 ? dgr_state.size2 : dgr_state.size1};
    std::vector<Curve> curves;
    // These starting values make the axis begin at 50 or lower and end at 30 or higher. Levels
    // from 37 to 62 give an axis from 30 to 70. Zeros are kept out of the minimum because they
    // stand for missing results.
    float lowest = 50, highest = 30;
    for (int i = 0; i < dgr_state.dpcount && i < DGR_LPA_CURVES; ++i) {
        curves.push_back(computeCurve(fd, duct, dgr_state.dpvalues[i], x));
        for (float l : curves.back().lpa) {
            if (l != 0)
                lowest = std::min(lowest, l);
            highest = std::max(highest, l);
        }
    }
    if (lowest <= 0)
        lowest = 0.001f;
    const dgr_linearsteps y = dgr_linear_steps(std::floor(lowest / 10) * 10, std::ceil(highest / 10) * 10);
    dgr_axes_set_linear(&a, static_cast<float>(x.start), static_cast<float>(y.start), static_cast<float>(x.end),
                        static_cast<float>(y.end));
    if (!dgr_state.bare)
        dgr_title_box(dc);
    dgr_linear_grid(dc, &a, x, y, unitLabel(kUnitAirflow).c_str(), unitLabel(kUnitLpa).c_str());

    std::vector<int> labelHeights;
    std::vector<std::pair<int, std::string>> labels;
    const double dx = (x.end - x.start) / DGR_LPA_STEPS;
    for (const Curve& c : curves) {
        int c4[4];
        bool drawn = false;
        POINT end{0, 0};
        qapen_select(dc, "DPDG_B");
        for (int i = 1; i < DGR_LPA_STEPS; ++i) {
            // A point without a level leaves a gap in the curve instead of a line down to zero.
            if (c.lpa[i - 1] <= 0 || c.lpa[i] <= 0)
                continue;
            const float x1 = static_cast<float>(x.start + (i - 1) * dx), x2 = static_cast<float>(x.start + i * dx);
            if (dgr_clip_coords(&a, x1, c.lpa[i - 1], x2, c.lpa[i], c4) < 0)
                continue;
            MoveToEx(dc, c4[0], c4[1], nullptr);
            LineTo(dc, c4[2], c4[3]);
            end = POINT{c4[2], c4[3]};
            drawn = true;
        }
        // A curve with no visible piece gets no label. Both label lists grow together below, so
        // that one index fits both.
        if (!drawn)
            continue;
        char s[96];
        std::snprintf(s, sizeof s, "%s %0.0f %s", dgr_state.pressurekind != 0 ? "@dp@btot" : "@dp@bst",
                      unit_trans(kUnitPressure, c.pressure, 0), unitLabel(kUnitPressure).c_str());
        labels.emplace_back(end.x + 15, s);
        labelHeights.push_back(end.y);
    }
    dgr_spread_labels(labelHeights.data(), static_cast<int>(labelHeights.size()));
    for (size_t i = 0; i < labels.size(); ++i)
        qa_drawlabelw(dc, labels[i].first, labelHeights[i], labels[i].second.c_str(), "DPDG_TBT", "DPDG_TIX",
                      TA_LEFT | TA_TOP);
}
