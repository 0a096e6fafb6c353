// The air sides of dialog 210.
#include "dialogs/panels/dsgdlg_panel2_air.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <cwchar>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_status.h"
#include "entry/dsg_state.h"
#include "language/qlg_texts.h"
#include "readers/dsg_tdcache.h"
#include "units/qa_units.h"

// Calculates the air side of the supply and exhaust panels, one side per call. Airflow and total
// pressure drop live in the design values, the static pressure drop only in this record, which
// also holds the state and the side on view. A calculation goes through a replaceable record of
// routines: the side's flow data is loaded first, then operating points are taken from whatever
// was loaded last, so a load must precede each group of points. Routines work per device, while
// the design values hold the airflow of all devices of a side.
dsgdlg_panel2sidestype dsgdlg_panel2_sides;

namespace dsgdlg_panel2_air_detail {

enum {
    kUnitPressure = 10,
    kUnitAirflow = 12,
    kTotalDp = 134,
    kStaticDp = 135,
    kMessageSize = 200,
};

// Both limits start at 0 so that the caller gets defined values even if the lookup leaves them
// unwritten. Each side has its own product code and parameters.
void core_range(int side, float* lowest, float* highest)
{
    *lowest = *highest = 0.0f;
    if (side == DSGDLG_PANEL2_SUPPLY)
        dsg_qv_range_cached(dsg_st.tdclass, dsg_st.code, dsg_st.params, lowest, highest);
    else
        dsg_qv_range_cached_b(dsg_st.tdclass, dsg_st.code2, dsg_st.params2, lowest, highest);
}

// The loaded data carries no side number into the later point and sound calls, so loading one side
// replaces the other as their basis.
int core_load(int side, int16_t mode, float adjustment, float opening)
{
    if (side == DSGDLG_PANEL2_SUPPLY)
        return air_flowdata_load(mode, 0, 0, "", &adjustment, &opening, -999.0f, nullptr) == 0 ? 0 : -1;
    return air_flowdata_load_related(mode, &adjustment, &opening) == 0 ? 0 : -1;
}

// Position and setting are handed in as -999 and their results dropped; callers only get airflow
// and the two pressures.
int core_point(float* airflow, float* dp, float* pst)
{
    float aqpos = -999.0f, setting = -999.0f;
    return air_point_calc(airflow, &aqpos, &setting, dp, pst, nullptr) == 0 ? 0 : -1;
}

// The other ratings and the spectrum are required by the call but dropped; only the level in dB(A)
// leaves here.
int core_sound(float airflow, float dp, float* lpa)
{
    float nr = 0.0f, nc = 0.0f;
    qpca_lwspectrumtype lw{};
    return air_sound_calc(airflow, dp, lpa, &nr, &nc, &lw) == 0 ? 0 : -1;
}

// Serves both as the starting value of the replaceable record and as what the reset restores.
constexpr dsgdlg_panel2callstype kCore = {core_range, core_load, core_point, core_sound};

void side_error(HWND dialog, int side, int32_t supply_number, const char* supply_text, int32_t exhaust_number,
                const char* exhaust_text, const wchar_t* range)
{
    wchar_t text[kMessageSize];
    if (side == DSGDLG_PANEL2_SUPPLY)
        qlg_copy_wsz_def(text, supply_number, sizeof text, supply_text);
    else
        qlg_copy_wsz_def(text, exhaust_number, sizeof text, exhaust_text);
    // The range is appended behind the text, and the size passed is what remains of the buffer in
    // characters, not bytes.
    if (range != nullptr) {
        const size_t used = std::wcslen(text);
        std::swprintf(text + used, kMessageSize - used, L" %ls", range);
    }
    dsgdlg_status_error(dialog, text, dsgdlg_panel2_sides.state);
}

void pressure_error(HWND dialog, int side)
{
    side_error(dialog, side, 23910, "#Supply air flow out of range in given pressure", 23912,
               "#Exhaust air flow out of range in given pressure", nullptr);
}


// Given pressure (mode 4: total, mode 7: static) against the side's range
// at the lowest and highest airflow per device: 0 or the range error.
int pressure_in_range(HWND dialog, int side, int16_t mode, float given, float lowest, float highest, float adjustment,
                      float opening)
{
    // Loading in airflow mode replaces the flow data the caller had loaded for its pressure mode,
    // so the caller must have taken its own operating point before.
    const dsgdlg_panel2callstype& c = dsgdlg_panel2_calls;
    if (c.load(side, DSGDLG_PANEL2_MODE_AIRFLOW, adjustment, opening) != 0)
        return -1;
    // These limits stay in force when a point fails, which leaves that end practically open
    // instead of refusing the pressure.
    float at_low = 0.0f, at_high = 99999.0f;
    float flow = lowest, dp = 0.0f, pst = 0.0f;
    if (c.point(&flow, &dp, &pst) == 0)
        at_low = mode == DSGDLG_PANEL2_MODE_STATIC ? pst : dp;
    flow = highest;
    if (c.point(&flow, &dp, &pst) == 0)
        at_high = mode == DSGDLG_PANEL2_MODE_STATIC ? pst : dp;
    // Rounding outward accepts whole numbers at the edges: with 12.4 Pa at the lowest and 80.2 Pa
    // at the highest airflow, 12 to 81 Pa pass.
    if (given < std::floor(at_low) || given > std::ceil(at_high)) {
        pressure_error(dialog, side);
        return DSGDLG_PANEL2_RANGE_ERROR;
    }
    return 0;
}

// The design values are packed: a side's field is written through its
// offset, never referenced.
template <typename T>
void put_side_value(dsg_valuestype* values, int side, size_t supply_field, size_t exhaust_field, T value)
{
    // The number of bytes written follows from T, so the argument must have exactly the field's
    // type: uint8_t for the mode, float for the others.
    std::memcpy(reinterpret_cast<char*>(values) + (side == DSGDLG_PANEL2_SUPPLY ? supply_field : exhaust_field),
                &value, sizeof value);
}

} // namespace dsgdlg_panel2_air_detail

