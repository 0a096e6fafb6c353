// Dynamic pressure and the static-total conversion.
#include "pressure/qpca_dpconv.h"

#include <cmath>

#include "pressure/qpca_flowkind.h"

namespace {

// Computes duct areas and dynamic pressure, and moves a pressure between static, total and the
// record's own kind. Both directions of the static-total conversion go through one helper, which
// takes the sign from the record's class and direction. The own-kind functions convert only when
// the record's kind differs from the kind asked for.
constexpr double kQuarterPi = 0.785398163375;
constexpr float kLowestPressure = 0.01f;

// p + sign x the record's dynamic pressure at qv, at least 0.01 Pa; p itself
// when the record does not convert.
float shifted(const qpca_flowdatatype* fd, float qv, float p, int direction)
{
    const int sign = qpca_flowdata_dpsign(fd) * direction;
    if (sign == 0)
        return p;
    const float dynamic = qpca_pdyn(qv, fd->connarea, fd->noduct);
    const float result = p + static_cast<float>(sign) * dynamic;
    // Total 10 Pa less 15 Pa dynamic would be -5 and becomes 0.01, so converting back does not
    // return the 10.
    return result < kLowestPressure ? kLowestPressure : result;
}

} // namespace

float qpca_ductarea_m2(int16_t dim1, int16_t dim2)
{
    const double d1 = dim1 / 1000.0;
    if (dim2 < 1)
        return static_cast<float>(d1 * kQuarterPi * d1);
    return static_cast<float>(d1 * (dim2 / 1000.0));
}

float qpca_pdyn(float qv, float area, int32_t noduct)
{
    if (noduct != 0)
        return static_cast<float>(0.6 * qv * qv);
    if (area < 1e-8)
        return 0.0f;
    // 100 l/s is 0.1 m3/s; through 0.02 m2 that is 5 m/s, and 0.6 x 25 gives 15 Pa.
    const double v = qv / 1000.0 / area;
    return static_cast<float>(0.6 * v * v);
}

float qpca_dpst_to_dptot(const qpca_flowdatatype* fd, float qv, float dpst)
{
    return shifted(fd, qv, dpst, +1);
}

float qpca_dptot_to_dpst(const qpca_flowdatatype* fd, float qv, float dptot)
{
    return shifted(fd, qv, dptot, -1);
}

float qpca_dpown_to_dptot(const qpca_flowdatatype* fd, float qv, float dp)
{
    return qpca_flowdata_total(fd) ? dp : qpca_dpst_to_dptot(fd, qv, dp);
}

float qpca_dptot_to_dpown(const qpca_flowdatatype* fd, float qv, float dptot)
{
    return qpca_flowdata_total(fd) ? dptot : qpca_dptot_to_dpst(fd, qv, dptot);
}

float qpca_dpst_to_dpown(const qpca_flowdatatype* fd, float qv, float dpst)
{
    return qpca_flowdata_total(fd) ? qpca_dpst_to_dptot(fd, qv, dpst) : dpst;
}
