// The room values of one picture: sizes, occupied zone and absorption from
// the room data, the operating case's temperatures and humidity, the
// airflow through the devices' jets and the supply temperature.
#include "room/devices/room_devices.h"

#include <cstring>

#include "capacity/dsg_capservice.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "language/qlg_message.h"
#include "params/dsg_codes.h"
#include "params/dsg_partext.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"

namespace room_values_detail {

// Terminal velocities (m/s) of the fresh velocity table of the categories
// 81 to 84.
constexpr float kGroup80Velocities[LOC_VELOCITIES] = {0.4f, 0.3f, 0.2f, 0.15f, 0.1f};

bool isBeam()
{
    return dsg_st.kind == DSG_KIND_BEAM || dsg_st.kind == DSG_KIND_DIFFUSER_COIL;
}

// The nozzle share of the design airflow at the values' AQ position; the
// room's airflow stays as it was when the split fails.
void aqAirflow(loc_roomtype* room, const dsg_valuestype* values, float total)
{
    char text[DSG_PARAMS_SIZE];
    std::strncpy(text, dsg_st.params, sizeof text - 1);
    text[sizeof text - 1] = 0;
    dsg_params_add_tags(text, sizeof text, -1.0f, values->inner_pos, values->second_position, dsg_st.kind);
    float nozzle = 0.0f, aq = 0.0f;
    if (qpbe_get_devided_airflows(dsg_st.dbh, dsg_st.code, text, values->aq_split, total, &nozzle, &aq) == 0)
        room->airflow = nozzle;
    else
        qlg_gwmsg_info(dsg_st.parent, 1969, "Aq calculation error!");
}

float supplyTemperature(const dsg_valuestype* values)
{
    const float weights = values->qv1 + values->qv2;
    if (values->supply2 > 0.5f && !dsg_st.zunt_series && weights > 0.0f)
        return (values->supply1 * values->qv1 + values->supply2 * values->qv2) / weights;
    return values->supply1;
}

} // namespace room_values_detail

void room_device_aq_calc(loc_roomtype* room, int16_t category, int picture, const dsg_roomdatatype* roomdata,
                         const dsg_valuestype* values)
{
    using namespace room_values_detail;
    if (!room || !roomdata || !values)
        return;
    const int16_t index = dsg_pos_index(static_cast<int16_t>(picture));
    room->length = roomdata->rle;
    room->width = roomdata->rwi;
    room->height = roomdata->rhe;
    room->zone_height = roomdata->rhz;
    room->zone_wall_distance = roomdata->rdz;
    for (int b = 0; b < LOC_BANDS; ++b)
        room->absorption[b] = roomdata->ra[b];
    const float design = dsg_design_pick_by_case(values, index);
    if (isBeam() && qpbe_has_aq(dsg_st.params) && values->aq_split >= 0.0f)
        aqAirflow(room, values, design);
    else
        room->airflow = design;
    room->supply_temp = supplyTemperature(values);
    const bool heating = dsg_st.opcase != 0;
    room->humidity = heating ? roomdata->rrw : roomdata->rrs;
    room->air_temp = heating ? roomdata->rtw : roomdata->rts;
    room->ceiling_temp = room->air_temp + (heating ? roomdata->rdw : roomdata->rds);
    // The accessory of the design values is the perforated ceiling: its
    // kind, its first value and its height.
    room->accessory_kind = values->voj_count;
    room->accessory_value = values->voj[0];
    room->accessory_height = values->voj[1];
    // The accessories' jets run in the room below them: a perforated
    // ceiling's height, else the room's.
    room->height2 = room->accessory_kind != 0 ? room->accessory_height : room->height;
    room_device_outline(room);
    if (dsg_is_group_80(category)) {
        std::memset(room->velocity_table, 0, sizeof room->velocity_table);
        for (int i = 0; i < LOC_VELOCITIES; ++i)
            room->velocity_table[i].velocity = kGroup80Velocities[i];
        room->velocity_count = LOC_VELOCITIES;
    }
}