// The calculations read this record at each run, so a replaced entry takes effect at once and
// lasts until the reset.
dsgdlg_panel2callstype dsgdlg_panel2_calls = dsgdlg_panel2_air_detail::kCore;

void dsgdlg_panel2_calls_reset(void)
{
    dsgdlg_panel2_calls = dsgdlg_panel2_air_detail::kCore;
}

uint8_t dsgdlg_panel2_mode(const dsgdlg_statetype* state, int side)
{
    return side == DSGDLG_PANEL2_SUPPLY ? state->values.mode1 : state->values.mode2;
}

float dsgdlg_panel2_airflow(const dsgdlg_statetype* state, int side)
{
    return side == DSGDLG_PANEL2_SUPPLY ? state->values.qv1 : state->values.qv2;
}

// This is the total pressure drop; the static one is kept in dsgdlg_panel2_sides.static_dp.
float dsgdlg_panel2_dp(const dsgdlg_statetype* state, int side)
{
    return side == DSGDLG_PANEL2_SUPPLY ? state->values.oppressure1 : state->values.oppressure2;
}

// The adjustment is stored as the outer position and the opening as the inner one, with -999 for
// none.
float dsgdlg_panel2_adjustment(const dsgdlg_statetype* state, int side)
{
    return side == DSGDLG_PANEL2_SUPPLY ? state->values.outer_pos : state->values.outer_pos2;
}

float dsgdlg_panel2_opening(const dsgdlg_statetype* state, int side)
{
    return side == DSGDLG_PANEL2_SUPPLY ? state->values.inner_pos : state->values.inner_pos2;
}

void dsgdlg_panel2_set_mode(dsgdlg_statetype* state, int side, uint8_t mode)
{
    dsgdlg_panel2_air_detail::put_side_value(&state->values, side, offsetof(dsg_valuestype, mode1),
                                             offsetof(dsg_valuestype, mode2), mode);
}

void dsgdlg_panel2_set_airflow(dsgdlg_statetype* state, int side, float airflow)
{
    dsgdlg_panel2_air_detail::put_side_value(&state->values, side, offsetof(dsg_valuestype, qv1),
                                             offsetof(dsg_valuestype, qv2), airflow);
}

