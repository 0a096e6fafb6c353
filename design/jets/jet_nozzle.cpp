// The nozzle-field jet: coefficient sets, the stepwise path, the velocity
// table of the room and the device's simulation.
#include "jets/jet_nozzle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "entry/dsg_state.h"
#include "gwmsg.h"
#include "jets/jet_fan.h"
#include "jet/jet_model.h"
#include "jet/jet_outlet_data.h"
#include "varbuf/qa_params.h"
#include "readers/dsg_recset.h"

namespace jet_nozzle_detail {

// The derived parameters of one path.
struct Params {
    // Lengths are in metres, converted from the thousandths of the coefficient set. r0 is the side
    // of a square with the area A0 of a circle of diameter d; the decay formulas use it as their
    // length scale.
    double Q, L1, L2, E, L5;
    int rowswitch;
    double d, A0, r0, p1, p2;
    int nr, nl;
    float k1, k2, k3, ds, zmin, zlim, ex;
};

bool setUp(const jet_nozzlecoeffstype& c, double airflow, Params* p)
{
    // Written as a negated comparison so that NaN is refused too; the tests below follow the same
    // pattern.
    if (!(airflow >= 0.1) || !std::isfinite(airflow))
        return false;
    p->Q = airflow / 1000.0;
    p->L1 = c.a[0] / 1000.0;
    p->L2 = c.a[1] / 1000.0;
    p->E = c.a[2] / 1000.0;
    p->rowswitch = c.a[3];
    p->L5 = c.a[4] / 1000.0;
    p->d = c.c[3];
    p->A0 = 3.1415926535 * p->d * p->d * 0.25;
    p->r0 = std::sqrt(p->A0);
    p->p1 = c.c[0];
    p->p2 = c.c[1];
    p->k1 = c.k[0];
    p->k2 = c.k[1];
    p->k3 = c.k[2];
    p->ds = c.k[3];
    p->zmin = c.k[4];
    p->zlim = static_cast<float>(c.e[0] / 1000.0);
    p->ex = c.e[1];
    // Values the step formulas divide by, or that would make the path a
    // very long one (a step under 1 cm).
    if (!(p->L1 > 0.0) || !(p->L5 > 0.0) || (p->rowswitch && !(p->E > 0.0)) || !(p->d > 0.0) ||
        !(p->p1 > 0.0) || !(p->p2 > 0.0) || !(p->k1 > 0.0f) || !(p->ds >= 0.01f) || !std::isfinite(p->k2) ||
        !std::isfinite(p->k3) || !std::isfinite(p->zmin) || !std::isfinite(p->zlim) || !std::isfinite(p->ex))
        return false;
    // Counts positions at spacing p1 along L2 and p2 along L1, with one added for the first: L2 =
    // 0.1 and p1 = 0.015 give 6 + 1 = 7.
    const double nr = std::floor(p->L2 / p->p1) + 1.0, nl = std::floor(p->L1 / p->p2) + 1.0;
    // Checked as doubles before the casts, because a huge quotient would not fit an int. The limit
    // also keeps nr * nl at 900 million or less, within a 32-bit int.
    if (!(nr >= 1.0 && nr <= 30000.0 && nl >= 1.0 && nl <= 30000.0))
        return false;
    p->nr = static_cast<int>(nr);
    p->nl = static_cast<int>(nl);
    return true;
}

void initialState(const Params& p, const jet_nozzleinputtype& in, double v_end, jet_nozzlestatetype* st)
{
    std::memset(st, 0, sizeof *st);
    st->v_end = v_end;
    // Positive when the supply is colder than the room; the buoyancy term then pulls the jet down.
    st->dT0 = in.room_temp - in.supply_temp;
    st->T = in.room_temp + 273.15;
    st->x_t = 0.0;
    st->z_t = p.L1;
    // The airflow is shared by nr * nl openings of area A0 per metre of L5. setUp has made sure
    // that none of the divisors is zero.
    st->vo = p.Q / p.A0 / (p.nr * p.nl * p.L5);
    st->v = st->vo;
    st->dT = st->dT0;
    st->uh0 = st->vo;
    // The steps leave uh0 and uv0 unchanged. As uv0 stays 0, the vertical velocity comes from the
    // buoyancy sum ab alone.
    st->uv0 = 0.0;
    st->s = p.k2 * st->vo * p.r0;
    st->ab = 9.81 / st->T * st->dT0 / st->vo * st->s;
    st->uh = st->uh0;
    st->uv = st->uv0 - st->ab;
    const double q = st->uh * st->uh + st->uv * st->uv;
    st->vc = q > 0.0 ? std::sqrt(q) : 0.0;
    st->phase = 1;
}

double rootOrZero(double q)
{
    return q > 0.0 ? std::sqrt(q) : 0.0;
}

// The layer sum of a step: with one layer only its first term.
double layers(const Params& p, double s1, double c, double dd)
{
    // One layer would make the spacing divide by nl - 1 = 0. With n = 0 the sum still makes its
    // pass for i = 0.
    if (p.nl <= 1)
        return jet_spread_layers(p.k1, s1, c, dd, 0.0, 0);
    return jet_spread_layers(p.k1, s1, c, dd, c / (p.nl - 1), p.nl);
}

void attachedStep(const Params& p, jet_nozzlestatetype* st, double w)
{
    // The formulas need the values of the previous step while st is being overwritten, so they
    // read this copy.
    const jet_nozzlestatetype s0 = *st;
    if (!(s0.vc > 0.0)) {
        // Without a velocity at the layer centre the jet has no direction left.
        st->phase = 3;
        return;
    }
    const double s1 = s0.s + p.ds;
    double f = 1.0;
    // When zlim is set and differs from L1, the vertical movement is scaled: L1 = 2, zmin = 0.05
    // and zlim = 0.5 give 1.95 / 1.5 = 1.3. Otherwise the factor stays 1.
    if (std::fabs(p.zlim) > 0.0001 && std::fabs(p.L1 - p.zlim) > 0.001)
        f = (p.L1 - p.zmin) / (p.L1 - p.zlim);
    st->s = s1;
    // The step ds is split along the direction of the last velocity, which is why vc must be above
    // zero.
    st->x_t = s0.x_t + p.ds * s0.uh / s0.vc;
    st->z_t = s0.z_t + p.ds * s0.uv / s0.vc * f;
    if (st->z_t <= p.zmin)
        st->z_t = p.zmin;
    st->x_b = st->x_t;
    // The lower edge leaves 0 only when the jet has risen above L1: L1 = 2 and z_t = 2.3 give 0.3.
    st->z_b = st->z_t - p.L1;
    if (st->z_b <= 0.000001 || std::fabs(st->z_t - p.zmin) <= 0.000001)
        st->z_b = 0.0;
    st->kk1y = jet_spread_rows(p.k1, s1, 0.0, p.rowswitch, p.p1, p.E, p.nr);
    st->kk1z = layers(p, s1, st->z_t, st->z_t);
    const double K = st->kk1y * st->kk1z;
    // The decay starts from the initial velocity and the whole path length, not from the previous
    // step. K raises it where neighbouring rows and layers overlap.
    double uh1 = p.k2 * s0.uh0 * p.r0 / s1 * K;
    // Components of 0.02 or less are set to 0. Once the horizontal one is 0, the next step no
    // longer moves x_t.
    if (std::fabs(uh1) <= 0.02)
        uh1 = 0.0;
    // Buoyancy adds up over the steps, and a slower jet gains more from each because vc is the
    // divisor.
    const double ab1 = 9.81 / s0.T * s0.dT / s0.vc * p.ds + s0.ab;
    double uv1 = p.k2 * s0.uv0 * p.r0 / s1 * K - ab1;
    if (std::fabs(uv1) <= 0.02)
        uv1 = 0.0;
    st->uh = uh1;
    st->uv = uv1;
    st->ab = ab1;
    st->vc = rootOrZero(uh1 * uh1 + uv1 * uv1);
    // The overlap is taken again halfway between z_t and z_b. The reported v and dT use it, while
    // the direction of the next step uses the values at z_t.
    st->kkc = layers(p, s1, st->z_t, (st->z_t + st->z_b) * 0.5) * st->kk1y;
    double u = p.k2 * s0.uh0 * p.r0 / s1 * st->kkc;
    if (std::fabs(u) <= 0.02)
        u = 0.0;
    const double w2 = p.k2 * s0.uv0 * p.r0 / s1 * st->kkc - ab1;
    st->v = rootOrZero(u * u + w2 * w2);
    double dT1 = p.k3 * s0.dT0 * p.r0 / s1 * st->kkc;
    // The overlap could make the difference grow again, so its size is held at that of the
    // previous step.
    if (std::fabs(dT1) > std::fabs(s0.dT))
        dT1 = s0.dT;
    st->dT = dT1;
    // The velocity test comes first: a jet that is too slow ends here even if it has just reached
    // zmin. Otherwise reaching zmin hands it over to freeStep.
    if (w >= st->v)
        st->phase = 3;
    else if (p.zmin >= st->z_t)
        st->phase = 2;
}

void freeStep(const Params& p, jet_nozzlestatetype* st, double w)
{
    const double s1 = st->s + p.ds;
    st->s = s1;
    st->x_t += p.ds;
    st->z_t = p.zmin;
    st->x_b = st->x_t;
    st->z_b = 0.0;
    // Decays from the values at the handover, which jet_path_calc has to set first. With vf = 0.4,
    // sf = 5 and s1 = 10 an ex of 0 gives 0.2, as an exponent of 1 would; ex = 0.5 gives about
    // 0.28.
    st->v = std::fabs(p.ex) > 0.0001 ? st->vf * std::pow(st->sf / s1, static_cast<double>(p.ex)) : st->vf * st->sf / s1;
    st->vc = st->v;
    // The temperature difference falls with 1 / s whatever ex is.
    st->dT = st->dtf * st->sf / s1;
    if (w >= st->v)
        st->phase = 3;
}

int appendPoint(gwarray* points, const jet_nozzlestatetype& st)
{
    jet_nozzlepointtype pt;
    // Clears the fields the state does not supply, such as point, which jet_path_simulate fills
    // later.
    std::memset(&pt, 0, sizeof pt);
    pt.s = st.s;
    pt.x_t = st.x_t;
    pt.z_t = st.z_t;
    pt.v = st.v;
    pt.phase = st.phase;
    pt.dT = st.dT;
    pt.x_b = st.x_b;
    pt.z_b = st.z_b;
    pt.kk1y = st.kk1y;
    pt.kk1z = st.kk1z;
    pt.vc = st.vc;
    pt.kkc = st.kkc;
    pt.vf = st.vf;
    pt.dtf = st.dtf;
    pt.sf = st.sf;
    return gwarray_append(points, &pt) >= 0 ? 0 : -1;
}

const jet_nozzlepointtype* pointAt(const gwarray* points, int32_t k)
{
    return static_cast<const jet_nozzlepointtype*>(points->items) + k;
}

bool readSet(qpdrecsettype* set, int16_t database, int16_t attribute, void* out, size_t size, uint16_t* count)
{
    *count = 0;
    // An attribute that is found without values counts as absent. The defaults then replace it,
    // except for 3610, without which jet_nozzle_coeffs fails.
    return qpdrecset_findatt(set, database, attribute, count, out, static_cast<int>(size)) == 1 && *count > 0;
}

} // namespace jet_nozzle_detail

