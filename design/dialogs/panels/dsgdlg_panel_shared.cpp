// What the two panel design dialogs share.
#include "dialogs/panels/dsgdlg_panel_shared.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_shared.h"
#include "dialogs/dsgdlg_status.h"
#include "dialogs/panels/dsgdlg_panel_calls.h"
#include "entry/dsg_state.h"
#include "gwdlg.h"
#include "hint/qa_tooltip.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

// The one record behind both panel dialogs: the state being edited, the installation kind, the
// busy flag and the water limits. dsgdlg_panel_common_open must fill it before any other routine
// here runs, since they reach the state through its pointer without a null check. The check
// routines move fields into the state, the capacity routine computes from it, and the show
// routines write it back to the controls.
dsgdlg_panelcommontype dsgdlg_panel_common;

namespace dsgdlg_panel_shared_detail {

enum {
    kUnitDp = 11,
    kUnitMassflow = 13,
    kUnitLength = 16,
    kUnitTemp = 20,
    kUnitPower = 22,
    kRoomType = 503,
    kRoomTypes = 8,
    kMessageSize = 300,
};

dsgdlg_statetype& st()
{
    return *dsgdlg_panel_common.state;
}

// Cases 1 and 2, heating and heating changeover, both use the winter side of the room data.
bool heating()
{
    return dsg_st.opcase != 0;
}

float case_room_temp(const dsg_roomdatatype& r)
{
    return heating() ? r.rtw : r.rts;
}

float case_humidity(const dsg_roomdatatype& r)
{
    return heating() ? r.rrw : r.rrs;
}

// A unit field of the room page: value, its label for the status and its
// unit label.
struct RoomField {
    // The humidities have 0 for unit label and property, because they are read as plain numbers
    // without a unit.
    int field, label, unit_label, property;
    float lowest, highest;
};

// In the order they are checked; the occupied zone's highest follows the
// height just read, and the lowest room height is the room data dialog's.
const RoomField kSizes[] = {
    {505, 71, 81, kUnitLength, 1.0f, 100.1f}, {506, 76, 82, kUnitLength, 1.0f, 100.1f},
    {507, 77, 83, kUnitLength, 1.1f, 30.1f},  {508, 84, 87, kUnitLength, 1.0f, 0.0f},
    {509, 147, 148, kUnitLength, 0.1f, 1.0f}, {510, 86, 88, kUnitTemp, 0.0f, 50.0f},
    {513, 190, 142, kUnitTemp, 0.0f, 50.0f},
};
const RoomField kHumidities[] = {{511, 89, 0, 0, 5.0f, 100.0f}, {514, 192, 0, 0, 5.0f, 100.0f}};
const RoomField kPowers[] = {{512, 144, 145, kUnitPower, 0.0f, 99999.9f}, {515, 169, 146, kUnitPower, 0.0f, 99999.9f}};

// Pairs of control id and language text number, which is why dsgdlg_panel_room_labels halves the
// element count.
const int32_t kRoomTexts[] = {
    59,  20632, 78,  20610, 79,  20612, 71,  20614, 76,  20616, 77,  20618, 84,  20619, 85,  20622,
    141, 20624, 86,  20626, 190, 20626, 89,  20628, 192, 20628, 144, 20630, 169, 20630, 147, 20620,
    520, 20634, 521, 20636, 61,  20609, 504, 20640,
};

// The language text, then the values by the format.
void error_with_values(HWND dialog, int32_t number, const char* fallback, const wchar_t* format, const wchar_t* a,
                       const wchar_t* b)
{
    wchar_t text[kMessageSize];
    // The language routine is given the size in bytes, the formatting below the size in
    // characters.
    qlg_copy_wsz_def(text, number, sizeof text, fallback);
    wchar_t message[kMessageSize];
    // The format must take the language text first and then at most two more strings; a format
    // with fewer places leaves the rest unused.
    std::swprintf(message, kMessageSize, format, text, a, b);
    dsgdlg_status_error(dialog, message, &st());
}

void show_height(HWND dialog, float height)
{
    st().layout.iih = height;
    dsgdlg_show_install_height(dialog, &st());
}

} // namespace dsgdlg_panel_shared_detail

