// Timing of the collision test on two face models of 5,000 triangles each that cut each other in a
// narrow strip, beside the full pairwise test of every face with every face (not a test).
#include <windows.h>

#include <cstdio>
#include <vector>

#include "geometry/generators/gm_collision.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/polygon/gm_pface.h"

namespace {

// A sheet of 50 by 50 squares of size 2, each two triangles, lifted by slope along x from x0 on.
void sheet(gm_model* m, double x0, double slope)
{
    auto at = [&](int i, int j) {
        const double x = x0 + 2.0 * i;
        return gm_point{x, 2.0 * j, slope * (x - x0 - 1.0)};
    };
    for (int i = 0; i < 50; ++i) {
        for (int j = 0; j < 50; ++j) {
            const gm_point a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            gm_pface_3(m, &a, 1, &b, 1, &c, 1);
            gm_pface_3(m, &a, 1, &c, 1, &d, 1);
        }
    }
}

double seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(to.QuadPart - from.QuadPart) / double(f.QuadPart);
}

// The corners and normal of every face of a face model (2004 followed by three corners).
struct Face {
    gm_point c[3];
    gm_point n;
};

std::vector<Face> facesOf(const gm_model& m)
{
    std::vector<Face> out;
    for (int k = 0; k + 3 < m.count; ++k) {
        if (m.nodes[k].type == GMNODE_PFACE_NORMAL) {
            Face f;
            f.n = {m.nodes[k].x, m.nodes[k].y, m.nodes[k].z};
            for (int j = 0; j < 3; ++j) {
                f.c[j] = {m.nodes[k + 1 + j].x, m.nodes[k + 1 + j].y, m.nodes[k + 1 + j].z};
            }
            out.push_back(f);
        }
    }
    return out;
}

} // namespace

int main()
{
    gm_model s1, s2, f1, f2, result, all;
    for (gm_model* m : {&s1, &s2, &f1, &f2, &result, &all}) {
        gm_model_init(m);
    }
    sheet(&s1, 0, 0);
    sheet(&s2, 97, 0.5);
    gm_model_create_facemodel(&s1, &f1, GM_GEN_BOUNDING_BOX | GM_GEN_NORMALS);
    gm_model_create_facemodel(&s2, &f2, GM_GEN_BOUNDING_BOX | GM_GEN_NORMALS);

    LARGE_INTEGER t0, t1, t2;
    gm_point centre{0, 0, 0};
    QueryPerformanceCounter(&t0);
    const int rc = gm_facemodel_collision_cmp(&f1, &f2, &result, &centre);
    QueryPerformanceCounter(&t1);
    const std::vector<Face> a = facesOf(f1), b = facesOf(f2);
    int pairs = 0;
    for (const Face& x : a) {
        for (const Face& y : b) {
            pairs += gm_face_collision_segment(x.c, 3, &x.n, y.c, 3, &y.n, &all);
        }
    }
    QueryPerformanceCounter(&t2);
    std::printf("faces: %zu and %zu\n", a.size(), b.size());
    std::printf("collision test: result %d, %d lines, centre (%.3f, %.3f, %.3f), %.3f s\n", rc, result.count / 2,
                centre.x, centre.y, centre.z, seconds(t0, t1));
    std::printf("every face with every face: %d lines, %.3f s\n", pairs, seconds(t1, t2));
    const bool same = result.count / 2 == pairs;
    for (gm_model* m : {&s1, &s2, &f1, &f2, &result, &all}) {
        gm_model_release(m);
    }
    return same ? 0 : 1;
}