void jet_nozzle_defaults(jet_nozzlecoeffstype* coeffs, int has3698, int has3699, int has3700)
{
    static const float c[4] = {0.015f, 0.0045f, 0.009f, 0.003f};
    static const float k[5] = {0.27f, 1.0f, 2.0f, 0.2f, 0.05f};
    // An absent set is replaced as a whole; a set that was found is not topped up value by value.
    if (!has3698)
        std::memcpy(coeffs->c, c, sizeof c);
    if (!has3699)
        std::memcpy(coeffs->k, k, sizeof k);
    // Zeros here turn off the height scaling in attachedStep and select the plain 1 / s decay in
    // freeStep.
    if (!has3700)
        coeffs->e[0] = coeffs->e[1] = 0.0f;
}

int jet_nozzle_coeffs(int16_t database, const loc_devicetype* device, jet_nozzlecoeffstype* out)
{
    using namespace jet_nozzle_detail;
    if (!device || !out)
        return -1;
    char cls[DSG_CLASS_SIZE] = {};
    // A device without a class of its own takes the one from dsg_st. Copying one byte less than
    // the size keeps the closing zero of the cleared buffer.
    std::memcpy(cls, device->tdclass[0] ? device->tdclass : dsg_st.tdclass, DSG_CLASS_SIZE - 1);
    char code[LOC_CODE_SIZE + 1] = {};
    std::memcpy(code, device->code, LOC_CODE_SIZE);
    char partext[DSG_PARAMS_SIZE] = "";
    if (device->pair_count > 0 &&
        qa_varbuf_write_params_ex(device->pairs, nullptr, device->pair_count, partext, DSG_PARAMS_SIZE) != 0)
        return -1;
    DsgRecordSet set;
    if (set.open(database, cls, code, partext) != 0)
        return -1;
    jet_nozzlecoeffstype c;
    // Values go into a local record first, so out stays unchanged on failure. Items a short set
    // does not fill remain 0, and setUp later refuses a zero where it would be a divisor.
    std::memset(&c, 0, sizeof c);
    uint16_t n3610 = 0, n3698 = 0, n3699 = 0, n3700 = 0;
    // Each set is one item of its compound attribute.
    if (!readSet(set.get(), database, 3610, c.a, sizeof c.a, &n3610) || c.a[0] <= 0)
        return -1;
    const bool has3698 = readSet(set.get(), database, 3698, c.c, sizeof c.c, &n3698);
    const bool has3699 = readSet(set.get(), database, 3699, c.k, sizeof c.k, &n3699);
    const bool has3700 = readSet(set.get(), database, 3700, c.e, sizeof c.e, &n3700);
    jet_nozzle_defaults(&c, has3698, has3699, has3700);
    // The step formulas divide by a5, and by a3 when the row switch is set.
    if (c.a[4] <= 0 || (c.a[3] != 0 && c.a[2] <= 0))
        return -1;
    *out = c;
    return 0;
}