void dsgdlg_panel_common_open(dsgdlg_statetype* state)
{
    // The whole record is reset, so the installation kind and the busy flag of an earlier dialog
    // do not carry over.
    dsgdlg_panel_common = dsgdlg_panelcommontype{};
    dsgdlg_panel_common.state = state;
    float data[5] = {};
    // The five values depend on the operating case: lowest and highest mass flow of one group,
    // lowest and highest inlet temperature, and the capacity limit. The array starts at zero.
    dsgdlg_beam_calls.beam_data(nullptr, dsg_st.opcase, data);
    dsgdlg_panel_common.massflow_min = data[0];
    dsgdlg_panel_common.massflow_max = data[1];
    dsgdlg_panel_common.inlet_min = data[2];
    dsgdlg_panel_common.inlet_max = data[3];
    dsgdlg_panel_common.capacity_limit = data[4];
}

void dsgdlg_panel_room_labels(HWND dialog)
{
    using namespace dsgdlg_panel_shared_detail;
    qlg_set_dlgitem_wtxts(dialog, kRoomTexts, static_cast<int>(sizeof kRoomTexts / sizeof kRoomTexts[0] / 2));
    dsgdlg_room_group_texts(dialog);
}

void dsgdlg_panel_room_fill(HWND dialog)
{
    using namespace dsgdlg_panel_shared_detail;
    const dsg_roomdatatype& r = st().room;
    // The room code and name are fixed-size fields that may be full without a closing zero; the
    // extra zeroed byte ends the copy.
    char code[sizeof r.rcd + 1] = "";
    std::memcpy(code, r.rcd, sizeof r.rcd);
    char name[sizeof r.rnm + 1] = "";
    std::memcpy(name, r.rnm, sizeof r.rnm);
    gwdlg_set_text_limit(dialog, 501, code, 10);
    gwdlg_set_text_limit(dialog, 502, name, 30);
    // The order must be that of kSizes, since value and field are matched by index alone.
    const float sizes[] = {r.rle, r.rwi, r.rhe, r.rhz, r.rdz, r.rts, r.rtw};
    for (size_t i = 0; i < sizeof kSizes / sizeof kSizes[0]; ++i)
        unit_set_edit(dialog, kSizes[i].field, kSizes[i].unit_label, kSizes[i].property, sizes[i]);
    gwdlg_set_float(dialog, 511, r.rrs, 0, 0);
    gwdlg_set_float(dialog, 514, r.rrw, 0, 0);
    unit_set_edit(dialog, 512, 145, kUnitPower, r.rpc);
    unit_set_edit(dialog, 515, 146, kUnitPower, r.rph);
    gwcb_reset(dialog, kRoomType);
    for (int k = 1; k <= kRoomTypes; ++k) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Room type %d", k);
        wchar_t text[64];
        // Types 1 to 8 take texts 20650 to 20657 and become items 0 to 7, so the stored room type
        // is the item index.
        qlg_copy_wsz_def(text, 20649 + k, sizeof text, fallback);
        gwcb_addw(dialog, kRoomType, text);
    }
    // A stored type outside 0 to 7 is shown as the first item.
    gwcb_set_sel(dialog, kRoomType, r.rrt >= 0 && r.rrt < kRoomTypes ? r.rrt : 0);
}

