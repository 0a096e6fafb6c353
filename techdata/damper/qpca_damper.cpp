// Damper positions, pressures at a position and the damper's attenuation.
#include "damper/qpca_damper.h"

#include <cmath>

#include "interp/qpca_interp.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_dprange.h"
#include "pressure/qpca_flowkind.h"

namespace {

// One entry of the damper table, copied out of the packed record.
struct DamperRow {
    float pos;
    float qv;
    float dp;
};

DamperRow damperRow(const qpca_flowdatatype* fd, int j)
{
    return {fd->dampertable[j][0], fd->dampertable[j][1], fd->dampertable[j][2]};
}

// c_j = dp_j / qv_j^n.
double coefficient(const qpca_flowdatatype* fd, const DamperRow& row)
{
    // Divides by a power of the row's airflow, so callers check that it is above zero first. With
    // n = 2, a row of 90 Pa at 30 gives 0.1.
    return row.dp / qpca_flowdata_qvpow(fd, row.qv);
}

// P_j(qv) = qv^n x dp_j / qv_j^n.
double rowPressure(const qpca_flowdatatype* fd, const DamperRow& row, double qv)
{
    return qpca_flowdata_qvpow(fd, qv) * coefficient(fd, row);
}

// The table segment (i, i + 1) whose positions enclose pos, with pos clamped
// into the table's positions; the table may run either way.
int positionSegment(const qpca_flowdatatype* fd, int n, float* pos)
{
    // Needs at least two rows. pos is clamped in place, so the caller goes on with the clamped
    // value and a position outside the table gets the pressure of the nearest end.
    const float first = fd->dampertable[0][0];
    const float last = fd->dampertable[n - 1][0];
    const bool ascending = first <= last;
    const float lo = ascending ? first : last;
    const float hi = ascending ? last : first;
    *pos = *pos < lo ? lo : (*pos > hi ? hi : *pos);
    for (int i = 0; i + 1 < n; ++i) {
        const float next = fd->dampertable[i + 1][0];
        // The margin of 0.05 puts a position that equals a row, apart from rounding, in the
        // segment ending there: in 0, 50, 100 the position 50 gives segment 0.
        if (ascending ? *pos < next + 0.05f : *pos > next - 0.05f)
            return i;
    }
    return n - 2;
}

} // namespace

// Reduces the airflow and pressure to a coefficient and looks for the two rows around it. The
// table must run from the closed row, with the largest coefficient, to the open row. The pressure
// is of the record's own kind; the variants below convert first.
int16_t qpca_damper_pos(const qpca_flowdatatype* fd, float qv, float dp, float* pos)
{
    *pos = 0.0f;
    if (qv < 1e-5f || dp < 1e-5f)
        return QPCA_DAMPER_TOO_SMALL;
    if (!qpca_flowdata_usable(fd))
        return QPCA_DAMPER_NO_DATA;
    if (!qpca_flowdata_is_damper(fd))
        return QPCA_DAMPER_NOT_DAMPER;
    const int n = fd->ndamper;
    if (n <= 0)
        return QPCA_DAMPER_NO_DATA;
    const DamperRow closed = damperRow(fd, 0);
    const DamperRow open = damperRow(fd, n - 1);
    // Both ends' coefficients bound the table before the walk.
    if (!(closed.qv > 0) || !(open.qv > 0))
        return QPCA_DAMPER_BAD_ENTRY;

    const double k = dp / qpca_flowdata_qvpow(fd, qv);
    // A margin of 1 % at either end keeps rounding from reporting a pressure on the end curve as
    // outside. With end coefficients 0.1 and 0.01, the limits are 0.101 and about 0.0099.
    if (k > coefficient(fd, closed) * 1.01) {
        *pos = closed.pos;
        return QPCA_DAMPER_ABOVE_CLOSED;
    }
    if (k < coefficient(fd, open) / 1.01) {
        *pos = open.pos;
        return QPCA_DAMPER_BELOW_OPEN;
    }
    for (int i = 1; i < n; ++i) {
        const DamperRow row = damperRow(fd, i);
        if (!(row.qv > 0))
            return QPCA_DAMPER_BAD_ENTRY;
        // The first row with a smaller coefficient closes the segment. For rows 0 (90 Pa at 30)
        // and 100 (36 Pa at 60), 30 Pa at airflow 30 lies between a = 90 and b = 9, and the
        // logarithms give a position of about 47.7.
        if (k > coefficient(fd, row)) {
            const DamperRow before = damperRow(fd, i - 1);
            const double a = rowPressure(fd, before, qv);
            const double b = rowPressure(fd, row, qv);
            // Two rows with nearly equal pressures would make the difference of logarithms about
            // zero, and the division below would fail.
            if (std::fabs(a - b) < 0.001)
                *pos = row.pos;
            else
                *pos = static_cast<float>(row.pos + (static_cast<double>(before.pos) - row.pos) *
                                                        (std::log10(static_cast<double>(dp)) - std::log10(b)) /
                                                        (std::log10(a) - std::log10(b)));
            return QPCA_DAMPER_FOUND;
        }
    }
    *pos = open.pos;
    // Reached when no later row has a coefficient below k, for example when k equals that of the
    // open row or lies within the 1 % margin under it.
    return QPCA_DAMPER_FOUND;
}