double jet_spread_rows(double a, double b, double c, int sw, double p, double e, int n)
{
    // With the switch set the row spacing widens with the distance b: for e = 1 and b = 3 it is
    // four times p.
    if (sw)
        p = (b + e) * p / e;
    const double f = std::floor(n * 0.5);
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
        // Distance from row i to the point c, counted from the middle row f and measured in jet
        // widths a * b.
        const double t = std::fabs((f * p + c - i * p) / a / b);
        // Beyond 9 widths the term is below exp(-81), too small to change the sum.
        if (t <= 9.0)
            sum += std::exp(-t * t);
    }
    return std::sqrt(sum);
}

double jet_spread_layers(double a, double b, double c, double dd, double h, int n)
{
    const double D = dd - c;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
        // Each pass adds two terms, one from dd - c upwards and one from c downwards. With dd = c
        // = a * b and n = 0 they are 1 and exp(-1), so the result is sqrt(1.368), about 1.17.
        const double t1 = (D + i * h) / a / b, t2 = (c - i * h) / a / b;
        if (std::fabs(t1) <= 9.0)
            sum += std::exp(-t1 * t1);
        if (std::fabs(t2) <= 9.0)
            sum += std::exp(-t2 * t2);
    }
    return std::sqrt(sum);
}

int jet_path_calc(const char* code, const jet_nozzleinputtype* input, const jet_nozzlecoeffstype* coeffs,
                  double end_velocity, gwarray* points)
{
    using namespace jet_nozzle_detail;
    if (!points || points->itemsize != static_cast<int32_t>(sizeof(jet_nozzlepointtype))) {
        gwmsg_info(nullptr, "Application error in array-initialization");
        return -1;
    }
    gwarray_reset(points);
    Params p;
    // setUp fills p only after the null checks have passed; a refused input leaves the list empty.
    if (!input || !coeffs || !setUp(*coeffs, input->airflow, &p) || !std::isfinite(input->room_temp) ||
        !std::isfinite(input->supply_temp))
        return -1;
    jet_nozzlestatetype st;
    initialState(p, *input, end_velocity, &st);
    // The path is followed well below the end velocity: 0.2 gives w = 0.05 and 0.06 gives 0.03.
    // Callers cut the slow tail themselves.
    const double w = end_velocity < 0.1 ? end_velocity * 0.5 : 0.05;
    // Besides x_t past 800 m, a path length past 800 m ends the path: a
    // warm jet's buoyancy grows step by step, so its velocity never falls
    // to w and its x_t stands still once its horizontal part is gone.
    while (st.phase == 1) {
        attachedStep(p, &st, w);
        // Stored after the step, so the first point lies one step along and the outlet state
        // itself is not in the list.
        if (appendPoint(points, st) != 0)
            return -1;
        if (st.x_t > 800.0 || st.s > 800.0)
            break;
    }
    // Freezes the values at the handover as the reference for freeStep, so this must come before
    // the second loop. If the first loop ended in phase 3 or at the 800 m limit, the second one
    // does not run.
    st.vf = st.v;
    st.dtf = st.dT;
    st.sf = st.s;
    st.kk1y = st.kk1z = st.kkc = 0.0;
    while (st.phase == 2) {
        freeStep(p, &st, w);
        if (appendPoint(points, st) != 0)
            return -1;
        if (st.x_t > 800.0 || st.s > 800.0)
            break;
    }
    jet_nozzle_trace_write(code, input, points);
    return 0;
}

