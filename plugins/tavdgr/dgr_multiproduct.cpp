/*
 * Draws several products into one logarithmic diagram of pressure over airflow. Each product is
 * loaded through the shared dgr_state and dpdata, reduced to a coefficient k of its power law and,
 * where LpA lines apply, a list of airflow, pressure and LpA points, and stored in the global
 * header and product array. The axis ranges grow with each accepted product unless the request
 * fixes them. Only after all products are taken are they sorted by coefficient and drawn, since
 * frame, labels and joining lines depend on the whole set. A load overwrites the shared state, so
 * what the drawing needs of a product has to be copied out before the next one.
 */
#include "dgr_multiproduct.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dgr_axes.h"
#include "dgr_dpdiagram.h"
#include "dgr_entry.h"
#include "dgr_grid.h"
#include "dgr_method.h"
#include "dgr_page.h"
#include "dgr_state.h"
#include "dgr_styles.h"
#include "fonts/qa_label.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "gwdraw.h"
#include "language/qlg_database.h"
#include "language/qlg_message.h"
#include "plg_dpdata.h"
#include "plg_module.h"
#include "units/qa_units.h"

dgr_mpheadertype dgr_mp_header;
dgr_mpproducttype dgr_mp_products[DGR_MP_PRODUCTS];

namespace dgr_multiproduct_detail {

// A field's text up to its terminator or its end.
template <size_t N>
std::string fieldText(const char (&field)[N])
{
    // The length is bounded by the field size because a full field has no terminator; a plain
    // string copy would run into the next field.
    return std::string(field, strnlen(field, N));
}

void presetHeader(const multiproduct_diagramtype* r)
{
    dgr_mpheadertype& h = dgr_mp_header;
    std::memset(&h, 0, sizeof h);
    std::memset(dgr_mp_products, 0, sizeof dgr_mp_products);
    h.lpamin = 25;
    h.lpamax = 40;
    h.lpastep = 5;
    // The range starts inside out, so the first product's minimum and maximum replace these values
    // whatever they are.
    h.qvmin = h.dpmin = 999999.875f;
    h.qvmax = h.dpmax = -999999.875f;
    if (r->pressuregiven) {
        h.pressurefixed = 1;
        h.dpmin = r->dpmin;
        h.dpmax = r->dpmax;
    }
    if (r->airflowgiven) {
        h.airflowfixed = 1;
        h.qvmin = r->qvmin;
        h.qvmax = r->qvmax;
    }
    // A request without a usable maximum or step keeps 25 to 40 in steps of 5. The step must be
    // positive, or the loop over the LpA levels would not advance.
    if (r->lpamax > 0.1f && r->lpastep > 0.1f) {
        h.lpamin = r->lpamin;
        h.lpamax = r->lpamax;
        h.lpastep = r->lpastep;
    }
    std::snprintf(h.title, sizeof h.title, "%s", fieldText(r->title).c_str());
}

// Solves p = k * q^n for k with the exponent of the product loaded last. A shown pressure of 40 at
// airflow 100 with n = 2 gives k = 0.004. An airflow of 0.1 or less gives 0, which later means
// that no line is drawn.
float coefficientAt(float q, float p)
{
    if (!(q > 0.1f))
        return 0;
    return dgr_shown_pressure(q, p) / std::pow(q, dpdata.n);
}

// Fills the product's LpA points from the curve table of the loaded data, so it must run before
// another product is loaded. Each requested level is turned into a pressure first, and the airflow
// then follows from the power law. Levels without a pressure are skipped, so two products may hold
// different levels.
void lpaPoints(dgr_mpproducttype* product, float k)
{
    dgr_curvepoint table[DGR_MAX_TABLE];
    int curves = 0;
    const int count = dgr_curve_table(table, &curves);
    product->lpacurves = curves;
    const dgr_mpheadertype& h = dgr_mp_header;
    if (count < 0 || !(h.lpastep > 0) || !(k > 0))
        return;
    const float n = dpdata.n;
    const bool damper = dgr_state.curvetype == DPDATA_DAMPER;
    if (damper) {
        // A damper curve other than the last that has exactly one point ends the work, leaving the
        // product without LpA points.
        for (int c = 0; c + 1 < curves; ++c)
            if (std::count_if(table, table + count, [c](const dgr_curvepoint& t) { return t.curve == c; }) == 1)
                return;
    } else {
        // Each point placed on the product's curve.
        for (int i = 0; i < count; ++i) {
            // The table's own pressures are replaced by those on the line p = k * q^n, so that the
            // points found later lie on the line that is drawn.
            table[i].coefficient = k;
            table[i].dp = k * std::pow(dpdata.points[i].qv, n);
        }
    }
    const int last = curves - 1;
    const dgr_curvepoint* lastCurve =
        std::find_if(table, table + count, [last](const dgr_curvepoint& t) { return t.curve == last; });
    // The extra 0.1 keeps the maximum itself in the loop despite rounding in the repeated
    // addition: 25 to 40 by 5 gives 25, 30, 35 and 40. The count check keeps a tiny step from
    // overrunning the array.
    for (float l = h.lpamin; l < h.lpamax + 0.1f && product->lpacount < DGR_MP_LPA_POINTS; l += h.lpastep) {
        float q = 0, p = 0, target = l;
        if (damper) {
            p = dgr_dp_at_lpa(static_cast<int16_t>(count), table, l, static_cast<int16_t>(last));
            if (p < 1e-7f || lastCurve == table + count)
                continue;
            // The airflow is read off the last damper curve, using the coefficient of that curve's
            // first table entry.
            q = std::pow(p / lastCurve->coefficient, 1 / n);
        } else {
            // Levels become whole numbers here; the 0.1 lets a sum such as 29.99 count as 30
            // instead of falling to 29.
            target = std::floor(l + 0.1f);
            p = dgr_dp_at_lpa(static_cast<int16_t>(count), table, target, 0);
            if (p < 1e-4f)
                continue;
            q = std::pow(p / k, 1 / n);
            p = k * std::pow(q, n);
        }
        float* point = product->lpa[product->lpacount++];
        point[0] = q;
        point[1] = p;
        point[2] = target;
    }
}

enum class Taken { accepted, refused, different };

// Loads one request entry and appends it to the product array. A refused entry is only left out,
// whereas a different pressure kind makes the caller stop taking products. The count goes up at
// the very end, so an entry turned down on the way occupies no slot.
Taken takeProduct(const multiproduct_entrytype& e, HWND owner)
{
    std::snprintf(dgr_state.code, sizeof dgr_state.code, "%s", fieldText(e.code).c_str());
    std::snprintf(dgr_state.params, sizeof dgr_state.params, "%s", fieldText(e.params).c_str());
    const dgr_method method = dgr_method_decode(e.method);
    // Variants 2 to 5 are the pressure diagram with pressure kind 1 and the three measured ones;
    // every other variant is refused.
    bool ok = !method.soundtest && method.variant >= 2 && method.variant <= 5;
    if (ok) {
        dgr_apply_variant(method.variant);
        ok = dgr_apply_kind(method.kind) == DGR_OK && dgr_load_with_retry(nullptr) == DGR_OK;
    }
    const int16_t type = dgr_state.curvetype;
    if (!ok || type == DPDATA_REFERENCE_SIZED || type == DPDATA_DAMPER_SIZED || type == DPDATA_RANGE) {
        qlg_gwmsg_infof(owner, 26115, "Illegal product data for the curve!", "\n%s", dgr_state.code);
        return Taken::refused;
    }
    dgr_mpheadertype& h = dgr_mp_header;
    // The first accepted product, not the first requested one, decides whether the diagram is
    // measured and has LpA lines.
    if (h.count == 0) {
        h.pressurekind = dgr_state.pressurekind;
        h.measured = dgr_state.measurement != 0;
        h.lpalines = h.pressurekind != 0 && !h.measured;
    } else if (std::abs(dgr_state.pressurekind) != std::abs(h.pressurekind)) {
        qlg_gwmsg_infof(owner, 26116, "Different diagram type than the earlier product(s)!", "\n%s", dgr_state.code);
        return Taken::different;
    } else {
        h.pressurekind = dgr_state.pressurekind;
    }
    dgr_mpproducttype& p = dgr_mp_products[h.count];
    std::snprintf(p.code, sizeof p.code, "%s", dgr_state.code);
    std::snprintf(p.label, sizeof p.label, "%s", fieldText(e.label).c_str());
    h.conversion = dgr_state.conversion;
    h.velocityaxis = dgr_state.velocityaxis;
    p.n = dpdata.n;
    float k = 0;
    if (h.measured) {
        // The last row of the k table wins over the single k factor. In a measured diagram k
        // relates airflow to pressure as q = k * sqrt(p), the other way round from the p = k * q^n
        // used otherwise.
        k = dgr_state.kpoints > 0 ? dgr_state.ktable[dgr_state.kpoints - 1][1] : dgr_state.kfactor;
    } else if (dgr_state.pressurekind != 0) {
        if (type == DPDATA_REFERENCE)
            k = coefficientAt(dpdata.ref[0], dpdata.ref[1]);
        else if (type == DPDATA_DAMPER && dpdata.nrows > 0)
            k = coefficientAt(dpdata.rows[dpdata.nrows - 1][1], dpdata.rows[dpdata.nrows - 1][2]);
    }
    // A k of 0 is stored too: the product keeps its place and still widens the axes, but the
    // drawing passes over its line.
    p.coefficients[0] = k;
    p.coefficientcount = 1;
    if (h.lpalines)
        lpaPoints(&p, k);
    if (!h.airflowfixed) {
        h.qvmin = std::min(h.qvmin, dgr_state.qvmin);
        h.qvmax = std::max(h.qvmax, dgr_state.qvmax);
    }
    if (!h.pressurefixed) {
        // Measured diagrams cover at least 5 to 300 Pa, whatever the product's own pressure range
        // is.
        h.dpmin = std::min(h.dpmin, h.measured ? 5.0f : dgr_state.dpmin);
        h.dpmax = std::max(h.dpmax, h.measured ? 300.0f : dgr_state.dpmax);
    }
    ++h.count;
    return Taken::accepted;
}

const char* shownName(const dgr_mpproducttype& p)
{
    return p.label[0] != '\0' ? p.label : p.code;
}

void textAt(HDC dc, int x, int y, const char* s, UINT align)
{
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, s, static_cast<int>(std::strlen(s)));
}

