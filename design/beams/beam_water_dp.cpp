// The water pressure drop of a beam or panel with its secondary element.
#include "beams/beam_water_dp.h"

#include <math.h>
#include <string.h>

#include "entry/dsg_state.h"
#include "gwmsg.h"
#include "language/qlg_texts.h"
#include "readers/dsg_beamattr.h"
#include "readers/dsg_recset.h"

namespace beam_water_dp_detail {

// Adds the water pressure drop of a product's secondary element to its own drop, both from a power
// law of the mass flow. The operating case and class come from the shared design state. Each call
// first empties this buffer and a missing record refills it, so an empty text tells a true zero
// from missing data; the pointer handed out shows the latest call's text.
char message[64] = "";

// a0, a1 and the exponent of the case's drop attribute; false when missing
// or unusable.
bool dropData(int16_t handle, qpdrecsettype* set, float* a)
{
    a[0] = a[1] = a[2] = 0.0f;
    const int16_t n = dsg_st.opcase == 1 ? dsg_attr3606(handle, set, a) : dsg_attr3605(handle, set, a);
    // A zero exponent is refused because the flow split divides by it.
    return n > 0 && isfinite(a[0]) && isfinite(a[1]) && isfinite(a[2]) && a[2] != 0.0f;
}

double missing(int32_t number, const char* text, int interactive)
{
    qlg_copy_def(message, number, sizeof message, text);
    if (interactive)
        gwmsg_info(dsg_st.parent, message);
    return 0.0;
}

// The drop of flow through count elements of the secondary element.
double elementDrop(const float* a, double flow, double count)
{
    return (double(a[1]) + a[0]) * 1000.0 * pow(flow, a[2]) * count;
}

} // namespace beam_water_dp_detail

double beam_water_dp(int16_t handle, const char* code, const char* params, double m, double length_mm,
                     int interactive)
{
    namespace d = beam_water_dp_detail;
    d::message[0] = 0;
    if (!(m > 0.0))
        return 0.0;
    DsgRecordSet set;
    float a[3];
    if (set.open(handle, dsg_st.tdclass, code, params) != 0 || !d::dropData(handle, set.get(), a))
        return d::missing(1999, "BeamDpw -data not found in qtd!", interactive);
    const double dp = (double(a[1]) * length_mm + a[0]) * 1000.0 * pow(m, a[2]);
    char secondary[DSG_CODE_SIZE] = "";
    const int32_t c = dsg_cond_entry3690_formula(handle, set.get(), params, secondary);
    // Without secondary elements the product's own drop is the whole result.
    if (c <= 0)
        return dp;
    DsgRecordSet own;
    float s[3];
    if (!secondary[0] || own.open(handle, dsg_st.tdclass, secondary, "") != 0 || !d::dropData(handle, own.get(), s))
        return d::missing(26100, "PanelDpw -data not found in qtd!", interactive);
    if (c < 2)
        return dp + d::elementDrop(s, m, c);
    // The elements form two parallel groups of c - g and g, and the flow splits so that both have
    // the same drop. With c = 3 and exponent 2, l = sqrt(1 / 2) = 0.707: the pair gets 0.414 m and
    // the single element 0.586 m, and 2 * 0.414^2 equals 0.586^2.
    const int32_t g = c / 2;
    const double l = pow(double(g) / (c - g), 1.0 / s[2]);
    const double first = m * l / (l + 1.0);
    const double d1 = d::elementDrop(s, first, c - g);
    const double d2 = d::elementDrop(s, m - first, g);
    return dp + sqrt(d1 * d1 + d2 * d2);
}

const char* beam_water_dp_message(void)
{
    return beam_water_dp_detail::message;
}
