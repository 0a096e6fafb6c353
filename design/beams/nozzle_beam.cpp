// The older induction model of the nozzle beams of device class 4.
#include "beams/nozzle_beam.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "coil/coil_power.h"
#include "coil/coil_types.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"
#include "readers/dsg_beamattr.h"
#include "readers/dsg_recset.h"

namespace nozzle_beam_detail {

constexpr double kCpWater = 4187.0;
constexpr int kAirflowUnit = 12;

struct Cache {
    bool valid = false;
    int16_t handle = -1;
    std::string cls, code, params;
    int16_t opcase = 0;
    int result = -1;
    nozzle_beam_datatype data = {};
};
Cache cache;

// The entries of 3687 (3689 in heating) numbered from 1 across the entries:
// 1-3 the quadratic law, 5 k1, 6 k2, 8 k, 9 e, 11 a and 12 b. Three entries
// hold all of them; fewer leave the attribute unused.
int fromCurrent(int16_t handle, qpdrecsettype* set, int16_t opcase, nozzle_beam_datatype* d)
{
    float v[NOZZLE_BEAM_VALUES] = {};
    uint16_t n = 0;
    const int16_t attribute = opcase == 1 ? 3689 : 3687;
    if (qpdrecset_findatt(set, handle, attribute, &n, v, sizeof v) != 1 || n <= 2)
        return -1;
    for (float x : v)
        if (!isfinite(x))
            return -1;
    d->quadratic[0] = v[0];
    d->quadratic[1] = v[1];
    d->quadratic[2] = v[2];
    d->k1 = v[4];
    d->k2 = v[5];
    d->k = v[7];
    d->e = v[8];
    d->a = v[10];
    d->b = v[11];
    return n;
}

// The older 3685 (points of two values, numbered 1 to 6): 1 and 2 a linear
// law, 3 k2, 5 and 6 a and b. Without k1, k and e the water side gives
// nothing. Two points are the least the law and k2 need.
int fromOlder(int16_t handle, qpdrecsettype* set, nozzle_beam_datatype* d)
{
    float v[6] = {};
    uint16_t n = 0;
    if (qpdrecset_findatt(set, handle, 3685, &n, v, sizeof v) != 1 || n < 2)
        return -1;
    for (float x : v)
        if (!isfinite(x))
            return -1;
    d->linear = 1;
    d->linear_law[0] = v[0];
    d->linear_law[1] = v[1];
    d->k2 = v[2];
    d->a = v[4];
    d->b = v[5];
    return n;
}

// The first two values of the case's water limits; changeover needs both.
bool waterRange(int16_t handle, qpdrecsettype* set, int16_t opcase, nozzle_beam_datatype* d)
{
    float cool[4] = {}, heat[6] = {};
    const bool hasCool = dsg_attr3613(handle, set, cool) > 0;
    const bool hasHeat = dsg_attr3629(handle, set, heat) > 0;
    const float* v = nullptr;
    if (opcase == 0 && hasCool)
        v = cool;
    else if ((opcase == 1 && hasHeat) || (opcase == 2 && hasCool && hasHeat))
        v = heat;
    if (!v || !isfinite(v[0]) || !isfinite(v[1]) || v[0] < 0.0f || v[0] > v[1])
        return false;
    d->massflow_min = v[0];
    d->massflow_max = v[1];
    return true;
}

int read(int16_t handle, const char* cls, const char* code, const char* params, int16_t opcase,
         nozzle_beam_datatype* d)
{
    *d = nozzle_beam_datatype();
    DsgRecordSet set;
    if (set.open(handle, cls, code, params) != 0)
        return -1;
    int n = fromCurrent(handle, set.get(), opcase, d);
    if (n < 0) {
        *d = nozzle_beam_datatype();
        n = fromOlder(handle, set.get(), d);
    }
    if (n < 0 || !waterRange(handle, set.get(), opcase, d))
        return -1;
    return n;
}

// The coil's heat at the outlet t, after the water-flow law a m^b.
double power(int16_t opcase, const nozzle_beam_datatype* d, double s, double t_air, double inlet, double t,
             double m)
{
    double p = coil_temperature_difference(opcase, inlet, t, t_air) * s;
    if (d->a > 0.00005f && d->b > 0.00005f)
        p *= d->a * pow(m, d->b);
    return p;
}

} // namespace nozzle_beam_detail

int nozzle_beam_coil_data_of(int16_t handle, const char* cls, const char* code, const char* params, int16_t opcase,
                             nozzle_beam_datatype* data)
{
    namespace d = nozzle_beam_detail;
    if (!cls || !code || !params || !data || opcase < COIL_COOLING || opcase > COIL_CHANGEOVER)
        return -1;
    if (!(d::cache.valid && d::cache.handle == handle && d::cache.cls == cls && d::cache.code == code && d::cache.params == params &&
          d::cache.opcase == opcase)) {
        d::cache.result = d::read(handle, cls, code, params, opcase, &d::cache.data);
        d::cache.valid = true;
        d::cache.handle = handle;
        d::cache.cls = cls;
        d::cache.code = code;
        d::cache.params = params;
        d::cache.opcase = opcase;
    }
    *data = d::cache.data;
    return d::cache.result;
}

