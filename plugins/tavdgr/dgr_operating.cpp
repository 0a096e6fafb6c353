/*
 * Settles and rates the single point the diagram marks. Values flagged as set are copied from the
 * packed record into dgr_state, missing or out-of-range ones are replaced from dpdata, and the
 * result is written back to the block. Everything passes through those two shared objects, so the
 * model must be loaded before defaults are settled. Positions come first because the airflow
 * search rates sound at the current position; then follow pressure and ratings.
 */
#include "dgr_operating.h"

#include <cmath>
#include <cstring>

#include "beams/qpbe_airflow.h"
#include "combine/qpca_twodamper.h"
#include "db/qtd_database.h"
#include "dgr_state.h"
#include "language/qlg_message.h"
#include "plg_bisect.h"
#include "plg_dpdata.h"
#include "plg_ratings.h"

namespace dgr_operating_detail {

// Stands for "no position". lpaAt and dgr_airflow_for_lpa_qew compare with -998 rather than test
// for equality.
const float kNoPosition = -999.0f;

// The record is packed: its values are read and written bytewise.
template <typename T>
T fieldOf(const dsg_operatingpointtype* record, size_t offset)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(record) + offset, sizeof value);
    return value;
}

template <typename T>
void setField(dsg_operatingpointtype* record, size_t offset, T value)
{
    std::memcpy(reinterpret_cast<char*>(record) + offset, &value, sizeof value);
}

float position(void)
{
    return dgr_state.twodampers ? dgr_state.adjustment : dgr_state.damper;
}

// Needs at least one row, which positionDefaults checks. The inner limits replace the row ends
// only if their read returns 0.
void damperRange(void)
{
    dgr_state.damperrange[0] = dpdata.rows[0][0];
    dgr_state.damperrange[1] = dpdata.rows[dpdata.nrows - 1][0];
    // With two dampers the rows are the outer positions; the damper
    // position is the inner one.
    float inner[2] = {0, 0};
    if (dgr_state.twodampers && qpca_read_inner_adjustment_limits(qtd_gethandle(), dgr_state.family, dgr_state.code,
                                                                  dgr_state.params, &inner[0], &inner[1]) == 0) {
        dgr_state.damperrange[0] = inner[0];
        dgr_state.damperrange[1] = inner[1];
    }
    // Rows may run up or down, so the ends are ordered first. With a range of 0 to 90, 90.005 is
    // kept, while 91 or an unset -999 falls back to 90, unless the plain case below applies.
    const float lo = std::fmin(dgr_state.damperrange[0], dgr_state.damperrange[1]);
    const float hi = std::fmax(dgr_state.damperrange[0], dgr_state.damperrange[1]);
    if (dgr_state.damper < lo - 0.01f || dgr_state.damper > hi + 0.01f) {
        // Without subcode, second damper or beam, the adjustment already settled from the record
        // or its upper limit serves as the damper position.
        const bool plain = dgr_state.subcode[0] == '\0' && !dgr_state.twodampers && !dgr_state.hasadjustment &&
                           !dgr_state.beam && dgr_state.adjustment != kNoPosition;
        dgr_state.damper = plain ? dgr_state.adjustment : dgr_state.damperrange[1];
        dgr_state.damperset = 0;
    }
}

void positionDefaults(void)
{
    switch (dgr_state.curvetype) {
    case DPDATA_REFERENCE:
    case DPDATA_REFERENCE_SIZED:
        dgr_state.damperset = 0;
        dgr_state.damperrange[0] = dgr_state.damperrange[1] = 0;
        dgr_state.damper = kNoPosition;
        break;
    case DPDATA_DAMPER:
    case DPDATA_DAMPER_SIZED:
        if (dpdata.nrows > 0) {
            damperRange();
        } else {
            dgr_state.damperrange[0] = dgr_state.damperrange[1] = 0;
            dgr_state.damper = kNoPosition;
        }
        break;
    case DPDATA_RANGE: {
        dgr_state.damperrange[0] = dgr_state.dpmin;
        dgr_state.damperrange[1] = dgr_state.dpmax;
        const bool outside = dgr_state.pressure < dgr_state.dpmin - 0.1f || dgr_state.pressure > dgr_state.dpmax + 0.1f;
        if (dgr_state.pressureset == 0 || outside) {
            // Picks a whole hundred above dpmin with a margin of 10: dpmin 50 gives ceil(0.6) *
            // 100 = 100, dpmin 100 gives ceil(1.1) * 100 = 200.
            dgr_state.pressure = std::ceil(dgr_state.dpmin / 100.0f + 0.1f) * 100.0f;
            dgr_state.pressureset = 0;
        }
        dgr_state.damper = dgr_state.pressure;
        break;
    }
    default:
        break;
    }
    float outer[2] = {0, 0};
    // plainAdjustment sets this flag when it writes $A. A failed read leaves adjustmentrange as it
    // was.
    if (dgr_state.adjustmentparamset && qpca_read_outer_adjustment_limits(qtd_gethandle(), dgr_state.family,
                                                                          dgr_state.code, dgr_state.params, &outer[0],
                                                                          &outer[1]) == 0) {
        dgr_state.adjustmentrange[0] = outer[0];
        dgr_state.adjustmentrange[1] = outer[1];
    }
}

