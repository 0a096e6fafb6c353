// Times hidden-line removal on scenes of boxes seen from an oblique eye: the edge picture (12 lines a
// box) hidden against the boxes' faces (6 a box), for growing scenes up to 1,000 boxes and beyond,
// and reports the time of each step. The boxes are built as polyfaces and lines directly.
#include <windows.h>

#include <cstdio>
#include <random>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/polygon/gm_pface.h"

namespace {

double seconds(const LARGE_INTEGER& a, const LARGE_INTEGER& b, const LARGE_INTEGER& freq)
{
    return double(b.QuadPart - a.QuadPart) / double(freq.QuadPart);
}

// Boxes on a cubic lattice of spacing 30 with random sizes and offsets: the density stays the same
// as the scene grows, as in a real layout.
void buildScene(int boxes, gm_model* edges, gm_model* faces)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> size(8, 24), jitter(-3, 3);
    int side = 1;
    while (side * side * side < boxes) {
        ++side;
    }
    for (int k = 0; k < boxes; ++k) {
        const double x0 = (k % side) * 30 + jitter(rng), y0 = (k / side % side) * 30 + jitter(rng),
                     z0 = (k / (side * side)) * 30 + jitter(rng);
        const double dx = size(rng), dy = size(rng), dz = size(rng);
        gm_point c[8];
        for (int i = 0; i < 8; ++i) {
            c[i] = {x0 + (i & 1 ? dx : 0), y0 + (i & 2 ? dy : 0), z0 + (i & 4 ? dz : 0)};
        }
        const int edgeEnds[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& e : edgeEnds) {
            gm_line(edges, 1, &c[e[0]], &c[e[1]]);
        }
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& q : quads) {
            gm_pface_4(faces, &c[q[0]], 1, &c[q[1]], 1, &c[q[2]], 1, &c[q[3]], 1);
        }
    }
}

// The hiding-face records of a model of four-corner polyfaces.
void shadowOfFaces(const gm_model* faces, const gm_eyeinfo* eye, gm_model* shadow)
{
    for (int i = 0; i + 3 < faces->count; i += 4) {
        gm_point p[4];
        for (int k = 0; k < 4; ++k) {
            p[k] = gm_node_point(faces->nodes[i + k]);
        }
        gm_hideface_quad(shadow, &p[0], &p[1], &p[2], &p[3], eye);
    }
}

int run(int boxes, const gm_eyeinfo& eye)
{
    gm_model edges, faces, shadow, result;
    gm_model_init(&edges);
    gm_model_init(&faces);
    gm_model_init(&shadow);
    gm_model_init(&result);
    buildScene(boxes, &edges, &faces);
    shadowOfFaces(&faces, &eye, &shadow);

    LARGE_INTEGER freq, t0, t1, t2, t3, t4;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    gm_hide_context* ctx = gm_edgepic_hide_init(&edges, &eye, nullptr);
    QueryPerformanceCounter(&t1);
    gm_edgepic_hide_init_shadow(&shadow, &eye);
    QueryPerformanceCounter(&t2);
    const int status = gm_edgepic_hide_cmp(ctx, &shadow);
    QueryPerformanceCounter(&t3);
    gm_edgepic_hide_get_result(ctx, &result);
    QueryPerformanceCounter(&t4);

    int hidden = 0, visible = 0;
    for (int i = 0; i < result.count; ++i) {
        if (result.nodes[i].type == GMNODE_PLINE_STARTPOINT) {
            (result.nodes[i].pen == GM_PEN_HIDDEN ? hidden : visible)++;
        }
    }
    std::printf("%5d boxes, %6d edges, %5d faces: set-up %.4f s, faces %.4f s, hiding %.4f s, result %.4f s, "
                "total %.4f s (status %d, %d visible and %d hidden pieces)\n",
                boxes, edges.count / 2, shadow.count / 8, seconds(t0, t1, freq), seconds(t1, t2, freq),
                seconds(t2, t3, freq), seconds(t3, t4, freq), seconds(t0, t4, freq), status, visible, hidden);
    gm_model_release(&edges);
    gm_model_release(&faces);
    gm_model_release(&shadow);
    gm_model_release(&result);
    return status == GM_HIDE_CHANGED ? 0 : 1;
}

} // namespace

int main()
{
    gm_eyeinfo eye;
    const gm_point dir{-0.6, -0.8, -0.5};
    gm_eyeinfo_init(&eye, &dir, nullptr);
    int rc = 0;
    for (int boxes : {125, 250, 500, 1000, 2000, 4000}) {
        rc |= run(boxes, eye);
    }
    return rc;
}
