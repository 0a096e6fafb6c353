// Airflow split of Zunt Pelmo beams between nozzles and boost path, and the
// boost and WUK setting conversions.
#include "beams/qpbe_zunt.h"

#include <math.h>

#include <string>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_codeforms.h"
#include "beams/qpbe_flowbuild.h"
#include "pressure/qpca_flowkind.h"

namespace {

// Coefficients (dp = c qv²) of the nozzles, of the boost path (0 when the
// beam has none) and of both together.
struct ZuntCoeffs {
    double nozzle = 0.0;
    double boost = 0.0;
    double total = 0.0;
};

// The beam's flow data built from its own record set of class "NEJ".
bool buildPath(int16_t handle, const char* code, const char* partext, qpca_flowdatatype* fd)
{
    qpbe_scopedset beam;
    // QPBE_FLOWDATA_STORED counts as a failure here too, because the builder then leaves fd
    // untouched.
    return qpbe_read_beam_set(&beam.set, handle, code, partext) == 0 &&
           qpbe_build_beam_flowdata(handle, &beam.set, code, partext, fd) == 0;
}

bool zuntCoeffs(int16_t handle, const char* code, const char* partext, ZuntCoeffs* c)
{
    // The boost code is derived below from the plain code, so a code already in the boost form is
    // refused.
    if (qpbe_is_boost_form(code))
        return false;
    const std::string boostcode = qpbe_boost_code(code);
    qpca_flowdatatype nozzles, boost;
    if (!buildPath(handle, code, partext, &nozzles) || !buildPath(handle, boostcode.c_str(), partext, &boost))
        return false;
    if (nozzles.conntype != QPCA_CONN_POINT && boost.conntype != QPCA_CONN_POINT)
        return false;
    const double q1 = nozzles.adjpoint[0], p1 = nozzles.adjpoint[1];
    const double q2 = boost.adjpoint[0], p2 = boost.adjpoint[1];
    if (q1 < 1e-6)
        return false;
    c->nozzle = p1 / (q1 * q1);
    // A boost point with next to no airflow or pressure means no boost path: boost stays 0 and the
    // nozzles carry everything.
    if (q2 < 0.5 || p2 < 0.05) {
        c->total = c->nozzle;
        return true;
    }
    c->boost = p2 / (q2 * q2);
    // Both paths lie under the same pressure, so their airflows add, each proportional to
    // 1/sqrt(c). Nozzle 0.04 and boost 0.01 give s = 5 + 10 = 15 and a total of 1/225.
    const double s = 1.0 / sqrt(c->boost) + 1.0 / sqrt(c->nozzle);
    c->total = 1.0 / (s * s);
    return true;
}

} // namespace

int16_t qpbe_get_zunt_airflows(int16_t handle, const char* code, const char* partext, float qvnozzle,
                               float* qvtotal, float* qvboost)
{
    *qvtotal = qvnozzle;
    *qvboost = 0.0f;
    // Tiny airflows succeed with the starting values, before any record set is read. On -1 the
    // outputs hold these same values, which are then no valid split.
    if (qvnozzle < 0.1f)
        return 0;
    ZuntCoeffs c;
    if (!zuntCoeffs(handle, code, partext, &c))
        return -1;
    // Equal pressure means c.total * total² = c.nozzle * qvnozzle². With coefficients 0.04 and
    // 0.01, a nozzle airflow of 10 gives 30 in total and 20 through the boost path.
    const double total = qvnozzle / sqrt(c.total / c.nozzle);
    *qvtotal = static_cast<float>(total);
    *qvboost = static_cast<float>(total - qvnozzle);
    return 0;
}

int16_t qpbe_get_zunt_airflows_by_boost(int16_t handle, const char* code, const char* partext, float qvboost,
                                        float* qvnozzle, float* qvtotal)
{
    *qvnozzle = 0.0f;
    *qvtotal = qvboost;
    if (qvboost < 0.1f)
        return 0;
    ZuntCoeffs c;
    // Without a boost path no airflow can pass through it.
    if (!zuntCoeffs(handle, code, partext, &c) || c.boost <= 0.0)
        return -1;
    const double total = qvboost / sqrt(c.total / c.boost);
    *qvtotal = static_cast<float>(total);
    *qvnozzle = static_cast<float>(total - qvboost);
    return 0;
}

int16_t qpbe_get_zunt_devided_airflows(int16_t handle, const char* code, const char* partext, float qvtotal,
                                       float* qvnozzle, float* qvboost)
{
    *qvnozzle = qvtotal;
    *qvboost = 0.0f;
    if (qvtotal < 0.1f)
        return 0;
    ZuntCoeffs c;
    if (!zuntCoeffs(handle, code, partext, &c))
        return -1;
    // The inverse of the nozzle calculation: a total of 30 splits into 10 and 20 with the same
    // coefficients.
    const double nozzle = sqrt(c.total / c.nozzle) * qvtotal;
    *qvnozzle = static_cast<float>(nozzle);
    *qvboost = static_cast<float>(qvtotal - nozzle);
    return 0;
}

float qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(int16_t mode, float value)
{
    // Modes other than 0 and 1 pass the caller's value through.
    return mode == 0 ? 0.0f : mode == 1 ? 50.0f : value;
}

float qpbe_zunt_pelmo_boost_to_wuk_adj(float min, float max, float boost)
{
    // When the range starts at about zero, boost counts from its middle at half scale: for 0 to
    // 100, boost 40 gives 50 + 20 = 70.
    return min <= 0.05f ? (min + max) * 0.5f + boost * 0.5f : boost;
}

float qpbe_zunt_pelmo_wuk_to_boost_adj(float min, float max, float wuk)
{
    // Undoes the conversion above, so the 0.05 limit must match in both: 70 gives (70 - 50) * 2 =
    // 40.
    return min <= 0.05f ? (wuk - (min + max) * 0.5f) * 2.0f : wuk;
}
