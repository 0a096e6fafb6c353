// The bisections of the quick selection: the damper position or adjustment
// of an air device, the AQ or damper position of a beam, and the capacity a
// beam result gives.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dialogs/dsgdlg_beamcalls.h"
#include "entry/dsg_state.h"
#include "dialogs/quickselect/qsel_calls.h"
#include "dialogs/quickselect/qsel_search.h"
#include "dialogs/quickselect/qsel_state.h"

namespace qsel_bisect_detail {

// The values a bisection works on; the result record is packed, so they
// are kept apart and written to it at the end.
struct Point {
    float airflow = 0.0f;
    float adjustment = QSEL_NONE;
    float damper = QSEL_NONE;
    float dp = 0.0f;
    float dpst = 0.0f;
    float lpa = 0.0f;
    int16_t overfilter = 0;
};

// Pressure drops and level of the airflow at the opening; 0 or -1.
int point_and_sound(Point* p)
{
    // The airflow and openings in the point are the input; pressures, level and filter flag are
    // filled in from them.
    if (qsel_calls.point(p->airflow, p->adjustment, p->damper, &p->dp, &p->dpst) != 0)
        return -1;
    float nr = 0.0f;
    float nc = 0.0f;
    if (dsgdlg_beam_calls.sound(p->airflow, p->dp, &p->lpa, &nr, &nc) != 0)
        return -1;
    p->overfilter = static_cast<int16_t>(qsel_calls.over_filter(p->airflow) > 0 ? 1 : 0);
    return 0;
}

// A match: the point goes into the result.
int store(const Point& p, qsel_resulttype* r)
{
    r->adjustment = p.adjustment;
    r->damper = p.damper;
    r->dp = p.dp;
    r->dpst = p.dpst;
    r->lpa = p.lpa;
    r->overfilter = p.overfilter;
    return 1;
}

} // namespace qsel_bisect_detail

// The range follows from the first and last table rows, which may run up or down. Without a damper
// both limits are QSEL_NONE, so a bisection over them tries one point and ends.
void qsel_opening_range(const qpca_flowdatatype* fd, float* lo, float* hi)
{
    if (fd->ndamper <= 0) {
        *lo = QSEL_NONE;
        *hi = QSEL_NONE;
        return;
    }
    const float first = fd->dampertable[0][0];
    const float last = fd->dampertable[fd->ndamper - 1][0];
    *lo = std::min(first, last);
    *hi = std::max(first, last);
}

float qsel_round_to(float v, int16_t decimals)
{
    // Halves go up: 12.345 with 1 decimal becomes 123.45, then floor(123.95) = 123 and so 12.3.
    // Calculating in double keeps the scaling from adding float errors.
    const double scale = std::pow(10.0, decimals);
    return static_cast<float>(std::floor(v * scale + 0.5) / scale);
}