int nozzle_beam_coil_data(int16_t opcase, nozzle_beam_datatype* data)
{
    return nozzle_beam_coil_data_of(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, opcase, data);
}

void nozzle_beam_cache_clear(void)
{
    nozzle_beam_detail::cache = nozzle_beam_detail::Cache();
}

double nozzle_beam_induction(const nozzle_beam_datatype* data, double x, double qez)
{
    const double law = data->linear ? double(data->linear_law[0]) * x + data->linear_law[1]
                                    : (double(data->quadratic[0]) * x + data->quadratic[1]) * x + data->quadratic[2];
    const double n = floor(qez * 2.0 / 100.0 + 0.5);
    return law * ((3.0 - n) * data->k1 + data->k2);
}

int nozzle_beam_water(int16_t opcase, const nozzle_beam_datatype* data, double s, double t_air, double t_device,
                      double inlet, int by_mass, double* massflow, double* outlet, double* power)
{
    namespace d = nozzle_beam_detail;
    if (!data || !massflow || !outlet || !power || opcase < COIL_COOLING || opcase > COIL_CHANGEOVER ||
        !isfinite(s) || !isfinite(t_air) || !isfinite(t_device) || !isfinite(inlet))
        return -1;
    const bool cooling = opcase == COIL_COOLING;
    if (by_mass) {
        const double m = *massflow;
        if (!(m > 0.0) || !isfinite(m))
            return -1;
        // The outlet runs from the inlet away from it, at most as far as the
        // device temperature lies beyond it (cooling) or up to that
        // temperature (heating); a device on the wrong side leaves no room.
        const double span = cooling ? 2.0 * (t_device - inlet) : inlet - t_device;
        if (span <= 0.0) {
            *outlet = inlet;
            *power = 0.0;
            return 0;
        }
        const double dir = cooling ? 1.0 : -1.0;
        double from = 0.0, to = span;
        for (int pass = 0; pass < NOZZLE_BEAM_MAX_PASSES; ++pass) {
            const double dt = (from + to) / 2.0;
            const double t = inlet + dir * dt;
            const double p = d::power(opcase, data, s, t_air, inlet, t, m);
            const double implied = p / (dt * d::kCpWater);
            if (fabs(implied - m) < 0.0005 || to - from < 0.1) {
                *outlet = t;
                // At an end of the span no outlet balances: the coil would
                // give more (or less) than the water can carry, and what
                // the water carries is the heat.
                const bool balanced = fabs(implied - m) < 0.0005 || (from > 0.0 && to < span);
                *power = balanced ? p : m * d::kCpWater * dt;
                return 0;
            }
            // More water than given would carry this heat: the outlet moves
            // further from the inlet.
            if (implied > m)
                from = dt;
            else
                to = dt;
        }
        return 1;
    }
    const double dt = fabs(*outlet - inlet);
    if (!isfinite(*outlet) || dt < 1e-6)
        return -1;
    if (coil_temperature_difference(opcase, inlet, *outlet, t_air) * s <= 0.0005) {
        *massflow = (double(data->massflow_min) + data->massflow_max) / 2.0;
        *power = 0.0;
        return 0;
    }
    // The trial flow that carries the heat it lets the coil give. A search
    // that closes in on an end of the range without that balance has found
    // no flow for the outlet given: the heat would need more (or less)
    // water than the range holds.
    double lo = data->massflow_min, hi = data->massflow_max, m = lo, p = 0.0, implied = 0.0;
    for (int pass = 0; pass < NOZZLE_BEAM_MAX_PASSES; ++pass) {
        m = (lo + hi) / 2.0;
        p = d::power(opcase, data, s, t_air, inlet, *outlet, m);
        implied = p / (dt * d::kCpWater);
        if (fabs(implied - m) < 0.0005)
            break;
        if (implied > m)
            lo = m;
        else
            hi = m;
    }
    *massflow = m;
    *power = p;
    if (fabs(implied - m) < 0.0005)
        return 0;
    return implied > m ? NOZZLE_BEAM_AT_MAX_FLOW : NOZZLE_BEAM_AT_MIN_FLOW;
}

int beam_nozzle_min_airflow_msg(int flag, float airflow, char* text, size_t size)
{
    if (dsg_st.kind != DSG_KIND_DIFFUSER_COIL || flag != 0 || !(airflow < 14.5f))
        return 0;
    if (text && size > 0) {
        char value[64];
        unit_set_sz(value, nozzle_beam_detail::kAirflowUnit, 15.0f, 1);
        char said[200];
        qlg_copy_def(said, 20432, sizeof said, "Nozzle airflow must be at least");
        snprintf(text, size, "%s %s", said, value);
    }
    return -1;
}
