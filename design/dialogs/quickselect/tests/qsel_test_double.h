// Analytic flow data behind the quick selection's calculation seams and a
// fixture that starts every test from a cleared state. The model can be
// solved by hand: total pressure drop k0 (100 / x)^2 q^2 at opening x,
// static pressure drop 0.8 of it, LpA = a + b log10 q; a beam's airflow
// limits grow with the AQ position: [lo + s x, hi + s x].
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/quickselect/qsel_calls.h"
#include "dialogs/quickselect/qsel_search.h"
#include "dialogs/quickselect/qsel_state.h"
#include "entry/dsg_state.h"

namespace qseltest {

struct Model {
    double k0 = 0.02;
    double a = 10.0;
    double b = 20.0;
    int pointResult = 0;
    int soundResult = 0;
    int overFilter = 0;
    int innerResult = -1;
    float innerLo = 0.0f, innerHi = 0.0f;
    float outerLo = 0.0f, outerHi = 0.0f;
    char outerCls[4] = "";
    float beamLo = 10.2f, beamHi = 30.6f, beamSlope = 0.0f;
    float aqLo = 0.0f, aqHi = 0.0f;
    float waterData[5] = {0.01f, 0.2f, 12.0f, 17.0f, 0.0f};
    int16_t capacityResult = 0;
    float capacityPerLs = 30.0f;   // W per l/s of airflow, split half primary, half water
    float capacityAqPosition = -1.0f;  // the AQ position the last capacity was asked at
    int points = 0;
};
inline Model g_model;

// The opening used for the pressure: the damper position when given, else
// the adjustment.
inline double model_opening(float adjustment, float damper)
{
    return damper > -998.0f ? damper : adjustment;
}

inline double model_dp(double q, double x)
{
    return g_model.k0 * (100.0 / x) * (100.0 / x) * q * q;
}

// The opening at which the total pressure drop is dp.
inline double model_opening_for(double q, double dp)
{
    return 100.0 * q * std::sqrt(g_model.k0 / dp);
}

inline int model_point(float q, float adjustment, float damper, float* dp, float* dpst)
{
    ++g_model.points;
    if (g_model.pointResult != 0)
        return -1;
    *dp = static_cast<float>(model_dp(q, model_opening(adjustment, damper)));
    *dpst = 0.8f * *dp;
    return 0;
}

inline int model_sound(float q, float, float* lpa, float* nr, float* nc)
{
    if (g_model.soundResult != 0)
        return -1;
    *lpa = static_cast<float>(g_model.a + g_model.b * std::log10(q));
    *nr = 0.0f;
    *nc = 0.0f;
    return 0;
}

inline int model_over_filter(float)
{
    return g_model.overFilter;
}

inline int model_inner(const char*, const char*, const char*, float* lo, float* hi)
{
    *lo = g_model.innerLo;
    *hi = g_model.innerHi;
    return g_model.innerResult;
}

inline int model_outer(const char*, const char* cls, const char*, float* lo, float* hi)
{
    std::strncpy(g_model.outerCls, cls, 3);
    *lo = g_model.outerLo;
    *hi = g_model.outerHi;
    return 0;
}

inline void model_beam_limits(float adjustment, float, float* lo, float* hi)
{
    const float x = adjustment > -998.0f ? adjustment : 0.0f;
    *lo = g_model.beamLo + g_model.beamSlope * x;
    *hi = g_model.beamHi + g_model.beamSlope * x;
}

inline int model_aq_limits(float* lo, float* hi)
{
    *lo = g_model.aqLo;
    *hi = g_model.aqHi;
    return 1;
}

inline void model_beam_data(const dsg_userlimitstype*, int16_t, float* data)
{
    std::memcpy(data, g_model.waterData, sizeof g_model.waterData);
}

inline int16_t model_capacity(int16_t, const dsg_valuestype* v, const dsg_layouttype*, double troom, double, double,
                              double, double, double, dsg_capacitytype* r)
{
    g_model.capacityAqPosition = v->aq_split;
    if (g_model.capacityResult != 0)
        return g_model.capacityResult;
    const float w = g_model.capacityPerLs * v->qv1;
    r->group[1].primary = 0.5f * w;
    r->group[1].water = 0.5f * w;
    r->t_water_out[1] = static_cast<float>(troom) - 8.0f;
    r->massflow = 0.05f;
    return 0;
}

// A flow-data record whose adjustment table runs from lo to hi.
inline qpca_flowdatatype model_flowdata(float lo, float hi)
{
    qpca_flowdatatype fd;
    std::memset(&fd, 0, sizeof fd);
    fd.ndamper = 3;
    fd.dampertable[0][0] = lo;
    fd.dampertable[1][0] = 0.5f * (lo + hi);
    fd.dampertable[2][0] = hi;
    return fd;
}

// A catalogue product of 2 code items x 3 values: codes "QQA-<S>-<T>";
// and a diffuser on a plenum box as a catalogue holds one: "QQB-<S>" linked
// to the plenum box "QQP-<S>" of its own size.
inline const char kTwoByThree[] = R"([C QQA]
1512 = "Test diffuser"
2601 = {"S", "-", ""}, {"T", "-", ""}
2501 = ":100,125,160"
2502 = ":A;:B;:C"
[P S]
1503 = "-NN"
[P T]
1503 = "-NS"
[C QQB]
1512 = "Test diffuser on a plenum box"
1128 = 0
2601 = {"S", "-", ""}
2501 = ":100,125"
1593 = ":QQP,S=S:1:1:1:Plenum box"
[C QQP]
1512 = "Test plenum box"
1128 = 2
2601 = {"S", "-", ""}
2501 = ":100,125"
)";

