#include "dgr_opening.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "beams/qpbe_airflow.h"
#include "db/qtd_database.h"
#include "dgr_axes.h"
#include "dgr_fit.h"
#include "dgr_grid.h"
#include "dgr_header.h"
#include "dgr_params.h"
#include "dgr_state.h"
#include "fonts/qa_label.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"
#include "plg_product.h"
#include "pressure/qpca_dpconv.h"
#include "units/qa_units.h"

namespace dgr_opening_detail {

const int kUnitPressure = 10, kUnitAirflow = 12;

// Airflow at pressure p from the flow data's reference point, the point's
// pressure first turned into the kind the diagram shows. Flow data without a
// usable reference point (damper curves) give 0 and set *unsupported.
float airflowAt(const qpca_flowdatatype& fd, float p, bool* unsupported)
{
    const bool referenceCurve = fd.conntype == 10 || fd.conntype == 11;
    if (!referenceCurve || fd.nadjpoint < 1 || !(fd.adjpoint[0] > 0)) {
        *unsupported = true;
        return 0;
    }
    const float q = fd.adjpoint[0];
    float pref = fd.adjpoint[1];
    const bool totalData = fd.duct.type >= 100, totalDiagram = dgr_state.pressurekind != 0;
    if (totalData && !totalDiagram)
        pref = qpca_dptot_to_dpst(&fd, q, pref);
    else if (!totalData && totalDiagram)
        pref = qpca_dpst_to_dptot(&fd, q, pref);
    const float n = fd.dpexponent > 0 ? fd.dpexponent : 2.0f;
    const float k = pref / std::pow(q, n);
    return k > 0 && p > 0 ? std::pow(p / k, 1 / n) : 0;
}

std::string text(int32_t number, const char* fallback)
{
    char buffer[160];
    qlg_copy_def(buffer, number, sizeof buffer, fallback);
    return buffer;
}

struct LegendRow {
    const char* pen;
    int32_t number;
    const char* fallback;
};
const LegendRow kLegend[] = {{"DPDG_C", 20026, "Chamber 1 opening (unuccupied & occupied)"},
                             {"DPDG_B", 20028, "Chamber 2 opening (Boost)"}};

// The legend's rows stand under the x name, in the page's extra height:
// five scale rows under the frame would lie below the page's bottom. Drawn
// small, the rows keep clear of the x name and of each other.
struct LegendPlace {
    int top, step, height;
};

LegendPlace legendPlace(HDC dc, const dgr_axestype& a, const std::string& xname)
{
    const int h = qafont_Hmm10("DPDG_X");
    const int measured = static_cast<int>(dgr_text_size(dc, "DPDG_X", L"0").cy);
    const int belowName = dgr_linear_xname_top(dc, &a) + dgr_text_size(dc, "DPDG_XN", dgr_wide(xname.c_str())).cy + 2;
    const int top = std::max(a.bottom + a.rowheight + qafont_Hmm10("DPDG_XN") + 4, belowName);
    return LegendPlace{top, std::max(h + 2, measured), measured};
}

// The frame's bottom raised so that the x labels, the x name and the legend
// stay on the page.
void fitUnderTheFrame(HDC dc, dgr_axestype* a, const std::string& xname)
{
    const LegendPlace place = legendPlace(dc, *a, xname);
    const int below = place.top + place.step + place.height - a->bottom;
    const int bottom = static_cast<int>(dgr_page_area(dc).bottom);
    if (a->bottom + below > bottom)
        a->bottom = static_cast<int16_t>(bottom - below);
}

void legend(HDC dc, const dgr_axestype& a, const std::string& xname)
{
    const int x = a.left - a.ynamemargin;
    const int h = qafont_Hmm10("DPDG_X");
    const LegendPlace place = legendPlace(dc, a, xname);
    const int width = static_cast<int>(dgr_page_area(dc).right) - (x + 60);
    for (int i = 0; i < 2; ++i) {
        const int top = place.top + i * place.step;
        const int y = top + h / 2;
        qa_drawline(dc, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 50),
                    static_cast<int16_t>(y), kLegend[i].pen);
        const std::string t = text(kLegend[i].number, kLegend[i].fallback);
        dgr_text_fitted(dc, "DPDG_X", x + 60, top, TA_LEFT | TA_TOP, dgr_wide(t.c_str()), width);
    }
}