// Bisects for an opening that meets the checked criteria at the result's airflow. Returns 1 with
// the point stored, or 0 with both openings at QSEL_NONE. It assumes that pressure and level fall
// as the opening grows.
int qsel_damper_search(const qpca_flowdatatype* fd, int16_t dampermode, qsel_resulttype* r)
{
    namespace bd = qsel_bisect_detail;
    const qsel_criteriatype& c = qsel_st.crit;
    bd::Point p;
    p.airflow = r->airflow;
    r->adjustment = QSEL_NONE;
    r->damper = QSEL_NONE;
    float lo = 0.0f;
    float hi = 0.0f;
    qsel_opening_range(fd, &lo, &hi);
    if (dampermode == QSEL_DAMPER_PLENUM || dampermode == QSEL_DAMPER_TWO) {
        float innerlo = 0.0f;
        float innerhi = 0.0f;
        if (qsel_calls.inner_limits(r->code, dsg_st.tdclass, dsg_st.params, &innerlo, &innerhi) == 0) {
            (dsg_st.twodampers ? p.damper : p.adjustment) = innerhi;
            if (dampermode == QSEL_DAMPER_PLENUM)
                qsel_calls.outer_limits(r->plenumcode, "WOM", dsg_st.params, &lo, &hi);
            else
                qsel_calls.outer_limits(r->code, dsg_st.tdclass, dsg_st.params, &lo, &hi);
        }
    }
    const float dptol = std::max(0.5f, c.dptol);
    const float dpsttol = std::max(0.5f, c.dpsttol);
    if (!c.dp && !c.dpst && !c.lpa)
        lo = hi;
    const bool ondamper = dampermode > 0 && !dsg_st.twodampers;
    // A reference into the point, so that a new value is seen by the next calculation and by store
    // without copying.
    float& variable = ondamper ? p.damper : p.adjustment;
    const int16_t decimals = ondamper ? qsel_st.damperdecimals : qsel_st.adjdecimals;
    for (int round = 0; round < QSEL_MAX_ROUNDS; ++round) {
        variable = (lo + hi) * 0.5f;
        if (bd::point_and_sound(&p) != 0)
            return 0;
        // Too little pressure moves hi down to a smaller opening; too much pressure or noise moves
        // lo up. For a range of 0 to 90 the first try is 45, and with too little pressure the next
        // is 22.5. When two criteria pull in opposite directions, lo and hi meet at the tried
        // value and the search ends without a match.
        bool ok = true;
        if (c.dpst && std::fabs(p.dpst - c.dpstvalue) > dpsttol) {
            ok = false;
            (p.dpst <= c.dpstvalue ? hi : lo) = variable;
        }
        if (c.dp && std::fabs(p.dp - c.dpvalue) > dptol) {
            ok = false;
            (p.dp <= c.dpvalue ? hi : lo) = variable;
        }
        if (c.lpa && p.lpa > c.lpamax + 0.5f) {
            ok = false;
            lo = variable;
        }
        if (ok) {
            variable = qsel_round_to(variable, decimals);
            return bd::store(p, r);
        }
        if (std::fabs(hi - lo) <= 0.01f)
            return 0;
    }
    return 0;
}

// Like the damper search, but for a beam: it moves the AQ position when the beam is adjustable and
// c.voj is not set, and the damper otherwise. The airflow limits and the capacity are checked as
// well.
int qsel_beam_search(const qpca_flowdatatype* fd, qsel_resulttype* r)
{
    namespace bd = qsel_bisect_detail;
    const qsel_criteriatype& c = qsel_st.crit;
    const bool aqsearch = qsel_st.adjustable && !c.voj;
    bd::Point p;
    p.airflow = r->airflow;
    r->adjustment = QSEL_NONE;
    r->damper = QSEL_NONE;
    float lo = 0.0f;
    float hi = 0.0f;
    if (aqsearch) {
        float openlo = 0.0f;
        // The largest damper opening goes straight into the point and stays fixed while the AQ
        // position is searched.
        qsel_opening_range(fd, &openlo, &p.damper);
        dsgdlg_beam_calls.aq_limits(&lo, &hi);
    } else {
        qsel_opening_range(fd, &lo, &hi);
    }
    const float dptol = std::max(0.5f, c.dptol);
    // When the damper is searched and neither pressure nor level is checked, the largest opening
    // is the one tried.
    if (!aqsearch && !c.dp && !c.lpa)
        lo = hi;
    if (c.voj && qsel_st.adjustable)
        p.adjustment = c.vojopening;
    float& variable = aqsearch ? p.adjustment : p.damper;
    for (int round = 0; round < QSEL_MAX_ROUNDS; ++round) {
        const float m = (lo + hi) * 0.5f;
        variable = m;
        float qmin = 0.0f;
        float qmax = 0.0f;
        // The limits depend on the openings, so they are fetched again in each round and widened
        // to whole numbers before the comparison.
        qsel_calls.beam_limits(p.adjustment, p.damper, &qmin, &qmax);
        qmin = std::floor(qmin);
        qmax = std::ceil(qmax);
        bool ok = true;
        if (p.airflow < qmin - 0.5f || p.airflow > qmax + 0.5f) {
            // In the AQ search an airflow below the limits calls for a smaller opening and one
            // above them for a larger one. When the damper is searched, an airflow outside the
            // limits ends the search.
            if (!aqsearch)
                return 0;
            ok = false;
            (p.airflow < qmin ? hi : lo) = m;
        } else {
            if (bd::point_and_sound(&p) != 0)
                return 0;
            if (c.dp && std::fabs(p.dp - c.dpvalue) > dptol) {
                ok = false;
                (p.dp > c.dpvalue ? lo : hi) = m;
            }
            if (c.lpa && p.lpa > c.lpamax + 0.5f) {
                ok = false;
                lo = m;
            }
            if (c.capacity) {
                // qsel_beam_capacity reads the openings from the result, so the trial point has to
                // be stored before the call.
                bd::store(p, r);
                if (qsel_beam_capacity(&qsel_st.design, r) != 0)
                    return 0;
                // Too little capacity moves the AQ position to a smaller opening; with the damper
                // as the variable it ends the search.
                if (c.capmin > r->design.capacity + 0.5f) {
                    if (!aqsearch)
                        return 0;
                    ok = false;
                    hi = m;
                }
            }
        }
        if (ok)
            return bd::store(p, r);
        if (std::fabs(hi - lo) <= 0.01f)
            return 0;
    }
    r->adjustment = QSEL_NONE;
    r->damper = QSEL_NONE;
    return 0;
}