int16_t qpca_damper_pos_pst(const qpca_flowdatatype* fd, float qv, float dpst, float* pos)
{
    return qpca_damper_pos(fd, qv, qpca_dpst_to_dpown(fd, qv, dpst), pos);
}

int16_t qpca_damper_pos_ptot(const qpca_flowdatatype* fd, float qv, float dptot, float* pos)
{
    return qpca_damper_pos(fd, qv, qpca_dptot_to_dpown(fd, qv, dptot), pos);
}

// A record that is not a damper ignores pos and gives its minimum total pressure. An empty table
// or a row with no airflow gives 0 with a pressure of 0, so a zero result can also mean missing
// data.
int16_t qpca_damperpos_dptot(const qpca_flowdatatype* fd, float qv, float pos, float* dptot)
{
    *dptot = 0.0f;
    if (!qpca_flowdata_usable(fd))
        return -2;
    if (!qpca_flowdata_is_damper(fd)) {
        *dptot = qpca_dptotmin(fd, qv);
        return 0;
    }
    const int n = fd->ndamper;
    if (n == 0 || damperRow(fd, 0).qv < 1e-7f)
        return 0;
    float dp = 0.0f;
    // A single row has nothing to interpolate between, so its curve holds for any position.
    if (n == 1) {
        dp = static_cast<float>(rowPressure(fd, damperRow(fd, 0), qv));
    } else {
        // Both rows are first scaled to qv and then interpolated. With 90 Pa at position 0 and 9
        // Pa at 100, position 50 gives the geometric mean, about 28.5 Pa, not the average of 49.5.
        const int i = positionSegment(fd, n, &pos);
        const DamperRow a = damperRow(fd, i);
        const DamperRow b = damperRow(fd, i + 1);
        if (a.qv < 1e-7f || b.qv < 1e-7f)
            return 0;
        // Linear in position, logarithmic in pressure.
        dp = qpca_linlog_interp(a.pos, b.pos, pos, static_cast<float>(rowPressure(fd, a, qv)),
                                static_cast<float>(rowPressure(fd, b, qv)));
    }
    *dptot = qpca_dpown_to_dptot(fd, qv, dp);
    return 0;
}

// The value -2 marks an unusable record and is not a pressure, so callers have to test for it
// before calculating with the result.
float qpca_dptot_damperpos(const qpca_flowdatatype* fd, float qv, float pos)
{
    float dptot = 0.0f;
    if (qpca_damperpos_dptot(fd, qv, pos, &dptot) != 0)
        return -2.0f;
    return dptot;
}

float qpca_dpst_damperpos(const qpca_flowdatatype* fd, float qv, float pos)
{
    float dptot = 0.0f;
    if (qpca_damperpos_dptot(fd, qv, pos, &dptot) != 0)
        return -2.0f;
    return qpca_dptot_to_dpst(fd, qv, dptot);
}

