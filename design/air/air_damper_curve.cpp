/*
 * Finds the airflow at which the fixed damper curve p = k * qv^n reaches a given pressure. Both
 * entry functions first bring the adjustment point's pressure to the kind asked for, static or
 * total, and then solve the same curve.
 */
#include "air/air_damper_curve.h"

#include "entry/dsg_state.h"
#include "language/qlg_message.h"
#include "pressure/qpca_dpconv.h"

#include <cmath>

namespace air_damper_curve_detail {

bool has_curve(const qpca_flowdatatype* fd)
{
    return fd && (fd->conntype == 10 || fd->conntype == 11) && fd->nadjpoint != 0 && fd->adjpoint[0] > 0.0f;
}

float not_supported()
{
    qlg_gwmsg_info(dsg_st.parent, 1988, "Damper curve isn't supported with current calculation mode!");
    return 0.0f;
}

float qv_on_curve(const qpca_flowdatatype* fd, float p1, float p)
{
    // The adjustment point fixes k: with n = 2 and a point of 100 at pressure 50, k is 0.005, and
    // a pressure of 12.5 gives airflow 50.
    const double n = fd->dpexponent;
    const double q1 = fd->adjpoint[0];
    const double k = p1 / std::pow(q1, n);
    // The negated comparisons turn NaN away as well.
    if (!(k > 0.0) || !(n > 0.0) || !(p > 0.0f))
        return 0.0f;
    const double qv = std::pow(p / k, 1.0 / n);
    return std::isfinite(qv) ? static_cast<float>(qv) : 0.0f;
}

} // namespace air_damper_curve_detail

float air_damper_qv_by_dpst(const qpca_flowdatatype* fd, float dpst)
{
    namespace dc = air_damper_curve_detail;
    if (!dc::has_curve(fd))
        return dc::not_supported();
    float p1 = fd->adjpoint[1];
    if (fd->duct.type > 100)
        p1 = qpca_dptot_to_dpst(fd, fd->adjpoint[0], p1);
    return dc::qv_on_curve(fd, p1, dpst);
}

float air_damper_qv_by_dptot(const qpca_flowdatatype* fd, float dptot)
{
    namespace dc = air_damper_curve_detail;
    if (!dc::has_curve(fd))
        return dc::not_supported();
    float p1 = fd->adjpoint[1];
    if (fd->duct.type < 100)
        p1 = qpca_dpst_to_dptot(fd, fd->adjpoint[0], p1);
    return dc::qv_on_curve(fd, p1, dptot);
}
