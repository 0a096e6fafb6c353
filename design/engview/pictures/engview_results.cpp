// Write-backs of the engineering view into the method call block.
#include "engview/pictures/engview_results.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>

#include "engview/pictures/engview_text.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "readers/dsg_searchcode.h"
#include "units/qa_units.h"
#include "varbuf/qa_propar.h"

namespace engview_results_detail {

constexpr float kNotGiven = -999.0f;

// Compares with a tolerance instead of for equality: -999.05 still counts as not given, while 0 is
// a given value and is copied.
bool given(float v)
{
    return std::fabs(v - kNotGiven) > 0.1f;
}

bool heating()
{
    return dsg_st.opcase != 0;
}

} // namespace engview_results_detail

void engview_power_set(dsg_mixingdatatype* record, int16_t n, float power)
{
    // Without a record the call does nothing, so a caller may pass null.
    if (!record)
        return;
    (dsg_st.opcase != 0 ? record->mp5 : record->mp1) = n * power;
}

// Picks the source record by device kind, then writes the airflow of one device and the codes.
// Both early returns come before the first write, so the block keeps its former operating point
// whole.
void engview_supply_values(ombr_methoddatatype* block)
{
    using engview_results_detail::given;
    if (dsg_st.kind == DSG_KIND_PANEL && dsg_st.panel_value < 0.05f)
        return;
    const bool heat = engview_results_detail::heating();
    dsg_operatingpointtype& op = block->operatingpoint;
    // At least 1, as the record's airflow is divided by it further down.
    const int16_t n = block->layout.nsupply > 1 ? block->layout.nsupply : 1;
    float airflow = 0.0f;
    if (dsg_st.kind == DSG_KIND_BEAM || dsg_st.kind == DSG_KIND_DIFFUSER_COIL) {
        // The row index is checked before beamrows is read; outside the table the operating point
        // stays as it was.
        if (block->modulerow < 0 || block->modulerow >= OMBR_BEAM_ROWS)
            return;
        const dsg_devicetype& row = block->beamrows[block->modulerow];
        airflow = heat ? row.bq5 : row.bq1;
        op.aqposition = heat ? row.ba5 : row.ba1;
        // Without a given damper value, damper and damperflag keep what they held before the call.
        if (given(row.bap)) {
            op.damper = row.bap;
            op.damperflag = row.bapflag;
        }
        op.operatingflag = static_cast<uint16_t>(row.bub);
        if (dsg_st.zunt_series) {
            op.pressureb = heat ? row.be6 : row.be2;
            op.pressureflagb = 1;
        }
    } else if (dsg_st.kind == DSG_KIND_DISPLACEMENT || dsg_st.kind == DSG_KIND_AIRFLOW) {
        // An airflow device keeps its design in the displacement record.
        airflow = heat ? block->displacement.dqw : block->displacement.dqs;
    } else {
        const dsg_mixingdatatype& mix = block->mixing;
        airflow = heat ? mix.mqw : mix.mqs;
        op.aqposition = mix.map;
        // This record has no damper flag that is copied, so a given value sets the flag itself to
        // 1.
        if (given(mix.mpp)) {
            op.damper = mix.mpp;
            op.damperflag = 1;
        }
    }
    // The record holds the airflow of all supply devices together; the operating point takes one
    // device's share, rounded half up: 250 over 4 devices is 62.5 and becomes 63.
    op.airflow = std::floor(airflow / n + 0.5f);
    op.airflowflag = 1;
    std::memcpy(op.code, block->productcode, sizeof op.code);
    // The copy below takes no terminator along; the zero fill supplies it for a class shorter than
    // the field.
    std::memset(op.dampercode, 0, sizeof op.dampercode);
    std::memcpy(op.dampercode, dsg_st.tdclass, std::strlen(dsg_st.tdclass));
    op.outvalue = dsg_st.flowmode;
}

// A failed read and a product without the attribute both give 0, so callers can't tell them apart.
int16_t engview_attr3650_kind(void)
{
    auto record = std::make_unique<dsg_searchcodetype>();
    if (dsg_searchcode_read(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, record.get()) != 0 ||
        record->n3650 <= 0)
        return 0;
    int16_t kind = 0;
    std::memcpy(&kind, record->a3650, sizeof kind);
    return kind;
}

int engview_accessory_aq_check(const loc_roomtype* room, int16_t attr3650_kind)
{
    // The accessories follow the main devices in the array, so main_count is also the index of the
    // first accessory.
    const int32_t first = room->main_count;
    if (room->devices.count <= first)
        return 0;
    if (attr3650_kind != 2)
        return 1;
    auto device = std::make_unique<loc_devicetype>();
    gwarray_get(&room->devices, first, device.get());
    const float flow = unit_trans(ENGVIEW_UNIT_AIRFLOW, device->qv, 0);
    // The limit is rounded as a displayed number would be, then lowered by half a unit. If 7
    // converts to 25.2, the limit is 25 - 0.5 = 24.5; if it stays 7, it is 6.5.
    const float least = std::floor(unit_trans(ENGVIEW_UNIT_AIRFLOW, 7.0f, 0) + 0.5f) - 0.5f;
    return flow >= least ? 1 : 0;
}

float engview_panel_area(void)
{
    char l[QA_PROPAR_VALUE_MAX + 1] = "", w[QA_PROPAR_VALUE_MAX + 1] = "";
    if (qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, "L", l) != 0 ||
        qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, "W", w) != 0)
        return 0.0f;
    // Each side goes from mm to m: 2400 by 600 gives 2.4 * 0.6 = 1.44. A text that is no number
    // counts as 0 and makes the area 0.
    return static_cast<float>(std::atof(l) / 1000.0 * std::atof(w) / 1000.0);
}
