// The minimum length of a beam from its outlet slot and jet momentum.
#include "beams/beam_minimum_length.h"

#include <math.h>
#include <string.h>

#include <memory>

#include "entry/dsg_state.h"
#include "jet/jet_outlet_data.h"
#include "readers/dsg_searchcode.h"
#include "readers/dsg_tdcache.h"

namespace beam_minimum_length_detail {

// Derives a beam length from the jet: floats from the outlet record and a product curve scale the
// airflow to a ratio, whose contraction factor feeds a squared term rounded to half metres. The
// product comes from the shared design state, which must be set first. Floats are copied bytewise
// because the offsets used, 6, 30 and 34, are not multiples of four.
float at(const uint8_t* a3650, int offset)
{
    float v = 0.0f;
    memcpy(&v, a3650 + offset, sizeof v);
    return v;
}

// The contraction of the jet by its momentum ratio.
double contraction(double r)
{
    if (r < 0.84)
        return 0.63;
    if (r < 1.03)
        return 0.68;
    if (r < 1.16)
        return 0.63;
    if (r < 1.3)
        return 0.58;
    if (r < 1.8)
        return 0.5;
    return 0.45;
}

} // namespace beam_minimum_length_detail

double beam_minimum_length(int16_t opcase, double airflow, double qez, double length_mm)
{
    namespace d = beam_minimum_length_detail;
    auto record = std::make_unique<dsg_searchcodetype>();
    if (dsg_searchcode_read(dsg_st.dbh, "NEJ", dsg_st.code, dsg_st.params, record.get()) != 0 || record->n3650 <= 0)
        return 0.0;
    const double b0 = d::at(record->a3650, 6) / 1000.0;
    const float w0 = d::at(record->a3650, 30);
    const double w = d::at(record->a3650, 34);
    if (!(b0 > 0.0) || !(w > 0.0) || !(length_mm > 0.0))
        return 0.0;
    double q = 0.0;
    jet_beam_outlet_width(dsg_st.code, qez, &q);
    const double f = dsg_beam_curve_value(dsg_st.code, opcase, static_cast<float>(q), w0);
    // 40 l/s over 2000 mm with b0 0.01 and f 1 gives 0.04 / 0.04 = 1, which takes the contraction
    // 0.68.
    const double r = f * (airflow / 1000.0) / (length_mm / 1000.0 * 2.0 * b0);
    const double r2 = d::contraction(r) * r * sqrt(2.0) / sqrt(sqrt(3.14159265358979323846) * w);
    const double t = pow(4.0 * r2 * sqrt(b0), 2.0);
    if (t - 1.0 < 0.5)
        return 0.5;
    // To the nearest half: t = 3.3 gives floor(2.3 * 2 + 0.5) * 0.5 = 2.5.
    return floor((t - 1.0) * 2.0 + 0.5) * 0.5;
}
