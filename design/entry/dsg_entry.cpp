// The method entry: database, design record, parameter texts and the
// dispatch by method number.
#include "entry/dsg_entry.h"

#include <cstring>

#include "acoustics/qpca_soundbands.h"
#include "beams/nozzle_table.h"
#include "capacity/dsg_design_values.h"
#include "coil/coil_log.h"
#include "dialogs/dsgdlg_state.h"
#include "db/qtd_database.h"
#include "entry/dsg_method.h"
#include "entry/dsg_pending.h"
#include "entry/dsg_state.h"
#include "memo/qa_findfile.h"
#include "prepare/dsg_complete.h"
#include "prepare/dsg_prepare.h"
#include "services/dsg_view_services.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"

// Runs one method call from start to finish: it checks the block, opens the database, fills the
// shared record dsg_st and picks a branch by method number. The order matters, because the design
// branch takes its parent window and parameter text from dsg_st, which is released before the
// result is returned. That branch decodes the method, prepares the record and builds the design
// values, then opens the dialog or checks ranges and goes on to the pictures. The coil log and the
// sub-parameter writer are reached through the hooks below.
dsg_entryhooks dsg_entry_hooks = {coil_log_open, coil_log_close, qa_varbuf_write_params_ex};

namespace dsg_entry_detail {

int16_t interactive = 0;

bool countOk(int16_t n)
{
    return n >= 0 && n <= QA_PROPAR_SLOTS;
}

} // namespace dsg_entry_detail

int16_t dsg_interactive(void)
{
    return dsg_entry_detail::interactive;
}

void dsg_set_interactive(int16_t on)
{
    dsg_entry_detail::interactive = on != 0 ? 1 : 0;
}

int16_t dsg_tavqtd_open(void)
{
    // Set even when the database is already open, so a changed unit system takes effect on the
    // next call.
    qpca_setroomdamp(unit_active_room_attenuation());
    const int16_t handle = qtd_gethandle();
    if (handle >= 0)
        return handle;
    char ddq[300];
    char qtd[300];
    // The second search runs only if the first succeeds, so at most one missing file is reported.
    if (!qa_findfile(ddq, "TAVQTD.DDQ", 1) || !qa_findfile(qtd, "TAVQTD.QTD", 1))
        return -1;
    return qtd_open_database(ddq, qtd);
}

extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    if (block == nullptr || !dsg_entry_detail::countOk(block->nparams) || !dsg_entry_detail::countOk(block->nsubparams))
        return -1;
    dsg_set_interactive(block->interactive);
    if (dsg_tavqtd_open() < 0)
        return -1;
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    dsg_state_init(&dsg_st);
    dsg_st.dbh = qtd_gethandle();
    dsg_st.parent = block->parent;
    qa_varbuf_write_params(block, dsg_st.params, DSG_PARAMS_SIZE);
    dsg_block_set_dc_modes(block);

    int16_t result;
    // Method 501 goes to the grid and 650 to the quick selection; 211 falls through to the design
    // branch, which alone writes the sub-parameters and opens the coil log.
    if (block->method == 501 || block->method == 502) {
        result = dsg_module_grid_entry(block);
    } else if (block->method >= 600 && block->method <= 699) {
        result = dsg_quicksel_preset(block);
    } else {
        dsg_entry_hooks.coil_log_open();
        dsg_entry_hooks.write_subparams(block->subparams, "", block->nsubparams, dsg_st.subparams, DSG_PARAMS_SIZE);
        result = dsg_design_run(block);
        dsg_entry_hooks.coil_log_close();
    }

    // Every branch ends here, refused or cancelled designs included, so no record outlives its
    // call.
    dsg_state_release(&dsg_st);
    // The nozzle table is of this design's product: a custom nozzle chosen
    // here must not reach the next design.
    nozzle_table_release(0);
    SetCursor(previous);
    return result;
}

int16_t dsg_module_grid_entry(ombr_methoddatatype* block)
{
    dsg_code_copy(dsg_st.code, block->productcode);
    block->editpossible = 0;
    return dsg_unit_grid(block);
}

int16_t dsg_design_run(ombr_methoddatatype* block)
{
    block->editpossible = 1;
    char cls[DSG_CLASS_SIZE] = "";
    // Whatever nonzero code the decoding gives, the caller sees -3.
    if (dsg_method_decode(dsg_st.parent, block->method, block->layout.imp, block->productcode, cls, &dsg_st.opcase,
                          &dsg_st.kind, &dsg_st.category, &dsg_st.flowmode, &dsg_st.dispvariant) != 0)
        return -3;
    std::memcpy(dsg_st.tdclass, cls, DSG_CLASS_SIZE);
    const int16_t rc = dsg_design_prepare(block, cls, 1);
    if (rc != 0)
        return rc;
    dsg_valuestype values;
    if (dsg_design_values_build(&values, block, dsg_st.opcase) != 0)
        return -1;
    if (block->interactive) {
        if (dsgdlg_open(&values, &dsg_st.layout, block) != 0)
            return DSG_CANCELLED;
        return dsg_dialog_done(block, &values, 0);
    }
    // Without a dialog nobody can correct the values, so both range checks must pass before the
    // pictures.
    if (dsg_range_check(&values, block, 0) != 0 || dsg_range_check(&values, block, 1) != 0)
        return DSG_AIRFLOW_OUT_OF_RANGE;
    return dsg_pictures(block, &values);
}