void dsgdlg_panel2_set_dp(dsgdlg_statetype* state, int side, float dp)
{
    dsgdlg_panel2_air_detail::put_side_value(&state->values, side, offsetof(dsg_valuestype, oppressure1),
                                             offsetof(dsg_valuestype, oppressure2), dp);
}

void dsgdlg_panel2_set_adjustment(dsgdlg_statetype* state, int side, float value)
{
    dsgdlg_panel2_air_detail::put_side_value(&state->values, side, offsetof(dsg_valuestype, outer_pos),
                                             offsetof(dsg_valuestype, outer_pos2), value);
}

void dsgdlg_panel2_set_opening(dsgdlg_statetype* state, int side, float value)
{
    dsgdlg_panel2_air_detail::put_side_value(&state->values, side, offsetof(dsg_valuestype, inner_pos),
                                             offsetof(dsg_valuestype, inner_pos2), value);
}

// Needs the state and static_available set beforehand. The static pressure is not stored with the
// design, so it is worked back from the stored airflow, and the total pressure drop is refreshed
// with it. A side whose load or point fails keeps its former values.
void dsgdlg_panel2_static_at_open(void)
{
    dsgdlg_panel2sidestype& m = dsgdlg_panel2_sides;
    const dsgdlg_panel2callstype& c = dsgdlg_panel2_calls;
    if (!m.static_available)
        return;
    for (int side = DSGDLG_PANEL2_SUPPLY; side <= DSGDLG_PANEL2_EXHAUST; ++side) {
        const int n = dsgdlg_panel2_devices(m.state, side);
        if (dsgdlg_panel2_mode(m.state, side) != DSGDLG_PANEL2_MODE_STATIC || n < 1)
            continue;
        if (c.load(side, DSGDLG_PANEL2_MODE_AIRFLOW, dsgdlg_panel2_adjustment(m.state, side),
                   dsgdlg_panel2_opening(m.state, side)) != 0)
            continue;
        // The side's airflow is divided over its devices: 60 l/s on 4 devices gives 15 l/s each.
        // The check for n below 1 above keeps this from dividing by zero.
        float flow = dsgdlg_panel2_airflow(m.state, side) / n, dp = 0.0f, pst = 0.0f;
        if (c.point(&flow, &dp, &pst) == 0) {
            dsgdlg_panel2_set_dp(m.state, side, dp);
            m.static_dp[side] = pst;
        }
    }
}

// Can be 0 for a side without devices, so callers test it before dividing.
int dsgdlg_panel2_devices(const dsgdlg_statetype* state, int side)
{
    return side == DSGDLG_PANEL2_SUPPLY ? state->layout.nsupply : state->layout.nexhaust;
}

// With a maximum of 8, front 3 gives back 5 and two slot sides; front 8 gives back 0 and one.
int dsgdlg_panel2_slot_split(int front, int maximum, int* back)
{
    *back = maximum - front;
    return front == 0 || *back == 0 ? 1 : 2;
}

int dsgdlg_panel2_take_slots(dsgdlg_statetype* state, int chosen, int back_chosen)
{
    int other = 0;
    // With a maximum of 8 and 3 chosen for the back, the rest of 5 becomes the first count and 3
    // the second. The side count goes to both the dialog state and the global state, which keeps
    // the two equal.
    const int count = dsgdlg_panel2_slot_split(chosen, state->values.split_total, &other);
    state->values.split_first = static_cast<int16_t>(back_chosen ? other : chosen);
    state->values.split_second = static_cast<int16_t>(back_chosen ? chosen : other);
    state->search_check = static_cast<int16_t>(count);
    dsg_st.searchcode_state = static_cast<int16_t>(count);
    return count;
}