// Reads all number fields into local arrays first and returns the id of the first refused one, so
// a refused page leaves the room record as it was. Only when every range holds are the values
// stored and the layout brought in line with the new room. Returns 0 then.
int dsgdlg_panel_room_check(HWND dialog, int report)
{
    using namespace dsgdlg_panel_shared_detail;
    dsgdlg_statetype& s = st();
    float sizes[7] = {}, humidities[2] = {}, powers[2] = {};
    for (size_t i = 0; i < sizeof kSizes / sizeof kSizes[0]; ++i) {
        const RoomField& f = kSizes[i];
        // The room height is entry 2 and the occupied zone entry 3, so the height has been read by
        // now. A height of 3.0 m allows a zone of up to 2.9 m; the table's 0.0 is not used.
        const float highest = f.field == 508 ? sizes[2] - 0.1f : f.highest;
        if (dsgdlg_get_unit_range(dialog, &s, f.label, f.field, f.property, &sizes[i], f.lowest, highest, report) != 0)
            return f.field;
    }
    for (int i = 0; i < 2; ++i) {
        const RoomField& f = kHumidities[i];
        if (dsgdlg_get_float_range(dialog, &s, f.label, f.field, 0, &humidities[i], f.lowest, f.highest, report) != 0)
            return f.field;
    }
    for (int i = 0; i < 2; ++i) {
        const RoomField& f = kPowers[i];
        if (dsgdlg_get_unit_range(dialog, &s, f.label, f.field, f.property, &powers[i], f.lowest, f.highest, report) !=
            0)
            return f.field;
    }
    dsg_roomdatatype& r = s.room;
    char text[32] = "";
    // Ten characters and the closing zero, matching the limit set when the field was filled.
    gwdlg_get_text(dialog, 501, text, 11);
    // Clearing first removes the rest of a longer old code; the copy is cut to the size of the
    // record field and needs no closing zero.
    std::memset(r.rcd, 0, sizeof r.rcd);
    std::memcpy(r.rcd, text, std::min(std::strlen(text), sizeof r.rcd));
    char name[32] = "";
    gwdlg_get_text(dialog, 502, name, 31);
    std::memset(r.rnm, 0, sizeof r.rnm);
    std::memcpy(r.rnm, name, std::min(std::strlen(name), sizeof r.rnm));
    // The old sizes are kept before they are overwritten, because the steps below depend on what
    // changed.
    const float length = r.rle, width = r.rwi, height = r.rhe;
    r.rle = sizes[0];
    r.rwi = sizes[1];
    r.rhe = sizes[2];
    r.rhz = sizes[3];
    r.rdz = sizes[4];
    r.rts = sizes[5];
    r.rtw = sizes[6];
    r.rrs = humidities[0];
    r.rrw = humidities[1];
    r.rpc = powers[0];
    r.rph = powers[1];
    const int type = gwcb_get_sel(dialog, kRoomType, -1, nullptr);
    // Without a selection the stored room type stays.
    if (type >= 0)
        r.rrt = static_cast<int16_t>(type);
    // Differences up to 0.01 m do not count, so a value that only went through the field's
    // rounding keeps the offsets. A real change of length or width drops them.
    if (std::fabs(r.rle - length) > 0.01f || std::fabs(r.rwi - width) > 0.01f)
        dsgdlg_clear_offsets(&s);
    bool moved = false;
    if (std::fabs(r.rhe - height) > 0.01f) {
        // Ceiling-integrated panels follow the room height. Exposed ones are only pushed down when
        // the new ceiling comes too close: with a room lowered from 3.0 to 2.6 m, panels at 2.7 m
        // go to 2.5 m, while panels at 2.2 m stay.
        if (dsgdlg_panel_common.install_kind == 0) {
            s.layout.iih = r.rhe;
            moved = true;
        } else if (s.layout.iih > r.rhe - 0.1f) {
            s.layout.iih = r.rhe - 0.1f;
            moved = true;
        }
    }
    // The supply limits are refreshed only when the dialog edits the global state and not another
    // copy.
    if (&s == &dsgdlg_state)
        dsgdlg_state_supply_limits();
    // The height set above is only a proposal in the layout; the value that is stored and shown is
    // the one the layout routine returns for it.
    if (moved || layout_install_height_invalid(&s.layout, dsg_st.category, r.rle, r.rwi, r.rhe))
        show_height(dialog, layout_install_height_default(&s.layout, dsg_st.category, r.rle, r.rwi, r.rhe));
    // Comes last because the choice of rows and columns is refilled for the new room and height.
    dsgdlg_fill_rowcol_combos(dialog, &s, 1);
    return 0;
}

