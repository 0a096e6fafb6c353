// The process's list of user silencers, finding one by ID, and taking a
// silencer's attenuation off flow data.
#include <wchar.h>

#include <algorithm>

#include "silencers/qpsi.h"

namespace {

// Empty from the start: the list exists as long as the library is loaded.
gwarray gSilencers = {nullptr, 0, sizeof(qpsi_silencertype)};

} // namespace

gwarray* qpsi_get_silencers_pointer(void)
{
    return &gSilencers;
}

void qpsi_release(void)
{
    gwarray_reset(&gSilencers);
}

int32_t qpsi_find_silencer(const wchar_t* id, qpsi_silencertype* out)
{
    if (!id)
        return -1;
    const auto* items = static_cast<const qpsi_silencertype*>(gSilencers.items);
    for (int32_t i = 0; i < gSilencers.count; ++i) {
        if (_wcsicmp(items[i].id, id) == 0) {
            if (out)
                *out = items[i];
            return i;
        }
    }
    return -1;
}

int16_t qpsi_subtract_user_silencer_attenuations(qpca_flowdatatype* flowdata, const float* attenuation)
{
    const int16_t count = flowdata->npoints; // by value: the record is packed
    const int16_t n = std::clamp<int16_t>(count, 0, QPCA_MAX_POINTS);
    for (int i = 0; i < n; ++i) {
        // The record is packed: its floats are read and written by value.
        qpca_qvdplwpointtype point = flowdata->points[i];
        for (int b = 0; b < QPCA_BANDS; ++b)
            point.lw[b] = std::max(point.lw[b] - attenuation[b], 3.0f);
        flowdata->points[i] = point;
    }
    return n;
}
