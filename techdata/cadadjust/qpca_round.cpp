// One-digit rounding of airflow and pressure limits.
#include "cadadjust/qpca_round.h"

#include <math.h>

namespace {

// The step of the value's leading digit: 1, 10 or 100 (the limits never
// need coarser steps).
double stepOf(double v)
{
    return v < 10.0 ? 1.0 : v < 100.0 ? 10.0 : 100.0;
}

} // namespace

float qpca_round_down_1digit(float value)
{
    const double v = value;
    if (v < 1.0)
        return 1.0f;
    const double step = stepOf(v);
    return static_cast<float>(floor(v / step + 0.01) * step);
}

float qpca_round_up_1digit(float value)
{
    const double v = value;
    const double step = stepOf(v);
    return static_cast<float>(ceil(v / step - 0.01) * step);
}
