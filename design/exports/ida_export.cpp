// ida_information_to_clipboard: the settings dialog, then the capacity table
// of the block's beam calculated on a working copy and put on the clipboard.
#include "exports/ida_export.h"

#include <cstring>
#include <memory>
#include <string>

#include "beams/qpbe_code.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_design_values.h"
#include "capacity/dsg_row_parts.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "gwclip.h"
#include "language/qlg_message.h"
#include "prepare/dsg_defaults.h"
#include "prepare/dsg_prepare.h"
#include "varbuf/qa_params.h"

namespace ida_export_detail {

using dsg_row_parts::BeamPart;
using dsg_row_parts::beamPart;

// The design core behind the table: the block's current device in the
// case the design state holds.
struct DesignCalcs {
    // The working copy, never the caller's block, as the calculation writes into its rows and room
    // data.
    ombr_methoddatatype* block;
    const ida_settingstype* s;
    HWND owner;
};

// A row number outside the table falls back to row 0, so the result is always a valid row.
dsg_devicetype& device(ombr_methoddatatype* b)
{
    const int row = b->modulerow >= 0 && b->modulerow < OMBR_BEAM_ROWS ? b->modulerow : 0;
    return b->beamrows[row];
}

// The operating point at chamber pressure dp into the device record: the
// airflows, the chamber pressure and the operating pressures of both
// chambers, since the capacity depends on the nozzles' pressure as well.
int designAirflow(void* ctx, int fixed, float dp)
{
    auto* c = static_cast<DesignCalcs*>(ctx);
    // Picks the device fields of the heating or the cooling case, so the code below serves both.
    const BeamPart part = beamPart(device(c->block), c->s->opcase == 1);
    float a1 = 0.0f, a2 = 0.0f, v1 = 0.0f, v2 = 0.0f;
    // With a fixed airflow the pressures are left alone and both airflows are written as 0.
    if (!fixed) {
        if (dsg_point_calc_both(dp, dp, 1, &a1, &a2, &v1, &v2) != 0) {
            qlg_gwmsg_infof(c->owner, 1976, "Can't calculate airfow for champer pressure", " %0.0f Pa", dp);
            return -1;
        }
        part.d1.set(dp);
        part.d2.set(v1);
        // The second chamber gets the pressure only in a two-chamber design, otherwise 0.
        part.e1.set(dsg_st.twochamber ? dp : 0.0f);
        part.e2.set(v2);
    }
    part.q1.set(a1);
    part.r1.set(a2);
    // Heating works with 25 and cooling with 18, written to both fields of the part.
    const float supply = c->s->opcase == 1 ? 25.0f : 18.0f;
    part.t1.set(supply);
    part.v1.set(supply);
    return 0;
}

// Relies on the operating point designAirflow left in the device, so that must run first for each
// pressure. Only the room temperature and the water flow change here.
int designCapacity(void* ctx, float troom, ida_pointtype* p)
{
    auto* c = static_cast<DesignCalcs*>(ctx);
    ombr_methoddatatype* b = c->block;
    dsg_devicetype& d = device(b);
    // Reduces the setting to 0 or 1, since it also goes to the calculation as an argument.
    const int16_t opcase = c->s->opcase == 1 ? 1 : 0;
    if (opcase) {
        b->room.rtw = troom;
        d.bq6 = c->s->qmw;
        d.bcw = 1;
    } else {
        b->room.rts = troom;
        d.bq2 = c->s->qmw;
        d.bcs = 1;
    }
    dsg_valuestype values{};
    dsg_capacitytype result{};
    // The capacity runs only when the values could be built; a failure of either gives the same
    // message.
    if (dsg_design_values_build(&values, b, opcase) != 0 ||
        beam_capacity_calc(opcase, &values, &b->layout, troom, troom, opcase ? b->room.rrw : b->room.rrs,
                           b->room.rle, b->room.rwi, b->room.rhe, &result) != 0) {
        qlg_gwmsg_info(c->owner, 1974, "Error in calculating beam powers!");
        return -1;
    }
    // The design's airflows are the normal ones: the result's group 1.
    *p = {values.qv1 + values.qv2, result.group[1].water, values.inlet, result.t_water_out[1]};
    return 0;
}

// Decodes the method and prepares the design; the calculation runs on the
// block afterwards. 0, or -1.
int prepareDesign(ombr_methoddatatype* work)
{
    // The class is decoded into a local buffer and reaches the design state only on success. The
    // case and the kind go straight into the state, which must therefore be initialised already.
    char cls[DSG_CLASS_SIZE] = "";
    if (dsg_method_decode(work->parent, work->method, work->layout.imp, work->productcode, cls, &dsg_st.opcase,
                          &dsg_st.kind, &dsg_st.category, &dsg_st.flowmode, &dsg_st.dispvariant) != 0)
        return -1;
    std::memcpy(dsg_st.tdclass, cls, DSG_CLASS_SIZE);
    return dsg_design_prepare(work, cls, 0) == 0 ? 0 : -1;
}

void bindDesign(ombr_methoddatatype* work, const ida_settingstype* s, ida_calcstype* calcs)
{
    // Static because the table calls back through its address after this function has returned. A
    // second binding overwrites it, so only one export can run at a time.
    static DesignCalcs context;
    context = {work, s, work->parent};
    *calcs = {&context, designAirflow, designCapacity};
}

} // namespace ida_export_detail

