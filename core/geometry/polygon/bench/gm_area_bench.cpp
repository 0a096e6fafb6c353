// Times the polygon-area engine: union and intersection of 1,000 random pairs of areas (outlines of
// 50 corners with one or two holes), and the triangulation of polygons of 100, 1,000 and 10,000
// corners by the area triangulation and by the plan-view triangulation, in time per corner: how it
// grows with the size matters more than the figure.
//
// Usage: gm_area_bench.exe [pairs]
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geometry/classes/gm_model_class.h"
#include "geometry/classes/gm_poly_area.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_area.h"
#include "geometry/polygon/gm_polymodel_xy.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Ring = std::vector<gm_point>;

unsigned g_seed = 20261215;
double uniform()
{
    g_seed = g_seed * 1664525u + 1013904223u;
    return (g_seed >> 8) / 16777216.0;
}

double nowMs()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// n corners at sorted random angles and radii between rMin and rMax about (cx, cy): star-shaped.
Ring star(int n, double cx, double cy, double rMin, double rMax)
{
    std::vector<double> steps(static_cast<size_t>(n));
    double total = 0;
    for (double& s : steps) {
        total += (s = 0.2 + uniform());
    }
    Ring r;
    double a = uniform() * 2 * kPi;
    for (int i = 0; i < n; ++i) {
        const double radius = rMin + (rMax - rMin) * uniform();
        r.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a), 0});
        a += 2 * kPi * steps[static_cast<size_t>(i)] / total;
    }
    return r;
}

CGmPointArray points(const Ring& r)
{
    return CGmPointArray(reinterpret_cast<const double(*)[3]>(r.data()), static_cast<int>(r.size()));
}

// An outline of 50 corners (radii 6 to 10) with one or two holes of 8 corners inside its core.
CGmPolyArea randomArea(double cx, double cy)
{
    CGmPolyArea a;
    a.setBorder(points(star(50, cx, cy, 6, 10)));
    const int holes = 1 + static_cast<int>(uniform() * 2);
    for (int h = 0; h < holes; ++h) {
        const double angle = h * kPi + uniform();
        Ring hole = star(8, cx + 3 * std::cos(angle), cy + 3 * std::sin(angle), 0.8, 1.6);
        std::vector<gm_point> cw(hole.rbegin(), hole.rend());
        a.addHole(points(cw));
    }
    return a;
}

Ring regularStar(int n)
{
    Ring r;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n, radius = i % 2 ? 600.0 : 1000.0;
        r.push_back({radius * std::cos(a), radius * std::sin(a), 0});
    }
    return r;
}

// A band of width 50 along a spiral of two turns.
Ring spiral(int n)
{
    const int half = n / 2;
    Ring r;
    for (int i = 0; i < half; ++i) {
        const double t = 4 * kPi * i / (half - 1), radius = 100 * (1.5 + 1.5 * t / (2 * kPi));
        r.push_back({radius * std::cos(t), radius * std::sin(t), 0});
    }
    for (int i = half - 1; i >= 0; --i) {
        const double t = 4 * kPi * i / (half - 1), radius = 100 * (1.0 + 1.5 * t / (2 * kPi));
        r.push_back({radius * std::cos(t), radius * std::sin(t), 0});
    }
    return r;
}

void timeBooleans(int pairs)
{
    std::vector<CGmPolyArea> first, second;
    for (int i = 0; i < pairs; ++i) {
        first.push_back(randomArea(0, 0));
        second.push_back(randomArea(-6 + 12 * uniform(), -6 + 12 * uniform()));
    }
    CGmPolyAreaArray result;
    int failures = 0;
    double area = 0;
    double t0 = nowMs();
    for (int i = 0; i < pairs; ++i) {
        failures += result.unionOf(first[static_cast<size_t>(i)], second[static_cast<size_t>(i)], 0) != 0;
        area += result.areaXy();
    }
    const double unionMs = nowMs() - t0;
    t0 = nowMs();
    for (int i = 0; i < pairs; ++i) {
        failures += result.intersectionOf(first[static_cast<size_t>(i)], second[static_cast<size_t>(i)], 0) != 0;
        area += result.areaXy();
    }
    const double interMs = nowMs() - t0;
    std::printf("booleans: %d pairs of areas of 50 corners with 1-2 holes: union %.2f ms (%.1f us a pair), "
                "intersection %.2f ms (%.1f us a pair), failures %d, total area %.1f\n",
                pairs, unionMs, 1000 * unionMs / pairs, interMs, 1000 * interMs / pairs, failures, area);
}

void timeTriangulations(const char* shape, const Ring& r)
{
    const int n = static_cast<int>(r.size());
    const int repeats = n <= 100 ? 200 : n <= 1000 ? 20 : 1;
    // The area triangulation, through the class: contour, cleaning and ears.
    CGmPolyArea area;
    area.setBorder(points(r));
    CGmModel model;
    bool ok = true;
    double t0 = nowMs();
    for (int i = 0; i < repeats; ++i) {
        ok = area.createTriangleModel(model, 1, 0) && ok;
    }
    const double areaMs = (nowMs() - t0) / repeats;
    const int areaTriangles = model.nmbOfNodes() / 3;
    // The plan-view triangulation of the kernel.
    gm_model plan;
    gm_model_init(&plan);
    int rc = 0;
    t0 = nowMs();
    for (int i = 0; i < repeats; ++i) {
        rc |= gm_pface_triangles_xy(&plan, r.data(), n, 1, 0);
    }
    const double planMs = (nowMs() - t0) / repeats;
    const int planTriangles = plan.count / 3;
    gm_model_release(&plan);
    std::printf("triangulation %-6s n=%6d: area %9.3f ms (%7.1f ns a corner, %d triangles%s), "
                "plan view %9.3f ms (%7.1f ns a corner, %d triangles%s)\n",
                shape, n, areaMs, 1e6 * areaMs / n, areaTriangles, ok ? "" : ", FAILED", planMs, 1e6 * planMs / n,
                planTriangles, rc == 0 ? "" : ", FAILED");
}

} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 1000;
    timeBooleans(pairs);
    for (int n : {100, 1000, 10000}) {
        timeTriangulations("star", regularStar(n));
        timeTriangulations("spiral", spiral(n));
        timeTriangulations("random", star(n, 0, 0, 300, 1000));
    }
    return 0;
}
