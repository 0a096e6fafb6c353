// The row recalculation: per operating case the design state, overrides,
// optimisation, installation, air side and capacity.
#include "engview/engview_recalc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beams/qpbe_airflow.h"
#include "beams/beam_flow_limits.h"
#include "beams/nozzle_beam.h"
#include "beams/nozzle_table.h"
#include "beams/qpbe_code.h"
#include "beams/qpbe_zunt.h"
#include "capacity/dsg_design_values.h"
#include "capacity/dsg_operating_points.h"
#include "db/qtd_database.h"
#include "dialogs/dsg_layout.h"
#include "engview/engview_field.h"
#include "engview/engview_hold.h"
#include "engview/engview_limits.h"
#include "engview/engview_rows.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "language/qlg_message.h"
#include "prepare/dsg_prepare.h"
#include "varbuf/qa_params.h"

namespace engview_recalc_detail {

constexpr float kUnset = DSG_VALUES_UNSET;
constexpr int kNozzleTextSize = 120;
constexpr int32_t kSecondNozzleNumber = 1978;
constexpr char kSecondNozzleText[] = "Update calculation isn't yet supported for this type of beam.";
// The row's installation height before the design state of the case was
// built; NaN outside a row recalculation.
float heightBefore = NAN;

int16_t devices(const ombr_methoddatatype* row)
{
    const int16_t n = row->layout.nsupply;  // by value: the field is packed
    return n < 1 ? static_cast<int16_t>(1) : n;
}

// The keys of a chamber's fields in the current case.
struct ChamberKeys {
    const char* q;    // airflow
    const char* dpm;  // measuring pressure
    const char* dp;   // total pressure
    const char* aq;
    const char* level;
};

ChamberKeys keys(int chamber, bool cooling)
{
    if (chamber == 0)
        return {"BQ1", "BD1", "BD2", "BA1", "BL1"};
    (void)cooling;
    return {"BR1", "BE1", "BE2", "BA1", "BL1"};
}

// The heating twin of a cooling key.
const char* twin(const char* key)
{
    static const char* const pairs[][2] = {{"BQ1", "BQ5"}, {"BR1", "BR5"}, {"BD1", "BD5"}, {"BE1", "BE5"},
                                           {"BD2", "BD6"}, {"BE2", "BE6"}, {"BA1", "BA5"}, {"BL1", "BL5"},
                                           {"BQ3", "BQ7"}, {"BC2", "BC6"}, {"BC3", "BC7"}, {"BC4", "BC8"},
                                           {"BD4", "BD8"}, {"BL2", "BL6"}, {"BL3", "BL7"}, {"BM1", "BM2"}};
    for (const auto& p : pairs)
        if (std::strcmp(p[0], key) == 0)
            return p[1];
    return key;
}

struct Fields {
    dsg_devicetype* dev;
    bool heating;
    float get(const char* key) const { return engview_get(dev, heating ? twin(key) : key); }
    void set(const char* key, float v) const { engview_set(dev, heating ? twin(key) : key, v); }
};

void msg(ombr_methoddatatype* row, const char* key, int32_t number, const char* text)
{
    engview_msg_add(row, key, twin(key), number, text);
}

bool outside(float v, float lo, float hi)
{
    return v < lo || v > hi;
}

// The custom nozzle for the nozzle airflow per device at the measuring
// pressure: its data go into the row's custom nozzle record and it becomes
// the design product. On failure the table's message goes under the airflow.
int16_t customNozzle(ombr_methoddatatype* row, const Fields& f, const char* qkey, const char* dpmkey, float n)
{
    const float nozzle = (f.get(qkey) - f.get("BQ3")) / n;
    if (nozzle_calc(nozzle, f.get(dpmkey), 0.0f) != 0) {
        engview_msg_add_text(row, qkey, twin(qkey), nozzle_table_error_text());
        return -1;
    }
    nozzle_datatype data{};
    nozzle_data_copy(&data);
    dsg_devicetype& dev = row->beamrows[0];
    static_assert(offsetof(dsg_devicetype, cfl) + sizeof(float) - offsetof(dsg_devicetype, cnbflag) ==
                      sizeof(nozzle_datatype),
                  "the row's custom nozzle record is the nozzle data record");
    std::memcpy(&dev.cnbflag, &data, sizeof data);
    nozzle_select(-1);
    return 0;
}

// The position the first chamber is loaded and calculated at: an AQ
// beam's opening stands at the row's AQ position, where its airflow is
// split and which the row shows; other devices at their outer adjustment.
float firstPosition(const dsg_valuestype* v, bool has_aq)
{
    return has_aq && v->aq_split != kUnset ? v->aq_split : v->outer_pos;
}

int loadFor(const dsg_valuestype* v, int16_t mode, float* aq, float* setting, const ombr_methoddatatype* row)
{
    return air_flowdata_load(mode, v->mode2 == 255 ? -1 : v->mode2, dsg_flowdata_boost(v), dsg_st.accessory_code, aq,
                             setting, v->second_position, &row->userlimits);
}

int point(int chamber, float* qd, float* aq, float* setting, float* dp, float* dpm)
{
    return chamber == 1 ? air_point_calc_second(qd, aq, setting, dp, dpm)
                        : air_point_calc(qd, aq, setting, dp, nullptr, dpm);
}

int sound(const Fields& f, int chamber, float qd, float dp, float n)
{
    float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
    int rc;
    if (chamber == 1)
        rc = air_sound_calc_two(f.get("BQ1") / n, f.get("BD2"), qd, dp, &lpa, &nr, &nc, &lw);
    else
        rc = air_sound_calc(qd, dp, &lpa, &nr, &nc, &lw);
    if (rc == 0)
        f.set("BL1", lpa);
    return rc;
}

// The least nozzle airflow of a nozzle-adjusted device by its side
// setting (kind 0, 1 or 2 from the side count and position): its message
// under the airflow and the AQ position, and -1, when the nozzles carry less.
int nozzleMinimum(ombr_methoddatatype* row, const Fields& f, const dsg_valuestype* values, float n)
{
    const int kind = values->qez_sides < 1 ? 0 : values->qez1 >= 76 ? 2 : values->qez1 >= 26 ? 1 : 0;
    char text[kNozzleTextSize] = "";
    if (beam_nozzle_min_airflow_msg(kind, (f.get("BQ1") - f.get("BQ3")) / n, text, sizeof text) == 0)
        return 0;
    wchar_t wide[kNozzleTextSize] = L"";
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kNozzleTextSize);
    engview_msg_add_text(row, "BQ1", "BQ5", wide);
    engview_msg_add_text(row, "BA1", "BA5", wide);
    return -1;
}

} // namespace engview_recalc_detail