float lpaAt(float q)
{
    // The reference curve types carry no position and so use dpdata_dp_min here, the same pressure
    // dgr_default_operating_point later gives them.
    const float p = dgr_state.damper >= -998.0f ? dpdata_dp_at_position(q, position()) : dpdata_dp_min(q);
    float lw[QPCA_BANDS];
    dpdata_lw(q, p, lw);
    return dgr_lpa(lw);
}

float coefficientOf(const float* row)
{
    // Rows hold position, airflow, pressure: airflow 50 and pressure 25 give 25 / 2500 = 0.01. The
    // airflow must not be zero.
    return row[2] / (row[1] * row[1]);
}

} // namespace dgr_operating_detail

void dgr_read_operating_point(dsg_operatingpointtype* record)
{
    using namespace dgr_operating_detail;
    dgr_state.damper = kNoPosition;
    dgr_state.adjustment = kNoPosition;
    dgr_state.airflowset = fieldOf<int16_t>(record, DGR_OP_AIRFLOW_SET);
    dgr_state.pressureset = fieldOf<int16_t>(record, DGR_OP_PRESSURE_SET);
    dgr_state.damperset = fieldOf<int16_t>(record, DGR_OP_DAMPER_SET);
    // Without a positive flag, airflow and pressure keep what the state held before, while the
    // damper stays at kNoPosition.
    if (dgr_state.airflowset > 0)
        dgr_state.airflow = fieldOf<float>(record, DGR_OP_AIRFLOW);
    if (dgr_state.pressureset > 0)
        dgr_state.pressure = fieldOf<float>(record, DGR_OP_PRESSURE);
    if (dgr_state.damperset > 0)
        dgr_state.damper = fieldOf<float>(record, DGR_OP_DAMPER);
    if (!dgr_state.openingdiagram)
        return;
    if (dgr_state.pressureset <= 0) {
        dgr_state.pressure = 100;
        setField<int16_t>(record, DGR_OP_PRESSURE_SET, 1);
    }
    dgr_state.totalpressureset = fieldOf<int16_t>(record, DGR_OP_TOTAL_SET);
    if (dgr_state.totalpressureset > 0) {
        dgr_state.totalpressure = fieldOf<float>(record, DGR_OP_TOTAL);
    } else {
        dgr_state.totalpressure = 100;
        setField<int16_t>(record, DGR_OP_TOTAL_SET, 1);
    }
}

void dgr_write_operating_point(ombr_methoddatatype* block)
{
    using namespace dgr_operating_detail;
    block->picwidth = dgr_state.picwidth;
    block->picheight = dgr_state.picheight;
    dsg_operatingpointtype* record = &block->operatingpoint;
    // The flag is 1 even for a defaulted airflow, so the next read takes that airflow and replaces
    // it only when it is out of range. The damper flag is written as it stands, 0 after a default.
    setField<int16_t>(record, DGR_OP_AIRFLOW_SET, 1);
    setField<float>(record, DGR_OP_AIRFLOW, dgr_state.airflow);
    setField<int16_t>(record, DGR_OP_PRESSURE_SET, dgr_state.pressureset);
    setField<float>(record, DGR_OP_PRESSURE, dgr_state.pressure);
    setField<int16_t>(record, DGR_OP_TOTAL_SET, dgr_state.totalpressureset);
    setField<float>(record, DGR_OP_TOTAL, dgr_state.totalpressure);
    setField<int16_t>(record, DGR_OP_DAMPER_SET, dgr_state.damperset);
    setField<float>(record, DGR_OP_DAMPER, dgr_state.damper);
    std::memcpy(record->dampercode, dgr_state.family, sizeof dgr_state.family);
    setField<int16_t>(record, DGR_OP_DIAGRAM_KIND, dgr_state.diagramkind);
    setField<float>(record, DGR_OP_ADJUSTMENT, dgr_state.adjustment);
}

