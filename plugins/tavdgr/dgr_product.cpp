/*
 * Loads the product named by family, code and parameters in dgr_state and spreads its data over
 * that state and the curve model. The flow data are found first, and their limits and counts are
 * checked before the curve model takes them. The record's attributes, the k-factors, the curve
 * model, the default operating point and the beam's airflow range then follow in that order. A
 * failure returns at once and leaves the fields filled so far in place, so a caller has to go by
 * the result and not by the state.
 */
#include "dgr_product.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "db/qtd_database.h"
#include "dgr_operating.h"
#include "dgr_state.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"
#include "damper/qpdm_dims.h"
#include "hoods/qpho.h"
#include "plg_dpdata.h"
#include "plg_product.h"
#include "silencers/qpsi.h"

namespace dgr_product_detail {

const int16_t kAttributeNote = 1504;
const int16_t kKFactor = 1301;
// Three consecutive attributes hold the k-tables: installation kind 1 reads 3619, kind 2 reads
// 3620 and kind 3 reads 3621.
const int16_t kKTableFirst = 3619;
const int16_t kLpaPressures = 1314;
const int16_t kLpaLines = 3695;
const int16_t kFromRecord = 3505;

// Attributes the record lacks leave the state as it was, except the LpA pressures, which fall back
// to defaults. The record set must still be open on the product found by plg_find_flowdata.
void readAttributes(qpdrecsettype& set, int16_t handle)
{
    uint16_t length = 0;
    plg_text_attribute(set, handle, kAttributeNote, dgr_state.attributenote, sizeof dgr_state.attributenote);
    if (dgr_state.flowdata.extra.textnumber != 0)
        qlg_copy_wsz_def(dgr_state.productnote, dgr_state.flowdata.extra.textnumber, DGR_PARAMS_SIZE, "");
    // The range is taken only when minimum, maximum and step are all above 0; the zeroed array
    // makes a short attribute fail this test instead of giving a step of 0.
    float lines[3] = {};
    if (qpdrecset_findatt(&set, handle, kLpaLines, &length, lines, sizeof lines) == 1 && lines[0] > 0 &&
        lines[1] > 0 && lines[2] > 0) {
        dgr_state.lpamin = lines[0];
        dgr_state.lpamax = lines[1];
        dgr_state.lpastep = lines[2];
    }
    // One byte is held back from the read so that the text stays terminated.
    char flag[80] = "";
    if (qpdrecset_findatt(&set, handle, kFromRecord, &length, flag, sizeof flag - 1) == 1 && length > 0)
        dgr_state.fromrecord = flag[0] == '1' ? 1 : 0;
    if (dgr_state.lpaoverairflow) {
        float pressures[8] = {};
        if (qpdrecset_findatt(&set, handle, kLpaPressures, &length, pressures, sizeof pressures) == 1 && length > 0) {
            // The state has room for four pressures, so a longer attribute is cut to its first
            // four.
            dgr_state.dpcount = static_cast<int16_t>(length < 4 ? length : 4);
            std::memcpy(dgr_state.dpvalues, pressures, sizeof dgr_state.dpvalues);
        } else {
            // Three pressures count here; the 0 only fills the fourth place and dpcount keeps it
            // out.
            const float defaults[4] = {250, 500, 850, 0};
            dgr_state.dpcount = 3;
            std::memcpy(dgr_state.dpvalues, defaults, sizeof defaults);
        }
    }
}

void setSideText()
{
    const int32_t number = plg_side_text_number(dgr_state.family, dgr_state.flowdata.direction);
    if (number != 0)
        qlg_copy_def(dgr_state.sidetext, number, sizeof dgr_state.sidetext, number == 20070 ? "Supply" : "Exhaust");
}

// The k-factor of the measured-pressure diagram, or the k-table of the
// installation kind.
bool readKFactors(qpdrecsettype& set, int16_t handle, const char* flowclass)
{
    uint16_t length = 0;
    float k = 0;
    // A hood computes its k-factor from code and parameters and returns before the per-area
    // conversion below, which it does not take part in.
    if (dgr_state.hood) {
        if (qpho_get_hood_qvdpm(handle, dgr_state.family, dgr_state.code, dgr_state.params, &k) != 0)
            return false;
        dgr_state.kfactor = k;
        dgr_state.kcount = 1;
        return true;
    }
    if (qpdrecset_findatt(&set, handle, kKFactor, &length, &k, sizeof k) == 1) {
        dgr_state.kfactor = k;
        dgr_state.kcount = static_cast<int16_t>(length);
    } else {
        // Without a single k-factor a table is needed, and only kinds 1 to 3 have one. A call that
        // got here through fromrecord alone, with measurement 0, therefore fails.
        if (dgr_state.measurement < 1 || dgr_state.measurement > 3)
            return false;
        float table[20][2] = {};
        const int16_t attribute = static_cast<int16_t>(kKTableFirst + dgr_state.measurement - 1);
        if (qpdrecset_findatt(&set, handle, attribute, &length, table, sizeof table) != 1)
            return false;
        // The table holds 20 pairs; a longer attribute is cut, and a shorter one leaves zeros
        // behind kpoints.
        dgr_state.kpoints = static_cast<int16_t>(length < 20 ? length : 20);
        std::memcpy(dgr_state.ktable, table, sizeof table);
    }
    // Per-area values of dampers become the product's own k-factors.
    qpca_aqvdpm_kv_to_k(handle, &set, flowclass, dgr_state.params, dgr_state.kcount > 0 ? 1 : 0, &dgr_state.kfactor,
                        dgr_state.kpoints, dgr_state.ktable);
    return true;
}

// The beam's airflow range from its airflow per metre of active length;
// with an adjustable air quantity, scaled to the nozzle share.
bool beamAirflows(qpdrecsettype& set, int16_t handle)
{
    const int16_t kBeamAir = 3611;
    unsigned char air[18] = {};
    uint16_t length = 0;
    // A record without beam data is no error: the range stays as it is and the load goes on.
    if (qpdrecset_findatt(&set, handle, kBeamAir, &length, air, sizeof air) != 1)
        return true;
    // The two floats start at byte 10 of the raw attribute, which is no multiple of four, so they
    // are copied out instead of being read through a pointer.
    float perMetre[2];
    std::memcpy(perMetre, air + 10, sizeof perMetre);
    char s[80] = "";
    int16_t diameter = 0, position = 0, damper = 0, total = 0, active = 0;
    qpbe_parse_code(dgr_state.code, dgr_state.params, s, &diameter, &position, &damper, &total, &active);
    // The active length is divided by 1000 to match the per-metre values: 6 per metre over a
    // length of 2400 gives 6 * 2400 / 1000 = 14.4.
    dgr_state.beamqvmin = perMetre[0] * active / 1000.0f;
    dgr_state.beamqvmax = perMetre[1] * active / 1000.0f;
    if (!dgr_state.hasadjustment)
        return true;
    float q1 = 0, aq = 0;
    // Written as !(q1 > 0) so that a NaN is refused together with zero and negative flows, which
    // could not serve as a divisor below.
    if (qpbe_get_devided_airflows(handle, dgr_state.code, dgr_state.params, dgr_state.adjustment,
                                  dgr_state.beamqvmin, &q1, &aq) != 0 ||
        !(q1 > 0)) {
        qlg_gwmsg_info(dgr_state.parent, 1970, "Error in calculating beam airflows");
        return false;
    }
    // The share is found at the minimum and applied to both ends. With a minimum of 20 and q1 of
    // 16 it is 0.8, so 20 becomes 25 and a maximum of 40 becomes 50.
    const float share = q1 / dgr_state.beamqvmin;
    dgr_state.beamqvmin /= share;
    dgr_state.beamqvmax /= share;
    return true;
}

} // namespace dgr_product_detail