int16_t engview_case_method(const ombr_methoddatatype* row, int16_t selector)
{
    const int16_t cases[3] = {100, 200, 400};
    return static_cast<int16_t>(row->method % 100 + cases[selector < 0 || selector > 2 ? 0 : selector]);
}

int16_t engview_design_state(ombr_methoddatatype* row, int16_t method, dsg_valuestype* values)
{
    if (engview_fd.case_flags & ENGVIEW_CASE_BUILT) {
        *values = engview_fd.saved;
        return 1;
    }
    const dsg_devicetype& dev = row->beamrows[0];
    const int16_t active = method < 200 ? dev.coolflag1 : dev.heatflag1;
    if (dsg_tavqtd_open() < 0 || !engview_row_ready(row) || active <= 0)
        return -1;
    engview_hold_read();
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    dsg_state_init(&dsg_st);
    dsg_st.dbh = qtd_gethandle();
    dsg_st.parent = row->parent;
    const int16_t saved_method = row->method;
    row->method = method;
    int16_t rc = qa_varbuf_write_params(row, dsg_st.params, DSG_PARAMS_SIZE) < 0 ? -1 : 0;
    char cls[DSG_CLASS_SIZE] = "";
    if (rc == 0 && dsg_method_decode(nullptr, method, row->layout.imp, row->productcode, cls, &dsg_st.opcase,
                                     &dsg_st.kind, &dsg_st.category, &dsg_st.flowmode, &dsg_st.dispvariant) != 0)
        rc = -3;
    if (rc == 0) {
        std::memcpy(dsg_st.tdclass, cls, DSG_CLASS_SIZE);
        rc = dsg_design_prepare(row, cls, 0);
    }
    if (rc == 0 && dsg_design_values_build(values, row, dsg_st.opcase) != 0)
        rc = -1;
    row->method = saved_method;
    if (rc == 0) {
        engview_fd.saved = *values;
        engview_fd.case_flags |= ENGVIEW_CASE_BUILT;
    } else {
        dsg_state_release(&dsg_st);
    }
    SetCursor(previous);
    return rc;
}