// Calculates the capacity for the result's airflow and openings and writes it, with the water
// outlet temperature and mass flow, into r->design. Returns -1 when the water data lie outside the
// beam's limits or the calculation fails, leaving r unchanged.
int qsel_beam_capacity(const qsel_designdatatype* design, qsel_resulttype* r)
{
    dsg_layouttype layout;
    std::memset(&layout, 0, sizeof layout);
    layout.inr = 1;
    layout.inc = 1;
    layout.nsupply = 1;
    dsg_valuestype values;
    std::memset(&values, 0, sizeof values);
    values.massflow_given = design->watermode;
    values.qv1 = r->airflow;
    values.supply1 = design->tsupply;
    values.inlet = design->tinlet;
    values.outlet = design->toutlet;
    values.massflow = design->massflow;
    values.damper_pos = r->damper;
    // The adjustment is the beam's AQ position: the capacity splits the
    // airflow between nozzles and AQ opening there.
    values.outer_pos = std::fabs(r->adjustment - QSEL_NONE) > 0.1f ? r->adjustment : 0.0f;
    values.aq_split = values.outer_pos;
    float data[5] = {};
    dsgdlg_beam_calls.beam_data(nullptr, 0, data);
    // The inlet temperature may pass its limits by 0.05 and the mass flow by 0.0005, so that
    // rounding does not reject a value on the limit. The mass flow is checked only in mode 1,
    // where it is given.
    if (design->tinlet < data[2] - 0.05f || design->tinlet > data[3] + 0.05f)
        return -1;
    if (design->watermode == 1 && (design->massflow < data[0] - 0.0005f || design->massflow > data[1] + 0.0005f))
        return -1;
    dsg_capacitytype cap;
    std::memset(&cap, 0, sizeof cap);
    if (dsgdlg_beam_calls.capacity(0, &values, &layout, design->troom, design->troom, 50.0, 10.0, 10.0, 3.0, &cap) != 0)
        return -1;
    // The design input is copied first; the calculated values then replace three of its fields, so
    // the order matters.
    r->design = *design;
    r->design.capacity = cap.group[1].primary + cap.group[1].water;
    r->design.toutlet = cap.t_water_out[1];
    r->design.massflow = cap.massflow;
    return 0;
}
