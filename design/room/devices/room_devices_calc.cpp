// The main devices of the design room for one picture: a template of the
// designed product, one copy per placement of the layout, the capacity of
// beams and panels with their operating range, panel kinds and the end
// settings of adjustable beams along their rows.
#include "room/devices/room_devices.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "beams/qpbe_code.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_capservice.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsg_layout.h"
#include "beams/dsg_row_checks.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "params/dsg_codes.h"
#include "params/dsg_partext.h"
#include "readers/dsg_tdcache.h"
#include "varbuf/qa_propar.h"

// Device codes are copied with the design record's code copy.
static_assert(static_cast<int>(LOC_CODE_SIZE) == static_cast<int>(DSG_CODE_SIZE), "device and design codes have one size");

namespace room_devices_calc_detail {

// Slack of the operating-range bounds, kg/s.
constexpr float kRangeSlack = 0.0005f;
// A panel's maximum water pressure drop below this is none; a drop may
// exceed the maximum by the slack (both kPa).
constexpr float kPressureGiven = 0.05f;
constexpr float kPressureSlack = 0.05f;

bool isBeam(int16_t kind)
{
    return kind == DSG_KIND_BEAM || kind == DSG_KIND_DIFFUSER_COIL;
}

void copyPairs(qa_propar* target, int16_t* target_count, const dsg_pairstype& source)
{
    const int16_t n = source.count < 0 ? int16_t(0)
                      : source.count > QA_PROPAR_SLOTS ? int16_t(QA_PROPAR_SLOTS)
                                                       : source.count;
    std::memcpy(target, source.pairs, sizeof(qa_propar) * static_cast<size_t>(n));
    *target_count = n;
}

// The device every placement gets a copy of.
void fillTemplate(loc_devicetype* t, const dsg_valuestype* values, const dsg_layouttype* layout, const char* model)
{
    std::memset(t, 0, sizeof *t);
    std::memcpy(t->family, dsg_st.code, 3);
    dsg_code_copy(t->code, dsg_st.code);
    if (model) {
        std::strncpy(t->model_name, model, LOC_MODEL_NAME_SIZE - 1);
        t->model_name[LOC_MODEL_NAME_SIZE - 1] = 0;
    }
    t->category = dsg_st.category;
    t->mount = layout_category_group(dsg_st.category);
    t->kind = dsg_st.kind;
    t->calc_mode = values->mode1;
    t->jet_count = dsg_st.searchcode_state;
    copyPairs(t->pairs, &t->pair_count, dsg_st.pairs);
    copyPairs(t->subpairs, &t->subpair_count, dsg_st.subpairs);
    if (isBeam(dsg_st.kind))
        t->unit_length = dsg_st.beam_len;
    if (values->qez_sides > 0) {
        t->row_count = values->qez_sides;
        t->count_a = values->qez_sides;
        t->row_a = values->qez1;
        t->row_b = values->qez2;
    }
    t->tlo_value = -999.0f;
    // The jets of a beam with turnable outlets leave at the design's angle.
    if (std::fabs(values->blow - DSG_VALUES_UNSET) > 0.1f)
        t->blow = values->blow;
    t->attach_mm = layout_attach_length(layout);
    t->pos_index = 1;
}

// Category 40: the accessories (a perforated ceiling) must stay below the
// devices by the product's SK, or by 3 cm without one.
bool accessoryTooHigh(const loc_roomtype* room, const dsg_layouttype* layout)
{
    if (dsg_st.category != 40 || room->accessory_kind == 0)
        return false;
    const int16_t sk = dsg_sk_value(dsg_st.params);
    const float limit = sk > 0.1f ? layout->iih - sk / 1000.0f - 0.02f : layout->iih - 0.03f;
    return room->accessory_height > limit + 0.0001f;
}

void addRowLengthTag(loc_devicetype* t, gwarray* list)
{
    if (!dsg_is_layout_single())
        return;
    const double length = layout_row_length(list);
    if (length > 0.01) {
        char text[QA_PROPAR_VALUE_MAX + 1];
        std::snprintf(text, sizeof text, "%0.0lf", length * 1000.0);
        qa_set_propar(t->pairs, &t->pair_count, "WD", text);
    }
}

// The capacity of the device at the picture's position: 0, or the code
// room_devices_calc returns.
int capacity(const loc_roomtype* room, const dsg_layouttype* layout, const dsg_valuestype* values,
             const dsg_userlimitstype* limits, float t_air, float t_ceiling, int picture, loc_devicetype* t)
{
    dsg_capacitytype result;
    std::memset(&result, 0, sizeof result);
    const int16_t rc = beam_capacity_calc(dsg_st.opcase, values, layout, t_air, t_ceiling, room->humidity,
                                          room->length, room->width, room->height, &result);
    if (rc == BEAM_CAP_NO_CONVERGENCE || rc == BEAM_CAP_AT_MIN_FLOW || rc == BEAM_CAP_AT_MAX_FLOW)
        return ROOM_DEVICES_REFUSED;
    if (rc != BEAM_CAP_OK)
        return ROOM_DEVICES_FAILED;
    const uint8_t coil = hbn_get_beam_coil_state(dsg_st.params);
    if (coil != 0 && !(coil == 3 && dsg_st.opcase != 0) &&
        room_device_range_check(&result, limits) != 0)
        return ROOM_DEVICES_REFUSED;
    const int16_t index = dsg_pos_index(static_cast<int16_t>(picture));
    t->pos_index = index;
    t->cap_a = dsg_result_pick_a(&result, index);
    t->cap_b = dsg_result_pick_b(&result, index);
    t->cap_c = dsg_result_pick_c(&result, index);
    t->cap_d = result.dp;
    t->cap_e = result.massflow;
    t->cap_v = dsg_result_sum_by_pos(&result, index);
    // A passive beam's cold plume carries the heat its coil takes from the
    // room: without it the plume has no strength and no velocity to show.
    if (dsg_st.category == 40)
        t->heat_w = t->cap_c;
    return ROOM_DEVICES_OK;
}

class PlacementList {
public:
    PlacementList() { gwarray_init(&list_, sizeof(layout_placetype)); }
    ~PlacementList() { gwarray_release(&list_); }
    PlacementList(const PlacementList&) = delete;
    PlacementList& operator=(const PlacementList&) = delete;
    gwarray* get() { return &list_; }

private:
    gwarray list_;
};

} // namespace room_devices_calc_detail

