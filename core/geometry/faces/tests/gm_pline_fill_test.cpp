// Closed outlines filled with convex polyfaces in their own plane.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "geometry/polygon/gm_point_array.h"
#include "geometry/faces/gm_pline_fill.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/tests_common/gm_test_faces.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

using namespace gmv;

namespace {


// Checks gm_pline_fill_faces, which turns a closed outline into convex polyfaces lying in the
// outline's own plane. Outlines are made as point lists, passed on through arrayOf, and the faces
// written to the model are read back with facesOf. Instead of comparing with one fixed division,
// expectFill tests properties that a correct fill must have, so the concave and random outlines
// can share it. Small outlines are also checked for exact corners and for refusal.
CGmPointArray arrayOf(const std::vector<gm_point>& p)
{
    // The cast relies on gm_point being exactly three consecutive doubles.
    return CGmPointArray(reinterpret_cast<const double(*)[3]>(p.data()), static_cast<int>(p.size()));
}

// The vector area of a closed ring (half the sum of the cross products): its length is the area.
gm_point vectorArea(const std::vector<gm_point>& p)
{
    gm_point a{0, 0, 0};
    for (size_t k = 0; k < p.size(); ++k) {
        // The modulo adds the closing edge. For the unit square at the origin the cross products
        // add up to (0, 0, 2), which halves to an area of 1. The sign follows the direction of the
        // ring.
        a = add(a, cross(p[k], p[(k + 1) % p.size()]));
    }
    return scale(a, 0.5);
}

// The points of a ring in the plane through o spanned by the unit vectors u and v.
std::vector<gm_point> inPlane(const std::vector<std::pair<double, double>>& uv, gm_point o, gm_point u, gm_point v)
{
    std::vector<gm_point> p;
    for (const auto& [a, b] : uv) {
        p.push_back(add(o, add(scale(u, a), scale(v, b))));
    }
    return p;
}

// Checks a fill against its outline: the faces are fans from their first corners (so that every
// reader of polyfaces draws them right), lie in the outline's plane, cover its area,
// carry every outline edge once in pen and every other edge in 99 on both faces beside it.
void expectFill(const std::vector<gm_point>& outline, const TestModel& m, uint16_t pen, const char* what)
{
    const gm_point area = vectorArea(outline);
    const double total = std::sqrt(dot(area, area));
    // The normal takes its sense from the outline, so a reversed outline expects reversed faces.
    // The outline must have some area, or this divides by zero.
    const gm_point n = scale(area, 1 / total);
    double covered = 0;
    std::map<std::pair<int, int>, std::vector<uint16_t>> edges;
    auto indexOf = [&](const gm_point& p) {
        for (size_t k = 0; k < outline.size(); ++k) {
            // dist2 is a squared distance, so corners match within 1e-8.
            if (dist2(p, outline[k]) < 1e-16) {
                return static_cast<int>(k);
            }
        }
        return -1;
    };
    for (const TestFace& f : facesOf(m)) {
        const gm_point fa = vectorArea(f.corners);
        covered += std::sqrt(dot(fa, fa));
        // With every face turned the same way, no face can cancel another, and the plain sum of
        // areas can be compared with the outline's.
        EXPECT_GT(dot(fa, n), 0) << what << ": a face turned over";
        const size_t c = f.corners.size();
        for (size_t k = 0; k < c; ++k) {
            const gm_point a = f.corners[k], b = f.corners[(k + 1) % c];
            EXPECT_NEAR(0, dot(sub(a, outline[0]), n), 1e-9) << what << ": off the plane";
            // Corners 0, k and k + 1 form one triangle of the fan, and none of them may turn
            // against the outline's normal.
            if (k >= 1 && k + 1 < c) {
                const gm_point o = f.corners[0];
                EXPECT_GE(dot(cross(sub(a, o), sub(b, o)), n), -1e-12) << what << ": not a fan from its first corner";
            }
            const int ia = indexOf(a), ib = indexOf(b);
            ASSERT_GE(ia, 0) << what;
            ASSERT_GE(ib, 0) << what;
            // Neighbouring faces run along a shared edge in opposite directions. Putting the
            // smaller index first brings both pens together under one key.
            edges[{std::min(ia, ib), std::max(ia, ib)}].push_back(f.pens[k]);
        }
    }
    EXPECT_NEAR(total, covered, 1e-9 * std::max(1.0, total)) << what;
    const int count = static_cast<int>(outline.size());
    for (const auto& [key, pens] : edges) {
        // Outline edges join consecutive corners, or the last with the first: with six corners
        // that is 0-1 up to 4-5, and 0-5.
        const bool outlineEdge = key.second == key.first + 1 || (key.first == 0 && key.second == count - 1);
        if (outlineEdge) {
            // Comparing the whole list also checks the count: an outline edge belongs to one face,
            // an inner edge to two.
            EXPECT_EQ(std::vector<uint16_t>{pen}, pens) << what << " edge " << key.first << "-" << key.second;
        } else {
            EXPECT_EQ((std::vector<uint16_t>{99, 99}), pens) << what << " edge " << key.first << "-" << key.second;
        }
    }
}

} // namespace

