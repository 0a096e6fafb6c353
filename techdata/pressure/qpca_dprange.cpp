// Pressure of a product at an airflow by its connection type.
#include "pressure/qpca_dprange.h"

#include <cmath>

#include "base/qpca_warning.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_flowkind.h"

namespace {

// dp_ref scaled from qv_ref to qv by the record's pressure law.
float lawPressure(const qpca_flowdatatype* fd, float qv, float qvRef, float dpRef)
{
    // The reference airflow must be above 0, which the callers check before they divide by its
    // power. With 50 Pa at 20 l/s and exponent 1.8, 30 l/s gives 50 x 1.5^1.8, about 103.7 Pa.
    return static_cast<float>(qpca_flowdata_qvpow(fd, qv) * dpRef / qpca_flowdata_qvpow(fd, qvRef));
}

double squareLaw(double qvRef, double dpRef, double qv)
{
    return dpRef / (qvRef * qvRef) * qv * qv;
}

// The range at qv as the record's tables give it, in its own pressure kind.
int16_t tableRange(const qpca_flowdatatype* fd, float qv, float* dpmin, float* dpmax)
{
    *dpmin = 0.0f;
    *dpmax = 0.0f;
    if (!qpca_flowdata_usable(fd))
        return -2;
    switch (fd->conntype) {
    case QPCA_CONN_POINT:
    case QPCA_CONN_POINT_NODUCT: {
        const float qvRef = fd->adjpoint[0];
        // Written as !(qvRef > 0) so that a NaN is refused too.
        if (fd->nadjpoint == 0 || !(qvRef > 0))
            return -3;
        *dpmin = *dpmax = lawPressure(fd, qv, qvRef, fd->adjpoint[1]);
        break;
    }
    case QPCA_CONN_CURVE:
        *dpmin = *dpmax = qpca_floating_dp(fd, qv);
        break;
    case QPCA_CONN_DAMPER:
    case QPCA_CONN_DAMPER_NODUCT: {
        const int n = fd->ndamper;
        // The usable check has already bounded the count, so only 0 has to be excluded before row
        // n - 1 is read. With a single row both ends come from it.
        if (n == 0)
            return -4;
        const float qvFirst = fd->dampertable[0][1];
        const float qvLast = fd->dampertable[n - 1][1];
        if (!(qvFirst > 0) || !(qvLast > 0))
            return -4;
        // The first entry is the most closed position, the last the most open.
        *dpmax = lawPressure(fd, qv, qvFirst, fd->dampertable[0][2]);
        *dpmin = lawPressure(fd, qv, qvLast, fd->dampertable[n - 1][2]);
        break;
    }
    case QPCA_CONN_RANGE:
        *dpmin = fd->duct.dpmin;
        *dpmax = fd->duct.dpmax;
        break;
    default:
        // Two-damper records (24) end here as well.
        return -6;
    }
    return 0;
}

} // namespace

float qpca_floating_dp(const qpca_flowdatatype* fd, float qv)
{
    const int n = fd->nadjcurve;
    // This function can be called without the usable check, so it guards the table bounds itself.
    if (n <= 0 || n > QPCA_MAX_CURVE_POINTS)
        return 0.0f;
    const double x = qv;
    const double qvFirst = fd->adjcurve[0][0];
    const double dpFirst = fd->adjcurve[0][1];
    const double qvLast = fd->adjcurve[n - 1][0];
    const double dpLast = fd->adjcurve[n - 1][1];
    // The end points are divided by or put through a logarithm below, so both must be positive
    // before either is used.
    if (!(qvFirst > 0 && dpFirst > 0 && qvLast > 0 && dpLast > 0)) {
        qpca_msg("Invalid value in qvdppoints attribute");
        return 0.0f;
    }
    if (x < qvFirst)
        return static_cast<float>(squareLaw(qvFirst, dpFirst, x));
    if (x > qvLast)
        return static_cast<float>(squareLaw(qvLast, dpLast, x));
    // From here x lies within the curve. The first point with a larger airflow closes the segment,
    // which relies on airflows that rise from row to row. Points beyond that segment are not
    // examined.
    for (int i = 1; i < n; ++i) {
        const double qvI = fd->adjcurve[i][0];
        const double dpI = fd->adjcurve[i][1];
        if (!(qvI > 0 && dpI > 0)) {
            qpca_msg("Invalid value in qvdppoint attribute");
            return 0.0f;
        }
        if (x < qvI) {
            const double qvPrev = fd->adjcurve[i - 1][0];
            const double dpPrev = fd->adjcurve[i - 1][1];
            // The slope of the line through both points on log-log axes is the exponent. For (20,
            // 20) and (40, 60) it is log 3 / log 2 = 1.585, so 30 l/s gives 60 x 0.75^1.585 =
            // 38.03 Pa.
            const double m = (std::log10(dpI) - std::log10(dpPrev)) / (std::log10(qvI) - std::log10(qvPrev));
            return static_cast<float>(dpI / std::pow(qvI, m) * std::pow(x, m));
        }
    }
    // An airflow equal to the last point's is below no point of a rising curve and ends here.
    return static_cast<float>(dpLast);
}