// The product's line from the bottom to the top of the axes and its label.
void productLine(HDC dc, const dgr_axestype& a, const dgr_mpproducttype& p, float k, bool measured)
{
    float qBottom, qTop, rightPressure;
    if (measured) {
        // A power law is a straight line on logarithmic axes, so the two end points are enough.
        // For measured pressure, k = 10 between 25 and 100 Pa runs from airflow 50 to 100.
        qBottom = k * std::sqrt(a.ymin);
        qTop = k * std::sqrt(a.ymax);
        rightPressure = (a.xmax / k) * (a.xmax / k);
    } else {
        qBottom = std::pow(a.ymin / k, 1 / p.n);
        qTop = std::pow(a.ymax / k, 1 / p.n);
        rightPressure = k * std::pow(a.xmax, p.n);
    }
    qapen_select(dc, "DPDG_P1");
    dgr_clip_line(&a, dc, qBottom, a.ymin, qTop, a.ymax);
    // A line that reaches the top clearly before the right edge gets its name upright above the
    // frame. Otherwise the name stands to the right, at the height where the line meets that edge.
    if (qTop < 0.98f * a.xmax) {
        const int h = qafont_select(dc, "THRVERT");
        textAt(dc, dgr_x_to_page(&a, qTop) + h / 2, a.top - 10, shownName(p), TA_LEFT | TA_BOTTOM);
    } else {
        const int h = qafont_select(dc, "THRHORIZ");
        textAt(dc, a.right + 10, dgr_y_to_page(&a, rightPressure) - h / 2, shownName(p), TA_LEFT | TA_TOP);
    }
}

