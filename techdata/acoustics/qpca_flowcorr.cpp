// Option corrections of flow-data records.
#include "acoustics/qpca_flowcorr.h"

#include <cmath>

#include "acoustics/qpca_lw.h"
#include "damper/qpca_damper.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_flowkind.h"

namespace {

// Also limits the attenuations, which are stored in bytes, so the sum always fits.
constexpr double kHighestPointLevel = 150.0;

double limitLevel(double level)
{
    return level < 0.0 ? 0.0 : (level > kHighestPointLevel ? kHighestPointLevel : level);
}

qpca_lwspectrumtype pointSpectrum(const qpca_flowdatatype* fd, int i)
{
    qpca_lwspectrumtype lw;
    for (int b = 0; b < QPCA_BANDS; ++b)
        lw.lw[b] = fd->points[i].lw[b];
    return lw;
}

void setPointSpectrum(qpca_flowdatatype* fd, int i, const qpca_lwspectrumtype& lw)
{
    for (int b = 0; b < QPCA_BANDS; ++b)
        fd->points[i].lw[b] = lw.lw[b];
}

// Index of the first point of curve j (a point whose pressure is below its
// predecessor's starts the next curve), or -1.
int curveStart(const qpca_flowdatatype* fd, int j)
{
    // With pressures 10, 20, 40, 15, 30 curve 1 starts at index 3. Equal neighbouring pressures
    // stay in one curve.
    int curve = 0;
    for (int i = 0; i < fd->npoints; ++i) {
        if (i > 0 && fd->points[i].dp < fd->points[i - 1].dp)
            ++curve;
        if (curve == j)
            return i;
    }
    return -1;
}

// Leaves the record untouched and returns false when it is full. An index equal to npoints
// appends.
bool insertPoint(qpca_flowdatatype* fd, int at, const qpca_qvdplwpointtype& point)
{
    const int n = fd->npoints;
    if (n >= QPCA_MAX_POINTS)
        return false;
    // Runs from the end down, so a point is moved on before its place is overwritten.
    for (int i = n; i > at; --i)
        fd->points[i] = fd->points[i - 1];
    fd->points[at] = point;
    fd->npoints = static_cast<int16_t>(n + 1);
    return true;
}

// The new first point of a curve at the airflow min and a damper position:
// the product's pressure there (its own pressure kind, as the points hold
// it) and its sound power, each band at least the added level.
bool extensionPoint(const qpca_flowdatatype* fd, float pos, const qpca_lwspectrumtype& add,
                    qpca_qvdplwpointtype* point)
{
    const float q = fd->duct.qvmin;
    float dptot = 0.0f;
    if (qpca_damperpos_dptot(fd, q, pos, &dptot) != 0)
        return false;
    // The damper lookup gives a total pressure; it must be converted before the sound power is
    // calculated and the point stored.
    const float dp = qpca_dptot_to_dpown(fd, q, dptot);
    qpca_ductsizetype duct;
    qpca_flowdata_ductsize(fd, &duct);
    qpca_lwspectrumtype lw;
    qpca_lw(fd, q, dp, &lw, &duct);
    point->qv = q;
    point->dp = dp;
    for (int b = 0; b < QPCA_BANDS; ++b)
        point->lw[b] = lw.lw[b] < add.lw[b] ? add.lw[b] : lw.lw[b];
    return true;
}

// Multiplies either the pressures or the airflows, in the points and in the adjustment data of the
// connection type alike, so that the two stay in step. Nothing is changed when the counts check
// fails.
int16_t scale(qpca_flowdatatype* fd, float factor, bool pressures)
{
    if (!qpca_flowdata_counts_ok(fd))
        return -1;
    switch (fd->conntype) {
    case QPCA_CONN_POINT:
    case QPCA_CONN_POINT_NODUCT:
        if (fd->nadjpoint > 0)
            fd->adjpoint[pressures ? 1 : 0] *= factor;
        break;
    case QPCA_CONN_CURVE:
        for (int i = 0; i < fd->nadjcurve; ++i)
            fd->adjcurve[i][pressures ? 1 : 0] *= factor;
        break;
    case QPCA_CONN_DAMPER:
    case QPCA_CONN_DAMPER_NODUCT:
        // The columns are one further on than in the other tables, because column 0 holds the
        // damper position, which is not scaled.
        for (int i = 0; i < fd->ndamper; ++i)
            fd->dampertable[i][pressures ? 2 : 1] *= factor;
        break;
    default:
        break;
    }
    for (int i = 0; i < fd->npoints; ++i) {
        if (pressures)
            fd->points[i].dp *= factor;
        else
            fd->points[i].qv *= factor;
    }
    return 0;
}

} // namespace

