// Jet-throw formulas, the weighting, the step table and the air mode index.
#include "dialogs/dsg_numeric.h"

#include <cmath>

namespace dsg_numeric_detail {

// Evaluates short closed formulas and lookups without keeping state between calls. The two jet
// throws share one input check and one area formula, which works on the outlet size divided by the
// number of outlets; input that fails the check yields 0.
constexpr double kPi = 3.14159265358979323846;
// Effective area of one unit of outlet size, m2.
constexpr double kAreaFactor = 0.00626908;

bool throw_inputs_valid(float q, float s, float n, float k)
{
    // A NaN fails these comparisons too, so it is rejected here before the division and the root.
    return q >= 0.05f && s >= 0.05f && n > 0.0f && k > 0.0f;
}

double effective_area(float s, float n)
{
    return (s / n) * kAreaFactor;
}

// A row covers low < x <= high, so neighbouring rows share a bound without overlapping: 73 gives
// 2.5, 73.5 gives 2.38.
struct StepRow {
    float low, high, value;
};

constexpr StepRow kSteps[] = {
    {0.0f, 61.0f, 2.5f},    {61.0f, 68.0f, 2.5f},   {68.0f, 73.0f, 2.5f},  {73.0f, 78.0f, 2.38f},
    {78.0f, 80.0f, 2.38f},  {80.0f, 85.0f, 1.96f},  {85.0f, 100.0f, 1.96f}, {100.0f, 140.0f, 1.96f},
    {140.0f, 999.0f, 2.17f},
};

} // namespace dsg_numeric_detail

float layout_jet_throw_a(float q, float s, float n, float k)
{
    using namespace dsg_numeric_detail;
    if (!throw_inputs_valid(q, s, n, k))
        return 0.0f;
    const double area = effective_area(s, n);
    const double v = (q / 1000.0) / area;
    const double u = 3.0 * v * std::sqrt(area) / k;
    // ln(0.05 / u) must be negative for the root to be real.
    if (u <= 0.05)
        return 0.0f;
    // With the return line this reduces to 4/9 k² ln(u / 0.05): k = 3 and u = 0.5 give about 9.21.
    const double r = std::sqrt(-2.0 * std::log(0.05 / u)) * k / (3.0 * std::sqrt(kPi));
    return static_cast<float>(2.0 * kPi * r * r);
}

float layout_jet_throw_b(float q, float s, float n, float k)
{
    using namespace dsg_numeric_detail;
    if (!throw_inputs_valid(q, s, n, k))
        return 0.0f;
    // q stays in l/s here, unlike in layout_jet_throw_a.
    return static_cast<float>(k / std::sqrt(effective_area(s, n)) * (2.0 / 3.0) * q);
}

float layout_jet_factor(float x, float y)
{
    const double t = 15.0 * x / y;
    // The curve reaches about 2.603 at t = 7, so the cap joins it almost without a step.
    if (t >= 7.0)
        return 2.6f;
    return static_cast<float>(0.6941 * t - 0.0498 * t * t + 0.1843);
}

float dsg_interp_weight(float a, float b, float c, float d)
{
    // Runs linearly from a at c = 0 to b at c = d: a = 2, b = 6, c = 1, d = 4 give 3.
    return c < d ? ((d - c) * a + b * c) / d : b;
}

float dsg_table_interp(float x)
{
    for (const auto& row : dsg_numeric_detail::kSteps)
        if (row.low < x && x <= row.high)
            return row.value;
    return 2.5f;
}

int16_t dsg_airmode_index(int16_t mode)
{
    switch (mode) {
    case 0: return 1;
    case 10: return 0;
    case 20: return 2;
    default: return -1;
    }
}