int jet_velocity_point(const gwarray* points, double velocity, loc_velocitytype* entry)
{
    using namespace jet_nozzle_detail;
    if (!points || !entry)
        return -1;
    for (int32_t k = 0; k < points->count; ++k) {
        const jet_nozzlepointtype* pt = pointAt(points, k);
        // Only points that have reached zmin count. A velocity of 0.01 or less asks for the first
        // of them, any other for the first one slower than it.
        if (pt->phase != 2 || !(velocity <= 0.01 || velocity > pt->v))
            continue;
        // Takes the last point before the velocity drops below the wanted one: for 0.2 and points
        // at 0.22 and 0.19 the entry comes from the one at 0.22, but carries 0.2 as its velocity.
        const jet_nozzlepointtype* from = velocity <= 0.01 || k == 0 ? pt : pointAt(points, k - 1);
        entry->velocity = static_cast<float>(velocity);
        entry->temp_diff = static_cast<float>(from->dT);
        entry->throw_m = static_cast<float>(from->s);
        entry->x = from->x_t * 1000.0;
        entry->z = from->z_t;
        return 0;
    }
    return -1;
}

int jet_velocity_merge(loc_roomtype* room, const loc_velocitytype* entry)
{
    const int n = std::min(std::max(static_cast<int>(room->velocity_count), 0), static_cast<int>(LOC_VELOCITIES));
    for (int k = 0; k < n; ++k) {
        loc_velocitytype& e = room->velocity_table[k];
        // Entries within 0.01 count as the same velocity, and the longer throw is kept. Over
        // several devices the table so collects the longest throw of the room.
        if (std::fabs(e.velocity - entry->velocity) <= 0.01f) {
            if (entry->throw_m > e.throw_m)
                e = *entry;
            return 0;
        }
    }
    // With the table full a new velocity is dropped; jet_velocity_points does not look at the
    // result.
    if (n >= LOC_VELOCITIES)
        return -1;
    room->velocity_table[n] = *entry;
    room->velocity_count = static_cast<int16_t>(n + 1);
    return 0;
}

