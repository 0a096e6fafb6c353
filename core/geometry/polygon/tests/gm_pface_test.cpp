// Plane-face builders: the nodes each one appends and the circular face's refusals.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "geometry/polygon/gm_pface.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// One expected node: its type, its pen and its point, in the order in which the builders append
// them.
struct Want {
    uint16_t type, pen;
    gm_point p;
};

void expectNodes(const TestModel& m, const std::vector<Want>& want, const char* what)
{
    // This must be an ASSERT: it leaves the helper on a wrong count, so the loop never indexes
    // past the end of want. The calling test still goes on.
    ASSERT_EQ(m.m.count, static_cast<int>(want.size())) << what;
    for (int i = 0; i < m.m.count; ++i) {
        const Want& w = want[static_cast<size_t>(i)];
        EXPECT_EQ(m.type(i), w.type) << what << ", node " << i;
        EXPECT_EQ(m.pen(i), w.pen) << what << ", node " << i;
        EXPECT_TRUE(pointExact(m.pointAt(i), w.p)) << what << ", node " << i;
    }
}

// No coordinate value appears in two of these points, so a swapped or repeated corner cannot pass
// unnoticed.
const gm_point kP1{1, 2, 3}, kP2{4, 5, 6}, kP3{7, 8, 9}, kP4{-1, -2, -3};

} // namespace

TEST(GmPface, PolyfaceBuildersAppendTheirCorners)
{
    TestModel tri, quad, corners;
    EXPECT_EQ(gm_pface_3(&tri.m, &kP1, 1, &kP2, 2, &kP3, 99), 0);
    // The type tells a corner's place in the face: 2001 opens it, 2002 continues it and 2003
    // closes it, so the four-cornered face below has two of 2002.
    expectNodes(tri, {{2001, 1, kP1}, {2002, 2, kP2}, {2003, 99, kP3}}, "gm_pface_3");
    EXPECT_EQ(gm_pface_4(&quad.m, &kP1, 1, &kP2, 2, &kP3, 3, &kP4, 4), 0);
    expectNodes(quad, {{2001, 1, kP1}, {2002, 2, kP2}, {2002, 3, kP3}, {2003, 4, kP4}}, "gm_pface_4");

    // Single corners append after what is there and check nothing.
    EXPECT_EQ(gm_pface_endpoint(&corners.m, &kP1, 5), 0);
    // The end point was appended before this start point on purpose; the order would be refused if
    // the builders checked it.
    EXPECT_EQ(gm_pface_startpoint(&corners.m, &kP2, 6), 0);
    EXPECT_EQ(gm_pface_midpoint(&corners.m, &kP3, 7), 0);
    EXPECT_EQ(gm_paface_startpoint(&corners.m, &kP1, 8), 0);
    EXPECT_EQ(gm_paface_midpoint(&corners.m, &kP2, 9), 0);
    // Takes no pen, so its node is expected with pen 0.
    EXPECT_EQ(gm_paface_arcpoint(&corners.m, &kP3), 0);
    EXPECT_EQ(gm_paface_endpoint(&corners.m, &kP4, 10), 0);
    expectNodes(corners,
                {{2003, 5, kP1},
                 {2001, 6, kP2},
                 {2002, 7, kP3},
                 {2051, 8, kP1},
                 {2052, 9, kP2},
                 {2053, 0, kP3},
                 {2054, 10, kP4}},
                "single corners");
}

TEST(GmPface, CircularFace)
{
    TestModel m;
    const gm_point centre{1, 1, 0}, normal{0, 0, 5};
    EXPECT_EQ(gm_cface(&m.m, &centre, &normal, 0.5, 2.0, 3, 4), 0);
    // The normal of length 5 is stored as the unit vector (0, 0, 1), and the third node holds the
    // radii as a point: inner 0.5 in x, outer 2.0 in y.
    expectNodes(m, {{2011, 3, centre}, {2012, 4, {0, 0, 1}}, {2013, 0, {0.5, 2.0, 0}}}, "annulus");

    TestModel disc;
    // With the refusal of 9e-6 below, this pins the limit: 1e-5 itself is still accepted.
    EXPECT_EQ(gm_cface(&disc.m, &centre, &normal, 0.0, 1e-5, 1, 1), 0) << "an outer radius of the tolerance is a disc";
    EXPECT_EQ(disc.m.count, 3);

    const gm_point zero{0, 0, 0};
    // The not-a-number rows matter because comparisons with NaN are false, so a plain test for
    // inner above outer would let them through.
    struct Case {
        double inner, outer;
        const gm_point* normal;
        const char* what;
    } refused[] = {
        {2.0, 1.0, &normal, "inner above outer"},
        {0.0, 9e-6, &normal, "outer below the point tolerance"},
        {0.0, 1.0, &zero, "no normal"},
        {std::numeric_limits<double>::quiet_NaN(), 1.0, &normal, "inner not a number"},
        {0.0, std::numeric_limits<double>::quiet_NaN(), &normal, "outer not a number"},
    };
    for (const Case& c : refused) {
        TestModel r;
        EXPECT_EQ(gm_cface(&r.m, &centre, c.normal, c.inner, c.outer, 1, 2), -1) << c.what;
        // A refusal must come before the first node is appended, or half a face would stay in the
        // model.
        EXPECT_EQ(r.m.count, 0) << c.what;
    }
}