// Checks the inlet first, then the one water value the user gives, and stores each as soon as it
// passes. Returns 0 or the id of the refused field; an inlet that passed stays stored even when
// the second value is refused.
int dsgdlg_panel_check_water(HWND dialog, int groups, int report)
{
    using namespace dsgdlg_panel_shared_detail;
    const dsgdlg_panelcommontype& c = dsgdlg_panel_common;
    dsgdlg_statetype& s = st();
    dsg_valuestype& v = s.values;
    const dsg_roomdatatype& r = s.room;
    // The room record is packed: its temperatures are taken by value.
    const float cooling_room = r.rts, heating_room = r.rtw;
    float lowest = c.inlet_min, highest = c.inlet_max;
    // The water must be able to heat or cool the room: in heating the inlet may not be below the
    // room temperature, in cooling not above it. With a cooling limit of 30 and a room at 25 the
    // highest inlet is 25.
    if (heating())
        lowest = std::max(lowest, heating_room);
    else
        highest = std::min(highest, cooling_room);
    float inlet = 0.0f;
    if (dsgdlg_get_unit_range(dialog, &s, 74, DSGDLG_PANEL_INLET_ID, kUnitTemp, &inlet, lowest, highest, report) != 0)
        return DSGDLG_PANEL_INLET_ID;
    // Stored before the outlet range is asked for, because that routine gets these values and
    // would otherwise work with the old inlet.
    v.inlet = inlet;
    if (v.massflow_given == 0) {
        float low = 0.0f, high = 0.0f;
        dsgdlg_panel_calls.outlet_range(&r, &v, dsg_st.opcase, &s.layout, c.massflow_min, c.massflow_max, &low, &high);
        float outlet = 0.0f;
        // Which of the two mass flows gives the warmer outlet differs between heating and cooling,
        // so the ends are put in order here.
        if (dsgdlg_get_unit_range(dialog, &s, DSGDLG_PANEL_OUTLET_MODE_ID, DSGDLG_PANEL_OUTLET_ID, kUnitTemp, &outlet,
                                  std::min(low, high), std::max(low, high), report) != 0)
            return DSGDLG_PANEL_OUTLET_ID;
        v.outlet = outlet;
        return 0;
    }
    float massflow = 0.0f;
    // The field holds the flow of all groups together, the limits are for one group: 4 groups with
    // 0.02 to 0.10 each allow 0.08 to 0.40.
    if (dsgdlg_get_unit_range(dialog, &s, DSGDLG_PANEL_MASSFLOW_MODE_ID, DSGDLG_PANEL_MASSFLOW_ID, kUnitMassflow,
                              &massflow, groups * c.massflow_min, groups * c.massflow_max, report) != 0)
        return DSGDLG_PANEL_MASSFLOW_ID;
    v.massflow = massflow;
    return 0;
}

int dsgdlg_panel_check_height(HWND dialog, int report)
{
    using namespace dsgdlg_panel_shared_detail;
    dsgdlg_statetype& s = st();
    float lowest = 0.0f, highest = 0.0f;
    dsgdlg_install_height_range(&s, 0, &lowest, &highest);
    float height = 0.0f;
    // The read itself reports nothing; a refused height is reported below with its range, and only
    // when a report is asked for. The layout keeps its old height then.
    if (unit_get_edit(dialog, 108, kUnitLength, &height, lowest, highest, 0) != 0) {
        if (report > 0)
            dsgdlg_status_height_range(dialog, &s, lowest, highest, 2);
        return 108;
    }
    s.layout.iih = height;
    return 0;
}