int16_t dgr_load_product(void)
{
    const int16_t handle = qtd_gethandle();
    qpbe_scopedset records;
    qpca_flowdatatype& fd = dgr_state.flowdata;
    const int16_t found = plg_find_flowdata(records, handle, dgr_state.family, dgr_state.code, dgr_state.subcode,
                                            dgr_state.params, dgr_state.subparams, dgr_state.diagramkind, &fd);
    if (found != 0)
        return found;
    // The attenuation has to come off the flow data before dpdata_load takes them below, or the
    // curve model would be loaded with the levels of the product without its silencer.
    if (dgr_state.silencer.value != 0) {
        float attenuation[QPCA_BANDS];
        std::memcpy(attenuation, dgr_state.silencer.sl, sizeof attenuation);
        qpsi_subtract_user_silencer_attenuations(&fd, attenuation);
    }
    // Both 1 and -1 mean total pressure to the value dialog, which asks only whether the kind is
    // 0.
    if (std::string_view(dgr_state.family) == "WOM" && dgr_state.pressurekind == 1 && fd.direction == 1)
        dgr_state.pressurekind = -1;
    // The technical data name their records in English only.
    plg_table_title(dgr_state.name, sizeof dgr_state.name, fd.name, dgr_state.code, dgr_state.family, fd.direction);
    dgr_state.curvetype = fd.conntype;
    dgr_state.size1 = fd.duct.size1;
    dgr_state.size2 = fd.duct.size2;
    dgr_state.qvmin = fd.duct.qvmin;
    dgr_state.qvmax = fd.duct.qvmax;
    dgr_state.dpmin = fd.duct.dpmin;
    dgr_state.dpmax = fd.duct.dpmax;
    // Strict comparisons refuse empty ranges, zero minima and NaN values alike.
    const bool limitsOk = dgr_state.qvmin > 0 && dgr_state.dpmin > 0 && dgr_state.qvmax > dgr_state.qvmin &&
                          dgr_state.dpmax > dgr_state.dpmin;
    // The counts must fit the fixed sizes of the flow data before they serve as loop or table
    // bounds.
    const bool countsOk = fd.ndamper >= 0 && fd.ndamper <= QPCA_MAX_DAMPER_ROWS && fd.npoints >= 0 &&
                          fd.npoints <= QPCA_MAX_POINTS && fd.npoints2 >= 0 && fd.npoints2 <= QPCA_MAX_POINTS;
    if (!limitsOk || !countsOk) {
        qlg_gwmsg_info(nullptr, 26117, "Erroneous min-max values in\r\nAirDeviceDimData !");
        return DGR_FAILED;
    }
    dgr_product_detail::readAttributes(records.set, handle);
    dgr_product_detail::setSideText();
    dgr_state.velocityaxis = fd.noduct;
    dgr_state.outletarea = fd.connarea;
    if ((dgr_state.measurement > 0 || dgr_state.fromrecord) && !dgr_product_detail::readKFactors(records.set, handle, fd.classid))
        return DGR_FAILED;
    if (dgr_state.radiated && fd.npoints2 < 1)
        return DGR_FAILED;
    // The set is chosen before dpdata_load, and the check above has made sure that the second set
    // holds at least one point.
    dpdata_use_second_set(dgr_state.radiated != 0);
    dpdata_load(&fd, dgr_state.size1, dgr_state.size2);
    if (dpdata.notloaded)
        return DGR_FAILED;
    // Comes after dpdata_load, so the default point is set with the product's limits and curve
    // model in place.
    dgr_default_operating_point();
    if (dgr_state.beam && !dgr_product_detail::beamAirflows(records.set, handle))
        return DGR_FAILED;
    return DGR_OK;
}
