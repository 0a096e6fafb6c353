// The group calculations that are plain arithmetic: chamber pressure from the
// summed coefficients, the group's total pressure drop and its sound.
#include "beamgroups/beam_group.h"

#include <cmath>

#include "acoustics/qpca_soundbands.h"

float beam_group_chamber_pressure_of(int mode, float total_airflow, float nozzle_airflow, float pressure, float p,
                                     float q)
{
    if (mode == 2)
        return pressure;
    if (!(p > 0.0f) || !(q > 0.0f))
        return 0.0f;
    const float nozzle = mode == 1 ? nozzle_airflow : q / p * total_airflow;
    const float ratio = nozzle / q;
    return ratio * ratio;
}

float beam_group_pressure_drop_of(float p1, float a1, float dp, float total_airflow)
{
    const float d = p1 > dp && a1 > 0.0f ? (p1 - dp) / (a1 * a1) : 0.0f;
    return total_airflow * total_airflow * d + dp;
}

// Each beam keeps its own spectrum; the group is their energetic sum, so
// three equal beams are 10 log10(3) = 4.77 dB above one.
void beam_group_sound_sum(const qpca_lwspectrumtype* beams, int count, qpca_lwspectrumtype* group)
{
    if (count <= 0) {
        *group = {};
        return;
    }
    *group = beams[0];
    for (int i = 1; i < count; ++i)
        qpca_add_log_lw(group, &beams[i]);
}