float qpca_dp_damperpos(const qpca_flowdatatype* fd, float qv, float pos)
{
    float dptot = 0.0f;
    if (qpca_damperpos_dptot(fd, qv, pos, &dptot) != 0)
        return -2.0f;
    return qpca_dptot_to_dpown(fd, qv, dptot);
}

int16_t qpca_dlw(const qpca_flowdatatype* fd, float qv, float dp, qpca_lwspectrumtype* dlw)
{
    *dlw = {};
    if (!qpca_flowdata_usable(fd))
        return 0;
    // Corrections stored directly on the record win; the two keyed sets are not looked at then.
    if (fd->nsoundcorr != 0) {
        for (int b = 0; b < QPCA_BANDS; ++b)
            dlw->lw[b] = fd->soundcorr[b];
        return 0;
    }
    const double key0 = fd->corrbyvalue[0].key;
    const double key1 = fd->corrbyvalue[1].key;
    // The second key must be the larger one, as the difference of the keys is the divisor below.
    // Otherwise the correction stays zero.
    if (fd->conntype < QPCA_CONN_DAMPER || fd->ncorrbyvalue < 2 || !(key1 > key0))
        return 0;
    double t = 0.0;
    // The keys mean airflow for a range product and damper position for the others. If no position
    // can be found, t stays 0 and the first set applies unchanged.
    if (fd->conntype == QPCA_CONN_RANGE) {
        t = (qv - key0) / (key1 - key0);
    } else {
        float pos = 0.0f;
        if (qpca_damper_pos(fd, qv, dp, &pos) >= QPCA_DAMPER_BELOW_OPEN)
            t = (pos - key0) / (key1 - key0);
    }
    for (int b = 0; b < QPCA_BANDS; ++b) {
        const double first = fd->corrbyvalue[0].db[b];
        const double second = fd->corrbyvalue[1].db[b];
        // With keys 0 and 100 and values -4 and -10 dB, position 25 gives -4 - 6 * 0.25 = -5.5 dB.
        // t is not limited, so values beyond the keys are extrapolated.
        dlw->lw[b] = static_cast<float>(first + (second - first) * t);
    }
    return 0;
}

int16_t qpca_dlw_pst(const qpca_flowdatatype* fd, float qv, float dpst, qpca_lwspectrumtype* dlw)
{
    return qpca_dlw(fd, qv, qpca_dpst_to_dpown(fd, qv, dpst), dlw);
}

int16_t qpca_dlw_ptot(const qpca_flowdatatype* fd, float qv, float dptot, qpca_lwspectrumtype* dlw)
{
    return qpca_dlw(fd, qv, qpca_dptot_to_dpown(fd, qv, dptot), dlw);
}

// Picks an airflow from the record's own data, takes the static pressure there at pos and divides
// by the airflow's power. On failure k is left untouched.
int16_t qpca_opening_coefficient(const qpca_flowdatatype* fd, float pos, double* k)
{
    if (!qpca_flowdata_usable(fd))
        return -1;
    double q = 0.0;
    switch (fd->conntype) {
    case QPCA_CONN_POINT:
    case QPCA_CONN_POINT_NODUCT:
        if (fd->nadjpoint == 0)
            return -1;
        q = fd->adjpoint[0];
        break;
    case QPCA_CONN_CURVE:
        if (fd->nadjcurve == 0)
            return -1;
        q = fd->adjcurve[0][0];
        break;
    case QPCA_CONN_DAMPER:
    case QPCA_CONN_DAMPER_NODUCT: {
        const int n = fd->ndamper;
        if (n == 0)
            return -1;
        // The mean of the two end airflows, 45 for rows at 30 and 60, keeps the evaluation inside
        // the range the table covers.
        q = (static_cast<double>(fd->dampertable[0][1]) + fd->dampertable[n - 1][1]) / 2.0;
        break;
    }
    default:
        return -1;
    }
    if (q < 1e-4)
        return -1;
    const float p = qpca_dpst_damperpos(fd, static_cast<float>(q), pos);
    // Also catches the -2 that qpca_dpst_damperpos returns on failure.
    if (p < 1e-5f)
        return -1;
    *k = p / qpca_flowdata_qvpow(fd, q);
    return 0;
}