void lpaLabel(HDC dc, const dgr_axestype& a, int count)
{
    float k = 0, nsum = 0;
    for (int i = 0; i < count; ++i) {
        const float c = dgr_mp_products[i].coefficients[0];
        // The smallest positive coefficient with the mean exponent stands for the outermost line,
        // the one with the most airflow at a given pressure; the caption is turned along it.
        if (c > 0 && (k == 0 || c < k))
            k = c;
        nsum += dgr_mp_products[i].n;
    }
    const float n = nsum / count;
    if (!(k > 0) || !(n > 0))
        return;
    int c[4];
    if (dgr_clip_coords(&a, std::pow(a.ymin / k, 1 / n), a.ymin, std::pow(a.ymax / k, 1 / n), a.ymax, c) < 0)
        return;
    RECT frame;
    dgr_axes_get_frame(&a, &frame);
    qafont_select(dc, "THRDP");
    dgr_rotated_label(dc, &frame, c, "LpA [dB(A)]", POINT{(c[0] + c[2]) / 2 + 100, (c[1] + c[3]) / 2},
                      qafont_Hmm10("THRDP"), TA_CENTER | TA_BOTTOM);
}

// Joins the points of equal LpA across the products. The levels come from the first product, and a
// level that one of the others lacks is dropped entirely. The points follow the array order, so
// the products must already be sorted by coefficient or the line would run back and forth.
void lpaLines(HDC dc, const dgr_axestype& a, int count)
{
    RECT frame;
    dgr_axes_get_frame(&a, &frame);
    const dgr_mpproducttype& first = dgr_mp_products[0];
    for (int i = 0; i < first.lpacount; ++i) {
        const float l = first.lpa[i][2];
        std::vector<POINT> line;
        bool complete = true;
        for (int j = 0; j < count && complete; ++j) {
            const dgr_mpproducttype& p = dgr_mp_products[j];
            const auto* hit = std::find_if(p.lpa, p.lpa + p.lpacount, [l](const float* pt) { return std::fabs(pt[2] - l) < 0.0001f; });
            if (hit == p.lpa + p.lpacount) {
                complete = false;
                break;
            }
            line.push_back(POINT{dgr_x_to_page(&a, (*hit)[0]), dgr_y_to_page(&a, (*hit)[1])});
        }
        if (!complete || line.size() < 2)
            continue;
        // The start is kept before clipping, which may change the points in place. Page heights
        // grow downwards, so the test below labels only lines whose first point lies under the
        // frame's top.
        const POINT start = line.front();
        const int kept = dgr_clip_polyline(line.data(), static_cast<int>(line.size()), &frame);
        if (kept < 2)
            continue;
        qapen_select(dc, "THRDP");
        Polyline(dc, line.data(), kept);
        if (start.y > a.top) {
            char s[16];
            std::snprintf(s, sizeof s, "%0.0f", l);
            qafont_select(dc, "THRDP");
            textAt(dc, start.x, start.y, s, TA_LEFT | TA_TOP);
        }
    }
}

