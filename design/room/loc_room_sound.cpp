// The sound level of the room's devices at the listening point, from the
// room equation of each octave band.
#include <cmath>

#include "acoustics/qpca_soundbands.h"
#include "entry/dsg_state.h"
#include "room/loc_room.h"
#include "units/qa_units.h"

namespace loc_room_sound_detail {

// Air attenuation per octave band (1/m): below 30 % humidity, and from 30 % up.
constexpr double kAirDry[LOC_BANDS] = {0, 0, 0, 0, 0, 0.005, 0.02, 0.05};
constexpr double kAirHumid[LOC_BANDS] = {0, 0, 0, 0, 0, 0, 0.007, 0.021};
constexpr double kPi = 3.14159265358979323846;

// No range check: k must lie from 0 to devices.count - 1, which the clamped limits in
// room_sound_level ensure.
const loc_devicetype* soundDeviceAt(const loc_roomtype* room, int32_t k)
{
    return static_cast<const loc_devicetype*>(room->devices.items) + k;
}

} // namespace loc_room_sound_detail

void room_listener_point(double point[3])
{
    point[0] = 0.0;
    point[1] = 0.0;
    point[2] = 1100.0;
}

double room_constant_band(int band, double humidity, double volume, double surface, double absorption)
{
    using namespace loc_room_sound_detail;
    // Stops a band outside the tables and a division by a zero, negative or NaN surface. The 0
    // returned makes sound_level_at leave out the reverberant part.
    if (band < 0 || band >= LOC_BANDS || !(surface > 0.0))
        return 0.0;
    const double m = humidity < 30.0 ? kAirDry[band] : kAirHumid[band];
    // For 10 x 6 x 2.6 m, V is 156 and S 203.2; at 50 % humidity, the last band and an absorption
    // of 0.1, a is about 0.164 and R about 40 m2.
    const double a = absorption + 4.0 * m * volume / surface;
    return a >= 1.0 ? HUGE_VAL : a * surface / (1.0 - a);
}

void room_constants(const loc_roomtype* room, double out[LOC_BANDS])
{
    const double l = room->length, w = room->width, h = room->height;
    const double volume = l * w * h;
    const double surface = 2.0 * h * l + 2.0 * h * w + 2.0 * l * w;
    for (int b = 0; b < LOC_BANDS; ++b)
        out[b] = room_constant_band(b, room->humidity, volume, surface, room->absorption[b]);
}

double sound_level_at(double lw, double q, double r, double big_r)
{
    // An infinite R has no reverberant part, and an R of 0 would divide by zero; both leave the
    // direct sound alone.
    const double reverberant = big_r > 0.0 && std::isfinite(big_r) ? 4.0 / big_r : 0.0;
    // With Lw 50, Q 2, r 2 m and R 40 the bracket is 0.040 + 0.1, which gives about 41.5 dB.
    return lw + 10.0 * std::log10(q / (4.0 * loc_room_sound_detail::kPi * r * r) + reverberant);
}

int sound_level_sum(int count, const double* levels, double* out)
{
    double sum = 0.0;
    int used = 0;
    for (int k = 0; k < count; ++k) {
        // A device too quiet to count (or no level at all) is left out.
        if (!(levels[k] >= 1.0))
            continue;
        // Levels add as powers: two of 30 dB give 1000 + 1000, so about 33 dB.
        sum += std::pow(10.0, levels[k] / 10.0);
        ++used;
    }
    *out = used > 0 ? 10.0 * std::log10(sum) : 0.0;
    return used > 0 ? 0 : -1;
}

int room_sound_level(const loc_roomtype* room, const float spectrum[LOC_BANDS], float* level)
{
    using namespace loc_room_sound_detail;
    *level = 0.0f;
    const int32_t total = room->devices.count;
    // Clamped to the list's length, so neither group can reach past the devices present.
    const int32_t main = room->main_count < 0 ? 0 : room->main_count > total ? total : room->main_count;
    const int32_t first = dsg_st.category == 40 ? main : 0;
    const int32_t end = dsg_st.category == 40 ? total : main;
    // Keeps the index within the fixed levels array below.
    if (end - first > LOC_SOUND_DEVICES_MAX)
        return -1;
    double big_r[LOC_BANDS];
    room_constants(room, big_r);
    double listener[3];
    room_listener_point(listener);
    qpca_lwspectrumtype unit;
    for (int b = 0; b < LOC_BANDS; ++b)
        unit.lw[b] = spectrum[b];
    // Must come before the attenuation is set to 0, as this limit includes the attenuation in
    // force.
    const double own = qpca_LpA(&unit);
    // The room constants already carry the room's effect, so a further attenuation would count it
    // twice. The setting is shared, and no return may come between here and its restoring after
    // the loop.
    qpca_setroomdamp(0.0f);
    double levels[LOC_SOUND_DEVICES_MAX];
    int n = 0;
    for (int32_t k = first; k < end; ++k) {
        const double* p = soundDeviceAt(room, k)->position;
        const double r = std::sqrt((p[0] - listener[0]) * (p[0] - listener[0]) +
                                   (p[1] - listener[1]) * (p[1] - listener[1]) +
                                   (p[2] - listener[2]) * (p[2] - listener[2])) / 1000.0;
        qpca_lwspectrumtype lp;
        // Each band is held at 3 dB or more; the directivity is 2 for every device.
        for (int b = 0; b < LOC_BANDS; ++b)
            lp.lw[b] = static_cast<float>(std::fmax(3.0, sound_level_at(spectrum[b], 2.0, r, big_r[b])));
        levels[n++] = std::fmin(static_cast<double>(qpca_LpA(&lp)), own);
    }
    qpca_setroomdamp(unit_active_room_attenuation());
    double sum = 0.0;
    // The result code is not needed: with no device, or only quiet ones, sum is 0 and the function
    // still succeeds.
    sound_level_sum(n, levels, &sum);
    *level = static_cast<float>(sum);
    return 0;
}
