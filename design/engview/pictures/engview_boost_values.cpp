// The page values of the boost-mode positions.
#include "engview/pictures/engview_boost_values.h"

#include <cstring>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_zunt.h"
#include "capacity/dsg_capservice.h"
#include "engview/pictures/engview_values.h"
#include "entry/dsg_state.h"

namespace engview_boost_values_detail {

// The minimum airflow (l/s, all devices) up to which the design has none,
// as the design dialog counts it.
constexpr float kNoMinimumAirflow = 0.5f;

// A design by its duct's static or total pressure: the damper's airflow at
// that pressure is divided between the nozzles and the boost path, and the
// row keeps the two parts as its airflow and second airflow.
bool designedByPressure(const dsg_valuestype* values)
{
    return values->mode1 == 3 || values->mode1 == 8;
}

// The normal position of a design by pressure shows the parts the design
// keeps and its duct static pressure, as its dialog does, rather than a
// division of the nozzles' part again.
void keptParts(const dsg_valuestype* values, float n, float* nozzle, float* boost)
{
    engview_valuestype& v = engview_values;
    *nozzle = values->qv1 / n;
    *boost = values->qv2 / n;
    if (values->other2 >= 0.5f)
        v.static1 = values->other2;
}

// One position: the airflow through all devices, the airflow its total
// pressure drop is taken at, and the WUK adjustment at which the flow data
// are read. `kept` takes the normal position's parts as the design keeps
// them.
int positionValues(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room,
                   float airflow, float pressureAirflow, float wuk, bool kept = false)
{
    engview_valuestype& v = engview_values;
    const float n = static_cast<float>(v.devices);
    v.boost_adjust = wuk;
    air_dp_by_length(values->qv_min / n, values->qv1 / n, values->qv2 / n, &v.chamber[0], &v.chamber[1],
                     &v.chamber[2]);
    float opening = values->aq_split;
    if (air_flowdata_load(0, -1, -1, "", &wuk, &opening, values->second_position, &block->userlimits) != 0)
        return -1;
    char code[ENGVIEW_PAGE_CODE_SIZE] = "";
    air_flowdata_code_sized(code, sizeof code);
    if (code[0])
        std::memcpy(v.code, code, sizeof v.code);
    // The position's airflow of one device, divided between the nozzles and
    // the boost path, with its total and static pressure.
    float total = airflow / n, nozzle = 0.0f, boost = 0.0f;
    if (air_zunt_divided_airflows(&total, &v.pressure1, &v.static1, &nozzle, &boost) != 0)
        return -1;
    if (kept)
        keptParts(values, n, &nozzle, &boost);
    // The total pressure drop is the least one at the position's pressure
    // airflow, as the design dialog and the row check take it, so that the
    // three show one figure.
    if (air_zunt_dptotmin(pressureAirflow / n, &v.pressure1) != 0)
        return -1;
    v.airflow1 = nozzle;
    v.airflow2 = boost;
    qpca_lwspectrumtype lw{};
    if (air_sound_calc(total, v.pressure1, &v.unit_level, &v.nr, &v.nc, &lw) != 0) {
        v.unit_level = 0.0f;
        return -1;
    }
    float spectrum[LOC_BANDS];
    std::memcpy(spectrum, lw.lw, sizeof spectrum);
    if (room_sound_level(room, spectrum, &v.room_level) != 0)
        v.room_level = 0.0f;
    return 0;
}

} // namespace engview_boost_values_detail

int engview_values_min(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room)
{
    // A family without a minimum-position opening (the WUK switch) holds its
    // minimum airflow with the WUK damper at the design's setting; the others
    // with the smallest AQ position.
    float wuk = values->zunt_setting;
    if (!dsg_st.minpos_flag) {
        float highest = 0.0f;
        qpbe_get_aqpos_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, &wuk, &highest);
    }
    // A design without a minimum airflow has no Min operating point: the
    // page shows its values as not available rather than failing.
    if (!engview_position_has_point(values, 0)) {
        engview_values.boost_adjust = wuk;
        return 0;
    }
    const float minimum = dsg_design_pick_by_case(values, 0);
    return engview_boost_values_detail::positionValues(block, values, room, minimum, minimum, wuk);
}

int engview_values_normal(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room)
{
    float low = 0.0f, high = 0.0f;
    qpbe_get_boost_limits(dsg_st.dbh, dsg_st.code, dsg_st.params, &low, &high);
    const float normal = dsg_design_pick_by_case(values, 1);
    return engview_boost_values_detail::positionValues(block, values, room, normal, normal,
                                                       qpbe_zunt_pelmo_boost_to_wuk_adj(low, high, low),
                                                       engview_boost_values_detail::designedByPressure(values));
}

int engview_values_boost(const ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room)
{
    // The boost path adds its airflow; the pressure is the nozzles' at the
    // normal airflow.
    return engview_boost_values_detail::positionValues(block, values, room, dsg_design_pick_by_case(values, 2),
                                                       dsg_design_pick_by_case(values, 1), values->zunt_setting);
}

int engview_position_has_point(const dsg_valuestype* values, int position)
{
    return position != 0 || values->qv_min > engview_boost_values_detail::kNoMinimumAirflow ? 1 : 0;
}

int engview_values_at_position(const ombr_methoddatatype* block, const dsg_valuestype* values,
                               const loc_roomtype* room, int position)
{
    switch (position) {
    case 0:
        return engview_values_min(block, values, room);
    case 1:
        return engview_values_normal(block, values, room);
    case 2:
        return engview_values_boost(block, values, room);
    default:
        return -1;
    }
}
