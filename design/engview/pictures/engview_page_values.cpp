// Sound and pressure values of the engineering-view pages.
#include "engview/pictures/engview_page_values.h"

#include <cstdio>
#include <cstring>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beams/qpbe_code.h"
#include "engview/pictures/engview_text.h"
#include "engview/pictures/engview_values.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "language/qlg_database.h"

namespace engview_page_values_detail {

constexpr float kUnset = -999.0f;

// The loaded flow data's product code into a page field; a row without one
// keeps the field as it was. Flow data found for the design's product are
// named by their record, which the technical data name in English only: in
// any other language the page names them by the product code they were
// found for.
void takeLoadedCode(char (&field)[ENGVIEW_PAGE_CODE_SIZE])
{
    char code[ENGVIEW_PAGE_CODE_SIZE] = "";
    air_flowdata_code_sized(code, sizeof code);
    if (!code[0])
        return;
    if (!air_fdb.explicit_code[0] && air_fdb.loaded_code[0] && qlg_get_language_id() != QLG_LANGUAGE_DEFAULT)
        std::snprintf(code, sizeof code, "%s", air_fdb.loaded_code);
    std::memcpy(field, code, sizeof code);
}

// What an operating point is taken at: the opening position and setting,
// and the chamber (measuring) pressures given; none given are computed
// from the airflows.
struct PointInputs {
    float position = kUnset, setting = kUnset;
    float chamber[2] = {0.0f, 0.0f};
};

// The positions the flow data are loaded at, and the operating point's
// inputs.
struct AirInputs {
    float position = kUnset, setting = kUnset;
    PointInputs point;
};

// Beams of the NEJ class and class-4 devices are taken at their position
// and damper setting with the chamber pressures their row stored for the
// case: an AQ beam's opening search finds its opening again at them, so the
// page shows the operating point the design stored. Other devices load
// their flow data at their outer and inner positions.
AirInputs airInputs(const ombr_methoddatatype* block, const dsg_valuestype* values)
{
    AirInputs in;
    // An airflow device's damper stands at the position of its values.
    if (dsg_st.kind == DSG_KIND_AIRFLOW) {
        in.setting = in.point.setting = values->damper_pos;
        return in;
    }
    // A diffuser stands at its two adjustments, as its design dialog set
    // them (its inner position is the blow angle).
    if (dsg_st.kind == DSG_KIND_DIFFUSER) {
        in.position = in.point.position = values->outer_pos;
        in.setting = in.point.setting = values->damper_pos;
        return in;
    }
    if (std::strncmp(dsg_st.tdclass, "NEJ", 3) != 0 && dsg_st.kind != DSG_KIND_DIFFUSER_COIL) {
        in.position = values->outer_pos;
        in.setting = values->inner_pos;
        return in;
    }
    // The position is the one the design solved the row at: the AQ
    // position of a beam with an AQ opening, else its outer position (its
    // damper's), as the design dialog and the row's operating point take it.
    in.position = in.point.position = qpbe_has_aq(dsg_st.params) == 1 ? values->aq_split : values->outer_pos;
    in.setting = in.point.setting = values->damper_pos;
    if (block->modulerow >= 0 && block->modulerow < OMBR_BEAM_ROWS) {
        const dsg_devicetype& row = block->beamrows[block->modulerow];
        const bool heating = dsg_st.opcase != 0;
        in.point.chamber[0] = heating ? row.bd5 : row.bd1;
        in.point.chamber[1] = heating ? row.be5 : row.be1;
    }
    return in;
}

// Operating point and sound of the loaded flow data at the per-device
// airflows; the sound failing clears the unit level only.
int pointAndSound(const loc_roomtype* room, bool second, const PointInputs& in)
{
    engview_valuestype& v = engview_values;
    float qv = v.airflow1, aq = in.position, setting = in.setting;
    v.chamber[0] = in.chamber[0];
    // The pages of diffusers, grilles, displacement units and airflow
    // devices show no chamber (measuring) pressure: a device whose data have
    // none still has its operating point and sound there.
    const bool measured = dsg_st.kind != DSG_KIND_DIFFUSER && dsg_st.kind != DSG_KIND_DISPLACEMENT &&
                          dsg_st.kind != DSG_KIND_AIRFLOW;
    if (air_point_calc(&qv, &aq, &setting, &v.pressure1, &v.static1, measured ? &v.chamber[0] : nullptr) != 0)
        return -1;
    if (second) {
        float qv2 = v.airflow2, aq2 = in.position, setting2 = in.setting;
        v.chamber[1] = in.chamber[1];
        if (air_point_calc_second(&qv2, &aq2, &setting2, &v.pressure2, &v.chamber[1]) != 0)
            return -1;
    }
    qpca_lwspectrumtype lw{};
    const int rc = second ? air_sound_calc_two(v.airflow1, v.pressure1, v.airflow2, v.pressure2, &v.unit_level,
                                               &v.nr, &v.nc, &lw)
                          : air_sound_calc(v.airflow1, v.pressure1, &v.unit_level, &v.nr, &v.nc, &lw);
    if (rc != 0) {
        v.unit_level = 0.0f;
        return 0;
    }
    float spectrum[LOC_BANDS];
    std::memcpy(spectrum, lw.lw, sizeof spectrum);
    if (room_sound_level(room, spectrum, &v.room_level) != 0)
        v.room_level = 0.0f;
    return 0;
}

// The exhaust part's operating point and sound on the loaded flow data at
// the per-device exhaust airflow; the sound failing clears its level only.
int exhaustPointAndSound()
{
    engview_valuestype& v = engview_values;
    float qv = v.airflow2, aq = kUnset, setting = kUnset;
    if (air_point_calc(&qv, &aq, &setting, &v.pressure2, &v.static2, &v.chamber[1]) != 0)
        return -1;
    qpca_lwspectrumtype lw{};
    if (air_sound_calc(v.airflow2, v.pressure2, &v.exhaust_level, &v.exhaust_nr, &v.exhaust_nc, &lw) != 0)
        v.exhaust_level = 0.0f;
    return 0;
}

} // namespace engview_page_values_detail

