// Models between coordinate systems by node role, and their bounding boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/polygon/gm_poly.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/registry/gm_model_scale.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Builds small node models with the element functions or by appending single nodes, runs one
// operation on the whole model (change of coordinate system, bounding box, move, scale or mirror)
// and checks the nodes by index. The indices follow from the append order: a box and an arc take
// four nodes, a circle three and a line two, so an element put in front shifts the expected
// positions after it. The helpers supply equally scaled axes and the sampled points of an arc.
gm_cs scaledAxes(double f)
{
    gm_cs cs;
    gm_cs_identity(&cs);
    cs.m[0] = cs.m[5] = cs.m[10] = f;
    return cs;
}

// The points of the arc run at index, 5 degrees apart.
std::vector<gm_point> arcPoints(const TestModel& m, int index)
{
    const gm_point c = m.pointAt(index), n = m.pointAt(index + 1), axis = m.pointAt(index + 2);
    const NodeView par = m.at(index + 3);
    // At 5 degrees a full turn takes 360 / 5 + 1 = 73 points, so 80 leave room; the vector is then
    // cut to the count returned.
    std::vector<gm_point> pts(80);
    const int k = gm_poly_ellipse_nmax(&c, &n, &axis, par.x, par.y, par.z, 0.0872664626, pts.data(), 80);
    pts.resize(k);
    return pts;
}

} // namespace

