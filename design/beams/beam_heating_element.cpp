// The heating element of beams whose coil state is 3.
#include "beams/beam_heating_element.h"

#include <math.h>
#include <string.h>

#include <string>

#include "readers/dsg_recset.h"

namespace beam_heating_element_detail {

// Finds the heating element row for a beam length and turns it into a capacity and an outlet air
// temperature. The row search has load bring the product's rows into one shared cache entry, then
// copies the match to the caller; the calculation works on that copy and touches no shared state.
struct Cache {
    bool valid = false;
    std::string code, params;
    int count = 0;
    float rows[BEAM_ELEMENT_ROWS][4] = {};
};
Cache cache;

void load(int16_t handle, const char* cls, const char* code, const char* params)
{
    if (cache.valid && cache.code == code && cache.params == params)
        return;
    cache = Cache();
    // Marked valid before the read, so a product without rows is remembered with count 0 and not
    // read again until another code or text is asked for or the cache is cleared.
    cache.valid = true;
    cache.code = code;
    cache.params = params;
    DsgRecordSet set;
    uint16_t n = 0;
    if (set.open(handle, cls, code, params) != 0 ||
        qpdrecset_findatt(set.get(), handle, 3678, &n, cache.rows, sizeof cache.rows) != 1)
        return;
    cache.count = n < BEAM_ELEMENT_ROWS ? n : BEAM_ELEMENT_ROWS;
}

} // namespace beam_heating_element_detail

int beam_heating_element_row(int16_t handle, const char* cls, const char* code, const char* params, double length_m,
                             float* row)
{
    namespace d = beam_heating_element_detail;
    if (!cls || !code || !params || !row)
        return -1;
    d::load(handle, cls, code, params);
    for (int i = 0; i < d::cache.count; ++i) {
        const float* r = d::cache.rows[i];
        if (r[0] > r[1])
            continue;
        if (length_m >= r[0] - 0.001 && length_m <= r[1] + 0.001) {
            memcpy(row, r, 4 * sizeof *row);
            return 0;
        }
    }
    return -1;
}

int beam_heating_element_calc(const float* row, double t_device, double nozzle_all, double length_mm,
                              float* capacity, float* t_air_out)
{
    // Written as negations so that NaN is refused too.
    if (!(nozzle_all > 0.0) || !(length_mm > 0.5))
        return -1;
    *capacity = row[2] * row[3];
    // 66.2 l/s over 2000 mm gives 66.2 / 2 / 33.1 = 1; a row[3] of 500 then puts the air 7.2 -
    // 0.416 = 6.784 above t_device.
    const double per_metre = nozzle_all / (length_mm / 1000.0) / 33.1;
    *t_air_out = static_cast<float>(t_device - 0.416 + 0.0144 * row[3] / pow(per_metre, 1.213));
    return 0;
}

void beam_heating_element_cache_clear(void)
{
    beam_heating_element_detail::cache = beam_heating_element_detail::Cache();
}
