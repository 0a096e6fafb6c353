// The outlet record of one placed device from its product's technical data:
// sizes by device kind, the outlet kind set-up, spread, angle, grille and
// geometry data, induction and the jets' initial airflows.
#include "jet/jet_outlet_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "varbuf/qa_params.h"
#include "beams/nozzle_beam.h"
#include "beams/nozzle_table.h"
#include "beams/qpbe_code.h"
#include "capacity/dsg_capservice_tests.h"
#include "dialogs/dsg_numeric.h"
#include "entry/dsg_state.h"
#include "language/qlg_message.h"
#include "partext/qpca_condition.h"
#include "readers/dsg_tdcache.h"

namespace jet_outlet_fill_detail {

float jofFloat(const uint8_t* p, int offset)
{
    float v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

void jofFloats(const uint8_t* p, float* out, int n)
{
    for (int k = 0; k < n; ++k)
        out[k] = jofFloat(p, 4 * k);
}

// The device's jets, at most the record's five.
int jofJetCount(const loc_devicetype* device)
{
    const int n = device->jet_count;
    return n < 0 ? 0 : (n > static_cast<int>(JET_MAX_JETS) ? static_cast<int>(JET_MAX_JETS) : n);
}

bool jofBeam(int category)
{
    return category == 30 || category == 31 || category == 32 || category == 40 || category == 90;
}

// Step 7: the outlet sizes by device kind. w and h (mm) are what the grille
// data work on.
int jofSizes(const loc_devicetype* device, const dsg_searchcodetype& rec, const char* partext, bool beam,
             bool fixed, jet_outlettype* o, double* w, double* h)
{
    *w = *h = 0.0;
    const int jets = jofJetCount(device);
    if (beam && fixed) {
        o->l[0] = 0.8;
        o->b[0] = 0.15;
        *w = 800.0;
        *h = 150.0;
    } else if (beam && device->category != 90) {
        for (int i = 0; i < jets; ++i) {
            const bool side = i == 1 || i == 3;
            if (side && std::strncmp(device->code, "QON", 3) == 0)
                o->l[i] = 0.3;
            else if (side && std::strncmp(device->code, "ZEW", 3) == 0)
                o->l[i] = 0.36;
            else
                o->l[i] = device->unit_length / 1000.0;
        }
        double width = 0.0;
        jet_beam_outlet_width(device->code, device->side_first, &width);
        o->b[0] = width / 1000.0;
        jet_beam_outlet_width(device->code, device->side_last, &width);
        o->b[1] = width / 1000.0;
    } else if (fixed) {
        int16_t a = 0, b = 0;
        dsg_code_dims(device->code, &a, &b);
        *w = a;
        *h = b;
        o->l[0] = a / 1000.0;
        o->b[0] = b / 1000.0;
    } else if (rec.a3650[JET_A3650_SHAPE] == 5) {
        jet_outlet_lengths(device, partext, &rec, o);
        o->units_first = device->units_first;
        o->units_other = device->units_other;
    }
    return 0;
}

// Step 9 after the flow data: the kind set-up and the attributes that refine it.
int jofAttributes(const loc_devicetype* device, const dsg_searchcodetype& rec, double w, double h,
                  jet_outlettype* o)
{
    if (jet_outlet_kind(rec.a3650, DSG_SC_3650_SIZE, o, device) != 0)
        return -1;
    // Spread by velocity, by geometry and by length, then the angle range.
    const struct {
        int16_t present;
        const uint8_t* data;
        int floats;
        int (*apply)(const float*, jet_outlettype*);
    } steps[] = {
        {rec.n3652, rec.a3652, 4, jet_c0_by_velocity},
        {rec.n3669, rec.a3669, 5, jet_c0_by_geometry},
        {rec.n3688, rec.a3688, 4, jet_c0_by_length},
        {rec.n3654, rec.a3654, 3, jet_angle_range},
    };
    for (const auto& step : steps) {
        float f[5];
        jofFloats(step.data, f, step.floats);
        if (step.present > 0 && step.apply(f, o) != 0)
            return -1;
    }
    if (rec.n3658 > 0 && jet_grille_factor(w, h, rec.a3658, o) != 0)
        return -1;
    return 0;
}

// Step 4: the air a jet leaves the outlet with. The jet of an AQ opening
// of a product whose openings blow jets of their own (outlet value above
// 4) carries its primary air at the supply temperature mixed with the room
// air drawn in by the opening, by their airflows.
double jofSupplyTemp(const loc_roomtype* room, const loc_devicetype* device, bool beam)
{
    if (std::strncmp(device->code, "AQ/", 3) == 0 && dsg_qtdid_attr3650_for(device->code, dsg_st.params) > 4)
        return dsg_interp_weight(room->air_temp, room->supply_temp, static_cast<float>(device->supply_airflow),
                                 device->qv);
    return beam ? device->supply_temp : room->supply_temp;
}

// Step 12: where each jet starts and the airflow it carries.
int jofJetAirflows(const loc_devicetype* device, const char* partext, jet_outlettype* o)
{
    const int jets = jofJetCount(device);
    double lsum = 0.0;
    for (double l : o->l)
        lsum += l;
    const bool plume = o->kind == 7 && o->plume_power > 0.0;
    const bool boost = dsg_st.kind == 1 && qpbe_is_boost_available(partext) > 0 && device->boost > 0.0f;
    for (int i = 0; i < jets; ++i) {
        if (i < LOC_JETS)
            for (int c = 0; c < 3; ++c)
                o->start[i][c] = device->jets[i].start[c] / 1000.0;
        if (plume) {
            o->qv0[i] = plume_airflow(o->plume_power, 0.0) / 1000.0;
            continue;
        }
        if (o->kind == 6) {
            if (!(lsum > 0.0))
                return -1;
            o->qv0[i] = o->l[i] / lsum * o->qv_total;
        } else if (o->kind == 5 && o->jet_count > 1) {
            if (o->units <= 0)
                return -1;
            o->qv0[i] = (i == 0 ? o->units_first : o->units_other) / static_cast<double>(o->units) * o->qv_total;
        } else {
            o->qv0[i] = o->qv_total;
        }
        // Induced room air joins the jet at the outlet, as much more as a
        // custom nozzle's pitch lets in: only a device calculated with its
        // custom nozzle has one, whatever the nozzle table still holds.
        if (o->induction[i] > 1.0) {
            if (nozzle_custom_is_active(device->calc_mode))
                o->induction[i] = nozzle_scale_airflow(static_cast<float>(o->induction[i]));
            o->qv0[i] *= o->induction[i];
        }
        if (boost)
            o->qv0[i] = std::fmax(o->qv0[i], dsg_boost_limit() * 0.001);
    }
    return 0;
}

// Nothing that the path computes from may be missing or infinite.
bool jofFinite(const jet_outlettype* o)
{
    if (!std::isfinite(o->supply_temp) || !std::isfinite(o->room_temp) || !std::isfinite(o->qv_total) ||
        !std::isfinite(o->blow_angle) || !std::isfinite(o->install_h))
        return false;
    for (int i = 0; i < JET_MAX_JETS; ++i)
        if (!std::isfinite(o->qv0[i]) || !std::isfinite(o->area[i]) || !std::isfinite(o->d[i]) ||
            !std::isfinite(o->c0[i]) || !std::isfinite(o->induction[i]))
            return false;
    return true;
}

} // namespace jet_outlet_fill_detail

extern "C" {

int jet_outlet_lengths(const loc_devicetype* device, const char* partext, const dsg_searchcodetype* record,
                       jet_outlettype* o)
{
    double len = 0.0;
    for (int k = 0; k < device->pair_count && k < QA_PROPAR_SLOTS; ++k) {
        char key[sizeof device->pairs[k].key + 1] = {};
        std::memcpy(key, device->pairs[k].key, sizeof device->pairs[k].key);
        if (std::strcmp(key, "L") != 0)
            continue;
        char value[sizeof device->pairs[k].value + 1] = {};
        std::memcpy(value, device->pairs[k].value, sizeof device->pairs[k].value);
        float v = 0.0f;
        if (std::sscanf(value, "%f", &v) == 1)
            len = v;
        break;
    }
    if (!(len > 1.0)) {
        for (double& l : o->l)
            l = 0.5;
        return 0;
    }
    // Items of a 30-character condition and the length (mm) it adds.
    const int items = record ? record->n3697 : 0;
    for (int k = 0; k < items && (k + 1) * 34 <= DSG_SC_3697_SIZE; ++k) {
        char condition[31] = {};
        std::memcpy(condition, record->a3697 + 34 * k, 30);
        if (qpca_check_par_condition(condition, partext ? partext : "", 0) == 1) {
            len += jet_outlet_fill_detail::jofFloat(record->a3697, 34 * k + 30);
            break;
        }
    }
    if (device->tlo_value != -999.0f && device->tlo_high - device->tlo_low > 0.05f)
        len = len * device->tlo_value / device->tlo_high;
    for (double& l : o->l)
        l = len / 1000.0;
    return 0;
}

int jet_outlet_fill(int16_t database, const loc_roomtype* room, const loc_devicetype* device, jet_outlettype* o)
{
    using namespace jet_outlet_fill_detail;
    if (!room || !device || !o)
        return -1;
    jet_outlet_init(o);
    o->attach_len = device->attach_mm;
    std::snprintf(o->code, sizeof o->code, "%.*s", static_cast<int>(sizeof device->code), device->code);
    o->device_no = device->id;
    std::memcpy(o->position, device->position, sizeof o->position);

    // A device placed without a class of its own is of the design's product.
    char cls[DSG_CLASS_SIZE] = {};
    std::memcpy(cls, device->tdclass[0] ? device->tdclass : dsg_st.tdclass, DSG_CLASS_SIZE - 1);
    const bool beam = jofBeam(device->category);
    const bool fixed = std::strncmp(cls, "WUN", 3) == 0 || dsg_st.category == 32;
    o->qv_total = device->qv / 1000.0;
    o->room_temp = room->air_temp;
    o->supply_temp = jofSupplyTemp(room, device, beam);
    o->plume_power = beam && device->unit_length > 0.0f ? device->heat_w / (device->unit_length / 1000.0) : 0.0;
    o->wall_turn = dsg_airmode_index(device->mount);
    o->install_h = device->install_mm / 1000.0;

    char partext[DSG_PARAMS_SIZE] = "";
    if (device->pair_count > 0 &&
        qa_varbuf_write_params_ex(device->pairs, nullptr, device->pair_count, partext, DSG_PARAMS_SIZE) != 0)
        return -1;
    if (dsg_searchcode_read(database, cls, o->code, partext, &dsg_searchcode) != 0 || dsg_searchcode.n3650 <= 0)
        return -1;
    // The beam width reader reads the module's record again: work on a copy.
    const dsg_searchcodetype rec = dsg_searchcode;

    double w = 0.0, h = 0.0;
    jofSizes(device, rec, partext, beam, fixed, o, &w, &h);
    if (rec.n3656 > 0) {
        o->geo_set = 1;
        o->geo_c = device->category == 90 ? 3.0 - std::floor(device->side_first * 2.0 / 100.0 + 0.5)
                                          : device->geo_setting;
    }
    if (rec.n3654 > 0) {
        o->angle_set = 1;
        o->blow_angle = device->blow;
    }
    if (rec.flow_found) {
        int16_t first = 0, second = 0;
        std::memcpy(&first, rec.flowsum + 2, sizeof first);
        std::memcpy(&second, rec.flowsum + 4, sizeof second);
        jet_eq_diam(first, second, o);
    }
    if (jofAttributes(device, rec, w, h, o) != 0)
        return -1;
    if (rec.a3650[JET_A3650_SHAPE] == 8 && rec.n3656 <= 0) {
        qlg_gwmsg_info(dsg_st.parent, 1994, "ArvelaQuzel4 data is missing!\n(Calcmode is adjustable)");
        return -1;
    }
    if (rec.n3656 > 0 && jet_geometry(rec.a3656, o) != 0)
        return -1;
    nozzle_beam_datatype nozzles;
    if (device->category == 90 &&
        nozzle_beam_coil_data_of(database, cls, o->code, partext, dsg_st.opcase, &nozzles) >= 0) {
        const double ratio = nozzle_beam_induction(&nozzles, device->geo_setting, device->side_first);
        for (double& induction : o->induction)
            induction = ratio;
    }
    if (o->kind == 6 && o->geo_kind == 5) {
        const float def = jofFloat(rec.a3656, 12);
        for (int i = 0; i < o->jet_count && i < JET_MAX_JETS; ++i)
            o->induction[i] = dsg_beam_curve_value(o->code, dsg_st.opcase,
                                                   i == 0 ? device->side_first : device->side_last, def);
    }
    if (jofJetAirflows(device, partext, o) != 0)
        return -1;
    if (o->kind == 5 || o->kind == 6) {
        const double across = device->jets[0].across;
        o->k_ratio = across <= 0.001 ? 1.0 : std::fmin(1.0, device->jets[0].n_parallel * o->l[0] / across);
    }
    if (rec.n1322 > 0)
        o->widen = jofFloat(rec.a1322, 0);
    if (rec.n1330 > 0)
        for (int k = 0; k < JET_SIZES; ++k)
            o->sizes_mm[k] = jofFloat(rec.a1330, 4 * k);
    return jofFinite(o) ? 0 : -1;
}

} // extern "C"