float dgr_airflow_for_lpa(void)
{
    float lo = dgr_state.qvmin;
    float hi = dgr_state.qvmax;
    float q = lo + (hi - lo) / 2;
    // Ends below a width of 0.1 or after 30 rounds; halving a range of 1000 gets there in 14, at
    // about 0.06. A range already that narrow returns its midpoint. The position must be settled
    // before this search.
    for (int round = 0; round < 30 && hi - lo >= 0.1f; ++round) {
        q = bisect_step(0, dgr_state.targetlpa - dgr_operating_detail::lpaAt(q), &lo, &hi, q);
    }
    return q;
}

float dgr_median_coefficient(void)
{
    enum { MAX_COEFFICIENTS = 20 };
    float list[MAX_COEFFICIENTS];
    int count = 0;
    for (int i = 0; i < dpdata.npoints; ++i) {
        const qpca_qvdplwpointtype& pt = dpdata.points[i];
        if (pt.qv < 1e-6f) {
            qlg_qamsg_info(nullptr, 26120, "Erroneus qv value\r\nin qvdplwpoint !");
            return 0;
        }
        if (pt.dp < 1e-6f) {
            qlg_qamsg_info(nullptr, 26121, "Erroneus dp value\r\nin qvdplwpoint !");
            return 0;
        }
        const float c = pt.dp / (pt.qv * pt.qv);
        // Only the last kept value is compared, so points of one curve should lie together: after
        // 0.0100, 0.0104 is dropped and 0.0106 kept.
        if (count == 0 || (std::fabs(c - list[count - 1]) > 0.05f * list[count - 1] && count < MAX_COEFFICIENTS))
            list[count++] = c;
    }
    // The middle entry is taken in the order of the points, without sorting: index 2 for four or
    // five kept values.
    return count > 0 ? list[count / 2] : 0.0f;
}

float dgr_airflow_for_lpa_qew(void)
{
    // A tie keeps the earlier row. The chosen position goes into the same field that position()
    // reads, so the airflow search that follows rates the sound at that row.
    if (dgr_state.damper > -998.0f && dpdata.nrows > 0) {
        const float median = dgr_median_coefficient();
        int nearest = 0;
        for (int r = 1; r < dpdata.nrows; ++r)
            if (std::fabs(dgr_operating_detail::coefficientOf(dpdata.rows[r]) - median) <
                std::fabs(dgr_operating_detail::coefficientOf(dpdata.rows[nearest]) - median))
                nearest = r;
        (dgr_state.twodampers ? dgr_state.adjustment : dgr_state.damper) = dpdata.rows[nearest][0];
    }
    return dgr_airflow_for_lpa();
}

void dgr_default_operating_point(void)
{
    using namespace dgr_operating_detail;
    const bool outside = dgr_state.airflow < dgr_state.qvmin - 0.1f || dgr_state.airflow > dgr_state.qvmax + 0.1f;
    // Flag 1 lets an airflow more than 0.1 outside the range be replaced; a flag above 1 keeps it
    // as given.
    if (dgr_state.airflowset == 0 || (dgr_state.airflowset == 1 && outside)) {
        dgr_state.airflowset = 0;
        dgr_state.damperset = 0;
        // Must precede the airflow search, which reads damper and adjustment through lpaAt.
        positionDefaults();
        if (dgr_state.curvetype == DPDATA_RANGE)
            dgr_state.airflow = std::floor((dgr_state.qvmin + dgr_state.qvmax) / 2);
        else
            dgr_state.airflow =
                std::strcmp(dgr_state.family, "QEW") == 0 ? dgr_airflow_for_lpa_qew() : dgr_airflow_for_lpa();
    } else {
        positionDefaults();
    }
    // The opening diagram keeps its own pressure, and DPDATA_RANGE already got one from
    // positionDefaults.
    if (!dgr_state.openingdiagram) {
        switch (dgr_state.curvetype) {
        case DPDATA_REFERENCE:
        case DPDATA_REFERENCE_SIZED:
            dgr_state.pressure = dpdata_dp_min(dgr_state.airflow);
            break;
        case DPDATA_DAMPER:
        case DPDATA_DAMPER_SIZED:
            dgr_state.pressure = dpdata_dp_at_position(dgr_state.airflow, position());
            break;
        case DPDATA_RANGE:
            break;
        default:
            dgr_state.pressure = 0;
            break;
        }
    }
    dpdata_lw(dgr_state.airflow, dgr_state.pressure, dgr_state.spectrum);
    dgr_state.lpa = dgr_lpa(dgr_state.spectrum);
    dgr_state.lwa = dgr_lwa(dgr_state.spectrum);
    dgr_state.nr = dgr_nr(dgr_state.spectrum);
    dgr_state.nc = dgr_nc(dgr_state.spectrum);
    if (dgr_state.hasadjustment)
        qpbe_get_aqpos_limits(qtd_gethandle(), dgr_state.code, dgr_state.params, &dgr_state.adjustmentrange[0],
                              &dgr_state.adjustmentrange[1]);
}