void lpaCircles(HDC dc, const dgr_axestype& a)
{
    const dgr_mpproducttype& p = dgr_mp_products[0];
    // The earlier brush is put back at the end, so the device context does not keep the grey fill.
    HGDIOBJ old = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    for (int i = 0; i < p.lpacount; ++i)
        dgr_lpa_mark(dc, &a, p.lpa[i][0], p.lpa[i][1], p.lpa[i][2], 20);
    SelectObject(dc, old);
}

void cubicScale(HDC dc, const dgr_axestype& a)
{
    // Works on a copy, so the diagram's own axes stay valid. The copy is a strip 75 to 90 units
    // below the frame with the airflow times 3.6: 100 l/s stands above 360 m\xB3/h.
    dgr_axestype m3h = a;
    m3h.top = static_cast<int16_t>(a.bottom + 75);
    m3h.bottom = static_cast<int16_t>(a.bottom + 90);
    m3h.xlabelgap = 10;
    m3h.xdecimals = 0;
    dgr_axes_set_log(&m3h, a.xmin * 3.6f, 1, a.xmax * 3.6f, 10);
    dgr_log_grid_x(dc, "DPDG_XN", &m3h);
    qa_drawline(dc, a.left, static_cast<int16_t>(a.bottom + 75), a.right, static_cast<int16_t>(a.bottom + 75),
                "DPDG_P1");
    qafont_select(dc, "DPDG_XN");
    textAt(dc, a.right + 50, a.bottom + 100, "qv [m\xB3/h]", TA_LEFT | TA_TOP);
}