void engview_design_state_release(void)
{
    engview_fd.case_flags &= ~ENGVIEW_CASE_BUILT;
    dsg_state_release(&dsg_st);
}

int16_t engview_chamber_recalc(ombr_methoddatatype* row, dsg_valuestype* values, int chamber)
{
    namespace d = engview_recalc_detail;
    const d::Fields f{&row->beamrows[0], dsg_st.opcase != 0};
    const d::ChamberKeys k = d::keys(chamber, !f.heating);
    const float n = static_cast<float>(d::devices(row));
    const bool has_aq = qpbe_has_aq(dsg_st.params) != 0;
    const bool wide = std::fabs(values->damper_max - values->damper_min) > 0.05f;
    const int16_t mode = chamber == 0 ? values->mode1 : values->mode2;
    float lo = 0.0f, hi = 0.0f;
    if (chamber == 0 && row->beamrows[0].bapflag > 0) {
        engview_limit_built(row, values, ENGVIEW_LIMIT_POSITION, 0, &lo, &hi);
        if (d::outside(row->beamrows[0].bap, lo - 0.05f, hi + 0.05f)) {
            d::msg(row, "BAP", 9340, "Value is out of range");
            return -1;
        }
    }
    float aq = chamber == 0 ? d::firstPosition(values, has_aq) : values->outer_pos2;
    float setting = values->damper_pos;
    // The airflow per device: a total pressure with a damper setting or an
    // AQ opening finds the position for this airflow.
    float qd = f.get(k.q) / n, dp = 0.0f, dpm = 0.0f;
    if (chamber == 1 && (mode == 1 || mode == 6)) {
        // The second chamber's nozzle modes are not recalculated: the row
        // keeps its values. A user who answered the call's dialog is told
        // in a box; a batch of rows must not stop on boxes, so there the
        // refusal is the row's message under the second airflow.
        if (engview_fd.interactive)
            qlg_gwmsg_info(dsg_st.parent, d::kSecondNozzleNumber, d::kSecondNozzleText);
        else
            d::msg(row, k.q, d::kSecondNozzleNumber, d::kSecondNozzleText);
        return -1;
    }
    if (mode == 6 && d::customNozzle(row, f, k.q, k.dpm, n) != 0)
        return -1;
    if (mode == 1 || mode == 6) {
        // The nozzle airflow given: the AQ part follows from the position.
        // A custom nozzle was sized for that airflow, so its limits hold.
        const float nozzle = f.get(k.q) - f.get("BQ3");
        beam_flow_limits(&row->userlimits, 0, setting, &lo, &hi);
        if (mode == 1 && d::outside(nozzle, std::floor(lo * n), std::ceil(hi * n))) {
            d::msg(row, k.q, 9340, "Value is out of range");
            return -1;
        }
        float total = 0.0f, aqpart = 0.0f;
        qd = f.get(k.q) / n;  // kept when the AQ part cannot be found
        if (qpbe_get_aq_airflows(dsg_st.dbh, dsg_st.code, dsg_st.params, aq, nozzle / n, &total, &aqpart) == 0) {
            f.set(k.q, total * n);
            f.set("BQ3", aqpart * n);
            qd = total;
            int rc = d::loadFor(values, 0, &aq, &setting, row);
            if (rc == 0)
                rc = d::point(chamber, &qd, &aq, &setting, &dp, &dpm);
            if (rc == 0)
                rc = d::sound(f, chamber, qd, dp, n);
            if (rc != 0 || qd * n < 0.01f) {
                d::msg(row, k.q, 9340, "Value is out of range");
                return -1;
            }
            f.set(k.dp, dp);
            f.set(k.dpm, dpm);
        }
    } else if (mode == 0) {
        engview_limit_built(row, values, ENGVIEW_LIMIT_AIRFLOW, chamber, &lo, &hi);
        if (d::outside(f.get(k.q), lo, hi)) {
            d::msg(row, k.q, 9340, "Value is out of range");
            return -1;
        }
        qd = f.get(k.q) / n;
        dpm = 0.0f;
        int rc = d::loadFor(values, 0, &aq, &setting, row);
        if (rc == 0)
            rc = d::point(chamber, &qd, &aq, &setting, &dp, &dpm);
        if (rc == 0)
            rc = d::sound(f, chamber, qd, dp, n);
        // A passive beam has no air side: its failed point is no fault.
        if ((rc != 0 || qd * n < 0.01f) && !values->category40) {
            if (has_aq) {
                d::msg(row, k.q, 20406, "AQ opening can't be found for given pressure and air flow rate");
                d::msg(row, k.dpm, 20406, "AQ opening can't be found for given pressure and air flow rate");
            } else {
                d::msg(row, k.q, 20407, "ZAV opening can't be found for given pressure and air flow rate");
            }
            return -1;
        }
        f.set(k.dp, dp);
        f.set(k.dpm, dpm);
    } else if (mode == 2) {
        engview_limit_built(row, values, ENGVIEW_LIMIT_CHAMBER_PRESSURE, chamber, &lo, &hi);
        if (d::outside(f.get(k.dpm), lo, hi)) {
            d::msg(row, k.dpm, 9340, "Value is out of range");
            return -1;
        }
        if (has_aq && chamber == 0) {
            engview_limit_built(row, values, ENGVIEW_LIMIT_AQ, 0, &lo, &hi);
            if (d::outside(f.get(k.aq), lo, hi)) {
                d::msg(row, k.aq, 9340, "Value is out of range");
                return -1;
            }
            aq = f.get(k.aq);
        }
        dpm = f.get(k.dpm);
        int rc = d::loadFor(values, 2, &aq, &setting, row);
        if (rc == 0)
            rc = d::point(chamber, &qd, &aq, &setting, &dp, &dpm);
        if (rc == 0)
            rc = d::sound(f, chamber, qd, dp, n);
        engview_limit_built(row, values, ENGVIEW_LIMIT_AIRFLOW, chamber, &lo, &hi);
        if (rc != 0 || d::outside(qd * n, std::floor(lo), std::ceil(hi))) {
            d::msg(row, k.aq, 20404, "Air flow out of range in given pressure");
            d::msg(row, k.dpm, 20404, "Air flow out of range in given pressure");
            return -1;
        }
        f.set(k.q, qd * n);
        f.set(k.dp, dp);
    } else if (mode == 3) {
        const bool no_setting = std::fabs(setting - d::kUnset) < 0.1f;
        if (!has_aq && no_setting) {
            engview_limit_built(row, values, ENGVIEW_LIMIT_PRESSURE, chamber, &lo, &hi);
            if (d::outside(f.get(k.dp), std::floor(lo), std::ceil(hi))) {
                d::msg(row, k.dp, 9340, "Value is out of range");
                return -1;
            }
        }
        dp = f.get(k.dp);
        int rc = d::loadFor(values, 3, &aq, &setting, row);
        if (rc == 0)
            rc = d::point(chamber, &qd, &aq, &setting, &dp, &dpm);
        if (rc == 0)
            rc = d::sound(f, chamber, qd, dp, n);
        engview_limit_built(row, values, ENGVIEW_LIMIT_AIRFLOW, chamber, &lo, &hi);
        if (rc != 0 || d::outside(qd * n, lo, hi)) {
            if (has_aq) {
                d::msg(row, k.aq, 20406, "AQ opening can't be found for given pressure and air flow rate");
                d::msg(row, k.dp, 20406, "AQ opening can't be found for given pressure and air flow rate");
            } else if (wide) {
                d::msg(row, k.dp, 20407, "ZAV opening can't be found for given pressure and air flow rate");
            } else {
                d::msg(row, k.dp, 9340, "Value is out of range");
            }
            return -1;
        }
        f.set(k.q, qd * n);
        f.set(k.dpm, dpm);
    }
    if (mode == 0 || mode == 1 || mode == 3 || mode == 6) {
        if (chamber == 0) {
            f.set(k.aq, aq);
            if (row->beamrows[0].bapflag > 0 || std::fabs(setting - d::kUnset) > 0.1f)
                row->beamrows[0].bap = setting;
        }
        f.set(k.q, qd * n);
        (chamber == 0 ? values->qv1 : values->qv2) = qd * n;
    }
    if (has_aq && chamber == 0) {
        float nozzle = 0.0f, aqpart = 0.0f;
        if (qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, dsg_st.params, f.get("BA1"), f.get("BQ1"), &nozzle,
                                      &aqpart) == 0)
            f.set("BQ3", aqpart);
    }
    if (chamber == 0 && d::nozzleMinimum(row, f, values, n) != 0)
        return -1;
    // The capacity that follows rates the coil at the pressures just found,
    // not at those the row held before.
    (chamber == 0 ? values->chamber1 : values->chamber2) = f.get(k.dpm);
    (chamber == 0 ? values->oppressure1 : values->oppressure2) = f.get(k.dp);
    engview_fd.saved = *values;
    return 0;
}

