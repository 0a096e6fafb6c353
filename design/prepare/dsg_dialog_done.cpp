// The dialog path of a design: the design dialog's result written back
// into the call block, the product code into the block's code fields, and
// the dialogs' preview recalculation.
#include <cstring>
#include <memory>

#include "capacity/dsg_design_values.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_state.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_complete.h"
#include "engview/engview_calc.h"
#include "services/dsg_view_services.h"

namespace dsg_dialog_done_detail {

void copyCode(char* field)
{
    std::memcpy(field, dsg_st.code, DSG_CODE_SIZE);
}

// The installation's variant flag after the dialog, by the category chosen.
void variantFlag(ombr_methoddatatype* block)
{
    int16_t flag = block->layout.imp;
    switch (dsg_st.category) {
    case 60:
        flag = 0;
        break;
    case 61:
        flag = 1;
        break;
    case 82:
    case 84:
        if (block->method % 100 == 61)
            flag = dsg_st.category == 84 ? 1 : 0;
        break;
    default:
        break;
    }
    block->layout.imp = flag;
}

} // namespace dsg_dialog_done_detail

void dsg_code_writeback(ombr_methoddatatype* block, int16_t both)
{
    namespace d = dsg_dialog_done_detail;
    char* heating = nullptr;
    char* cooling = nullptr;
    switch (dsg_st.kind) {
    case DSG_KIND_DIFFUSER:
        heating = block->mixing.heatcode;
        cooling = block->mixing.coolcode;
        break;
    // An airflow device keeps its design in the displacement record, as a
    // displacement unit does: without the code there the row's design data
    // would have no device record and lose the design.
    case DSG_KIND_AIRFLOW:
    case DSG_KIND_DISPLACEMENT:
        heating = block->displacement.heatcode;
        cooling = block->displacement.coolcode;
        break;
    case DSG_KIND_BEAM:
    case DSG_KIND_DIFFUSER_COIL:
        if (block->modulerow >= 0 && block->modulerow < OMBR_BEAM_ROWS) {
            heating = block->beamrows[block->modulerow].heatcode;
            cooling = block->beamrows[block->modulerow].coolcode;
        }
        break;
    default:
        break;
    }
    if (heating && cooling) {
        if (dsg_st.opcase != 0 || both)
            d::copyCode(heating);
        if (!(dsg_st.opcase != 0 && !both))
            d::copyCode(cooling);
    }
    d::copyCode(block->layout.code);
    block->heatingcase = dsg_st.opcase;
}

int16_t dsg_dialog_done(ombr_methoddatatype* block, const dsg_valuestype* values, int16_t no_view)
{
    if (!block || !values)
        return -1;
    block->layout = dsg_st.layout;
    layout_update(&block->layout, &block->room, dsg_st.category);
    dsg_design_values_store(block, values, dsg_st.opcase != 0 ? 1 : 0);
    dsg_dialog_done_detail::variantFlag(block);
    engview_supply_values(block);
    int16_t result = 0;
    if (dsg_st.zunt_series || values->mode1 == 6) {
        dsg_dialog_done_detail::copyCode(block->productcode);
        std::memcpy(block->params, dsg_st.pairs.pairs, sizeof block->params);
        block->nparams = dsg_st.pairs.count;
        result = 1;
    }
    dsg_code_writeback(block, values->device_byte);
    if (!no_view && values->device_byte)
        dsg_engview_row_command(block, dsg_st.opcase != 0 ? "BSWLH" : "BSWLC");
    return result;
}

int16_t dsg_design_recalc(const dsg_valuestype* values, const ombr_methoddatatype* block)
{
    if (!values || !block)
        return -1;
    dsg_valuestype copied = *values;
    auto held = std::make_unique<ombr_methoddatatype>(*block);
    dsgdlg_state_store(&copied, &dsg_st.layout, held.get());
    const int16_t done = dsg_dialog_done(held.get(), &copied, 1);
    if (done != 0 && done != 1)
        return -1;
    return dsg_pictures(held.get(), &copied);
}