void draw(HDC dc)
{
    const dgr_mpheadertype& h = dgr_mp_header;
    const int count = h.count;
    if (count <= 0)
        return;
    // One product without LpA points turns the LpA lines, marks and caption off for the whole
    // diagram.
    bool lines = h.lpalines != 0;
    for (int i = 0; i < count; ++i)
        lines = lines && dgr_mp_products[i].lpacount > 0;

    int widest = 0;
    const int16_t vertical = qafont_Hmm10("THRVERT");
    for (int i = 0; i < count; ++i)
        widest = std::max<int>(widest, qafont_cxpix_arial(shownName(dgr_mp_products[i]), vertical));
    // The margin leaves room for the longest name beside and above the frame, and is at least 200.
    // The frame is square: a margin of 200 puts it from 200 to 800 in both directions.
    const int margin = std::max(200, qafont_Hmm10("THRHEADER") + widest + 5);
    dgr_axestype& a = dgr_state.axes;
    a.left = a.top = static_cast<int16_t>(margin);
    a.right = a.bottom = static_cast<int16_t>(1000 - margin);
    a.xlabelgap = a.ylabelgap = 10;
    a.xdecimals = 0;
    std::swprintf(a.xname, DGR_NAME_SIZE, h.velocityaxis ? L"v [m/s]" : L"qv [l/s]");
    std::snprintf(a.yname, sizeof a.yname, "%s", h.measured ? "@dp@bm" : (h.pressurekind != 0 ? "@dp@btot" : "@dp@bst"));
    std::snprintf(a.yunit, sizeof a.yunit, "[Pa]");
    // The scale has to be set before any grid, line or label is drawn, since these turn values
    // into page positions through these axes.
    dgr_axes_set_log(&a, h.qvmin, h.dpmin, h.qvmax, h.dpmax);

    qafont_select(dc, "THRHEADER");
    textAt(dc, 200, 0, h.title, TA_LEFT | TA_TOP);
    qa_drawtable(dc, a.left, a.top, static_cast<int16_t>(a.right - a.left), static_cast<int16_t>(a.bottom - a.top), 1,
                 1, "DPDG_P1", "DPDG_P1");
    qafont_select(dc, "DPDG_XN");
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOutW(dc, a.right + 50, a.bottom + 10, a.xname, static_cast<int>(std::wcslen(a.xname)));
    const int middle = (a.top + a.bottom) / 2;
    qa_drawlabel(dc, a.left - 100, middle, a.yname, "DPDG_YN", "DPDG_TIX", TA_LEFT | TA_BOTTOM);
    qafont_select(dc, "DPDG_XN");
    textAt(dc, a.left - 100, middle + qafont_Hmm10("DPDG_XN") + 10, a.yunit, TA_LEFT | TA_TOP);
    dgr_log_grid_x(dc, "DPDG_X", &a);
    dgr_log_grid_y(dc, &a);

    for (int i = 0; i < count; ++i)
        for (int c = 0; c < dgr_mp_products[i].coefficientcount; ++c)
            if (dgr_mp_products[i].coefficients[c] > 0)
                productLine(dc, a, dgr_mp_products[i], dgr_mp_products[i].coefficients[c], h.measured != 0);
    if (lines) {
        lpaLabel(dc, a, count);
        if (count > 1)
            lpaLines(dc, a, count);
        else
            lpaCircles(dc, a);
    }
    cubicScale(dc, a);
    if (!h.measured) {
        char s[64];
        std::snprintf(s, sizeof s, "@dL@br@@=%0.0f [dB]", unit_active_room_attenuation());
        qa_drawlabel(dc, a.left, a.bottom + 150, s, "DPDG_TBT", "DPDG_TIX", TA_LEFT | TA_TOP);
    }
}

} // namespace dgr_multiproduct_detail

extern "C" int16_t WINAPI multiproduct_diagram(multiproduct_diagramtype* request)
{
    if (request == nullptr)
        return DGR_FAILED;
    // This runs before the database is opened, so the products of the previous call are gone even
    // when opening fails.
    dgr_multiproduct_detail::presetHeader(request);
    if (dsg_tavqtd_open() < 0)
        return DGR_FAILED;
    dgr_state_clear();
    dgr_state.parent = request->owner;
    dgr_state.dc = request->dc;
    dgr_state.charset = zud_handle();
    if (dgr_state.dc != nullptr)
        dgr_page();
    dgr_styles();

    // A count outside the array is limited to 0 to 10, which keeps the loop within the request's
    // entries.
    const int count = std::clamp<int>(request->count, 0, DGR_MP_PRODUCTS);
    auto saved = std::make_unique<dgr_statetype>(dgr_state);
    for (int i = 0; i < count; ++i) {
        // Each product starts from the same prepared state, so flags, side text or LpA settings of
        // the one before cannot leak into it.
        dgr_state = *saved;
        if (dgr_multiproduct_detail::takeProduct(request->products[i], request->owner) ==
            dgr_multiproduct_detail::Taken::different)
            break;
    }
    // Equal coefficients keep the order of the request. Only the accepted entries are sorted, as
    // the unused slots hold zeros and would otherwise move to the front.
    std::stable_sort(dgr_mp_products, dgr_mp_products + dgr_mp_header.count,
                     [](const dgr_mpproducttype& a, const dgr_mpproducttype& b) {
                         return a.coefficients[0] < b.coefficients[0];
                     });
    // Without a device context the header and products are still filled, but nothing is drawn.
    if (request->dc != nullptr)
        dgr_multiproduct_detail::draw(request->dc);
    return DGR_OK;
}