void room_panel_device_set(int type, loc_devicetype* device)
{
    using namespace room_devices_calc_detail;
    if (type != ROOM_PANEL_SUPPLY && type != ROOM_PANEL_EXHAUST)
        return;
    device->jet_count = 0;
    device->qv = 0.0f;
    if (type == ROOM_PANEL_SUPPLY) {
        dsg_code_copy(device->code, dsg_st.code);
        copyPairs(device->pairs, &device->pair_count, dsg_st.pairs);
        return;
    }
    device->row_count = device->row_a = device->row_b = 0;
    device->count_a = 0;
    dsg_code_copy(device->code, dsg_st.code2);
    copyPairs(device->pairs, &device->pair_count, dsg_st.pairs2);
    dsg_default_accessory(device->model_name);
}

void dsg_default_accessory(char* destination)
{
    destination[0] = 0;
}

int room_device_range_check(const dsg_capacitytype* result, const dsg_userlimitstype* limits)
{
    using room_devices_calc_detail::kPressureGiven;
    using room_devices_calc_detail::kPressureSlack;
    using room_devices_calc_detail::kRangeSlack;
    float lo = 0.0f, hi = 0.0f, inlet_lo = 0.0f, inlet_hi = 0.0f, fifth = 0.0f;
    dsg_beam_data_read(limits, dsg_st.code, dsg_st.tdclass, dsg_st.opcase, &lo, &hi, &inlet_lo, &inlet_hi, &fifth);
    const auto within = [lo, hi](float flow) { return flow >= lo - kRangeSlack && flow <= hi + kRangeSlack; };
    if (dsg_st.kind == DSG_KIND_PANEL) {
        for (int i = 0; i < result->nrows && i < DSG_CAPACITY_ROWS; ++i)
            if (!within(result->rows[i].massflow))
                return -1;
        // The same limit as the panel dialogs' pressure check: the product's
        // maximum water pressure drop, when it gives one.
        const float maximum = dsg_st.panel_pressure;
        if (maximum >= kPressureGiven && result->dp / 1000.0f - maximum > kPressureSlack)
            return -1;
        return 0;
    }
    return within(result->massflow) ? 0 : -1;
}

