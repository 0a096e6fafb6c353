// Times the nozzle-field jet and the room's sound level: the path and the
// 3-D fan of a nozzle device in rooms from 3 to 30 m long (time per path
// step and per ray point), and room_sound_level over 10 to 1,000 devices
// (time per device). Both should grow linearly with their size.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "jets/jet_fan.h"
#include "jets/jet_nozzle.h"
#include "room/loc_room.h"

namespace jet_bench_detail {

using Clock = std::chrono::steady_clock;

double jbSeconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The coefficient sets of the nozzle device the path tests use: 200 and
// 285 mm lengths, 3 m row length, its spread and decay values.
jet_nozzlecoeffstype jbCoeffs()
{
    jet_nozzlecoeffstype c{};
    const int16_t a[5] = {200, 285, 0, 0, 3000};
    const float cc[4] = {0.015f, 0.0045f, 0.009f, 0.003f};
    const float k[5] = {0.27f, 1.0f, 2.0f, 0.2f, 0.05f};
    std::memcpy(c.a, a, sizeof c.a);
    std::memcpy(c.c, cc, sizeof c.c);
    std::memcpy(c.k, k, sizeof c.k);
    return c;
}

void jbRoom(loc_roomtype* room, float length, float width)
{
    room->length = length;
    room->width = width;
    room->height = 3.0f;
    room->air_temp = 24.0f;
    room->supply_temp = 16.0f;
    room_device_outline(room);
}

// The path of the device, its points as (distance, height) pairs.
int jbPath(loc_roomtype* room, const jet_nozzlecoeffstype& coeffs, double airflow, std::vector<double>* pairs)
{
    const jet_nozzleinputtype input{24.0, 16.0, airflow};
    gwarray points;
    gwarray_init(&points, sizeof(jet_nozzlepointtype));
    const int rc = jet_path_simulate(room, "NOZ-1", &input, &coeffs, 0.2, &points);
    pairs->clear();
    for (int32_t i = 0; i < points.count; ++i) {
        const auto& p = static_cast<const jet_nozzlepointtype*>(points.items)[i];
        pairs->push_back(p.x_t * 1000.0);
        pairs->push_back(p.z_t * 1000.0);
    }
    const int n = rc == 0 ? static_cast<int>(points.count) : 0;
    gwarray_release(&points);
    return n;
}

// The fan from the room's end wall along its length: its rays cut at the
// walls and the points of every ray. The number of points.
long jbFan(const loc_roomtype* room, const std::vector<double>& pairs, gwarray* rays)
{
    const double start[3] = {0.0, -room->length * 500.0 + 100.0, 2700.0};
    const double dir[3] = {0.0, 1.0, 0.0};
    if (jet_rays_build(start, dir, 100.0, 1.5, 1.0e6, rays) < 0)
        return 0;
    jet_rays_clip(room, rays);
    static double out[JET_FAN_POINTS][3];
    const auto* path = reinterpret_cast<const double(*)[2]>(pairs.data());
    const int n = static_cast<int>(pairs.size() / 2);
    long total = 0;
    for (int32_t i = 0; i < rays->count; ++i)
        total += jet_ray_points(&static_cast<const jet_raytype*>(rays->items)[i], path, n, 2700.0, out);
    return total;
}

void jbJets()
{
    const jet_nozzlecoeffstype coeffs = jbCoeffs();
    std::printf("room m  airflow l/s  steps  us/path  ns/step  rays  points  ns/point\n");
    const int reps = 200;
    for (float length : {3.0f, 6.0f, 12.0f, 20.0f, 30.0f}) {
        loc_roomtype room;
        room_init(&room);
        jbRoom(&room, length, length * 0.6f);
        // More air for a longer room, so that the jet reaches its far wall.
        const double airflow = 20.0 * length;
        std::vector<double> pairs;
        int steps = 0;
        Clock::time_point t0 = Clock::now();
        for (int r = 0; r < reps; ++r) {
            room.velocity_count = 0;
            steps = jbPath(&room, coeffs, airflow, &pairs);
        }
        const double path_s = jbSeconds(t0) / reps;
        gwarray rays;
        gwarray_init(&rays, sizeof(jet_raytype));
        long points = 0;
        t0 = Clock::now();
        for (int r = 0; r < reps; ++r)
            points = jbFan(&room, pairs, &rays);
        const double fan_s = jbSeconds(t0) / reps;
        std::printf("%6.0f  %11.0f  %5d  %7.1f  %7.0f  %4d  %6ld  %8.1f\n", length, airflow, steps, path_s * 1e6,
                    steps > 0 ? path_s * 1e9 / steps : 0.0, static_cast<int>(rays.count), points,
                    points > 0 ? fan_s * 1e9 / static_cast<double>(points) : 0.0);
        gwarray_release(&rays);
        room_release(&room);
    }
}

void jbSound()
{
    const float spectrum[LOC_BANDS] = {50, 48, 45, 42, 40, 38, 35, 30};
    std::printf("devices  us/level  ns/device\n");
    for (int count : {10, 100, 300, 1000}) {
        loc_roomtype room;
        room_init(&room);
        jbRoom(&room, 30.0f, 20.0f);
        for (int b = 0; b < LOC_BANDS; ++b)
            room.absorption[b] = 0.2f;
        room.humidity = 40.0f;
        loc_devicetype d;
        std::memset(&d, 0, sizeof d);
        for (int i = 0; i < count; ++i) {
            d.id = static_cast<int16_t>(5 + i);
            d.position[0] = -10000.0 + (i % 40) * 500.0;
            d.position[1] = -15000.0 + (i / 40) * 1000.0;
            d.position[2] = 2700.0;
            gwarray_append(&room.devices, &d);
        }
        room.main_count = static_cast<int16_t>(count);
        const int reps = 200;
        float level = 0.0f;
        const Clock::time_point t0 = Clock::now();
        for (int r = 0; r < reps; ++r)
            room_sound_level(&room, spectrum, &level);
        const double s = jbSeconds(t0) / reps;
        std::printf("%7d  %8.1f  %9.0f\n", count, s * 1e6, s * 1e9 / count);
        room_release(&room);
    }
}

} // namespace jet_bench_detail

int main()
{
    jet_bench_detail::jbJets();
    jet_bench_detail::jbSound();
    return 0;
}