int16_t engview_minimum_recalc(ombr_methoddatatype* row, dsg_valuestype* values, gwarray* messages)
{
    namespace d = engview_recalc_detail;
    const d::Fields f{&row->beamrows[0], dsg_st.opcase != 0};
    const uint8_t flag = f.heating ? row->beamrows[0].bc5 : row->beamrows[0].bc1;
    if (engview_is_series(row) || flag == 0)
        return -1;
    const float n = static_cast<float>(d::devices(row));
    const float qm = f.get("BC2") / n;
    if (values->mode1 != 0) {
        f.set("BC2", 0.0f);
        f.set("BC3", 0.0f);
        f.set("BC4", 0.0f);
        engview_row_text_add(row, messages, 9356, "Minimum airflow is only allowed with total airflow calculation");
    }
    float aq = 0.0f;
    float setting = values->damper_pos;
    if (qpbe_get_aq_by_qvdp(dsg_st.dbh, dsg_st.code, dsg_st.params, qm, f.get("BD2"), setting, &aq) != 0) {
        d::msg(row, "BC2", 20410, "AQ opening can't be found for given min airflow rate");
        d::msg(row, "BC4", 20410, "AQ opening can't be found for given min airflow rate");
        return -1;
    }
    aq = std::floor(10.0f * aq + 0.5f) / 10.0f;
    float q = qm, dp = 0.0f, dpm = 0.0f, set = setting;
    float pos = aq;
    if (air_flowdata_load(0, -1, -1, "", &pos, &set, d::kUnset, nullptr) == 0 &&
        air_point_calc(&q, &pos, &set, &dp, nullptr, &dpm) == 0)
        f.set("BC3", dp);
    f.set("BC4", aq);
    return 0;
}