TEST(GmModelTrans, PointsMoveDirectionsTurnAndSizesStay)
{
    TestModel m;
    const gm_point p{1, 2, 3}, d{1, 0, 0};
    gm_model_append_node3(&m.m, GMNODE_PLINE_STARTPOINT, 5, &p);
    gm_model_append_node3(&m.m, GMNODE_TXT_DIR, 0, &d);
    gm_model_append_node3(&m.m, GMNODE_BOX_LWH, 0, &p);
    gm_model_append_node3(&m.m, 502, 0, &d); // hiding-face records are moved by the views, not here
    gm_cs cs;
    const gm_point o{10, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, x{1, 0, 0};
    // Shifted by 10 along x and not turned: a point's x becomes 1 - 10 = -9, while a direction has
    // to come out unchanged.
    gm_cs_init(&cs, &o, &x, &y, &z);
    ASSERT_EQ(0, gm_model_trans_to_cs(&m.m, &cs));
    EXPECT_TRUE(pointNear(m.pointAt(0), {-9, 2, 3}));
    EXPECT_TRUE(pointNear(m.pointAt(1), {1, 0, 0}));
    EXPECT_TRUE(pointExact(m.pointAt(2), p));
    EXPECT_TRUE(pointExact(m.pointAt(3), d));
    ASSERT_EQ(0, gm_model_trans_from_cs(&m.m, &cs));
    EXPECT_TRUE(pointNear(m.pointAt(0), p));
}

TEST(GmModelTrans, CircleRadiusFollowsTheScaleAndTheNormalStaysUnit)
{
    TestModel m;
    const gm_point c{1, 1, 0}, n{0, 0, 1};
    ASSERT_EQ(0, gm_circle(&m.m, 3, &c, &n, 2.0));
    // The radius sits in x of the circle's third node and goes from 2 to 2 * 3 = 6. A normal
    // scaled like a point would end with length 3.
    const gm_cs cs = scaledAxes(3);
    gm_model_trans_from_cs(&m.m, &cs);
    EXPECT_NEAR(6.0, m.at(2).x, 1e-12);
    EXPECT_TRUE(pointNear(m.pointAt(0), {3, 3, 0}));
    EXPECT_TRUE(pointNear(m.pointAt(1), n));
}

TEST(GmModelTrans, ArcUnderUnequalScaleBecomesAnEllipse)
{
    TestModel m;
    const gm_point c{0, 0, 0}, n{0, 0, 1}, s{1, 0, 0}, e{0, 1, 0};
    ASSERT_EQ(0, gm_arc(&m.m, 1, &c, &n, &s, &e));
    gm_cs cs = scaledAxes(1);
    cs.m[0] = 2; // x doubles
    gm_model_trans_from_cs(&m.m, &cs);
    // The half axes are now 2 along x and 1 along y. The third node holds the long one as a
    // vector, z of the fourth the ratio 1 / 2.
    EXPECT_TRUE(pointNear(m.pointAt(2), {2, 0, 0}));
    EXPECT_NEAR(0.5, m.at(3).z, 1e-12);
}

TEST(GmModelTrans, BoundingBoxOfElements)
{
    {
        TestModel m;
        const gm_point c{0, 0, 0}, n{0, 0, 1};
        gm_circle(&m.m, 1, &c, &n, 1.0);
        gm_point lo, hi;
        ASSERT_EQ(0, gm_model_get_bounding_box(&m.m, &lo, &hi));
        EXPECT_TRUE(pointNear(lo, {-1, -1, 0}));
        EXPECT_TRUE(pointNear(hi, {1, 1, 0}));
    }
    {
        TestModel m; // a solid alone contributes nothing
        const gm_point p{1, 1, 1};
        gm_model_append_node3(&m.m, GMNODE_BOX_CENTER, 1, &p);
        gm_model_append_node3(&m.m, GMNODE_BOX_DIRECTION, 0, &p);
        // The sevens show that a failing call leaves the corner as it was.
        gm_point lo{7, 7, 7}, hi{7, 7, 7};
        EXPECT_EQ(-1, gm_model_get_bounding_box(&m.m, &lo, &hi));
        EXPECT_TRUE(pointExact(lo, {7, 7, 7}));
    }
    {
        TestModel m; // bounding-box nodes are skipped; a quarter arc gives its own extent
        const gm_point big{100, 100, 100}, c{0, 0, 0}, n{0, 0, 1}, s{1, 0, 0}, e{0, 1, 0};
        gm_model_append_node3(&m.m, GMNODE_BBOX_MAX, 0, &big);
        gm_arc(&m.m, 1, &c, &n, &s, &e);
        // Counting the bounding-box node would raise the upper corner to 100; taking the full
        // circle would pull the lower one to -1.
        gm_point lo, hi;
        ASSERT_EQ(0, gm_model_get_bounding_box(&m.m, &lo, &hi));
        EXPECT_TRUE(pointNear(lo, {0, 0, 0}, 1e-9));
        EXPECT_TRUE(pointNear(hi, {1, 1, 0}, 1e-9));
    }
}

TEST(GmModelMove, PointsAndCentresMoveDirectionsStay)
{
    TestModel m;
    const gm_point c{1, 2, 3}, x{1, 0, 0}, z{0, 0, 1}, s{2, 2, 3}, e{1, 3, 3};
    ASSERT_EQ(0, gm_box(&m.m, &c, &x, &z, 2, 2, 2, 1, 0));
    ASSERT_EQ(0, gm_arc(&m.m, 1, &c, &z, &s, &e));
    ASSERT_EQ(0, gm_circle(&m.m, 1, &c, &z, 1.0));
    for (uint16_t t : {501, 502, 503, 504, 505}) {
        gm_model_append_node3(&m.m, t, 0, &c);
    }
    gm_model_append_node3(&m.m, GMNODE_PFACE_NORMAL, 0, &z);
    // Taken before the move, since it supplies the expected positions.
    TestModel before;
    gm_model_append_model(&before.m, &m.m);
    ASSERT_EQ(0, gm_model_move(&m.m, 10, 20, 30));
    const gm_point offset{10, 20, 30};
    // box centre, arc centre, circle centre and the hiding-face points and boxes move.
    const int moved[] = {0, 4, 8, 11, 13, 14, 15};
    // Node 12, type 502, stays. So does the arc's axis at node 6, which is relative to the centre:
    // {2, 2, 3} - {1, 2, 3} = {1, 0, 0}.
    for (int i = 0; i < m.m.count; ++i) {
        bool moves = false;
        for (int k : moved) {
            moves = moves || k == i;
        }
        const gm_point want = moves ? gmv::add(before.pointAt(i), offset) : before.pointAt(i);
        EXPECT_TRUE(pointExact(m.pointAt(i), want)) << "node " << i << " type " << m.type(i);
    }
}

TEST(GmModelScale, EveryRoleFollowsTheFactors)
{
    TestModel m;
    const gm_point o{0, 0, 0}, x{1, 0, 0}, z{0, 0, 1}, y{0, 1, 0}, p{1, 1, 1};
    ASSERT_EQ(0, gm_arc(&m.m, 1, &o, &z, &x, &y));                    // 0..3
    ASSERT_EQ(0, gm_box(&m.m, &p, &x, &z, 4, 2, 1, 1, 0));            // 4..7
    ASSERT_EQ(0, gm_line(&m.m, 1, &o, &p));                           // 8, 9
    gm_model_append_node3(&m.m, GMNODE_TXT_DIR, 0, &x);               // 10
    gm_model_append_node3(&m.m, GMNODE_TORUS_P, 1, &p);               // 11: a torus
    gm_model_append_node3(&m.m, GMNODE_TORUS_NORMAL, 0, &z);          // 12
    const gm_point torusSize{2, 0.5, 0};
    gm_model_append_node3(&m.m, GMNODE_TORUS_DIM, 0, &torusSize);     // 13
    gm_model_append_node3(&m.m, GMNODE_BOX_LWH, 0, &p);               // 14: a size outside any run
    ASSERT_EQ(0, gm_model_scale(&m.m, 2, 1, 1));
    EXPECT_NEAR(0.5, m.at(3).z, 1e-12);                               // the arc is an ellipse now
    EXPECT_TRUE(pointNear(m.pointAt(2), {2, 0, 0}));
    EXPECT_TRUE(pointNear(m.pointAt(4), {2, 1, 1}));
    // The length lies along x, so only it grows: 4 * 2 = 8.
    EXPECT_TRUE(pointNear(m.pointAt(7), {8, 2, 1}));                  // through the box's own scale
    EXPECT_TRUE(pointNear(m.pointAt(5), x));
    EXPECT_TRUE(pointNear(m.pointAt(9), {2, 1, 1}));
    EXPECT_TRUE(pointNear(m.pointAt(10), {2, 0, 0}));                 // text vectors keep their new length
    EXPECT_TRUE(pointNear(m.pointAt(11), {2, 1, 1}));                 // through the torus's own scale:
    // The torus lies in the xy plane with factors 2 and 1; the smaller is 1, so both radii stay.
    EXPECT_TRUE(pointNear(m.pointAt(13), torusSize));                 // its radii by the smaller in-plane factor
    EXPECT_TRUE(pointExact(m.pointAt(14), p));
}

TEST(GmModelMirror, PolylinesAndArcsCoverTheMirroredRegion)
{
    TestModel m;
    const gm_point a{1, 2, 0}, b{3, -1, 2}, c{2, 1, 0}, n{0, 0.6, 0.8}, s{4, 1, 0}, e{2, 3, 0};
    ASSERT_EQ(0, gm_line(&m.m, 1, &a, &b));
    ASSERT_EQ(0, gm_arc(&m.m, 1, &c, &n, &s, &e));
    const std::vector<gm_point> before = arcPoints(m, 2);
    // The plane is x = 0 with a normal of length 3. Used as if it were a unit vector, it would
    // send x = 1 to 1 - 2 * 3 * 3 = -17 instead of -1.
    const gm_point planePoint{0, 0, 0}, planeNormal{3, 0, 0};
    ASSERT_EQ(0, gm_model_mirror(&m.m, &planePoint, &planeNormal));
    EXPECT_TRUE(pointNear(m.pointAt(0), {-1, 2, 0}));
    EXPECT_TRUE(pointNear(m.pointAt(1), {-3, -1, 2}));
    // The arc's normal is the mirror image negated, and its points are the mirrored points.
    EXPECT_TRUE(pointNear(m.pointAt(3), {0, -0.6, -0.8}));
    const std::vector<gm_point> after = arcPoints(m, 2);
    ASSERT_EQ(before.size(), after.size());
    // Comparing at the same k also fixes the order: the mirrored start is still the first point.
    // Mirroring alone reverses the sense of rotation, so the normal has to be negated.
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_TRUE(pointNear(after[k], {-before[k].x, before[k].y, before[k].z}, 1e-9)) << k;
    }
}

