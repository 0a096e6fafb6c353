// The collision test of face models, held against a separating-axis test of convex solids written
// here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/generators/gm_collision.h"
#include "geometry/faces/gm_facemodel.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {

// A convex solid as its corners and its faces (corner numbers, counter-clockwise seen from outside).
struct Solid {
    // Faces name these by position, so a builder that changes the order must renumber its faces
    // too.
    std::vector<gm_point> corners;
    // Each list holds three or four numbers. The first three fix the plane of the face, so they
    // must not lie on one line.
    std::vector<std::vector<int>> faces;
};

Solid cube(gm_point lo, double size)
{
    Solid s;
    // The bits of k pick the corner: bit 0 steps along x, bit 1 along y, bit 2 along z. Corner 5
    // is therefore lo plus (size, 0, size).
    for (int k = 0; k < 8; ++k) {
        s.corners.push_back({lo.x + (k & 1 ? size : 0), lo.y + (k & 2 ? size : 0), lo.z + (k & 4 ? size : 0)});
    }
    // These lists depend on the bit numbering above. For the first one, the steps from 0 to 2 and
    // from 0 to 3 have a cross product along -z, which points out of the bottom.
    s.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return s;
}

// The solid's faces as polyfaces in a model.
void addSolid(TestModel& m, const Solid& s)
{
    for (const auto& f : s.faces) {
        const auto& c = s.corners;
        if (f.size() == 3) {
            gm_pface_3(&m.m, &c[size_t(f[0])], 1, &c[size_t(f[1])], 1, &c[size_t(f[2])], 1);
        } else {
            // Any list that is not a triangle lands here and reads f[3], so a face needs at least
            // four corners to come this way, and a fifth would be dropped.
            gm_pface_4(&m.m, &c[size_t(f[0])], 1, &c[size_t(f[1])], 1, &c[size_t(f[2])], 1, &c[size_t(f[3])], 1);
        }
    }
}

int collide(const Solid& a, const Solid& b, gm_model* result, gm_point* centre)
{
    TestModel ma, mb;
    addSolid(ma, a);
    addSolid(mb, b);
    return gm_model_collision_cmp(&ma.m, &mb.m, result, centre);
}

// The test is against the axis-aligned bounding box of the corners, so it is exact for solids from
// cube() but too generous for turned boxes or tetrahedra. The 1e-9 lets points on a face count as
// inside.
bool insideBox(const gm_point& p, const Solid& s)
{
    gm_point lo, hi;
    gm_poly_bounding_box(s.corners.data(), static_cast<int>(s.corners.size()), &lo, &hi);
    const double t = 1e-9;
    return p.x >= lo.x - t && p.x <= hi.x + t && p.y >= lo.y - t && p.y <= hi.y + t && p.z >= lo.z - t &&
           p.z <= hi.z + t;
}

// Global because the warning callback is a plain function pointer, and a lambda can only become
// one when it captures nothing.
std::vector<std::string> g_warnings;

// Collects warnings for the length of a scope. The destructor sets the callback to null instead of
// restoring an earlier one, so two sinks must not be alive at once.
struct WarningSink {
    WarningSink()
    {
        // Texts from an earlier sink would otherwise break the comparisons of the whole list.
        g_warnings.clear();
        gm_set_warning_callback_fnc([](const char* text) { g_warnings.emplace_back(text); });
    }
    ~WarningSink() { gm_set_warning_callback_fnc(nullptr); }
};

} // namespace

