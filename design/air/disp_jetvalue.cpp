/*
 * Derives the jet value from the airflow, outlet diameter and outlet count in the product's
 * search-code record, giving 0 when they are missing or unusable.
 */
#include "air/disp_strat.h"

#include "entry/dsg_state.h"
#include "readers/dsg_searchcode.h"

#include <cmath>
#include <cstring>

double disp_jet_value(double qv)
{
    if (dsg_searchcode_read(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params, &dsg_searchcode) != 0 ||
        dsg_searchcode.n3650 == 0)
        return 0.0;
    float d = 0.0f, n = 0.0f;
    // The values sit at raw byte offsets, so they are copied rather than read through a float
    // pointer.
    std::memcpy(&d, dsg_searchcode.a3650 + 6, sizeof d);
    std::memcpy(&n, dsg_searchcode.a3650 + 34, sizeof n);
    if (!(d > 0.001f) || !(n > 0.0f))
        return 0.0;
    const double pi = 3.14159265358979323846;
    const double k = std::sqrt(2.0) / (std::sqrt(static_cast<double>(n)) * std::pow(pi, 0.75));
    // For d of 200 mm the area is 0.0314 m2, and 100 l/s gives u of 3.18 m/s.
    const double a = (d / 1000.0) * (d / 1000.0) * pi * 0.25;
    const double u = (qv / 1000.0) / a;
    const double value = std::sqrt(a) * u * 0.6 * k * 4.0 - 1.0;
    return std::isfinite(value) ? value : 0.0;
}