// The given quantity is checked against the product's range and the others are derived from it and
// stored. Hidden sides are calculated too, but only the side on view writes to the fields.
int dsgdlg_panel2_side_air(HWND dialog, int side, int report)
{
    using namespace dsgdlg_panel2_air_detail;
    dsgdlg_panel2sidestype& m = dsgdlg_panel2_sides;
    dsgdlg_statetype* s = m.state;
    const dsgdlg_panel2callstype& c = dsgdlg_panel2_calls;
    const int16_t mode = dsgdlg_panel2_mode(s, side);
    const float adjustment = dsgdlg_panel2_adjustment(s, side), opening = dsgdlg_panel2_opening(s, side);
    const int n = dsgdlg_panel2_devices(s, side);
    const bool shown = side == m.shown_side;
    float lowest = 0.0f, highest = 0.0f;
    c.range(side, &lowest, &highest);
    if (c.load(side, mode, adjustment, opening) != 0)
        return -1;
    if (mode == DSGDLG_PANEL2_MODE_AIRFLOW) {
        const float airflow = dsgdlg_panel2_airflow(s, side);
        // The per-device range is scaled to the side and rounded outward: 3 devices of 4.5 to 12.2
        // l/s give 13 to 37 l/s. The factors 0.999 and 1.001 then let 12.99 pass despite rounding.
        const float low = std::floor(n * lowest), high = std::ceil(n * highest);
        if (airflow < 0.999f * low || airflow > 1.001f * high) {
            if (report > 0) {
                wchar_t range[DSGDLG_RANGE_TEXT_SIZE];
                dsgdlg_range_text(kUnitAirflow, -1, low, high, 1, range);
                side_error(dialog, side, 23908, "#Supply airflow range for devices:", 23906,
                           "#Exhaust airflow range for devices:", range);
            }
            return DSGDLG_AIRFLOW_ID;
        }
        // Cleared first so that a side without devices or a failed point does not keep an old
        // pressure. With no devices the range above is 0 to 0, so only an airflow of 0 gets here.
        dsgdlg_panel2_set_dp(s, side, 0.0f);
        if (n < 1)
            return 0;
        float flow = airflow / n, dp = 0.0f, pst = 0.0f;
        if (c.point(&flow, &dp, &pst) != 0)
            return -1;
        dsgdlg_panel2_set_dp(s, side, dp);
        m.static_dp[side] = pst;
        if (shown) {
            unit_set_edit(dialog, kTotalDp, 197, kUnitPressure, dp);
            if (m.static_available)
                unit_set_edit(dialog, kStaticDp, 213, kUnitPressure, pst);
        }
        return 0;
    }
    const bool by_static = mode == DSGDLG_PANEL2_MODE_STATIC;
    const float given = by_static ? m.static_dp[side] : dsgdlg_panel2_dp(s, side);
    // Cleared before the calculation, so an early return leaves no airflow from an earlier input.
    dsgdlg_panel2_set_airflow(s, side, 0.0f);
    if (n < 1) {
        // Without devices only a pressure of practically nothing is accepted: 0.04 Pa returns 0,
        // 20 Pa the range error.
        if (given <= 0.05f)
            return 0;
        pressure_error(dialog, side);
        return DSGDLG_PANEL2_RANGE_ERROR;
    }
    // Only the mode's given pressure is filled in; the airflow and the other pressure come back
    // from the point.
    float flow = 0.0f, dp = by_static ? 0.0f : given, pst = by_static ? given : 0.0f;
    if (c.point(&flow, &dp, &pst) != 0)
        return -1;
    const float airflow = n * flow;
    dsgdlg_panel2_set_airflow(s, side, airflow);
    // Comes after the point because it reloads the flow data. A refusal leaves the new airflow
    // stored but the other pressure as it was.
    if (const int refused = pressure_in_range(dialog, side, mode, given, lowest, highest, adjustment, opening))
        return refused;
    if (by_static)
        dsgdlg_panel2_set_dp(s, side, dp);
    else
        m.static_dp[side] = pst;
    if (shown) {
        unit_set_edit(dialog, DSGDLG_AIRFLOW_ID, 181, kUnitAirflow, airflow);
        if (by_static)
            unit_set_edit(dialog, kTotalDp, 197, kUnitPressure, dp);
        else if (m.static_available)
            unit_set_edit(dialog, kStaticDp, 213, kUnitPressure, pst);
    }
    return 0;
}