TEST(GmCollision, CubesThatTouchCrossOrLieApart)
{
    TestModel result;
    gm_point centre{0, 0, 0};
    // Sharing only a face, or only an edge: no collision.
    EXPECT_EQ(0, collide(cube({0, 0, 0}, 2), cube({2, 0, 0}, 2), &result.m, &centre));
    EXPECT_EQ(0, result.m.count);
    // A shift of 2 in both x and y leaves just the edge at x = 2, y = 2 in common.
    EXPECT_EQ(0, collide(cube({0, 0, 0}, 2), cube({2, 2, 0}, 2), &result.m, &centre));
    EXPECT_EQ(0, collide(cube({0, 0, 0}, 2), cube({5, 0, 0}, 2), &result.m, &centre));
    // Crossing: lines in pen 1, the centre inside both.
    const Solid a = cube({0, 0, 0}, 2), b = cube({1, 1.2, 0.7}, 2);
    // The common part runs from 1 to 2 in x, 1.2 to 2 in y and 0.7 to 2 in z. No face of one cube
    // lies in a face plane of the other, so the answer does not hang on a touching case.
    ASSERT_EQ(1, collide(a, b, &result.m, &centre));
    ASSERT_GT(result.m.count, 0);
    for (int i = 0; i < result.m.count; ++i) {
        // The cut comes as separate two-node lines: even positions start a line and carry its pen,
        // odd ones end it with pen 0.
        EXPECT_EQ(i % 2 ? 1003 : 1001, result.type(i));
        EXPECT_EQ(i % 2 ? 0 : 1, result.pen(i));
        EXPECT_TRUE(insideBox(result.pointAt(i), a) && insideBox(result.pointAt(i), b)) << i;
    }
    EXPECT_TRUE(insideBox(centre, a));
    EXPECT_TRUE(insideBox(centre, b));
    // A cube inside another: the surfaces do not cut.
    EXPECT_EQ(0, collide(cube({0, 0, 0}, 4), cube({1, 1, 1}, 1), &result.m, &centre));
}