int room_devices_calc(loc_roomtype* room, const dsg_layouttype* layout, const dsg_valuestype* values,
                      const dsg_roomdatatype* roomdata, const dsg_userlimitstype* limits, const char* model,
                      float t_air, float t_ceiling, int picture)
{
    using namespace room_devices_calc_detail;
    if (!room || !layout || !values || !roomdata)
        return ROOM_DEVICES_FAILED;
    room->main_count = static_cast<int16_t>(layout->nsupply + layout->nexhaust + layout->nplain);
    // The jet models take the main devices as their first group; without it
    // every jet would count as an accessory's and the page tables stay empty.
    room->n_first = room->main_count;
    auto held = std::make_unique<loc_devicetype>();
    loc_devicetype* t = held.get();
    fillTemplate(t, values, layout, model);
    const bool reverse = t->row_count > 0 && t->row_a <= 0;
    if (accessoryTooHigh(room, layout))
        return ROOM_DEVICES_TOO_HIGH;

    gwarray_release(&room->devices);
    gwarray_init(&room->devices, sizeof(loc_devicetype));
    dsg_st.accessory_devices = 0;
    dsg_layouttype sorted = *layout;
    PlacementList placements;
    int result = ROOM_DEVICES_OK;
    if (layout_place(placements.get(), dsg_st.category, layout->iln, room->length, room->width, layout->inc,
                     layout->inr) < 0)
        result = ROOM_DEVICES_FAILED;
    layout_sort_rows(&sorted, room->length, room->width, dsg_st.category, placements.get());
    addRowLengthTag(t, placements.get());

    const int32_t count = placements.get()->count;
    const int32_t n = layout_double_row_kind(layout) != 0 ? layout->nsupply : count;
    t->qv = n > 0 ? room->airflow / static_cast<float>(n) : 0.0f;
    if (dsg_st.kind == DSG_KIND_BEAM || dsg_st.kind == DSG_KIND_DIFFUSER_COIL || dsg_st.kind == DSG_KIND_PANEL) {
        const int rc = capacity(room, layout, values, limits, t_air, t_ceiling, picture, t);
        if (rc != ROOM_DEVICES_OK)
            return rc;
    }
    t->dv_a = values->device_value;
    t->dv_b = values->second_position;
    // The blow angle of adjustable beams and its range: the symbol takes it
    // as "TLO" when the range is open.
    if (t->row_count > 0) {
        t->tlo_value = values->inner_pos;
        t->tlo_low = values->inner_min;
        t->tlo_high = values->inner_max;
    }

    const bool panels = dsg_st.kind == DSG_KIND_PANEL && dsg_st.panel_value > 0.05f;
    for (int32_t i = 0; i < count; ++i) {
        layout_placetype p;
        if (gwarray_get(placements.get(), i, &p) != 0)
            break;
        if (p.skip)
            continue;
        auto device = std::make_unique<loc_devicetype>(*t);
        device->id = static_cast<int16_t>(i + 5);
        room_device_move(&p, room->length, room->width, layout->iih, reverse ? 1 : 0, device.get());
        if (panels && i < LAYOUT_PANELS)
            room_panel_device_set(layout->it[i] + 1, device.get());
        if (gwarray_append(&room->devices, device.get()) != 0)
            return ROOM_DEVICES_FAILED;
    }
    if (isBeam(dsg_st.kind) && t->row_count > 0)
        dsg_row_end_settings(layout, &room->devices, t->row_a, t->row_b);
    if (dsg_st.accessory_code[0] || dsg_dlgcore_hooks.qtdid_attr3650() > 0)
        room_devices_place(room, dsg_design_pick_by_case(values, dsg_pos_index(static_cast<int16_t>(picture))),
                           values->aq_split, &sorted, placements.get());
    return result;
}