TEST(GmPlineFill, SmallOutlines)
{
    TestModel square;
    const std::vector<gm_point> closed{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    ASSERT_EQ(0, gm_pline_fill_faces(arrayOf(closed), &square.m, 4));
    const std::vector<TestFace> faces = facesOf(square);
    ASSERT_EQ(1u, faces.size());
    // Five points go in with the first repeated at the end, and four corners come out, so the
    // repeat does not become a corner.
    EXPECT_EQ(4u, faces[0].corners.size());
    expectFill({closed.begin(), closed.end() - 1}, square, 4, "square");

    TestModel triangle;
    const std::vector<gm_point> three{{0, 0, 5}, {1, 0, 6}, {1, 1, 7}};
    // This outline does not repeat its first point and is filled all the same; the triangle keeps
    // its corners and their order exactly.
    ASSERT_EQ(0, gm_pline_fill_faces(arrayOf(three), &triangle.m, 3));
    ASSERT_EQ(3, triangle.m.count);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(3, triangle.pen(i));
        EXPECT_TRUE(pointExact(triangle.pointAt(i), three[i]));
    }

    TestModel two;
    EXPECT_EQ(-1, gm_pline_fill_faces(arrayOf({{0, 0, 0}, {1, 0, 0}}), &two.m, 3));
    // Without the closing repeat only two points are left, so this is refused like the case above
    // and the model stays empty.
    EXPECT_EQ(-1, gm_pline_fill_faces(arrayOf({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}), &two.m, 3));
    EXPECT_EQ(0, two.m.count);
}

TEST(GmPlineFill, ConcaveOutlineInATiltedPlane)
{
    // u and v are perpendicular and of unit length (0.36 + 0.64 = 1), so the L keeps its shape and
    // its area of 3.
    const gm_point o{3, -2, 4}, u{0.6, 0.8, 0}, v{0, 0, 1};
    const std::vector<gm_point> ell = inPlane({{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}}, o, u, v);
    TestModel m;
    ASSERT_EQ(0, gm_pline_fill_faces(arrayOf(ell), &m.m, 6));
    // The only inward corner is (1, 1), and one cut from it is enough for two convex faces.
    EXPECT_EQ(2u, facesOf(m).size());
    expectFill(ell, m, 6, "L in a vertical plane");
    std::vector<gm_point> reversed(ell.rbegin(), ell.rend());
    TestModel back;
    ASSERT_EQ(0, gm_pline_fill_faces(arrayOf(reversed), &back.m, 6));
    expectFill(reversed, back, 6, "L given clockwise");
}

TEST(GmPlineFill, RandomStarOutlinesInRandomPlanesAreCoveredExactly)
{
    std::mt19937 rng(108);
    std::uniform_real_distribution<double> r(0.3, 2.0), c(-10, 10), d(-1, 1);
    for (int round = 0; round < 60; ++round) {
        gm_point n{d(rng), d(rng), d(rng)};
        // A vector shorter than 0.1 gives a poor direction, so the round is skipped.
        if (dot(n, n) < 0.01) {
            continue;
        }
        gm_vector_normalize(&n);
        if (round % 3 == 0) {
            n = {0, 0, 1}; // outlines in the plan as well
        }
        gm_point u, v;
        gm_vector_default_normal(&n, &u);
        // This makes u, v and n right-handed, so rising angles run counter-clockwise seen from the
        // tip of n.
        v = cross(n, u);
        // Gives 4 to 17 corners.
        const int count = 4 + static_cast<int>(rng() % 14);
        std::vector<std::pair<double, double>> uv;
        for (int k = 0; k < count; ++k) {
            // The angles only rise and the radius stays at 0.3 or more, so the outline can be
            // concave but never crosses itself.
            const double a = GM_2PI * k / count, radius = r(rng);
            uv.emplace_back(radius * std::cos(a), radius * std::sin(a));
        }
        const gm_point o = round % 3 == 0 ? gm_point{c(rng), c(rng), 0} : gm_point{c(rng), c(rng), c(rng)};
        const std::vector<gm_point> star = inPlane(uv, o, u, v);
        TestModel m;
        ASSERT_EQ(0, gm_pline_fill_faces(arrayOf(star), &m.m, 2)) << "round " << round;
        expectFill(star, m, 2, ("round " + std::to_string(round)).c_str());
    }
}