void jet_velocity_points(loc_roomtype* room, const gwarray* points, double terminal_velocity)
{
    const double fixed[] = {0.0, 0.2, 0.25, 0.3};
    loc_velocitytype e;
    for (double u : fixed)
        if (jet_velocity_point(points, u, &e) == 0)
            jet_velocity_merge(room, &e);
    // Values near 0.2 and 0.3 are already entered above. A terminal velocity of 0.25 does go on,
    // but meets its own entry with an equal throw and changes nothing.
    if (std::fabs(terminal_velocity - 0.2) <= 0.01 || std::fabs(terminal_velocity - 0.3) <= 0.01)
        return;
    if (jet_velocity_point(points, terminal_velocity, &e) == 0)
        jet_velocity_merge(room, &e);
}

void jet_path_trim(gwarray* points, double limit)
{
    // Works back from the end and stops at the first point that is fast enough, so slower points
    // further up the path stay.
    while (points->count > 0 && jet_nozzle_detail::pointAt(points, points->count - 1)->v < limit)
        gwarray_delete(points, points->count - 1);
}

double jet_value_at(const loc_roomtype* room, double velocity)
{
    if (!room)
        return 0.0;
    // The first entry within 0.01 wins. A result of 0 also stands for a velocity that is not in
    // the table.
    for (int k = 0; k < room->velocity_count && k < LOC_VELOCITIES; ++k)
        if (std::fabs(room->velocity_table[k].velocity - velocity) <= 0.01)
            return room->velocity_table[k].throw_m;
    return 0.0;
}

