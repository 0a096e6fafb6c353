// Times the regeneration of a drawing as a user waits for it on every zoom and rotation: scenes of
// 1,000 and 10,000 objects, half of them boxes and half polylines with an arc, on a lattice seen
// from an oblique view point, regenerated with objects hiding each other (hide mode 0), without
// hiding (hide mode 1) and as plain edge pictures (picture mode 2). The boxes are six polyfaces each,
// made into edges and hiding faces by the polyface generators of the drawing tests.
#include <windows.h>

#include <cstdio>
#include <random>

#include "drawing/bench/qd_bench_timer.h"
#include "drawing/qd_control.h"
#include "geometry/kernel/gm_element.h"
#include "qd_test_generators.h"

namespace {

// Objects on a square lattice of spacing 300 in x and y, a few levels high: boxes of random sizes,
// and polylines with an arc between them.
void addScene(qd_handle_type* h, int objects)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> size(80, 240), jitter(-30, 30);
    int side = 1;
    while (side * side * 4 < objects)
        ++side;
    for (int k = 0; k < objects; ++k) {
        const int cell = k / 2;
        const double x0 = (cell % side) * 300 + jitter(rng), y0 = (cell / side % side) * 300 + jitter(rng),
                     z0 = (cell / (side * side)) * 300 + jitter(rng);
        gm_model m;
        gm_model_init(&m);
        if (k % 2 == 0) {
            qdtest::appendBoxFaces(&m, {x0, y0, z0}, {x0 + size(rng), y0 + size(rng), z0 + size(rng)}, 1);
        } else {
            const gm_point zig[6] = {{x0, y0 + 250, z0},       {x0 + 50, y0 + 280, z0},  {x0 + 100, y0 + 250, z0},
                                     {x0 + 150, y0 + 280, z0}, {x0 + 200, y0 + 250, z0}, {x0 + 250, y0 + 280, z0}};
            gm_poly(&m, 2, zig, 6);
            const gm_point centre{x0 + 250, y0 + 200, z0}, normal{0, 0, 1}, start{x0 + 290, y0 + 200, z0},
                end{x0 + 250, y0 + 240, z0};
            gm_arc(&m, 2, &centre, &normal, &start, &end);
        }
        qd_obj_add_ex(h, 0, nullptr, nullptr, nullptr, &m, 0, QD_CHANGE_KEEP_VALID | QD_CHANGE_NO_INVALIDATE);
        gm_model_release(&m);
    }
}

void run(int objects)
{
    qd_handle_type* h = qd_create_without_wnd(0, 0, 1600, 1200);
    qd_vpoint_set(h, 1, -1.3, 0.8);
    const double add = qd_bench_timed([&] { addScene(h, objects); });
    const double hiding = qd_bench_timed([&] { qd_force_regen(h); });
    qd_hidemode_set(h, 1);
    const double plain = qd_bench_timed([&] { qd_force_regen(h); });
    qd_hidemode_set(h, 0);
    qd_picmode_set(h, 2);
    const double edges = qd_bench_timed([&] { qd_force_regen(h); });
    std::printf("%6d objects: added in %8.1f ms; regenerated with hiding %8.1f ms, without hiding %7.1f ms, "
                "as edge pictures %7.1f ms\n",
                objects, add, hiding, plain, edges);
    qd_release(h);
}

} // namespace

int main()
{
    qdtest::PolyfaceGenerators generators;
    for (int objects : {1000, 10000})
        run(objects);
    return 0;
}