TEST(GmCollision, CoplanarSquaresDoNotCollide)
{
    TestModel s1, s2, result;
    // The squares share the area from 1 to 2 in x and y, but two faces in the same plane have no
    // single line of intersection to report.
    const gm_point a[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const gm_point b[4] = {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
    gm_pface_4(&s1.m, &a[0], 1, &a[1], 1, &a[2], 1, &a[3], 1);
    gm_pface_4(&s2.m, &b[0], 1, &b[1], 1, &b[2], 1, &b[3], 1);
    gm_point centre;
    EXPECT_EQ(0, gm_model_collision_cmp(&s1.m, &s2.m, &result.m, &centre));
}

TEST(GmCollision, MalformedFaceModelsAreReported)
{
    const Solid a = cube({0, 0, 0}, 2), b = cube({1, 1, 1}, 2);
    TestModel ma, mb, fa, fb, result;
    addSolid(ma, a);
    addSolid(mb, b);
    // With both flags the layout is two box nodes, then for each face a normal and four corners.
    // The first face thus has its normal at 2 and its corners at 3 to 6, and the node positions
    // used below rest on that.
    ASSERT_EQ(0, gm_model_create_facemodel(&ma.m, &fa.m, GM_GEN_BOUNDING_BOX | GM_GEN_NORMALS));
    ASSERT_EQ(0, gm_model_create_facemodel(&mb.m, &fb.m, GM_GEN_BOUNDING_BOX | GM_GEN_NORMALS));
    gm_point centre;
    {
        WarningSink sink;
        TestModel noBox;
        ASSERT_EQ(0, gm_model_create_facemodel(&ma.m, &noBox.m, GM_GEN_NORMALS));
        EXPECT_EQ(-1, gm_facemodel_collision_cmp(&noBox.m, &fb.m, &result.m, &centre));
        EXPECT_EQ(std::vector<std::string>{"Missing bounding boxes"}, g_warnings);
    }
    TestModel empty;
    // An empty model has no bounding box either, yet it is answered with 0 and not with the
    // missing-box error.
    EXPECT_EQ(0, gm_facemodel_collision_cmp(&empty.m, &fb.m, &result.m, &centre));
    // A face of five corners in the first or the second model.
    for (int which = 1; which <= 2; ++which) {
        WarningSink sink;
        TestModel bad;
        // The damage is done to a copy, since fa and fb serve as the sound partner in the other
        // cases.
        gm_model_append_model(&bad.m, which == 1 ? &fa.m : &fb.m);
        const gm_point extra{0.5, 0.5, 0.5};
        gm_node n;
        gm_node_init(&n, GMNODE_PFACE_MIDPOINT, 1, extra.x, extra.y, extra.z);
        // The inserted midpoint pushes the end corner from 6 to 7, so a midpoint stands where the
        // fourth corner should close the face.
        gm_model_insert_node(&bad.m, 5, &n); // inside the first face, after its normal and two corners
        const int rc = which == 1 ? gm_facemodel_collision_cmp(&bad.m, &fb.m, &result.m, &centre)
                                  : gm_facemodel_collision_cmp(&fa.m, &bad.m, &result.m, &centre);
        EXPECT_EQ(-1, rc);
        ASSERT_EQ(1u, g_warnings.size());
        // The text is compared letter for letter. The digit tells which argument was damaged:
        // which = 2 gives "(2)".
        EXPECT_EQ(std::string("Polyface endpoint excepted(") + char('0' + which) + ")", g_warnings[0]);
    }
    {
        WarningSink sink;
        TestModel bad;
        gm_model_append_model(&bad.m, &fb.m);
        // The normal at 2 is now followed directly by a midpoint.
        gm_model_delete_node(&bad.m, 3); // the first face's start corner
        EXPECT_EQ(-1, gm_facemodel_collision_cmp(&fa.m, &bad.m, &result.m, &centre));
        EXPECT_EQ(std::vector<std::string>{"Polyface startpoint excepted(2)"}, g_warnings);
    }
}

namespace {

// The separating-axis measure of two convex solids: the least overlap of their projections over the
// face normals of both and the cross products of their edges; negative when an axis separates them.
double overlapDepth(const Solid& a, const Solid& b)
{
    std::vector<gm_point> axes;
    std::vector<gm_point> edgesA, edgesB;
    // Each edge of a closed solid is collected twice, once from each adjoining face. Repeated axes
    // cost time but cannot change a minimum. The direction of a normal does not matter either,
    // since negating an axis merely swaps the two overlaps compared below.
    auto collect = [](const Solid& s, std::vector<gm_point>& axes, std::vector<gm_point>& edges) {
        for (const auto& f : s.faces) {
            const gm_point& p0 = s.corners[size_t(f[0])];
            axes.push_back(cross(sub(s.corners[size_t(f[1])], p0), sub(s.corners[size_t(f[2])], p0)));
            for (size_t k = 0; k < f.size(); ++k) {
                edges.push_back(sub(s.corners[size_t(f[(k + 1) % f.size()])], s.corners[size_t(f[k])]));
            }
        }
    };
    collect(a, axes, edgesA);
    collect(b, axes, edgesB);
    for (const gm_point& u : edgesA) {
        for (const gm_point& v : edgesB) {
            axes.push_back(cross(u, v));
        }
    }
    double depth = 1e300;
    for (gm_point axis : axes) {
        const double len = std::sqrt(dot(axis, axis));
        // Parallel edges give a cross product of almost zero length, which names no direction and
        // could not be scaled to 1.
        if (len < 1e-9) {
            continue;
        }
        // Unit length makes the overlap a distance, comparable between axes and with the margin of
        // the random test.
        axis = scale(axis, 1 / len);
        double loA = 1e300, hiA = -1e300, loB = 1e300, hiB = -1e300;
        for (const gm_point& p : a.corners) {
            loA = std::min(loA, dot(p, axis));
            hiA = std::max(hiA, dot(p, axis));
        }
        for (const gm_point& p : b.corners) {
            loB = std::min(loB, dot(p, axis));
            hiB = std::max(hiB, dot(p, axis));
        }
        // Spans 0..2 and 1.5..3 give min(0.5, 3) = 0.5; spans 0..2 and 5..7 give min(-3, 7) = -3,
        // a gap of 3.
        depth = std::min(depth, std::min(hiA - loB, hiB - loA));
    }
    return depth;
}

// How far the corners of a lie inside b: the largest signed distance of a corner beyond a face plane
// of b (negative when every corner lies strictly inside).
double beyond(const Solid& a, const Solid& b)
{
    // The mean of the corners lies inside a convex solid, which gives a fixed point for telling
    // the outer side of each face.
    gm_point centroid{0, 0, 0};
    for (const gm_point& p : b.corners) {
        centroid = add(centroid, scale(p, 1.0 / static_cast<double>(b.corners.size())));
    }
    double worst = -1e300;
    for (const auto& f : b.faces) {
        const gm_point& p0 = b.corners[size_t(f[0])];
        gm_point n = cross(sub(b.corners[size_t(f[1])], p0), sub(b.corners[size_t(f[2])], p0));
        n = scale(n, 1 / std::sqrt(dot(n, n)));
        // A centroid on the positive side means the normal points inwards. The flip is needed
        // because the faces of randomTetrahedron are not wound alike.
        if (dot(n, sub(centroid, p0)) > 0) {
            n = scale(n, -1);
        }
        for (const gm_point& p : a.corners) {
            worst = std::max(worst, dot(n, sub(p, p0)));
        }
    }
    return worst;
}

Solid randomBox(std::mt19937& rng)
{
    std::uniform_real_distribution<double> pos(-1, 1), size(0.2, 1.5), dir(-1, 1);
    gm_point d{dir(rng), dir(rng), dir(rng)}, up{dir(rng), dir(rng), dir(rng)};
    gm_vector_normalize(&d);
    // Takes the part along d out of up, which leaves it perpendicular to d. This holds only
    // because d already has unit length.
    up = sub(up, scale(d, dot(up, d)));
    gm_vector_normalize(&up);
    // Values in braces are evaluated from left to right, so the order of the random draws is
    // fixed.
    gm_box_data b{{pos(rng), pos(rng), pos(rng)}, d, up, size(rng), size(rng), size(rng), 1, 0};
    Solid s;
    s.corners.resize(8);
    gm_box_corners(&b, s.corners.data());
    // Numbered for the corner order of gm_box_corners, which differs from that of cube().
    s.faces = {{0, 4, 5, 1}, {3, 2, 6, 7}, {1, 5, 6, 2}, {0, 3, 7, 4}, {0, 1, 2, 3}, {4, 7, 6, 5}};
    return s;
}

Solid randomTetrahedron(std::mt19937& rng)
{
    std::uniform_real_distribution<double> pos(-1.2, 1.2);
    Solid s;
    for (int k = 0; k < 4; ++k) {
        s.corners.push_back({pos(rng), pos(rng), pos(rng)});
    }
    // The winding is mixed: 0, 1, 2 and 0, 1, 3 both run from 0 to 1. Neither measure above
    // depends on it.
    s.faces = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    return s;
}

} // namespace

TEST(GmCollision, RandomBoxesAndTetrahedraAgreeWithTheSeparatingAxisTest)
{
    std::mt19937 rng(20261212);
    int checked = 0, collisions = 0;
    constexpr double kMargin = 1e-6;
    for (int pair = 0; pair < 1000; ++pair) {
        // The two remainders mix the shapes. Of every six pairs one is two tetrahedra, two are two
        // boxes and three are one of each.
        const Solid a = pair % 3 == 0 ? randomTetrahedron(rng) : randomBox(rng);
        const Solid b = pair % 2 == 0 ? randomTetrahedron(rng) : randomBox(rng);
        const double depth = overlapDepth(a, b);
        const double aIn = beyond(a, b), bIn = beyond(b, a);
        // Near-touching pairs and flat tetrahedra are left out: their answer rests on rounding.
        double smallest = 1e300;
        for (const Solid* s : {&a, &b}) {
            for (const auto& f : s->faces) {
                const gm_point& p0 = s->corners[size_t(f[0])];
                const gm_point n = cross(sub(s->corners[size_t(f[1])], p0), sub(s->corners[size_t(f[2])], p0));
                // The length is twice the area of the triangle of the first three corners, so a
                // sliver shows up as a small value.
                smallest = std::min(smallest, std::sqrt(dot(n, n)));
            }
        }
        if (std::fabs(depth) < kMargin || std::fabs(aIn) < kMargin || std::fabs(bIn) < kMargin || smallest < 1e-3) {
            continue;
        }
        // Overlapping is not enough, because a solid wholly inside the other does not cut its
        // surface. For a cube of side 1 placed at (1, 1, 1) in one of side 4, no corner is beyond
        // a face and the measure is -1.
        const bool surfacesCut = depth > 0 && aIn > 0 && bIn > 0;
        TestModel result;
        gm_point centre;
        const int rc = collide(a, b, &result.m, &centre);
        ASSERT_EQ(surfacesCut ? 1 : 0, rc) << "pair " << pair << " depth " << depth;
        ++checked;
        collisions += rc;
    }
    // These bounds keep the comparison from passing on too little: at most 49 pairs may be left
    // out, and both answers must occur more than 200 times.
    EXPECT_GT(checked, 950);
    EXPECT_GT(collisions, 200);
    EXPECT_LT(collisions, checked - 200);
}
