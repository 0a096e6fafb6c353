// Models between coordinate systems by node role, and their bounding boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

gm_cs scaledAxes(double f)
{
    gm_cs cs;
    gm_cs_identity(&cs);
    cs.m[0] = cs.m[5] = cs.m[10] = f;
    return cs;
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
        gm_point lo{7, 7, 7}, hi{7, 7, 7};
        EXPECT_EQ(-1, gm_model_get_bounding_box(&m.m, &lo, &hi));
        EXPECT_TRUE(pointExact(lo, {7, 7, 7}));
    }
    {
        TestModel m; // bounding-box nodes are skipped; a quarter arc gives its own extent
        const gm_point big{100, 100, 100}, c{0, 0, 0}, n{0, 0, 1}, s{1, 0, 0}, e{0, 1, 0};
        gm_model_append_node3(&m.m, GMNODE_BBOX_MAX, 0, &big);
        gm_arc(&m.m, 1, &c, &n, &s, &e);
        gm_point lo, hi;
        ASSERT_EQ(0, gm_model_get_bounding_box(&m.m, &lo, &hi));
        EXPECT_TRUE(pointNear(lo, {0, 0, 0}, 1e-9));
        EXPECT_TRUE(pointNear(hi, {1, 1, 0}, 1e-9));
    }
}
