// The water side of beams and panels in a scripted calculation: rows
// repeated per induction position and water-inlet temperature, the water
// and capacity modes and the minimum length.
#include "script/tavspe_calc.h"

#include "air/air_point.h"
#include "beams/beam_minimum_length.h"
#include "beams/qpbe_code.h"
#include "beams/beam_water_defaults.h"
#include "capacity/beam_capacity.h"
#include "dialogs/dsg_layout.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tavspe_water_detail {

using Rows = std::vector<tavspe_rowtype>;

// Copies the rows out, because each step rebuilds the table: store() empties it before it adds the
// new rows, so a step must not read from it while writing.
Rows rowsOf(const tavspe_worktype& w)
{
    Rows rows;
    for (int i = 0; i < w.nrows && i < TAVSPE_ROWS_MAX; ++i)
        rows.push_back(w.rows[i]);
    return rows;
}

// The rows back into the table; rows past its end are dropped with the
// table's error line.
void store(tavspe_worktype* w, const Rows& rows)
{
    w->nrows = 0;
    for (const tavspe_rowtype& r : rows)
        if (tavspe_row_add(w, &r) != 0)
            break;
}

// Repeats each row once per induction setting: 4 rows with settings 0, 50 and 100 become 12.
void inductionRows(tavspe_worktype* w)
{
    const tavspe_statetype& s = tavspe_st;
    Rows out;
    for (const tavspe_rowtype& r : rowsOf(*w))
        for (int i = 0; i < s.ninduction; ++i) {
            tavspe_rowtype copy = r;
            copy.ind = s.induction[i];
            out.push_back(copy);
        }
    store(w, out);
}

bool heating(const tavspe_worktype& w)
{
    return w.opcase != 0;
}

// 0, or -1 when no temperature lies within the beam's limits.
int inletRows(tavspe_worktype* w)
{
    const tavspe_statetype& s = tavspe_st;
    // Heating water must be at least as warm as the room and cooling water at most as warm, so the
    // room temperature narrows the beam's inlet limits. In cooling, limits of 14 to 30 with a room
    // at 25 leave 14 to 25.
    const float lo = heating(*w) ? std::max(s.beamlimits[2], s.tr) : s.beamlimits[2];
    const float hi = heating(*w) ? s.beamlimits[3] : std::min(s.tr, s.beamlimits[3]);
    std::vector<float> temperatures;
    if (s.tw1.n > 0) {
        temperatures.assign(s.tw1.v, s.tw1.v + s.tw1.n);
    } else {
        // Without listed temperatures the range is divided evenly, both ends included: 14 to 25
        // with a count of 3 gives 14, 19.5 and 25.
        for (int i = 0; i < s.tw1count; ++i)
            temperatures.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(s.tw1count - 1));
    }
    Rows out;
    for (const tavspe_rowtype& r : rowsOf(*w))
        for (float t : temperatures) {
            // Listed temperatures outside the range are dropped without a message; only when none
            // is left does the caller write an error. If the limits cross, with lo above hi, no
            // temperature passes.
            if (t < lo || t > hi)
                continue;
            tavspe_rowtype copy = r;
            copy.tw1 = t;
            out.push_back(copy);
        }
    store(w, out);
    return out.empty() ? -1 : 0;
}

// The static pressure in the beam's chamber at the row's operating point:
// the coil's curves are read at it.
float chamberPressure(const tavspe_worktype& w, const tavspe_rowtype& r)
{
    // Local copies are handed over by address, so the row itself stays unchanged. The opening is
    // passed on only for a diffuser with coil; other kinds leave it unset. If the air calculation
    // fails, the row's total pressure is used instead.
    float qv = r.qv, aq = r.aq, setting = w.kind == DSG_KIND_DIFFUSER_COIL ? r.a : float(DSG_VALUES_UNSET);
    float dp = 0.0f, dpst = 0.0f;
    const int16_t hasAq = qpbe_has_aq(w.params) == 1 ? 1 : 0;
    if (air_point_core(w.product.code, &w.fd, 0, hasAq, 0, &qv, &aq, &setting, DSG_VALUES_UNSET, &dp, &dpst,
                       nullptr) != 0)
        return r.dpt;
    return dpst;
}

// The capacity calculation's inputs for one row and its conditions.
struct Capacity {
    dsg_layouttype layout{};
    dsg_roomdatatype room{};