// k0 of a code "QQA-<S>-<T>": 0.02 (100 / S)^2 (1 + 0.5 (T - A)).
inline double code_k0(const char* code)
{
    int size = 0;
    char type = 'A';
    if (std::sscanf(code, "QQA-%d-%c", &size, &type) != 2 || size <= 0)
        return 0.02;
    return 0.02 * (100.0 / size) * (100.0 / size) * (1.0 + 0.5 * (type - 'A'));
}

// Flow data of a code: openings 5 to 90, airflows 10 to 100 l/s, named by
// the code with an "+AQ" tail that the display name drops.
inline int16_t code_flowdata(const char* code, const char*, const char*, qpca_flowdatatype* out)
{
    *out = model_flowdata(5.0f, 90.0f);
    std::snprintf(out->name, sizeof out->name, "%s+AQ", code);
    out->duct.qvmin = 10.0f;
    out->duct.qvmax = 100.0f;
    g_model.k0 = code_k0(code);
    return 0;
}

inline int no_two_dampers(const char*, const char*)
{
    return 0;
}

inline int beam_record_ok(void)
{
    return 0;
}

// The value texts of code item i of the run's product, joined by blanks.
inline std::string item_values(int32_t i)
{
    qpcpartype par;
    if (gwarray_get(&qsel_st.config.product.params, i, &par) != 0)
        return "";
    std::string out;
    for (int32_t v = 0; v < par.values.count; ++v) {
        qpcparvaluetype value;
        gwarray_get(&par.values, v, &value);
        out += (v ? " " : "") + std::string(value.text);
    }
    return out;
}

// Puts the analytic model behind the seams and a cleared state in place
// while it lives.
class ModelScope {
public:
    ModelScope()
    {
        g_model = Model{};
        std::memset(&qsel_st, 0, sizeof qsel_st);
        saved_ = dsg_st;
        std::strcpy(dsg_st.tdclass, "MEZ");
        std::strcpy(dsg_st.code, "MIJ-100");
        dsg_st.twodampers = 0;
        dsg_st.dbh = -1;
        qsel_calls.point = model_point;
        qsel_calls.over_filter = model_over_filter;
        qsel_calls.inner_limits = model_inner;
        qsel_calls.outer_limits = model_outer;
        qsel_calls.beam_limits = model_beam_limits;
        dsgdlg_beam_calls.sound = model_sound;
        dsgdlg_beam_calls.aq_limits = model_aq_limits;
        dsgdlg_beam_calls.beam_data = model_beam_data;
        dsgdlg_beam_calls.capacity = model_capacity;
    }
    ~ModelScope()
    {
        qsel_calls_reset();
        dsgdlg_beam_calls_reset();
        dsg_st = saved_;
    }
    ModelScope(const ModelScope&) = delete;
    ModelScope& operator=(const ModelScope&) = delete;

private:
    dsg_statetype saved_{};
};

// A result of the candidate at the airflow.
inline qsel_resulttype candidate(float airflow)
{
    qsel_resulttype r;
    std::memset(&r, 0, sizeof r);
    std::strcpy(r.code, "MIJ-100");
    r.airflow = airflow;
    return r;
}

class QselTest : public ::testing::Test {
protected:
    ModelScope scope;
};

} // namespace qseltest
