// Times jet paths and their measurement for the kinds with different
// step costs (1 circular, 4 rectangular with erf at every step, 5 slot,
// 7 plume) at paths of about 50, 200 and 500 points; prints the time per
// path, per step and per measured path; then the room simulation.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "entry/dsg_state.h"
#include "jet/jet_measure.h"
#include "jet/jet_path.h"
#include "jets/bench/dsg_jet_room_bench.h"

namespace dsg_jet_bench_detail {

using Clock = std::chrono::steady_clock;

double bjSeconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void bjSetup(int kind, double strength, jet_spacetype* sp, jet_outlettype* o)
{
    // The path code reads more fields than are set here, so the rest must be zero.
    std::memset(sp, 0, sizeof *sp);
    sp->across = sp->reach = sp->height = 400.0;
    sp->occupied_height = 1.8;
    // Supply and room temperature are equal, so the outlet starts without a temperature
    // difference.
    sp->room_temp = sp->supply_temp = 24.0;
    sp->n_diff_w = sp->n_diff_l = 1;
    std::memset(o, 0, sizeof *o);
    o->kind = static_cast<int16_t>(kind);
    o->jet_count = 1;
    o->k_circ = o->p1 = o->p2 = 1.0;
    o->supply_temp = o->room_temp = 24.0;
    o->install_h = o->start[0][2] = 200.0;
    o->c0[0] = 0.08;
    o->b[0] = 0.02;
    o->l[0] = 1.0;
    o->d[0] = 0.1;
    o->area[0] = kind == 5 ? 0.02 : 0.01;
    o->qv0[0] = strength;
    o->plume_power = kind == 7 ? strength : 0.0;
}

int bjCount(int kind, double strength)
{
    jet_spacetype sp;
    jet_outlettype o;
    bjSetup(kind, strength, &sp, &o);
    gwarray pts;
    gwarray_init(&pts, sizeof(jet_pointtype));
    // Starts from zeroed outputs and a fresh array on each call, so one trial strength cannot
    // influence the next count.
    int32_t zone = 0, floor_at = 0;
    const int n = jet_path_compute(&sp, &o, &zone, &floor_at, &pts, 0);
    gwarray_release(&pts);
    return n;
}

// The strength (airflow or plume power) whose path has about `target` points.
double bjStrength(int kind, int target)
{
    // The ranges span 8 and 15 powers of ten, so the search halves the ratio, not the difference:
    // the first airflow tried is sqrt(1e-6 * 100) = 0.01. It relies on the point count not falling
    // as the strength grows.
    double lo = 1e-6, hi = kind == 7 ? 1e9 : 100.0;
    for (int k = 0; k < 80; ++k) {
        const double mid = std::sqrt(lo * hi);
        if (bjCount(kind, mid) < target)
            lo = mid;
        else
            hi = mid;
    }
    // The upper bound is the side that reached the target, so the path has at least that many
    // points unless even the starting maximum falls short.
    return hi;
}

} // namespace dsg_jet_bench_detail

int main()
{
    using namespace dsg_jet_bench_detail;
    // Set before the first path is computed, so the strength search and the timed runs share the
    // same setting.
    dsg_st.kconf = 1.0f;
    std::printf("kind  points  us/path  ns/step  us/measure\n");
    for (int kind : {1, 4, 5, 7}) {
        for (int target : {50, 200, 500}) {
            // Found before the clock starts, so the many trial paths of the search are not timed.
            const double strength = bjStrength(kind, target);
            jet_spacetype sp;
            jet_outlettype o;
            bjSetup(kind, strength, &sp, &o);
            gwarray pts;
            gwarray_init(&pts, sizeof(jet_pointtype));
            int32_t zone = 0, floor_at = 0;
            const int reps = 200;
            int n = 0;
            Clock::time_point t0 = Clock::now();
            for (int r = 0; r < reps; ++r)
                n = jet_path_compute(&sp, &o, &zone, &floor_at, &pts, 0);
            // Read before the array is released, which keeps the release out of the path time.
            const double path_s = bjSeconds(t0) / reps;
            gwarray_release(&pts);
            jet_type jr;
            std::memset(&jr, 0, sizeof jr);
            jet_pathtype path;
            jet_path_init(&path);
            t0 = Clock::now();
            for (int r = 0; r < reps; ++r)
                jet_path_measure(&sp, &o, &jr, &path, 0, 0);
            const double measure_s = bjSeconds(t0) / reps;
            jet_path_release(&path);
            // The time per step divides by the points of the last run: 100 us over 500 points
            // prints as 200 ns. A path without points prints 0 instead of dividing by zero.
            std::printf("%4d  %6d  %7.1f  %7.0f  %10.1f\n", kind, n, path_s * 1e6, n > 0 ? path_s * 1e9 / n : 0.0,
                        measure_s * 1e6);
        }
    }
    dsg_jet_room_bench();
    return 0;
}