int jet_path_simulate(loc_roomtype* room, const char* code, const jet_nozzleinputtype* input,
                      const jet_nozzlecoeffstype* coeffs, double terminal_velocity, gwarray* points)
{
    if (!room || !input || !coeffs || !points)
        return -1;
    // Calculated with a fixed end velocity of 0.2, whatever the terminal velocity, so that the
    // path reaches far enough for the velocity table.
    if (jet_path_calc(code, input, coeffs, 0.2, points) != 0)
        return -1;
    // Has to run before the trim: with a terminal velocity of 0.3 the points that give the throw
    // for 0.2 are deleted by the next call.
    jet_velocity_points(room, points, terminal_velocity);
    jet_path_trim(points, terminal_velocity);
    for (int32_t k = 0; k < points->count; ++k) {
        jet_nozzlepointtype* pt = static_cast<jet_nozzlepointtype*>(points->items) + k;
        // The path lies in the vertical plane of the jet, so the sideways coordinate is 0. Values
        // stay in metres.
        pt->point[0] = pt->x_t;
        pt->point[1] = 0.0;
        pt->point[2] = pt->z_t;
    }
    return 0;
}

int jet_device_simulate(qd_handle_type* qd, loc_roomtype* room, loc_devicetype* device,
                        const jet_nozzlecoeffstype* coeffs, double terminal_velocity)
{
    if (!room || !device || !coeffs)
        return -1;
    jet_spacetype space;
    if (jet_device_dims(0, room, device, &space) != 0)
        return -1;
    const jet_nozzleinputtype input = {space.room_temp, space.supply_temp, device->qv};
    gwarray points;
    gwarray_init(&points, sizeof(jet_nozzlepointtype));
    char code[LOC_CODE_SIZE + 1] = {};
    std::memcpy(code, device->code, LOC_CODE_SIZE);
    // The result is not checked: if the input is refused the list is empty, jet_model_build then
    // draws nothing, and the device is still marked as done.
    jet_path_simulate(room, code, &input, coeffs, terminal_velocity, &points);
    // Without a drawing handle the room's velocity table is still filled.
    if (qd)
        jet_model_build(qd, room, device, &points);
    gwarray_release(&points);
    // Set before the copy below, so that the stored device carries the mark as well.
    device->jets[0].done = 1;
    // The device may be an item of the list itself.
    const loc_devicetype stored = *device;
    jet_list_replace(&room->devices, &stored);
    return 0;
}
