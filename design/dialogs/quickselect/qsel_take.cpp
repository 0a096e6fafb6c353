// Taking a result of the quick selection within a product family into the
// working copy of the method call block.
#include <cmath>
#include <cstring>

#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/qsel_state.h"
#include "entry/dsg_state.h"

namespace qsel_take_detail {

// Copies one row of qsel_st.results into qsel_st.block, so that the working copy describes the
// chosen product. qsel_take_result fills the codes, parameters and operating point for any class,
// then branches on the class saved at the start of the run: NEJ writes a beam row and the room
// temperature, other classes write the mixing data. is_set decides whether a damper position or
// adjustment exists, and copy_code keeps the code fields null-terminated.
bool is_set(float v)
{
    // Zero counts as set; only values within 0.05 of -999, such as -998.97, count as missing.
    return std::fabs(v - QSEL_NONE) > 0.05f;
}

void copy_code(char* out, std::size_t size, const char* code)
{
    // Zeroing first clears the tail of a longer old code and supplies the terminator, since at
    // most size - 1 characters are copied.
    std::memset(out, 0, size);
    std::memcpy(out, code, strnlen(code, size - 1));
}

} // namespace qsel_take_detail

int qsel_take_result(int32_t row)
{
    namespace td = qsel_take_detail;
    qsel_resulttype r;
    if (row < 0 || row >= qsel_st.results.count || gwarray_get(&qsel_st.results, row, &r) != 0)
        return -1;
    qsel_st.currentrow = static_cast<int16_t>(row);
    ombr_methoddatatype& b = qsel_st.block;
    td::copy_code(b.productcode, sizeof b.productcode, r.code);
    td::copy_code(b.subproductcode, sizeof b.subproductcode, r.plenumcode);
    std::memcpy(b.params, r.params, sizeof b.params);
    b.nparams = r.nparams;
    dsg_operatingpointtype& sel = b.operatingpoint;
    sel.airflow = r.airflow;
    sel.airflowflag = 1;
    // The damper position goes before the adjustment: with damper 30 and adjustment 12, sel.damper
    // becomes 30 and aqposition 12; without a damper the 12 goes into sel.damper.
    if (!td::is_set(r.damper) && td::is_set(r.adjustment)) {
        sel.damper = r.adjustment;
        sel.damperflag = 1;
    }
    if (td::is_set(r.damper)) {
        sel.damper = r.damper;
        sel.damperflag = 1;
        if (td::is_set(r.adjustment))
            sel.aqposition = r.adjustment;
    }
    td::copy_code(sel.code, sizeof sel.code, r.code);
    if (std::strcmp(qsel_st.savedclass, "NEJ") == 0) {
        const int16_t index = b.modulerow >= 0 && b.modulerow < OMBR_BEAM_ROWS ? b.modulerow : 0;
        dsg_devicetype& dev = b.beamrows[index];
        dev.bq1 = r.airflow;
        dev.bq2 = r.design.massflow;
        dev.bt1 = r.design.tsupply;
        dev.bt2 = r.design.tinlet;
        dev.bt3 = r.design.toutlet;
        dev.coolflag1 = 1;
        dev.coolflag2 = 1;
        dev.bcs = static_cast<uint8_t>(r.design.watermode == 1 ? 1 : 0);
        if (td::is_set(r.damper)) {
            dev.bap = r.damper;
            dev.bapflag = 1;
        }
        dev.ba1 = qsel_st.adjustable ? r.adjustment : 0.0f;
        sel.aqposition = qsel_st.adjustable ? r.adjustment : 0.0f;
        b.room.rts = r.design.troom;
        td::copy_code(dev.coolcode, sizeof dev.coolcode, r.code);
    } else {
        dsg_mixingdatatype& mix = b.mixing;
        // The defaults depend on the old flags, so this must come before both flags are set to 1
        // below; a temperature already flagged is kept.
        if (!mix.summerflag)
            mix.mts = 18.0f;
        if (!mix.winterflag)
            mix.mtw = 25.0f;
        mix.mqs = r.airflow;
        mix.mqw = r.airflow;
        mix.summerflag = 1;
        mix.winterflag = 1;
        if (td::is_set(r.damper)) {
            mix.map = r.damper;
            mix.mapflag = 1;
        }
        if (td::is_set(r.adjustment)) {
            mix.mja = r.adjustment;
            mix.mjaflag = 1;
        }
        td::copy_code(mix.heatcode, sizeof mix.heatcode, r.code);
        td::copy_code(mix.coolcode, sizeof mix.coolcode, r.code);
    }
    return 0;
}