int16_t qpca_minmaxdptot(const qpca_flowdatatype* fd, float qv, float* dpmin, float* dpmax)
{
    const int16_t code = tableRange(fd, qv, dpmin, dpmax);
    if (code == 0 && !qpca_flowdata_total(fd)) {
        *dpmin = qpca_dpst_to_dptot(fd, qv, *dpmin);
        *dpmax = qpca_dpst_to_dptot(fd, qv, *dpmax);
    }
    return code;
}

int16_t qpca_minmaxdpst(const qpca_flowdatatype* fd, float qv, float* dpmin, float* dpmax)
{
    // Goes by way of total pressure for both kinds: a static 20 Pa with 15 Pa dynamic becomes 35
    // and then 20 again.
    const int16_t code = qpca_minmaxdptot(fd, qv, dpmin, dpmax);
    if (code == 0) {
        *dpmin = qpca_dptot_to_dpst(fd, qv, *dpmin);
        *dpmax = qpca_dptot_to_dpst(fd, qv, *dpmax);
    }
    return code;
}

float qpca_dptotmin(const qpca_flowdatatype* fd, float qv)
{
    float dpmin = 0.0f;
    float dpmax = 0.0f;
    // The code can be dropped because a failure leaves both outputs 0.
    qpca_minmaxdptot(fd, qv, &dpmin, &dpmax);
    return dpmin;
}

float qpca_dptotmax(const qpca_flowdatatype* fd, float qv)
{
    float dpmin = 0.0f;
    float dpmax = 0.0f;
    qpca_minmaxdptot(fd, qv, &dpmin, &dpmax);
    return dpmax;
}

float qpca_dpstmin(const qpca_flowdatatype* fd, float qv)
{
    // After a failure the 0 is still converted: a converting supply record gives 0.01, a
    // converting exhaust record its dynamic pressure.
    return qpca_dptot_to_dpst(fd, qv, qpca_dptotmin(fd, qv));
}

float qpca_dpstmax(const qpca_flowdatatype* fd, float qv)
{
    return qpca_dptot_to_dpst(fd, qv, qpca_dptotmax(fd, qv));
}

int16_t qpca_minmaxdpown(const qpca_flowdatatype* fd, float qv, float* dpmin, float* dpmax)
{
    return qpca_flowdata_total(fd) ? qpca_minmaxdptot(fd, qv, dpmin, dpmax) : qpca_minmaxdpst(fd, qv, dpmin, dpmax);
}

float qpca_dpownmin(const qpca_flowdatatype* fd, float qv)
{
    return qpca_flowdata_total(fd) ? qpca_dptotmin(fd, qv) : qpca_dpstmin(fd, qv);
}

int16_t qpca_qminqmax(const qpca_flowdatatype* fd, float* qvmin, float* qvmax)
{
    *qvmin = 0.0f;
    *qvmax = 0.0f;
    // A count outside its table also gives -1, although only the duct data is read.
    if (!qpca_flowdata_usable(fd))
        return -1;
    *qvmin = fd->duct.qvmin;
    *qvmax = fd->duct.qvmax;
    return 0;
}
