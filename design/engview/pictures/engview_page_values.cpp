// Sound and pressure values of the engineering-view pages.
#include "engview/pictures/engview_page_values.h"

#include <cstring>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "engview/pictures/engview_text.h"
#include "engview/pictures/engview_values.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"

namespace engview_page_values_detail {

constexpr float kUnset = -999.0f;

// The loaded flow data's product code into a page field; a row without one
// keeps the field as it was.
void takeLoadedCode(char (&field)[ENGVIEW_PAGE_CODE_SIZE])
{
    char code[ENGVIEW_PAGE_CODE_SIZE] = "";
    air_flowdata_code_sized(code, sizeof code);
    if (code[0])
        std::memcpy(field, code, sizeof code);
}

// Operating point and sound of the loaded flow data at the per-device
// airflows; the sound failing clears the unit level only.
int pointAndSound(const loc_roomtype* room, bool second)
{
    engview_valuestype& v = engview_values;
    float qv = v.airflow1, aq = kUnset, setting = kUnset;
    if (air_point_calc(&qv, &aq, &setting, &v.pressure1, &v.static1, &v.chamber[0]) != 0)
        return -1;
    if (second) {
        float qv2 = v.airflow2, aq2 = kUnset, setting2 = kUnset;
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
    float position = values->outer_pos, setting = values->inner_pos;
    if (dsg_st.kind == DSG_KIND_DIFFUSER_COIL)
        setting = values->damper_pos;
    const int16_t mode = dsg_st.kind == DSG_KIND_PANEL ? 6 : 0;
    if (air_flowdata_load(mode, second ? values->mode2 : -1, -1, dsg_st.accessory_code, &position, &setting,
                          values->second_position, &block->userlimits) != 0)
        return -1;
    engview_page_values_detail::takeLoadedCode(v.code);
    return engview_page_values_detail::pointAndSound(room, second);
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
            if (pv::pointAndSound(room, false) != 0)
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