void dsgdlg_panel_show_water(HWND dialog, int coefficient_id)
{
    using namespace dsgdlg_panel_shared_detail;
    const dsg_valuestype& v = st().values;
    unit_set_edit(dialog, DSGDLG_PANEL_INLET_ID, 184, kUnitTemp, v.inlet);
    unit_set_edit(dialog, DSGDLG_PANEL_OUTLET_ID, 186, kUnitTemp, v.outlet);
    unit_set_edit(dialog, DSGDLG_PANEL_MASSFLOW_ID, 185, kUnitMassflow, v.massflow);
    CheckRadioButton(dialog, DSGDLG_PANEL_OUTLET_MODE_ID, DSGDLG_PANEL_MASSFLOW_MODE_ID,
                     v.massflow_given ? DSGDLG_PANEL_MASSFLOW_MODE_ID : DSGDLG_PANEL_OUTLET_MODE_ID);
    // Any connection other than 2 is shown as 323.
    CheckRadioButton(dialog, 323, 324, v.panel_connection == 2 ? 324 : 323);
    CheckDlgButton(dialog, coefficient_id, v.panel_by_range ? BST_CHECKED : BST_UNCHECKED);
}

// Fills the water field that is now computed, from the one that was the input until now. The
// caller has already changed massflow_given, so 0 here means that the mass flow was the input. The
// computation runs on a copy with the old mode; the state's own values are not touched, only the
// field.
void dsgdlg_panel_water_switch(HWND dialog, int groups)
{
    using namespace dsgdlg_panel_shared_detail;
    const dsgdlg_panelcommontype& c = dsgdlg_panel_common;
    dsgdlg_statetype& s = st();
    const dsg_roomdatatype& r = s.room;
    const float room = case_room_temp(r), rh = case_humidity(r);
    const float lowest = groups * c.massflow_min, highest = groups * c.massflow_max;
    dsg_valuestype trial = s.values;
    dsg_capacitytype cap{};
    if (s.values.massflow_given == 0) {
        // The mass flow was given: it is read in the range it was checked in.
        float outlet = 0.0f, massflow = 0.0f;
        // The copy goes back to the old mode, so that the capacity is computed from the mass flow
        // still standing in the field.
        trial.massflow_given = 1;
        if (unit_get_edit(dialog, DSGDLG_PANEL_MASSFLOW_ID, kUnitMassflow, &massflow, lowest, highest, 0) == 0) {
            trial.massflow = massflow;
            if (dsgdlg_beam_calls.capacity(dsg_st.opcase, &trial, &s.layout, room, room, rh, r.rle, r.rwi, r.rhe,
                                           &cap) == 0)
                outlet = dsgdlg_beam_round_outlet(cap.t_water_out[1], cap.massflow, lowest, highest, heating());
        }
        // When the old input cannot be read or the capacity fails, the field shows 0.
        unit_set_edit(dialog, DSGDLG_PANEL_OUTLET_ID, 186, kUnitTemp, outlet);
        return;
    }
    float outlet = 0.0f, massflow = 0.0f;
    trial.massflow_given = 0;
    // The wide range only asks for a readable number; the proper outlet limits are applied by
    // dsgdlg_panel_check_water.
    if (unit_get_edit(dialog, DSGDLG_PANEL_OUTLET_ID, kUnitTemp, &outlet, 0.0f, 9999.0f, 0) == 0) {
        trial.outlet = outlet;
        if (dsgdlg_beam_calls.capacity(dsg_st.opcase, &trial, &s.layout, room, room, rh, r.rle, r.rwi, r.rhe, &cap) ==
            0)
            massflow = groups * cap.massflow;
    }
    unit_set_edit(dialog, DSGDLG_PANEL_MASSFLOW_ID, 185, kUnitMassflow, massflow);
}