int engview_values_air(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room)
{
    engview_valuestype& v = engview_values;
    // A passive beam takes its air from an accessory: without one chosen
    // there is no air device to compute, which is no failure of the page.
    if (values->category40 && !dsg_st.accessory_code[0])
        return 0;
    if (values->qv1 < 0.01f)
        return -1;
    const bool second = dsg_st.twochamber != 0 && values->mode2 != 255;
    v.airflow1 = values->qv1 / v.devices;
    v.airflow2 = values->qv2 / v.devices;
    namespace pv = engview_page_values_detail;
    const pv::AirInputs in = pv::airInputs(block, values);
    float position = in.position, setting = in.setting;
    const int16_t mode = dsg_st.kind == DSG_KIND_PANEL ? 6 : 0;
    if (air_flowdata_load(mode, second ? values->mode2 : -1, -1, dsg_st.accessory_code, &position, &setting,
                          values->second_position, &block->userlimits) != 0)
        return -1;
    pv::takeLoadedCode(v.code);
    v.exhaust = air_fdb.first.direction == 1 ? 1 : 0;
    return pv::pointAndSound(room, second, in.point);
}

int engview_values_panel(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room)
{
    namespace pv = engview_page_values_detail;
    engview_valuestype& v = engview_values;
    int rc = 0;
    // The supply airflow is the design's; the product's panel value only
    // says that its panels may carry air.
    if (values->qv1 > 0.05f) {
        const int16_t supply = block->layout.nsupply > 0 ? block->layout.nsupply : 1;
        v.airflow1 = values->qv1 / supply;
        float position = values->outer_pos, setting = values->inner_pos;
        if (air_flowdata_load(0, -1, -1, "", &position, &setting, -999.0f, &block->userlimits) != 0) {
            rc = -1;
        } else {
            pv::takeLoadedCode(v.code);
            if (pv::pointAndSound(room, false, pv::PointInputs()) != 0)
                rc = -1;
        }
    } else {
        engview_searchcode_name(v.code, sizeof v.code);
    }
    // The exhaust panels are the supply panel's twin product.
    if (values->qv2 > 0.05f) {
        const int16_t exhaust = block->layout.nexhaust > 0 ? block->layout.nexhaust : 1;
        v.airflow2 = values->qv2 / exhaust;
        float position = values->outer_pos2, setting = values->inner_pos2;
        if (air_flowdata_load_related(0, &position, &setting) != 0) {
            rc = -1;
        } else {
            pv::takeLoadedCode(v.accessory_code);
            if (pv::exhaustPointAndSound() != 0)
                rc = -1;
        }
    }
    return rc;
}