// The pressure by the curve's end: right of it, or left of it and below
// where the page ends first.
void pressureLabel(HDC dc, int x, int y, float pressure)
{
    wchar_t label[64];
    unit_set_wsz(label, 64, kUnitPressure, pressure, 1);
    const SIZE size = dgr_text_size(dc, "DPDG_X", label);
    const bool right = x + 5 + size.cx <= dgr_page_area(dc).right;
    SetTextAlign(dc, (right ? TA_LEFT : TA_RIGHT) | TA_TOP);
    TextOutW(dc, right ? x + 5 : x - 5, right ? y : y + 5, label, static_cast<int>(std::wcslen(label)));
}

} // namespace dgr_opening_detail

int dgr_opening_positions(float minimum, float maximum, float* step)
{
    const float width = maximum - minimum;
    *step = width > 50 ? 10.0f : (width > 30 ? 5.0f : 1.0f);
    if (!(width >= 0))
        return 0;
    return static_cast<int>(std::min<double>(DGR_OPENING_POSITIONS, std::floor(width) + 1));
}

void dgr_draw_opening_diagram(HDC dc)
{
    using namespace dgr_opening_detail;
    const int16_t handle = qtd_gethandle();
    float lo = 0, hi = 0;
    if (qpbe_get_aqpos_limits(handle, dgr_state.code, dgr_state.params, &lo, &hi) != 0) {
        qlg_gwmsg_info(dgr_state.parent, 1928, "VOJ data not found!");
        return;
    }
    float xstep = 1;
    const int count = dgr_opening_positions(lo, hi, &xstep);
    const float p = dgr_state.pressurekind != 0 ? dgr_state.totalpressure : dgr_state.pressure;

    char params[DGR_PARAMS_SIZE];
    std::memcpy(params, dgr_state.params, sizeof params);
    float table[DGR_OPENING_POSITIONS][2] = {};
    bool unsupported = false;
    for (int i = 0; i < count; ++i) {
        table[i][0] = lo + static_cast<float>(i);
        dgr_set_param_d(table[i][0]);
        qpbe_scopedset records;
        qpca_flowdatatype fd{};
        if (plg_find_flowdata(records, handle, dgr_state.family, dgr_state.code, dgr_state.subcode, dgr_state.params,
                              dgr_state.subparams, 0, &fd) == 0)
            table[i][1] = airflowAt(fd, p, &unsupported);
    }
    std::memcpy(dgr_state.params, params, sizeof params);
    // One box per drawing: every position of such a beam reads the same kind
    // of flow data.
    if (unsupported)
        qlg_gwmsg_info(dgr_state.parent, 26112, "Damper curve isn't supported with current calculation!");

    float qmin = 0, qmax = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const float q = unit_trans(kUnitAirflow, table[i][1], 0);
        qmin = any ? std::min(qmin, q) : q;
        qmax = any ? std::max(qmax, q) : q;
        any = true;
    }
    if (!any || !(qmax > qmin)) {
        qlg_gwmsg_info(dgr_state.parent, 26113, "Error in calculating airflow range!");
        return;
    }
    dgr_linearsteps y = dgr_linear_steps(qmin, qmax);
    if (qmin < y.start)
        y.start -= y.step;
    if (qmax > y.end)
        y.end += y.step;
    // The position axis runs between whole steps around the opening's range,
    // so its labels fall on round positions.
    dgr_linearsteps x;
    x.start = std::floor(lo / xstep) * xstep;
    x.end = std::ceil(hi / xstep) * xstep;
    x.step = xstep;
    dgr_axestype& a = dgr_state.axes;
    const std::string xname = text(20020, "Open %");
    fitUnderTheFrame(dc, &a, xname);
    dgr_axes_set_linear(&a, static_cast<float>(x.start), static_cast<float>(y.start), static_cast<float>(x.end),
                        static_cast<float>(y.end));
    if (!dgr_state.bare)
        dgr_title_box(dc);
    char unit[64] = "";
    unit_get_label(kUnitAirflow, unit);
    dgr_linear_grid(dc, &a, x, y, xname.c_str(), unit);

    const float middle = (lo + hi) / 2;
    for (int i = 1; i < count; ++i) {
        qapen_select(dc, table[i - 1][0] >= middle ? "DPDG_B" : "DPDG_C");
        dgr_clip_line(&a, dc, table[i - 1][0], unit_trans(kUnitAirflow, table[i - 1][1], 0), table[i][0],
                      unit_trans(kUnitAirflow, table[i][1], 0));
    }
    if (count > 0) {
        const float* last = table[count - 1];
        pressureLabel(dc, dgr_x_to_page(&a, last[0]), dgr_y_to_page(&a, unit_trans(kUnitAirflow, last[1], 0)), p);
    }
    legend(dc, a, xname);
}
