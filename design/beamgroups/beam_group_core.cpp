// The design core's answers to the group calculation: each call makes the
// design record describe the beam row (class NEJ, its code, parameter text
// and coil length) before it asks the technical data.
#include <cmath>
#include <cstring>
#include <memory>

#include "air/air_flowbuf.h"
#include "air/air_point.h"
#include "air/air_sound.h"
#include "beamgroups/beam_group_calc.h"
#include "beams/beam_flow_limits.h"
#include "beams/qpbe_airflow.h"
#include "capacity/beam_capacity.h"
#include "beams/dsg_row_checks.h"
#include "capacity/dsg_design_values.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "kfactor/qpca_kfactor.h"
#include "readers/dsg_beamattr.h"
#include "readers/dsg_searchcode.h"
#include "readers/dsg_tdcache.h"
#include "varbuf/qa_params.h"

namespace beam_group_core_detail {

constexpr char kClass[] = "NEJ";

// The record set read last, so that repeated limits of one beam do not read
// it again while its airflow limits are positive.
struct LastRead {
    char code[DSG_CODE_SIZE];
    char params[DSG_PARAMS_SIZE];
    // Part of the key: a record read for one case is not taken for the other, even when code and
    // parameter text agree.
    int opcase;
};
LastRead lastRead{};

// Takes a float out of the record by copying its bytes, because the offsets used, 10 and 14, are
// not multiples of four and a direct float access could be misaligned.
float recordValue(int offset)
{
    float v = 0.0f;
    std::memcpy(&v, dsg_st.beamrec + offset, sizeof v);
    return v;
}

// The design record takes the row's code, parameter text and coil length.
void describeRow(const dsg_devicetype* row)
{
    std::memcpy(dsg_st.tdclass, kClass, sizeof kClass);
    dsg_code_copy(dsg_st.code, row->coolcode);
    qa_varbuf_write_bm_params(row, dsg_st.params, sizeof dsg_st.params);
    dsg_st.beam_coil_len = row->blc;
}

// Fills dsg_st.beamrec for the row that describeRow has just put in the design record, so
// describeRow must run first. The result is false when one of the reading steps fails.
bool readRecord(int opcase)
{
    // A matching key alone is not enough: the record is shared, so its two nozzle limits must also
    // still be positive before it is used again.
    if (std::strcmp(lastRead.code, dsg_st.code) == 0 && std::strcmp(lastRead.params, dsg_st.params) == 0 &&
        lastRead.opcase == opcase && recordValue(10) > 0.0f && recordValue(14) > 0.0f)
        return true;
    // The key goes before the read, so that after a failure the next call does not match and reads
    // again.
    lastRead = {};
    qpdrecsettype set;
    qpdrecset_init(&set);
    // The steps build on each other and stop at the first failure. Each has its own sign of
    // success: not negative, zero, and positive.
    const bool ok = qpdrecset_read_rec(&set, dsg_st.dbh, kClass, dsg_st.code, dsg_st.params) >= 0 &&
                    qpdrecset_adjust(&set, dsg_st.dbh, dsg_st.code, dsg_st.params) == 0 &&
                    dsg_attr3611(dsg_st.dbh, &set, dsg_st.beamrec) > 0;
    // No step returns early, so the record set is released after a failure too.
    qpdrecset_release(&set);
    if (ok) {
        std::memcpy(lastRead.code, dsg_st.code, sizeof lastRead.code);
        std::memcpy(lastRead.params, dsg_st.params, sizeof lastRead.params);
        lastRead.opcase = opcase;
    }
    return ok;
}

// Opens the database and describes the block's main product. Later calls describe single rows over
// it but go on using the handle kept in dsg_st.dbh.
int prepare(const ombr_methoddatatype* block)
{
    const int16_t handle = dsg_tavqtd_open();
    dsg_st.dbh = handle;
    std::memcpy(dsg_st.tdclass, kClass, sizeof kClass);
    dsg_code_copy(dsg_st.code, block->productcode);
    qa_varbuf_write_params(block, dsg_st.params, sizeof dsg_st.params);
    // The failure is reported only now, so the record names the product even without a database.
    if (handle < 0)
        return -1;
    dsg_st.searchcode_state = dsg_search_code_check(handle, kClass, dsg_st.code, dsg_st.params, 0, 0);
    return 0;
}

void beamData(const char* code, int opcase, float* five)
{
    dsg_beam_data_read(nullptr, code, kClass, static_cast<int16_t>(opcase), &five[0], &five[1], &five[2], &five[3],
                       &five[4]);
}

void supplyLimits(const char* code, int opcase, float room, float* lo, float* hi)
{
    dsg_supply_temp_limits(nullptr, code, kClass, 0, static_cast<int16_t>(opcase), room, lo, hi);
}

// The nozzle limits come straight from the record, the airflow limits from beam_flow_limits_aq at
// the opening of the case. When the record cannot be read, the four outputs are left as they were.
int flowLimits(const dsg_devicetype* row, int opcase, int interactive, float* qmin, float* qmax, float* nmin,
               float* nmax)
{
    describeRow(row);
    if (!readRecord(opcase))
        return -1;
    const int narrowed =
        beam_flow_limits_aq(nullptr, 0, beam_row_get(row, opcase, BEAM_OPENING), 0.0f, qmin, qmax, interactive);
    *nmin = recordValue(10);
    *nmax = recordValue(14);
    return narrowed == 0 ? 0 : 1;
}

int openingLimits(const char* main_code, const dsg_devicetype* row, float* lo, float* hi)
{
    char text[DSG_PARAMS_SIZE];
    qa_varbuf_write_bm_params(row, text, sizeof text);
    return qpbe_get_aqpos_limits(dsg_st.dbh, main_code, text, lo, hi) == 0 ? 0 : -1;
}

int airflowCoeffs(const dsg_devicetype* row, int opcase, double* k1, double* k2)
{
    describeRow(row);
    // Both coefficients must be positive because the group sums sqrt(1 / k1) and sqrt(1 / k2); a
    // zero would divide by zero there.
    return qpbe_get_airflow_coeffs(dsg_st.dbh, dsg_st.code, dsg_st.params, beam_row_get(row, opcase, BEAM_OPENING),
                                   k1, k2) == 0 && *k1 > 0.0 && *k2 > 0.0
               ? 0
               : -1;
}

// Works in two steps: the chamber pressure gives the nozzle airflow, and from that and the opening
// position come the total and the opening airflow.
int airflowsAt(const dsg_devicetype* row, int opcase, float dp, float* total, float* opening)
{
    describeRow(row);
    float nozzle = 0.0f;
    if (qpca_qv_by_dp_m(dsg_st.dbh, kClass, dsg_st.code, dsg_st.params, "", dp, 0.0f, &nozzle) != 0)
        return -1;
    return qpbe_get_aq_airflows(dsg_st.dbh, dsg_st.code, dsg_st.params, beam_row_get(row, opcase, BEAM_OPENING),
                                nozzle, total, opening) == 0
               ? 0
               : -1;
}

// Loads the flow data, finds the operating point and rates the sound, each step on the result of
// the one before. The pressures are written before the sound step, so when only the sound fails
// the row holds new pressures with its former level.
int pointSound(dsg_devicetype* row, int opcase, qpca_lwspectrumtype* lw)
{
    describeRow(row);
    float position = beam_row_get(row, opcase, BEAM_OPENING), setting = -1000.0f;
    if (air_flowdata_load(0, -1, 0, "", &position, &setting, -999.0f, nullptr) != 0)
        return -1;
    float qv = beam_row_get(row, opcase, BEAM_AIRFLOW), dp = 0.0f, dpst = 0.0f, dpm = 0.0f;
    if (air_point_calc(&qv, &position, &setting, &dp, &dpst, &dpm) != 0)
        return -1;
    beam_row_put(row, opcase, BEAM_TOTAL_PRESSURE, dp);
    beam_row_put(row, opcase, BEAM_CHAMBER_PRESSURE, dpm);
    float lpa = 0.0f, nr = 0.0f, nc = 0.0f;
    if (air_sound_calc(qv, dp, &lpa, &nr, &nc, lw) != 0)
        return -1;
    beam_row_put(row, opcase, BEAM_SOUND, lpa);
    return 0;
}

// One half of the beam: half its coil length with the halved airflows, the
// velocity control of the other half off. The water passes the whole coil,
// so the pressure drop is the whole coil's.
int halfCapacity(const ombr_methoddatatype* block, dsg_devicetype* row, int opcase, int half)
{
    describeRow(row);
    // describeRow has set the whole length, so this must follow it. A length of 2700 gives 1350;
    // an odd 2701 is cut to 1350 as well.
    dsg_st.beam_coil_len = static_cast<int16_t>(row->blc / 2);
    const int16_t c = static_cast<int16_t>(opcase);
    dsg_valuestype values{};
    dsg_beam_accessory_state(row->coolcode, 0, dsg_st.params, row, &values, c);
    values.outer_min = values.outer_max = DSG_VALUES_UNSET;
    (half == 0 ? values.qez2 : values.qez1) = 0;
    // An unreadable search code is no failure: the calculation goes on with the values set so far.
    if (dsg_searchcode_read(dsg_st.dbh, kClass, dsg_st.code, dsg_st.params, &dsg_searchcode) == 0) {
        dsg_flowdata_points(&values, row);
        // Without boost this half's own velocity control goes off as well.
        if (values.boost == 0)
            values.qez1 = values.qez2 = 0;
    }
    values.qv1 = beam_row_get(row, opcase, BEAM_AIRFLOW);
    values.qv_min = beam_row_get(row, opcase, BEAM_OPENING_AIRFLOW);
    values.supply1 = beam_row_get(row, opcase, BEAM_SUPPLY_TEMP);
    values.inlet = beam_row_get(row, opcase, BEAM_INLET_TEMP);
    values.massflow = beam_row_get(row, opcase, BEAM_WATER_FLOW);
    values.massflow_given = 1;
    const dsg_roomdatatype& room = block->room;
    const float t = opcase ? room.rtw : room.rts;
    dsg_capacitytype result{};
    if (beam_capacity_calc(c, &values, &block->layout, t, t, opcase ? room.rrw : room.rrs, room.rle, room.rwi,
                           room.rhe, &result) != 0)
        return -1;
    // The half runs at its normal airflow: the result's group 1.
    beam_row_put(row, opcase, BEAM_AIR_CAPACITY, result.group[1].primary);
    beam_row_put(row, opcase, BEAM_COIL_CAPACITY, result.group[1].water);
    beam_row_put(row, opcase, BEAM_OUTLET_TEMP, result.t_water_out[1]);
    beam_row_put(row, opcase, BEAM_WATER_DROP,
                 static_cast<float>(beam_water_pressure_drop(result.massflow, row->blc)));
    // Only heating writes this field; a cooling calculation leaves what the row already holds.
    if (opcase)
        row->bp7 = result.heating_element;
    return 0;
}

const beam_group_coretype kDesignCore = {prepare,       beam_group_read_catalogue, beamData,      supplyLimits, flowLimits,  openingLimits, airflowCoeffs,
                                         airflowsAt,    pointSound,   halfCapacity};

} // namespace beam_group_core_detail

const beam_group_coretype* beam_group_core_override = nullptr;

// The table is chosen at each call, so an override set or cleared later takes effect at the next
// call; a caller that keeps the pointer would miss it.
const beam_group_coretype* beam_group_core(void)
{
    return beam_group_core_override ? beam_group_core_override : &beam_group_core_detail::kDesignCore;
}
