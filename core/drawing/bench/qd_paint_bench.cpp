// Times drawing a view of 10,000 objects into a 1600 x 1200 PNG, as the design module does for its
// pictures: boxes seen from above and polylines with arcs, filled areas and texts, painted through
// GDI+ and encoded. Regeneration is timed apart, so the figure is the painting and the encoding.
#include <windows.h>

#include <cstdio>
#include <string>
#include <random>

#include "drawing/bench/qd_bench_timer.h"
#include "drawing/qd_control.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_text.h"
#include "qd_test_generators.h"

namespace {

// Lays the objects on a square grid with cells 300 apart, taking the four kinds in turn by k % 4,
// so 10,000 objects give 2,500 of each. Every model is built, added and released within its own
// pass of the loop.
void addScene(qd_handle_type* h, int objects)
{
    // The constant seed repeats the same box sizes on each run of a build, which keeps timings
    // comparable.
    std::mt19937 rng(28);
    // Sizes stay below the spacing of 300, so neighbouring boxes are at least 60 apart.
    std::uniform_real_distribution<double> size(80, 240);
    // Ends as the smallest side whose square holds all objects: 100 for 10,000, so k = 101 lands
    // at x0 = 300, y0 = 300.
    int side = 1;
    while (side * side < objects)
        ++side;
    for (int k = 0; k < objects; ++k) {
        const double x0 = (k % side) * 300, y0 = (k / side) * 300;
        gm_model m;
        gm_model_init(&m);
        switch (k % 4) {
        case 0:
            qdtest::appendBoxFaces(&m, {x0, y0, 0}, {x0 + size(rng), y0 + size(rng), size(rng)}, 1);
            break;
        case 1: {
            // Start and end both lie 100 from the centre, as one radius requires.
            const gm_point centre{x0 + 120, y0 + 120, 0}, normal{0, 0, 1}, start{x0 + 220, y0 + 120, 0},
                end{x0 + 120, y0 + 220, 0};
            gm_arc(&m, 2, &centre, &normal, &start, &end);
            const gm_point zig[4] = {{x0, y0, 0}, {x0 + 80, y0 + 40, 0}, {x0 + 160, y0, 0}, {x0 + 240, y0 + 40, 0}};
            gm_poly(&m, 3, zig, 4);
            break;
        }
        case 2: {
            const gm_point p[4] = {{x0, y0, 0}, {x0 + 200, y0, 0}, {x0 + 200, y0 + 150, 0}, {x0, y0 + 150, 0}};
            gm_poly_startpoint(&m, &p[0], 4);
            for (int c = 1; c < 4; ++c)
                gm_poly_midpoint(&m, &p[c], 4);
            // Ends on the first corner again, which closes the rectangle.
            gm_poly_endpoint_flags(&m, &p[0], 0x600);
            break;
        }
        default: {
            const gm_point at{x0, y0 + 100, 0}, dir{1, 0, 0};
            gm_text(&m, &at, &dir, 1, 0, "AHU-12");
            break;
        }
        }
        qd_obj_add_ex(h, 0, nullptr, nullptr, nullptr, &m, 0, QD_CHANGE_KEEP_VALID | QD_CHANGE_NO_INVALIDATE);
        gm_model_release(&m);
    }
}

} // namespace

int main()
{
    // Declared first, so it exists before any box is added and outlives qd_release.
    qdtest::PolyfaceGenerators generators;
    const int objects = 10000;
    qd_handle_type* h = qd_create_without_wnd(0, 0, 1600, 1200);
    // Pens 1 to 4 must match the numbers addScene passes for its shapes.
    qd_create_pen(h, 1, 0, -1, 0, 0, 0);
    qd_create_pen(h, 2, 0, -2, 200, 0, 0);
    qd_create_pen(h, 3, -2, -1, 0, 0, 200);
    qd_create_pen(h, 4, 0, -1, 0, 160, 0);
    qd_create_font(h, 1, 60, 0, 0, 0);
    addScene(h, objects);
    const double regen = qd_bench_timed([&] {
        qd_force_regen(h);
        qd_zoom_extents(h);
    });
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends the folder with a backslash, so the name is appended directly.
    const std::wstring path = std::wstring(folder) + L"qd_paint_bench.png";
    int result = 0;
    // The timer returns only milliseconds, so the drawing's result code leaves the lambda by
    // reference.
    const double png = qd_bench_timed([&] { result = qd_draw_to_png(h, path.c_str()); });
    std::printf("%d objects: regenerated and fitted in %8.1f ms; drawn into a 1600 x 1200 PNG in %8.1f ms "
                "(result %d)\n",
                objects, regen, png, result);
    DeleteFileW(path.c_str());
    qd_release(h);
    return result == 0 ? 0 : 1;
}