namespace engview_recalc_detail {

// The series beam's flow data with the AQ or WUK position; the normal point
// also with the minimum-position opening ("$E") the row was designed with.
// The design point's airflows are split with the boost state, as the
// design dialog splits them; the pressure points load without it.
int loadSeries(int16_t mode, float position, float opening = kUnset, int16_t boost = -1)
{
    float pos = position, none = kUnset;
    return air_flowdata_load(mode, -1, boost, "", &pos, &none, opening, nullptr);
}

// LpA of a per-device airflow at a total pressure into the key's field.
int seriesSound(const Fields& f, const char* key, float qv, float dp)
{
    float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
    const int rc = air_sound_calc(qv, dp, &lpa, &nr, &nc, &lw);
    if (rc == 0)
        f.set(key, lpa);
    return rc;
}

} // namespace engview_recalc_detail

int16_t engview_series_recalc(ombr_methoddatatype* row, dsg_valuestype* values)
{
    namespace d = engview_recalc_detail;
    const d::Fields f{&row->beamrows[0], dsg_st.opcase != 0};
    const float n = static_cast<float>(d::devices(row));
    const float aq = values->aq_split;
    float lo = 0.0f, hi = 0.0f;
    engview_limit_built(row, values, ENGVIEW_LIMIT_AIRFLOW, 0, &lo, &hi);
    auto refuse = [&]() {
        d::msg(row, "BQ1", 9340, "Value is out of range");
        return int16_t(-1);
    };
    // The design point: the total airflow, the total or the static pressure
    // given; the split gives the other two and the boost path's airflow.
    const int16_t mode = values->mode1;
    float qd = values->qv1 / n, dp = f.get("BE2"), dpst = f.get("BD4"), qn = 0.0f, qs = 0.0f;
    if (mode == 0) {
        if (d::outside(f.get("BQ1"), lo, hi))
            return refuse();
        qd = f.get("BQ1") / n;
    } else if (mode != 3 && mode != 8) {
        return -1;
    }
    if (d::loadSeries(mode, aq, values->second_position, dsg_flowdata_boost(values)) != 0 ||
        air_zunt_divided_airflows(&qd, &dp, &dpst, &qn, &qs) != 0 || qd * n < 0.01f)
        return refuse();
    // A pressure given divides the damper's airflow between the nozzles and
    // the boost path: the row's airflow is the nozzles' part, as the design
    // dialog keeps it, and the boost path's is the second airflow.
    if (mode != 0)
        qd = qn;
    f.set("BD4", dpst);
    f.set("BE2", dp);
    f.set("BR1", qs * n);
    values->qv2 = qs * n;
    if (mode != 0) {
        f.set("BQ1", qd * n);
        values->qv1 = qd * n;
    }
    if (d::seriesSound(f, "BL2", qd + qs, dp) != 0 || (mode != 0 && d::outside(qd * n, lo, hi)))
        return refuse();

    // The normal operation (operation mode 1) at its least total pressure,
    // through the beam with its minimum-position opening as built.
    float boost_dp = 0.0f;
    int rc = d::loadSeries(0, qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(1, aq), values->second_position);
    if (rc == 0)
        rc = air_zunt_dptotmin(qd, &boost_dp);
    if (rc == 0) {
        f.set("BD2", boost_dp);
        rc = d::seriesSound(f, "BL1", qd, boost_dp);
    }
    if (rc != 0)
        return -1;

    // The minimum point (operation mode 0) through the row's minimum-position
    // opening at the design point's static pressure.
    float qm = 0.0f, min_dp = 0.0f;
    if (dsg_series_min_point(row, aq, values->second_position, dpst, &qm, &min_dp) != 0)
        return -1;
    f.set("BC3", min_dp);
    f.set("BC2", qm * n);
    values->qv_min = qm * n;
    if (qm <= 0.0f)
        f.set("BL3", 0.0f);
    else if (d::seriesSound(f, "BL3", qm, min_dp) != 0)
        return -1;

    float dpm[3] = {};
    // A minimum point without airflow has no measuring pressure.
    if (air_dpm_three(qm > 0.0f ? qm : qd, qd, qs, &dpm[0], &dpm[1], &dpm[2]) != 0)
        return -1;
    f.set("BM1", qm > 0.0f ? dpm[0] : 0.0f);
    f.set("BD1", dpm[1]);
    f.set("BE1", dpm[2]);
    engview_fd.saved = *values;
    return 0;
}

