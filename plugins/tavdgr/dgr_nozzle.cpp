/*
 * Moves data of the product's beam row and method block into the shared dgr_state, for the nozzle
 * text and for the two boost pictures. A boost picture needs both the boost limits and the beam
 * row, and these are fetched before the state is changed, so a failure leaves it as it was.
 * Airflows are stored per unit, not for the whole installation.
 */
#include "dgr_nozzle.h"

#include <cstring>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_zunt.h"
#include "db/qtd_database.h"
#include "dgr_params.h"
#include "dgr_state.h"
#include "language/qlg_texts.h"
#include "plg_block.h"
#include "plg_nozzle.h"

namespace dgr_nozzle_detail {

// The installation's number of units ("INT"); the block is packed.
int16_t unitsOf(const ombr_methoddatatype* block)
{
    int16_t units = 0;
    std::memcpy(&units, &block->layout.nsupply, sizeof units);
    return units;
}

} // namespace dgr_nozzle_detail

void dgr_nozzle_parameters(const ombr_methoddatatype* block)
{
    plg_nozzle_parameters(block, dgr_state.code, dgr_state.params, DGR_PARAMS_SIZE, dgr_state.nozzletext,
                          DGR_NOZZLE_SIZE);
}

int16_t dgr_boost_point(const ombr_methoddatatype* block, int16_t picture)
{
    namespace d = dgr_nozzle_detail;
    float low = 0, high = 0;
    plg_beamrow row{};
    if (qpbe_get_boost_limits(qtd_gethandle(), dgr_state.code, dgr_state.params, &low, &high) != 0 ||
        !plg_beam_row(block, dgr_state.code, &row))
        return DGR_FAILED;
    char code[DGR_CODE_SIZE], subcode[DGR_CODE_SIZE], subparams[DGR_PARAMS_SIZE];
    char params[DGR_PARAMS_SIZE];
    plg_block_texts(block, code, subcode, params, subparams, DGR_PARAMS_SIZE);
    std::memcpy(dgr_state.code, code, sizeof dgr_state.code);
    const int16_t units = d::unitsOf(block);
    // A count of 0 or less is treated as one unit. With three units, a row airflow of 60 becomes
    // 20.
    const float perUnit = units > 0 ? 1.0f / units : 1.0f;
    dgr_state.adjustment = row.adjustment;
    dgr_state.airflow = row.airflow * perUnit;
    dgr_state.airflowset = 1;
    dgr_state.hasadjustment = 0;
    if (picture == 1) {
        // The boost airflow comes on top of the normal one and is divided by the same number of
        // units.
        dgr_state.airflow += row.boostairflow * perUnit;
        qlg_copy_def(dgr_state.sidetext, 20024, sizeof dgr_state.sidetext, "Boost");
        std::memcpy(dgr_state.params, params, sizeof dgr_state.params);
        dgr_state.boostadjustment = qpbe_zunt_pelmo_wuk_to_boost_adj(low, high, dgr_state.adjustment);
    } else {
        dgr_state.adjustment = qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(1, dgr_state.adjustment);
        qlg_copy_def(dgr_state.sidetext, 20022, sizeof dgr_state.sidetext, "Normal");
        dgr_state.boostadjustment = 100;
    }
    // This comes after the block's parameters have been copied for the boost picture, as that copy
    // would overwrite the values set here.
    dgr_set_param_d(dgr_state.adjustment);
    dgr_set_param_e(row.evalue);
    return DGR_OK;
}