TEST(GmModelMirror, FaceNormalsTurnAndArcFacesExchangeTheirPens)
{
    TestModel m;
    const gm_point p{1, 1, 1}, up{0, 0, 1}, d{1, 0, 0};
    gm_model_append_node3(&m.m, GMNODE_ARCFACE_CENTER, 3, &p);
    gm_model_append_node3(&m.m, GMNODE_ARCFACE_NORMAL, 4, &up);
    gm_model_append_node3(&m.m, GMNODE_SECTORFACE_NORMAL, 0, &up);
    gm_model_append_node3(&m.m, GMNODE_BOX_DIRECTION, 7, &d);
    gm_model_append_node3(&m.m, GMNODE_CFACE_NORMAL, 0, &up);
    gm_model_append_node3(&m.m, GMNODE_BOX_LWH, 0, &p);
    const gm_point planePoint{0, 0, 0}, planeNormal{1, 0, 0};
    ASSERT_EQ(0, gm_model_mirror(&m.m, &planePoint, &planeNormal));
    EXPECT_EQ(4, m.pen(0));
    EXPECT_EQ(3, m.pen(1));
    EXPECT_TRUE(pointNear(m.pointAt(0), {-1, 1, 1}));
    // A mirror at x = 0 leaves {0, 0, 1} unchanged, so the minus sign comes from the extra turn
    // that arc and sector faces get.
    EXPECT_TRUE(pointNear(m.pointAt(1), {0, 0, -1}));
    EXPECT_TRUE(pointNear(m.pointAt(2), {0, 0, -1}));
    EXPECT_TRUE(pointNear(m.pointAt(3), {-1, 0, 0}));
    EXPECT_EQ(7, m.pen(3));
    EXPECT_TRUE(pointNear(m.pointAt(4), up)); // a circular face's normal is only mirrored
    EXPECT_TRUE(pointExact(m.pointAt(5), p));
    const gm_point zero{0, 0, 0};
    // A zero normal defines no plane. Node 1 still pointing down afterwards shows that the failing
    // call did not turn it again.
    EXPECT_EQ(-1, gm_model_mirror(&m.m, &planePoint, &zero));
    EXPECT_TRUE(pointNear(m.pointAt(1), {0, 0, -1}));
}
