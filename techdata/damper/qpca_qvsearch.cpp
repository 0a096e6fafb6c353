// Airflow searches by interval halving.
#include "damper/qpca_qvsearch.h"

#include <cmath>

#include "damper/qpca_damper.h"
#include "pressure/qpca_dprange.h"
#include "pressure/qpca_flowkind.h"

namespace {

// Finds the airflow that gives a wanted pressure by halving an interval. Each public function
// wraps its own pressure calculation in a lambda over the airflow and passes it to one shared
// search, which first turns away targets and records it cannot answer.
constexpr float kTolerance = 0.1f; // Pa
constexpr int kMaxEvaluations = 100;

template <typename Pressure>
float search(const qpca_flowdatatype* fd, float low, float high, float target, Pressure pressure)
{
    if (target < kTolerance)
        return 0.0f;
    // The pressure functions at a damper position give -2.0 without flow data, which must not
    // enter the comparison below as a pressure.
    if (!qpca_flowdata_usable(fd))
        return QPCA_QV_NOT_FOUND;
    // Halving only converges on a target the bounds enclose; a bound is not
    // an answer.
    const float atLow = pressure(low);
    const float atHigh = pressure(high);
    // Written as a negation so that a NaN pressure or target is also refused.
    if (!(atLow - kTolerance <= target && target <= atHigh + kTolerance))
        return QPCA_QV_NOT_FOUND;
    float mid = low;
    for (int i = 0; i < kMaxEvaluations; ++i) {
        mid = (low + high) / 2.0f;
        const float p = pressure(mid);
        // With pressure 0.01 x qv², bounds 0 and 80 and target 25, the middles are 40 (16 Pa), 60
        // (36 Pa) and 50 (25 Pa, done).
        if (p > target)
            high = mid;
        else
            low = mid;
        if (std::fabs(p - target) <= kTolerance)
            break;
    }
    return mid;
}

} // namespace

float qpca_qv_by_dptot_damper(const qpca_flowdatatype* fd, float qvlow, float qvhigh, float dptot, float pos)
{
    return search(fd, qvlow, qvhigh, dptot, [&](float qv) { return qpca_dptot_damperpos(fd, qv, pos); });
}

float qpca_qv_by_dpst_damper(const qpca_flowdatatype* fd, float qvlow, float qvhigh, float dpst, float pos)
{
    return search(fd, qvlow, qvhigh, dpst, [&](float qv) { return qpca_dpst_damperpos(fd, qv, pos); });
}

float qpca_qv_by_dptotmin(const qpca_flowdatatype* fd, float qvlow, float qvhigh, float dptot)
{
    return search(fd, qvlow, qvhigh, dptot, [&](float qv) { return qpca_dptotmin(fd, qv); });
}

float qpca_qv_by_dpstmin(const qpca_flowdatatype* fd, float qvlow, float qvhigh, float dpst)
{
    return search(fd, qvlow, qvhigh, dpst, [&](float qv) { return qpca_dpstmin(fd, qv); });
}