ida_calcs_bindfn ida_calcs_bind = nullptr;

ida_settingstype* ida_settings(void)
{
    // The defaults are set once, on the first call; later calls return what the last export left.
    static ida_settingstype settings = [] {
        ida_settingstype s;
        ida_settings_defaults(&s);
        return s;
    }();
    return &settings;
}

int WINAPI ida_information_to_clipboard(ombr_methoddatatype* block)
{
    namespace d = ida_export_detail;
    if (!block)
        return -1;
    // A bound calculation replaces the design core, and the technical database is then not opened.
    const bool design = ida_calcs_bind == nullptr;
    const int16_t handle = design ? dsg_tavqtd_open() : 0;
    if (handle < 0)
        return -1;
    ida_settingstype* s = ida_settings();
    // Everything below changes this copy: the method number, the beam rows and the room data. The
    // caller's block stays as it was.
    auto work = std::make_unique<ombr_methoddatatype>(*block);
    dsg_state_init(&dsg_st);
    dsg_st.dbh = handle;
    qa_varbuf_write_params(work.get(), dsg_st.params, sizeof dsg_st.params);
    std::memset(work->beamrows, 0, sizeof work->beamrows);
    // Both flags follow from the product and are set anew on each export, before the dialog, which
    // disables fields by them.
    s->heating_allowed = hbn_get_beam_coil_state(dsg_st.params) == 1 ? 0 : 1;
    // Only the last two digits count: 12 and 112 are both fixed.
    s->fixed_airflow = work->method % 100 == 12 || work->method % 100 == 16 ? 1 : 0;
    if (ida_settings_dialog(block->parent, s) != 0) {
        dsg_state_release(&dsg_st);
        return -1;
    }
    // Must come after the dialog, where the case is chosen, and before prepareDesign decodes the
    // number: 12 becomes 112 for heating.
    if (s->opcase == 1)
        work->method = static_cast<int16_t>(work->method + 100);
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    ida_calcstype calcs{};
    int rc = 0;
    if (design) {
        rc = d::prepareDesign(work.get());
        // Binding after a failed preparation does no harm, as rc keeps the table from being built.
        d::bindDesign(work.get(), s, &calcs);
    } else {
        ida_calcs_bind(work.get(), s, &calcs);
    }
    std::wstring text;
    // Each step runs only while rc is 0, so a half-built table never reaches the clipboard.
    if (rc == 0)
        rc = ida_table_build(block->parent, s, &calcs, ida_decimal_separator(), &text);
    if (rc == 0)
        rc = gwclip_put_textw(block->parent, text.c_str()) == 0 ? 0 : -1;
    // Success and failure both pass here, so the state is released and the cursor restored before
    // any return.
    dsg_state_release(&dsg_st);
    SetCursor(cursor);
    if (rc != 0)
        return -1;
    qlg_gwmsg_info(block->parent, 1975, "Data succesfully exported to clipboard!");
    return 0;
}
