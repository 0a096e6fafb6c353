// Operating points of a beam row: the pressures and sound of its chambers,
// or the three operations of a series beam, into the row's case part.
#include "capacity/dsg_operating_points.h"

#include <initializer_list>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beams/qpbe_code.h"
#include "beams/qpbe_zunt.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_row_parts.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"

namespace dsg_operating_points_detail {

using dsg_row_parts::BeamPart;
using dsg_row_parts::Packed;

constexpr float kUnset = DSG_VALUES_UNSET;

// What a calculation mode takes as given; the rest it computes.
bool airflowGiven(int mode)
{
    return mode == 0 || mode == 1 || mode == 5 || mode == 6;
}

bool pressureGiven(int mode)
{
    return mode == 3 || mode == 4 || mode == 5;
}

// The modes whose operating point yields the measuring pressure (mode 2
// takes it as given).
bool measuringComputed(int mode)
{
    return mode == 0 || mode == 1 || mode == 3;
}

int loadFlowData(const ombr_methoddatatype* block, const dsg_valuestype* v, int16_t mode, int16_t mode2,
                 const float* position)
{
    const float setting = v->damper_pos;
    return air_flowdata_load(mode, mode2, dsg_flowdata_boost(v), dsg_st.accessory_code, position, &setting,
                             v->second_position, &block->userlimits);
}

// One chamber of a beam: qd and dp of the operating point per device.
struct ChamberPoint {
    bool computed = false;
    float qd = 0.0f, dp = 0.0f;
};

// The AQ opening of a beam that has one is the row's AQ position, at which
// its airflow is split between nozzles and opening; the measuring pressure
// stored with it must be the one the opening search finds that position by
// again. Other beams take their outer positions.
float aqPosition(const dsg_valuestype* v, int chamber)
{
    if (qpbe_has_aq(dsg_st.params) == 1)
        return v->aq_split;
    return chamber == 0 ? v->outer_pos : v->outer_pos2;
}

ChamberPoint chamberPoint(const BeamPart& p, const dsg_valuestype* v, int chamber, float n, bool loaded)
{
    const int mode = chamber == 0 ? v->mode1 : v->mode2;
    const Packed<float> dpmField = chamber == 0 ? p.d1 : p.e1;
    const Packed<float> dpField = chamber == 0 ? p.d2 : p.e2;
    ChamberPoint r;
    float aq = aqPosition(v, chamber);
    float setting = v->damper_pos;
    r.qd = airflowGiven(mode) ? (chamber == 0 ? v->qv1 : v->qv2) / n : 0.0f;
    if (pressureGiven(mode))
        r.dp = chamber == 0 ? v->oppressure1 : v->oppressure2;
    // A measuring pressure given with the airflow would start the AQ
    // opening search.
    float dpm = mode == 2 ? (chamber == 0 ? v->chamber1 : v->chamber2) : 0.0f;
    float dpst = v->other2;
    int rc = -1;
    if (loaded)
        rc = chamber == 0 ? air_point_calc(&r.qd, &aq, &setting, &r.dp, &dpst, &dpm)
                          : air_point_calc_second(&r.qd, &aq, &setting, &r.dp, &dpm);
    r.computed = rc == 0 && r.qd > 0.0f;
    if (!pressureGiven(mode))
        dpField.set(r.computed ? r.dp : 0.0f);
    if (measuringComputed(mode))
        dpmField.set(r.computed ? dpm : 0.0f);
    return r;
}

// One or two chambers and the sound of the device.
int16_t chambers(const ombr_methoddatatype* block, const BeamPart& p, const dsg_valuestype* v, float n)
{
    const bool second = dsg_st.twochamber && v->mode2 != 255 && v->qv2 >= 0.01f;
    float aq = aqPosition(v, 0);
    const bool loaded = loadFlowData(block, v, v->mode1, second ? v->mode2 : -1, &aq) == 0;
    const ChamberPoint a = chamberPoint(p, v, 0, n, loaded);
    ChamberPoint b;
    if (second)
        b = chamberPoint(p, v, 1, n, loaded);
    float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
    int rc = -1;
    if (a.computed && second && b.computed)
        rc = air_sound_calc_two(a.qd, a.dp, b.qd, b.dp, &lpa, &nr, &nc, &lw);
    else if (a.computed && !second)
        rc = air_sound_calc(a.qd, a.dp, &lpa, &nr, &nc, &lw);
    p.level[0].set(rc == 0 ? lpa : 0.0f);
    return rc == 0 ? 0 : -1;
}

float soundOf(float qd, float dp)
{
    float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
    return air_sound_calc(qd, dp, &lpa, &nr, &nc, &lw) == 0 ? lpa : 0.0f;
}

// The normal operation at the row's AQ position by the first mode (0 the
// airflow, 3 the total pressure BE2, 8 the static pressure BD4 given),
// then the boost and the minimum operation at the WUK adjustments of
// operation modes 1 and 0, then the measuring pressures.
int16_t seriesPoints(const ombr_methoddatatype* block, const BeamPart& p, const dsg_valuestype* v, float n)
{
    const int mode = v->mode1;
    float position = v->aq_split;
    float qd = v->qv1 / n, dp = 0.0f, dpst = 0.0f, nozzle = 0.0f, boost = 0.0f;
    if (mode == 3)
        dp = v->oppressure2;
    if (mode == 8)
        dpst = v->other2;
    const bool normal = (mode == 0 || mode == 3 || mode == 8) && loadFlowData(block, v, mode, -1, &position) == 0 &&
                        air_zunt_divided_airflows(&qd, &dp, &dpst, &nozzle, &boost) == 0 && qd > 0.0f;
    // A pressure given divides the damper's airflow: the nozzles' part is the
    // row's airflow, whose boost and measuring pressures the row check reads.
    if (normal && mode != 0)
        qd = nozzle;
    if (mode != 8)
        p.d4.set(normal ? dpst : 0.0f);
    if (mode != 3)
        p.e2.set(normal ? dp : 0.0f);
    p.r1.set(normal ? boost * n : 0.0f);
    // The design point sounds with the boost path's airflow added, as the
    // dialog's Boost position and the engineer view's check rate it.
    p.level[1].set(normal ? soundOf(qd + boost, dp) : 0.0f);
    if (!normal) {
        for (const Packed<float>& f : {p.d1, p.e1, p.d2, p.c2, p.c3, p.level[0], p.level[2], p.dpm_min})
            f.set(0.0f);
        return -1;
    }
    // The normal operation through the beam with its minimum-position opening
    // as built, as the design dialog rates it.
    const float none = kUnset;
    position = qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(1, v->aq_split);
    float dpBoost = 0.0f;
    const bool boosted =
        air_flowdata_load(0, -1, -1, "", &position, &none, v->second_position, &block->userlimits) == 0 &&
        air_zunt_dptotmin(qd, &dpBoost) == 0;
    p.d2.set(boosted ? dpBoost : 0.0f);
    p.level[0].set(boosted ? soundOf(qd, dpBoost) : 0.0f);
    float qm = 0.0f, dpMin = 0.0f;
    const bool minimum = dsg_series_min_point(block, v->aq_split, v->second_position, dpst, &qm, &dpMin) == 0;
    p.c3.set(minimum ? dpMin : 0.0f);
    p.c2.set(minimum ? qm * n : 0.0f);
    p.level[2].set(minimum && qm > 0.0f ? soundOf(qm, dpMin) : 0.0f);
    float dpmMin = 0.0f, dpm = 0.0f, dpmSecond = 0.0f;
    // A minimum point without airflow has no measuring pressure.
    const bool measured = air_dpm_three(qm > 0.0f ? qm : qd, qd, boost, &dpmMin, &dpm, &dpmSecond) == 0;
    p.dpm_min.set(measured && minimum && qm > 0.0f ? dpmMin : 0.0f);
    p.d1.set(measured ? dpm : 0.0f);
    p.e1.set(measured ? dpmSecond : 0.0f);
    return boosted && minimum && measured ? 0 : -1;
}

} // namespace dsg_operating_points_detail