int dsgdlg_panel_water_field(const dsgdlg_statetype* state)
{
    return state->values.massflow_given ? DSGDLG_PANEL_MASSFLOW_ID : DSGDLG_PANEL_OUTLET_ID;
}

// Computes the capacity from the stored state and reports a failure itself. Returns 0, the id of
// the given water field when the flow is out of range, or -1 for other failures. Callers must keep
// the last two apart: only the positive value names a control that can get the focus.
int dsgdlg_panel_capacity(HWND dialog, dsg_capacitytype* result)
{
    using namespace dsgdlg_panel_shared_detail;
    dsgdlg_statetype& s = st();
    const dsg_roomdatatype& r = s.room;
    std::memset(result, 0, sizeof *result);
    const float room = case_room_temp(r);
    const int16_t code = dsgdlg_beam_calls.capacity(dsg_st.opcase, &s.values, &s.layout, room, room,
                                                    case_humidity(r), r.rle, r.rwi, r.rhe, result);
    if (code == 0)
        return 0;
    // -3 means a flow below the lowest limit, -4 one above the highest. The message names the flow
    // that failed and the limit it broke.
    if (code == -3 || code == -4) {
        const dsgdlg_panelcommontype& c = dsgdlg_panel_common;
        wchar_t flow[40], limit[40];
        unit_set_wsz(flow, 40, kUnitMassflow, result->failing_flow, 0);
        if (code == -3) {
            unit_set_wsz(limit, 40, kUnitMassflow, c.massflow_min, 1);
            error_with_values(dialog, 23862, "#Water mass flow rate under operation range in serial group!",
                              L"%ls (%ls < %ls)", flow, limit);
        } else {
            unit_set_wsz(limit, 40, kUnitMassflow, c.massflow_max, 1);
            error_with_values(dialog, 23864, "#Water mass flow rate over operation range in serial group!",
                              L"%ls (%ls > %ls)", flow, limit);
        }
        return dsgdlg_panel_water_field(&s);
    }
    dsgdlg_capacity_failed(dialog, code, &s);
    return -1;
}

int dsgdlg_panel_count_check(HWND dialog, int panels)
{
    using namespace dsgdlg_panel_shared_detail;
    // Exactly the maximum is still accepted.
    if (panels <= DSGDLG_PANEL_MAX_COUNT)
        return 0;
    wchar_t count[16];
    std::swprintf(count, 16, L"%d", static_cast<int>(DSGDLG_PANEL_MAX_COUNT));
    // This format has only two places, so the last string is empty and not shown.
    error_with_values(dialog, 23866, "#Maximum total panel count exceeded! Total max count is:", L"%ls %ls", count,
                      L"");
    return -1;
}

int dsgdlg_panel_pressure_check(HWND dialog, float dp)
{
    using namespace dsgdlg_panel_shared_detail;
    const float maximum = dsg_st.panel_pressure;
    // A maximum below 0.05 counts as no limit. The pressure drop is divided by 1000 to match the
    // limit, with 0.05 to spare: against a limit of 20, a drop of 20040 passes and 20100 is
    // refused.
    if (maximum < 0.05f || dp / 1000.0f - maximum <= 0.05f)
        return 0;
    wchar_t value[40], limit[40];
    unit_set_wsz(value, 40, kUnitDp, dp / 1000.0f, 0);
    unit_set_wsz(limit, 40, kUnitDp, maximum, 1);
    error_with_values(dialog, 23868, "#Maximum water pressure exeeded", L"%ls (%ls > %ls)", value, limit);
    return -1;
}