int16_t engview_installation_check(ombr_methoddatatype* row, gwarray* messages)
{
    dsg_layouttype& l = row->layout;
    int16_t low_c = 1, low_r = 1, high_c = 20, high_r = 20;
    layout_grid_counts(&row->room, dsg_st.code, dsg_st.accessory_code, l.iln, dsg_st.category, &low_c, &low_r,
                       &high_c, &high_r);
    if (l.inc < low_c || l.inc > high_c || l.inr < low_r || l.inr > high_r) {
        l.inc = low_c;
        l.inr = low_r;
        layout_count_devices(&l);
        engview_row_text_add(row, messages, 9342, "Count and positions resetted because of changes.");
    }
    // The design state's preparation may have moved the height already: the
    // message compares with the height the row had before the case.
    const float before = std::isnan(engview_recalc_detail::heightBefore) ? float(l.iih)
                                                                          : engview_recalc_detail::heightBefore;
    const dsg_roomdatatype& r = row->room;
    if (layout_install_height_invalid(&l, dsg_st.category, r.rle, r.rwi, r.rhe))
        l.iih = layout_install_height_default(&l, dsg_st.category, r.rle, r.rwi, r.rhe);
    const float height = l.iih;
    if (std::fabs(height - before) > 0.005f)
        engview_row_text_add(row, messages, 9344, "Installation height changed.");
    return 0;
}

