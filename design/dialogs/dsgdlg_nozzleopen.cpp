// Dialog 207's working record as the dialog opens: the places and value
// lists of the nozzle and length parameters, the boost and min-opening
// limits, the airflow ranges and the beam's water and capacity limits.
#include "dialogs/dsgdlg_nozzle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "beams/qpbe_zunt.h"
#include "dialogs/dsgdlg_beam.h"
#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "gwarray.h"
#include "language/qlg_texts.h"
#include "prepare/dsg_defaults.h"
#include "product/qpcp_record.h"
#include "varbuf/qa_propar.h"

namespace dsgdlg_nozzleopen_detail {

// The 1-based places of "S", "P" and "D" among the catalogue product's
// parameters and the value lists of "S" and "P".
void nozzle_read_product(dsgdlg_nozzletype* w)
{
    w->param_s = w->param_p = w->param_d = -1;
    qpcptype product;
    qpcp_init(&product);
    if (qpcp_read_fullcode(dsg_st.code, &product, static_cast<short>(qlg_get_language_id())) == 0) {
        for (int32_t i = 0; i < product.params.count; ++i) {
            qpcpartype par;
            if (gwarray_get(&product.params, i, &par) != 0)
                break;
            const int16_t place = static_cast<int16_t>(i + 1);
            if (std::strcmp(par.name, "S") == 0)
                w->param_s = place;
            else if (std::strcmp(par.name, "P") == 0)
                w->param_p = place;
            else if (std::strcmp(par.name, "D") == 0)
                w->param_d = place;
        }
        calc_value_list_read(&product, "S", &w->normal_nozzles);
        calc_value_list_read(&product, "P", &w->boost_nozzles);
    }
    qpcp_release(&product);
}

// The nozzle letters and effective length the product's parameters hold.
void nozzle_current_letters(dsgdlg_nozzlecodetype* current)
{
    char value[QA_PROPAR_VALUE_MAX + 1] = "";
    if (qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, "S", value) == 0)
        current->normal_letter = value[0];
    if (qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, "P", value) == 0)
        current->boost_letter = value[0];
    if (qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, "D", value) == 0)
        current->length = static_cast<int16_t>(std::atoi(value));
}

} // namespace dsgdlg_nozzleopen_detail

void dsgdlg_nozzle_prepare(dsgdlg_statetype* state)
{
    dsgdlg_nozzletype& w = dsgdlg_nozzle;
    w = dsgdlg_nozzletype{};
    w.state = state;
    w.mode = DSGDLG_NOZZLE_DESIGN;
    // The design keeps the duct static pressure in its static-pressure
    // field, which the method page and the row calculate from; the dialog
    // works on it as its first operating pressure (written back on OK).
    dsg_valuestype& v = state->values;
    if (v.other2 >= 0.5f)
        v.oppressure1 = v.other2;
    dsgdlg_nozzleopen_detail::nozzle_read_product(&w);
    dsgdlg_nozzle_calls.limits(&w.boost_low, &w.boost_high, &w.minpos_low, &w.minpos_high);
    w.wuk_min = qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(
        0, qpbe_zunt_pelmo_boost_to_wuk_adj(w.boost_low, w.boost_high, w.boost_low));
    // A design that never set its boost keeps the WUK adjustment of
    // operating mode 0, which the boost setting cannot show: the dialog
    // starts from the lowest boost setting, as its calculation takes a
    // design without boost air, so the design can be accepted.
    float& wuk = state->values.zunt_setting;
    wuk = dsg_zunt_kept_wuk(w.boost_low, w.boost_high, wuk);
    dsgdlg_nozzleopen_detail::nozzle_current_letters(&w.current);
    dsgdlg_nozzle_mode_ranges();
    float data[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    dsgdlg_beam_calls.beam_data(&state->userlimits, dsg_st.opcase, data);
    w.water_min = data[0];
    w.water_max = data[1];
    w.inlet_min = data[2];
    w.inlet_max = data[3];
    w.capacity_max_per_m = data[4];
    // The reading steps the dialog shares with dialog 201 run on its block.
    dsgdlg_beam = dsgdlg_beamtype{};
    dsgdlg_beam.state = state;
    dsgdlg_beam.boost = -1;
    std::copy(data, data + 5, dsgdlg_beam.beam_data);
}