    // Holds what is the same for all rows of a product, the layout and the room conditions, so
    // that it is built once per water step and shared by the runs.
    explicit Capacity(const tavspe_worktype& w)
    {
        const tavspe_statetype& s = tavspe_st;
        layout_init(&layout, s.room[0], s.room[1], s.room[2], w.category);
        layout.iih = static_cast<float>(s.inst[2]);
        dsg_code_copy(layout.code, w.product.code);
        room.rle = s.room[0];
        room.rwi = s.room[1];
        room.rhe = s.room[2];
        room.rhz = s.ozheight;
        room.rdz = s.ozdistance;
        room.rts = room.rtw = s.tr;
        room.rrs = room.rrw = s.rhr;
    }

    // Collects one row's inputs. The flag tells the calculation which unknown to solve: with it
    // the water flow is given and the outlet temperature follows, without it the outlet
    // temperature is given and the flow follows.
    dsg_valuestype values(const tavspe_worktype& w, const tavspe_rowtype& r, bool massflowGiven) const
    {
        dsg_valuestype v{};
        v.massflow_given = massflowGiven ? 1 : 0;
        v.boost = 1;
        v.airflow_case = 1;
        v.mode2 = 255;
        v.outer_pos = v.inner_pos = v.damper_pos = DSG_VALUES_UNSET;
        if (w.kind == DSG_KIND_DIFFUSER_COIL) {
            v.class4 = 1;
            v.outer_pos = r.a;
        }
        // Induction above 0 counts as one side for a diffuser with coil and as two for the other
        // kinds.
        if (w.kind == DSG_KIND_DIFFUSER_COIL)
            v.qez_sides = r.ind > 0 ? 1 : 0;
        else
            v.qez_sides = r.ind > 0 ? 2 : 0;
        v.qez1 = v.qez2 = r.ind;
        v.inlet = r.tw1;
        v.outlet = r.tw2;
        v.massflow = r.qmw;
        v.category40 = w.category == 40 ? 1 : 0;
        v.qv1 = r.qv;
        v.chamber1 = chamberPressure(w, r);
        v.supply1 = tavspe_st.ts;
        v.aq_split = r.aq;
        v.twosided = std::strncmp(w.product.code, "MOJ", 3) == 0 ? 1 : 0;
        return v;
    }

    // The row's capacities; false when the calculation fails.
    bool run(const tavspe_worktype& w, tavspe_rowtype* r, bool massflowGiven) const
    {
        const dsg_valuestype v = values(w, *r, massflowGiven);
        dsg_capacitytype c{};
        const tavspe_statetype& s = tavspe_st;
        if (beam_capacity_calc(w.opcase, &v, &layout, s.tr, s.tr, s.rhr, s.room[0], s.room[1], s.room[2], &c) !=
            BEAM_CAP_OK)
            return false;
        r->pw = c.group[1].water;
        r->pa = c.group[1].primary;
        r->pe = c.heating_element;
        // Only the unknown is written back, so the given value stays exactly as the script set it.
        // A flow that was solved for is multiplied by the number of devices, because qmw holds the
        // total.
        if (massflowGiven)
            r->tw2 = c.t_water_out[1];
        else
            r->qmw = c.massflow * static_cast<float>(beam_layout_devices(&layout));
        r->tjet = c.t_air_out[1];
        r->pt = r->pw + r->pa + r->pe;
        return true;
    }

    // The beam's limits hold per device while rows carry the total: a total of 0.12 over 2 devices
    // is tested as 0.06. Both limits are included.
    bool flowWithin(float total) const
    {
        const float perDevice = total / static_cast<float>(beam_layout_devices(&layout));
        return perDevice >= tavspe_st.beamlimits[0] && perDevice <= tavspe_st.beamlimits[1];
    }
};

// One row per given water flow (total over the devices) that passes.
void flowRows(const tavspe_worktype& w, const Capacity& cap, const tavspe_rowtype& r,
              const std::vector<float>& flows, Rows* out)
{
    for (float f : flows) {
        tavspe_rowtype copy = r;
        copy.qmw = f;
        // The flow is known beforehand, so its limits are tested first and a row outside them
        // costs no calculation.
        if (cap.flowWithin(f) && cap.run(w, &copy, true))
            out->push_back(copy);
    }
}

