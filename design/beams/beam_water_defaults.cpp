// Default water values of a coil device and the outlet range of a row.
#include "beams/beam_water_defaults.h"

#include <math.h>
#include <string.h>

#include <memory>

#include "beams/beam_flow_limits.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_capservice.h"
#include "capacity/dsg_design_values.h"
#include "entry/dsg_state.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_tdcache.h"

namespace beam_water_defaults_detail {

// A single-value attribute (type word 1) into *value; false otherwise.
bool single(qpdrecsettype* set, int16_t attribute, float* value)
{
    float v = 0.0f;
    uint16_t n = 0;
    // On failure *value is left alone, so callers can preload a default and ignore the result.
    if (qpdrecset_findatt(set, dsg_st.dbh, attribute, &n, &v, sizeof v) != 1 || n != 1 || !isfinite(v))
        return false;
    *value = v;
    return true;
}

// The outlet water temperature of the row at a total mass flow; false when
// the calculation fails.
bool outletAt(const dsg_valuestype& values, int16_t opcase, const dsg_layouttype* layout, double t_room,
              double t_air, double rh, const dsg_roomdatatype& room, double massflow, double* outlet)
{
    // Works on a copy, so the trial flow never reaches the caller's values and the two bounds can
    // be run one after the other from the same input.
    dsg_valuestype v = values;
    v.massflow_given = 1;
    v.massflow = static_cast<float>(massflow);
    dsg_capacitytype r = {};
    if (beam_capacity_calc(opcase, &v, layout, t_room, t_air, rh, room.rle, room.rwi, room.rhe, &r) != BEAM_CAP_OK)
        return false;
    *outlet = r.t_water_out[1];
    return true;
}

} // namespace beam_water_defaults_detail

void beam_row_capacity_rounded(const dsg_roomdatatype* room, const dsg_valuestype* values, int16_t opcase,
                               const dsg_layouttype* layout, float flow_a, float flow_b, float* out1, float* out2)
{
    namespace d = beam_water_defaults_detail;
    if (!room || !values || !out1 || !out2)
        return;
    // Any case other than 0 takes the heating fields and limits below.
    const bool cooling = opcase == 0;
    const int16_t n = dsg_row_device_count(layout, values->section_count);
    dsg_roomdatatype adjusted = *room;
    // The offsets go into a copy of the room, and must be applied before the temperatures are
    // taken from it. The air temperature is the room temperature plus the case's difference.
    dsg_row_adjust_offsets(opcase, &adjusted, values->inlet);
    const double t_room = cooling ? adjusted.rts : adjusted.rtw;
    const double t_air = t_room + (cooling ? adjusted.rds : adjusted.rdw);
    const double rh = cooling ? adjusted.rrs : adjusted.rrw;
    // More water keeps a cooling outlet low and a heating outlet high.
    double outlet = 0.0;
    // The lower bound needs the larger flow in cooling and the smaller one in heating. Flows are
    // per device, so n scales them to the row. Rounding up keeps the bound inside the reachable
    // range: 15.23 becomes 15.3.
    if (d::outletAt(*values, opcase, layout, t_room, t_air, rh, adjusted, n * double(cooling ? flow_b : flow_a),
                    &outlet))
        *out1 = static_cast<float>(ceil(10.0 * outlet) / 10.0);
    else
        *out1 = cooling ? values->inlet : 10.0f;
    // The upper bound uses the opposite flow and rounds down, so 17.48 becomes 17.4.
    if (d::outletAt(*values, opcase, layout, t_room, t_air, rh, adjusted, n * double(cooling ? flow_a : flow_b),
                    &outlet))
        *out2 = static_cast<float>(floor(10.0 * outlet) / 10.0);
    else
        *out2 = cooling ? 50.0f : values->inlet;
}

int dsg_water_defaults(const char* code, const char* cls, const ombr_methoddatatype* block, int16_t opcase,
                       int16_t* user_flow, float* inlet, float* outlet, float* flow)
{
    namespace d = beam_water_defaults_detail;
    if (!code || !cls || !block || !user_flow || !inlet || !outlet || !flow)
        return -1;
    float flow_min = 0.0f, flow_max = 0.0f, inlet_min = 0.0f, inlet_max = 0.0f, fifth = 0.0f;
    dsg_beam_data_read(nullptr, code, cls, opcase, &flow_min, &flow_max, &inlet_min, &inlet_max, &fifth);
    const bool cooling = opcase == 0;
    // These starting values stand wherever the product record lacks the attribute or cannot be
    // opened.
    float f = flow_min, in = cooling ? 14.5f : 40.0f, out = cooling ? 15.5f : 35.0f;
    *user_flow = 0;
    {
        DsgRecordSet set;
        if (set.open(dsg_st.dbh, cls, code, dsg_st.params) == 0) {
            d::single(set.get(), cooling ? 1318 : 1320, &in);
            if (d::single(set.get(), cooling ? 1336 : 1337, &f))
                *user_flow = 1;
            d::single(set.get(), cooling ? 1319 : 1321, &out);
        }
    }
    // The 0.05 margin lets a stored value that sits on a limit pass despite float rounding;
    // anything further out falls back to the lower limit.
    if (f < flow_min - 0.05f || f > flow_max + 0.05f)
        f = flow_min;
    if (in < inlet_min - 0.05f || in > inlet_max + 0.05f)
        in = inlet_min;
    // The build may store positions into the row: it works on a copy.
    auto copy = std::make_unique<ombr_methoddatatype>(*block);
    dsg_valuestype values;
    dsg_design_values_build(&values, copy.get(), cooling ? 0 : 1);
    // Replaces the inlet from the build, since the outlet range has to be calculated for the inlet
    // that is returned.
    values.inlet = in;
    const int16_t n = dsg_row_device_count(&block->layout, values.section_count);
    float o1 = 0.0f, o2 = 0.0f;
    beam_row_capacity_rounded(&block->room, &values, opcase, &block->layout, flow_min, flow_max, &o1, &o2);
    const bool outside = out < o1 - 0.05f || out > o2 + 0.05f;
    // An outlet on the wrong side of the inlet, or outside the reachable range, becomes the lower
    // bound. In cooling with inlet 14.5 and a range of 15.3 to 17.4, the default 15.5 stays while
    // 18 becomes 15.3.
    if (cooling ? (out < in || outside) : (out > in || outside))
        out = o1;
    *inlet = in;
    *outlet = out;
    *flow = n * f;
    return 0;
}