void dsgdlg_panel_install_kind_init(HWND dialog)
{
    using namespace dsgdlg_panel_shared_detail;
    const dsgdlg_statetype& s = st();
    // The kind is not stored but derived from the height: in a room of 3.0 m, panels at 2.97 m
    // count as ceiling-integrated and panels at 2.90 m as exposed.
    dsgdlg_panel_common.install_kind = s.layout.iih < s.room.rhe - 0.05f ? 1 : 0;
    CheckRadioButton(dialog, DSGDLG_PANEL_CEILING_ID, DSGDLG_PANEL_EXPOSED_ID,
                     dsgdlg_panel_common.install_kind ? DSGDLG_PANEL_EXPOSED_ID : DSGDLG_PANEL_CEILING_ID);
}

void dsgdlg_panel_install_kind_command(HWND dialog, int id)
{
    using namespace dsgdlg_panel_shared_detail;
    dsgdlg_statetype& s = st();
    const dsg_roomdatatype& r = s.room;
    const bool exposed = id == DSGDLG_PANEL_EXPOSED_ID;
    dsgdlg_panel_common.install_kind = exposed ? 1 : 0;
    CheckRadioButton(dialog, DSGDLG_PANEL_CEILING_ID, DSGDLG_PANEL_EXPOSED_ID, id);
    // Exposed panels start 0.1 m below the ceiling, more than the 0.05 m that
    // dsgdlg_panel_install_kind_init uses to tell the kinds apart. The layout routine then has the
    // last word on the height.
    s.layout.iih = exposed ? r.rhe - 0.1f : r.rhe;
    show_height(dialog, layout_install_height_default(&s.layout, dsg_st.category, r.rle, r.rwi, r.rhe));
}

void dsgdlg_panel_warnings(HWND dialog, const dsg_capacitytype* result)
{
    using namespace dsgdlg_panel_shared_detail;
    dsgdlg_statetype& s = st();
    wchar_t text[kMessageSize];
    // Both warnings are independent and may appear together; neither stops the calculation or
    // refuses a field.
    if (dsgdlg_panel_calls.uninsulated(s.room.rhe, s.layout.iih)) {
        qlg_copy_wsz_def(text, 23861, sizeof text,
                         "#Ceiling integrated without top insulation, panel power partly delivered above suspended "
                         "ceiling(check panel power released straight to room by adding top insulation from "
                         "Accessories-menu with TY=TP)");
        dsgdlg_status_add_warning(dialog, text, &s);
    }
    if (result->flag) {
        qlg_copy_wsz_def(text, 23860, sizeof text, "#Warning water massflow laminar - reduced capacity");
        dsgdlg_status_add_warning(dialog, text, &s);
    }
}

HWND dsgdlg_panel_coefficient_tooltip(HWND dialog, int coefficient_id)
{
    // Static, so that the text lives on after this call for as long as the tooltip may need it.
    static wchar_t tip[400];
    qlg_setdlgitemname_wsz_def(dialog, coefficient_id, 23940,
                               "Eff. panel / ceiling area coefficient used in calculation");
    qlg_copy_wsz_def(tip, 23942, sizeof tip,
                     "When Eff. panel area / ceiling ratio is used in calculation, capacity is calculated more "
                     "accurately when multiple panels are used.Note: Typically energy simulation calculates this "
                     "effect and it is not typically included in panel product data");
    HWND tooltip = qa_create_control_tooltip_window();
    if (tooltip != nullptr)
        qa_attach_control_to_tooltip_window(tooltip, dialog, coefficient_id, tip);
    // The caller owns the window and passes its handle to dsgdlg_panel_run, which destroys it. It
    // is null when the window could not be made; the label of the box is set all the same.
    return tooltip;
}

void dsgdlg_panel_case_title(HWND dialog)
{
    if (dsg_st.opcase == 0)
        qlg_setdlgitemname_wsz_def(dialog, 52, 20304, "DESIGN DATA FOR COOLING");
    else if (dsg_st.opcase == 1)
        qlg_setdlgitemname_wsz_def(dialog, 52, 20305, "DESIGN DATA FOR HEATING");
    else
        qlg_setdlgitemname_wsz_def(dialog, 52, 20307, "DESIGN DATA FOR HEATING CHANGEOVER");
}