// A second size of 0 means one dimension: sizes 250 and 0 give shape 0 with both dimensions 250,
// sizes 400 and 200 give shape 1.
int16_t qpca_flowdata_ductsize(const qpca_flowdatatype* fd, qpca_ductsizetype* duct)
{
    const int16_t first = fd->duct.size1;
    const int16_t second = fd->duct.size2;
    duct->shape = second != 0 ? 1 : 0;
    duct->d1 = first;
    duct->d2 = second != 0 ? second : first;
    return 0;
}

int16_t qpca_flowdata_add_attenuation(qpca_flowdatatype* fd, const qpca_lwspectrumtype* add)
{
    if (fd->nsoundcorr < 1)
        fd->nsoundcorr = 1;
    // The cast drops the fraction: 10 plus 2.7 is stored as 12.
    for (int b = 0; b < QPCA_BANDS; ++b)
        fd->soundcorr[b] = static_cast<uint8_t>(limitLevel(static_cast<double>(fd->soundcorr[b]) + add->lw[b]));
    return 0;
}

// Plain addition in dB, unlike qpca_flowdata_add_log_lw. Negative additions lower the levels, down
// to 0 at the least.
int16_t qpca_flowdata_add_lw(qpca_flowdatatype* fd, const qpca_lwspectrumtype* add)
{
    if (!qpca_flowdata_counts_ok(fd))
        return -1;
    for (int i = 0; i < fd->npoints; ++i) {
        for (int b = 0; b < QPCA_BANDS; ++b)
            fd->points[i].lw[b] = static_cast<float>(limitLevel(static_cast<double>(fd->points[i].lw[b]) + add->lw[b]));
    }
    return 0;
}

// Works in two stages: the level is first added to the existing points in place, then curves that
// start above the lowest airflow get a new first point there. A failure in the second stage adds
// no points but leaves the first stage's levels in the record, so repeating the call would add the
// level twice.
int16_t qpca_flowdata_add_log_lw(qpca_flowdatatype* fd, const qpca_lwspectrumtype* add)
{
    if (!qpca_flowdata_counts_ok(fd))
        return QPCA_EXTEND_NO_DATA;
    if (fd->npoints == 0)
        return QPCA_EXTEND_DONE;
    for (int i = 0; i < fd->npoints; ++i) {
        qpca_lwspectrumtype lw = pointSpectrum(fd, i);
        qpca_add_log_lw(&lw, add);
        setPointSpectrum(fd, i, lw);
    }
    if (!qpca_flowdata_usable(fd))
        return QPCA_EXTEND_NO_DATA;

    // New points go into a copy, which replaces the record only when every
    // curve could be extended.
    qpca_flowdatatype copy = *fd;
    const float q = fd->duct.qvmin;
    qpca_qvdplwpointtype point;
    if (fd->ndamper == 0) {
        // Without a damper table, a record that has no adjustment point keeps its airflow range.
        if (fd->nadjpoint == 0)
            return QPCA_EXTEND_DONE;
        if (q < fd->points[0].qv) {
            if (!extensionPoint(fd, 0.0f, *add, &point))
                return QPCA_EXTEND_NO_DATA;
            if (!insertPoint(&copy, 0, point))
                return QPCA_EXTEND_FULL;
        }
    } else {
        // Row j of the damper table belongs to curve j of the points.
        for (int j = 0; j < fd->ndamper; ++j) {
            // Searched in the copy, since points inserted earlier shift the later curves: once
            // curve 0 has gained a point, a curve that began at index 3 begins at 4.
            const int start = curveStart(&copy, j);
            if (start < 0)
                return QPCA_EXTEND_NO_CURVE;
            if (q < copy.points[start].qv) {
                // Calculated from the record itself, so points already inserted for earlier curves
                // have no influence on this one.
                if (!extensionPoint(fd, fd->dampertable[j][0], *add, &point))
                    return QPCA_EXTEND_NO_DATA;
                if (!insertPoint(&copy, start, point))
                    return QPCA_EXTEND_FULL;
            }
        }
    }
    *fd = copy;
    return QPCA_EXTEND_DONE;
}

// A positive factor keeps the pressure drops between neighbouring points, by which curveStart
// tells the curves apart.
int16_t qpca_flowdata_scale_dp(qpca_flowdatatype* fd, float factor)
{
    return scale(fd, factor, true);
}

// The duct's qvmin is not scaled, so the order of corrections matters: with qvmin 20 and a first
// point at 20, a factor of 1.5 moves the point to 30, and a later qpca_flowdata_add_log_lw can
// then extend the curve down to 20.
int16_t qpca_flowdata_scale_qv(qpca_flowdatatype* fd, float factor)
{
    return scale(fd, factor, false);
}
