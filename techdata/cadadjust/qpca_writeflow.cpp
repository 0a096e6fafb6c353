// Flow data stored back as technical attributes.
#include "cadadjust/qpca_writeflow.h"

#include <math.h>

#include "pressure/qpca_flowkind.h"
#include "records/qpca_points.h"
#include "records/qpdf_records.h"

namespace {

// The writer stores just one of 1651, 1652 and 1657 in a call, chosen by the connection type. Duct
// data and points go in under QTD_ATT_DUCT_DATA and QTD_ATT_POINTS instead.
enum : int16_t {
    kAttSoundSlope = 1302,
    kAttAdjustPoint = 1651,
    kAttDamperTable = 1652,
    kAttSoundCorrection = 1654,
    kAttCorrectionsByValue = 1655,
    kAttAdjustCurve = 1657,
};

// An insertion's result as a step of the writer: a count of 0 removes the
// attribute, which the engine reports as 1.
int16_t step(int16_t result)
{
    // Folding positive results into 0 keeps the r == 0 chain of the writer going; a negative
    // result passes through and stops it.
    return result < 0 ? result : 0;
}

} // namespace

int16_t qpca_write_qvdplwf_points(int16_t handle, qb_record** record, const qpca_qvdplwpointtype* points,
                                  int16_t count)
{
    if (count < 0)
        return -1;
    // The cut protects the fixed array below: 35 points given store the first 30, and the call
    // still reports the engine's result.
    const int n = count < static_cast<int>(QPCA_MAX_POINTS) ? count : static_cast<int>(QPCA_MAX_POINTS);
    qpca_storedpointtype stored[QPCA_MAX_POINTS];
    for (int i = 0; i < n; ++i)
        qpca_point_pack(&points[i], &stored[i]);
    return qbinsertatt(handle, record, QTD_ATT_POINTS, stored, static_cast<uint16_t>(n));
}

int16_t qpca_write_dplwdata(int16_t handle, qb_record** record, const qpca_flowdatatype* fd)
{
    // Checked before the first insertion, so a record with bad counts is left as it was.
    if (!qpca_flowdata_counts_ok(fd))
        return -1;
    qpca_ductdatatype duct = fd->duct;
    // The type is rebuilt from the connection type in a copy, since fd is const: 20 becomes 120
    // with total pressures and stays 20 without.
    duct.type = static_cast<int16_t>(fd->conntype + (qpca_flowdata_total(fd) ? 100 : 0));
    int16_t r = step(qbinsertatt(handle, record, QTD_ATT_DUCT_DATA, &duct, 1));
    switch (fd->conntype) {
    case QPCA_CONN_POINT:
    case QPCA_CONN_POINT_NODUCT:
        if (r == 0)
            r = step(qbinsertatt(handle, record, kAttAdjustPoint, fd->adjpoint, static_cast<uint16_t>(fd->nadjpoint)));
        break;
    case QPCA_CONN_CURVE:
        if (r == 0)
            r = step(qbinsertatt(handle, record, kAttAdjustCurve, fd->adjcurve, static_cast<uint16_t>(fd->nadjcurve)));
        break;
    case QPCA_CONN_DAMPER:
    case QPCA_CONN_DAMPER_NODUCT:
        if (r == 0)
            r = step(qbinsertatt(handle, record, kAttDamperTable, fd->dampertable, static_cast<uint16_t>(fd->ndamper)));
        break;
    default:
        break;
    }
    // From here on, a failure skips the later attributes, but those already inserted stay in the
    // record block.
    if (r == 0)
        r = step(qpca_write_qvdplwf_points(handle, record, fd->points, fd->npoints));
    if (r == 0)
        r = step(qbinsertatt(handle, record, kAttCorrectionsByValue, fd->corrbyvalue,
                        static_cast<uint16_t>(fd->ncorrbyvalue)));
    if (r == 0)
        r = step(qbinsertatt(handle, record, kAttSoundCorrection, fd->soundcorr, static_cast<uint16_t>(fd->nsoundcorr)));
    // The magnitude decides, so a slope of -2 is stored while 0.005 removes the attribute.
    if (r == 0)
        r = step(fabsf(fd->soundslope) > 0.01f ? qbinsertatt(handle, record, kAttSoundSlope, &fd->soundslope, 1)
                                               : qbremoveatt(handle, record, kAttSoundSlope));
    return r;
}