void differenceRows(const tavspe_worktype& w, const Capacity& cap, const tavspe_rowtype& r, Rows* out)
{
    const tavspe_statetype& s = tavspe_st;
    for (int i = 0; i < s.dtw.n; ++i) {
        tavspe_rowtype copy = r;
        // The difference is added with its sign: an inlet of 14 and a difference of 2 give an
        // outlet of 16, and an outlet below the inlet needs a negative difference.
        copy.tw2 = r.tw1 + s.dtw.v[i];
        dsg_valuestype v = cap.values(w, copy, true);
        float o1 = 0.0f, o2 = 0.0f;
        // Gives the outlet temperatures that the beam's flow limits allow for this row; a wanted
        // outlet outside them is skipped before the capacity run.
        beam_row_capacity_rounded(&cap.room, &v, w.opcase, &cap.layout, s.beamlimits[0], s.beamlimits[1], &o1, &o2);
        if (copy.tw2 < o1 || copy.tw2 > o2)
            continue;
        // The order matters here: run() works out the flow that flowWithin() then tests.
        if (cap.run(w, &copy, false) && cap.flowWithin(copy.qmw))
            out->push_back(copy);
    }
}

// 0, or -1 when no mode applies or no row is left.
int waterRows(tavspe_worktype* w)
{
    const tavspe_statetype& s = tavspe_st;
    const auto cap = std::make_unique<Capacity>(*w);
    const float devices = static_cast<float>(beam_layout_devices(&cap->layout));
    std::vector<float> flows;
    if (s.qmw.n > 0) {
        flows.assign(s.qmw.v, s.qmw.v + s.qmw.n);
    } else {
        // Spreads the flows evenly between the beam's limits and scales them to totals: limits of
        // 0.02 to 0.10 with 2 devices and a count of 3 give 0.04, 0.12 and 0.20.
        for (int i = 0; i < s.qmwcount; ++i)
            flows.push_back(devices * (s.beamlimits[0] + (s.beamlimits[1] - s.beamlimits[0]) *
                                                            static_cast<float>(i) /
                                                            static_cast<float>(s.qmwcount - 1)));
    }
    Rows out;
    for (const tavspe_rowtype& r : rowsOf(*w)) {
        // A coil row is calculated once with the inlet and flow it already carries, without the
        // beam's flow limits. For the others, given temperature differences take precedence over
        // given flows.
        if (w->coil) {
            tavspe_rowtype copy = r;
            if (cap->run(*w, &copy, true))
                out.push_back(copy);
        } else if (s.dtw.n > 0) {
            differenceRows(*w, *cap, r, &out);
        } else if (!flows.empty()) {
            flowRows(*w, *cap, r, flows, &out);
        } else {
            return -1;
        }
    }
    // Stored even when empty, so after a failure the table has no rows left and the error line
    // stands in their place.
    store(w, out);
    return out.empty() ? -1 : 0;
}

void minimumLength(tavspe_worktype* w)
{
    for (int i = 0; i < w->nrows; ++i) {
        tavspe_rowtype& r = w->rows[i];
        r.lmin = static_cast<float>(beam_minimum_length(w->opcase, r.qvn, r.ind, w->activelength));
    }
}

} // namespace tavspe_water_detail

// Each step multiplies or filters the rows left by the one before, so the order is fixed: the
// capacity run reads the induction and inlet temperature set earlier. With 3 inductions and 3
// inlets, 4 rows become 36 before the water step. A failed step writes its error line and the
// later steps still run.
void tavspe_beam_rows(tavspe_worktype* w)
{
    namespace wd = tavspe_water_detail;
    const tavspe_statetype& s = tavspe_st;
    if (s.ninduction > 0 && w->category != 40)
        wd::inductionRows(w);
    // Coil products skip this step and keep the inlet temperature already in their rows.
    if ((s.tw1.n > 0 || s.tw1count > 0) && !w->coil && wd::inletRows(w) != 0)
        tavspe_write_error(w, "Erroneous tw1 data");
    if ((s.dtw.n > 0 || s.qmw.n > 0 || s.qmwcount > 0 || w->coil) && wd::waterRows(w) != 0)
        tavspe_write_error(w, "Erroneous tw2 or qmw data");
    // Comes last, so that it covers the final rows with their induction settings; it is calculated
    // only when the script asks for the column.
    if (w->category != 40 && tavspe_has_output("LMIN"))
        wd::minimumLength(w);
}