int16_t engview_position_reset(ombr_methoddatatype* row)
{
    std::memset(row->layout.ir, 0, sizeof row->layout.ir);
    std::memset(row->layout.ic, 0, sizeof row->layout.ic);
    return 0;
}

namespace engview_recalc_detail {

void overrides(ombr_methoddatatype* row, dsg_valuestype* v, int16_t method)
{
    dsg_devicetype& dev = row->beamrows[0];
    const bool heating = method >= 200;
    const engview_fieldtype& fd = engview_fd;
    if (fd.mode_override < 128) {
        v->mode1 = fd.mode_override;
        (heating ? dev.baw : dev.bas) = static_cast<int8_t>(fd.mode_override);
    }
    if (fd.mode2_override < 128 && !engview_single_chamber(row)) {
        v->mode2 = fd.mode2_override;
        (heating ? dev.bax : dev.bat) = static_cast<int8_t>(fd.mode2_override);
    }
    uint8_t& flags = heating ? dev.bcw : dev.bcs;
    if (fd.water_override < 128) {
        v->massflow_given = fd.water_override;
        flags = fd.water_override != 0 ? 1 : 0;
    }
    if (method >= 400)
        flags |= 2;
    else
        flags &= static_cast<uint8_t>(~2);
}

int16_t oneCase(ombr_methoddatatype* row, dsg_valuestype* v, int16_t flags, gwarray* messages)
{
    if (flags & ENGVIEW_RECALC_OPTIMISE) {
        const int16_t rc = engview_optimise(row, v, messages);
        if (rc != 0)
            return rc;
    }
    int16_t rc = 0;
    if (flags & ENGVIEW_RECALC_RESET_POSITIONS) {
        rc = engview_position_reset(row);
        if (rc != 0)
            return rc;
    }
    if (flags & ENGVIEW_RECALC_INSTALLATION)
        rc = engview_installation_check(row, messages);
    if (flags & ENGVIEW_RECALC_AIR) {
        rc = engview_is_series(row) ? engview_series_recalc(row, v) : engview_chamber_recalc(row, v, 0);
        if (rc == 0 && !engview_single_chamber(row) && !engview_is_series(row))
            rc = engview_chamber_recalc(row, v, 1);
        const uint8_t min_flag = dsg_st.opcase != 0 ? row->beamrows[0].bc5 : row->beamrows[0].bc1;
        if (rc == 0 && min_flag != 0 && !engview_is_series(row))
            rc = engview_minimum_recalc(row, v, messages);
        if (rc != 0)
            return rc;
    }
    if (flags & ENGVIEW_RECALC_CAPACITY)
        rc = engview_capacity_step(row, v, messages);
    return rc;
}

} // namespace engview_recalc_detail

int16_t engview_row_recalc(ombr_methoddatatype* row, int16_t coil_kind, int16_t recalc_flags, gwarray* messages)
{
    const int16_t cf = engview_fd.case_flags;
    const int16_t heat = coil_kind == 2 ? 400 : 200;
    const int16_t last = (cf & ENGVIEW_CASE_HEATING) ? heat : 100;
    const int16_t first = (cf & ENGVIEW_CASE_COOLING) ? 100 : heat;
    const int16_t step = coil_kind == 2 ? 300 : 100;
    int16_t result = 0;
    for (int16_t c = first; c <= last; c = static_cast<int16_t>(c + step)) {
        const int16_t method = static_cast<int16_t>(row->method % 100 + c);
        dsg_valuestype v{};
        engview_recalc_detail::heightBefore = row->layout.iih;
        const int16_t built = engview_design_state(row, method, &v);
        if (built < 0)
            continue;
        dsg_devicetype& dev = row->beamrows[0];
        if (v.qez_sides < 2)
            dev.bir = -1;
        if (v.qez_sides < 1)
            dev.bil = -1;
        engview_recalc_detail::overrides(row, &v, method);
        result = engview_recalc_detail::oneCase(row, &v, recalc_flags, messages);
        if (built == 0)
            engview_design_state_release();
    }
    engview_recalc_detail::heightBefore = NAN;
    return result;
}