int16_t dsg_flowdata_boost(const dsg_valuestype* values)
{
    if (!values || dsg_st.kind == DSG_KIND_AIRFLOW || qpbe_is_boost_available(dsg_st.params) <= 0)
        return -1;
    return values->boost;
}

int dsg_series_min_point(const ombr_methoddatatype* block, float aq, float opening, float dpst, float* qv, float* dp)
{
    *qv = 0.0f;
    *dp = 0.0f;
    // A minimum-position opening given below 0.05 is shut, as the design
    // dialog counts it: no minimum airflow.
    constexpr float kLeastOpening = 0.05f;
    if (opening > dsg_operating_points_detail::kUnset + 0.1f && opening < kLeastOpening)
        return 0;
    float position = qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(0, aq);
    const float none = dsg_operating_points_detail::kUnset;
    float nozzle = 0.0f, boost = 0.0f;
    // With the boost path shut the damper's whole airflow is the minimum
    // airflow, as the design dialog counts it.
    if (air_flowdata_load(0, -1, -1, "", &position, &none, opening, block ? &block->userlimits : nullptr) != 0 ||
        air_zunt_divided_by_damper(dpst, qv, &nozzle, &boost) != 0 || air_zunt_dptotmin(*qv, dp) != 0)
        return -1;
    return 0;
}

int16_t dsg_first_chamber_point(dsg_valuestype* v, const dsg_userlimitstype* limits, int16_t devices)
{
    namespace d = dsg_operating_points_detail;
    if (!v || !d::airflowGiven(v->mode1) || devices < 1 || !(v->qv1 >= 0.01f))
        return -1;
    float aq = d::aqPosition(v, 0), setting = v->damper_pos;
    if (air_flowdata_load(v->mode1, -1, dsg_flowdata_boost(v), dsg_st.accessory_code, &aq, &setting,
                          v->second_position, limits) != 0)
        return -1;
    float qd = v->qv1 / devices, dp = 0.0f, dpst = v->other2, dpm = 0.0f;
    if (air_point_calc(&qd, &aq, &setting, &dp, &dpst, &dpm) != 0 || !(qd > 0.0f))
        return -1;
    v->chamber1 = dpm;
    v->oppressure1 = dp;
    return 0;
}

int16_t dsg_store_operating_points(ombr_methoddatatype* block, dsg_devicetype* row, const dsg_valuestype* v,
                                   int16_t case_flag)
{
    namespace d = dsg_operating_points_detail;
    if (!block || !row || !v)
        return -1;
    const d::BeamPart p = dsg_row_parts::beamPart(*row, case_flag != 0);
    const float n = static_cast<float>(beam_layout_devices(&block->layout));
    if (hbn_is_zunt_pelmo_beam(dsg_st.code) == 1)
        return d::seriesPoints(block, p, v, n);
    if (!(v->qv1 >= 0.01f))
        return 0;
    return d::chambers(block, p, v, n);
}
