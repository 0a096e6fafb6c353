// Curves: their nodes, reading them into points (arcs through their arc points, a flat arc refused),
// their generator handler (lines, arcs and pens, closing lines, filled outlines and faces, damaged
// curves) and curves in every generator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/polygon/gm_point_array.h"
#include "geometry/curves/gm_curve.h"
#include "geometry/generators/gm_gen_curve.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

constexpr double kStep = GM_2PI / 32;

// A curve: header, start (0, 0), mid (4, 0) pen 3, arc point (6, 2) pen 9, end (4, 4) pen 5.
// The arc through (4, 0), (6, 2), (4, 4) is the right half of the circle about (4, 2) of radius 2.
void buildCurve(TestModel& m, uint16_t flags)
{
    const gm_point a{0, 0, 0}, b{4, 0, 0}, c{6, 2, 0}, d{4, 4, 0};
    ASSERT_EQ(0, gm_curve_startpoint(&m.m, 2, &a, flags));
    ASSERT_EQ(0, gm_curve_midpoint(&m.m, 3, &b));
    ASSERT_EQ(0, gm_curve_arcpoint(&m.m, 9, &c));
    ASSERT_EQ(0, gm_curve_endpoint(&m.m, 5, &d));
}

} // namespace

TEST(GmCurve, BuildersWriteHeaderAndPoints)
{
    TestModel m;
    buildCurve(m, GM_CURVE_CLOSED | GM_CURVE_FILLED);
    ASSERT_EQ(5, m.m.count);
    const uint16_t types[] = {2070, 2071, 2072, 2073, 2074}, pens[] = {3, 2, 3, 9, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(types[i], m.type(i));
        EXPECT_EQ(pens[i], m.pen(i));
    }
    EXPECT_TRUE(pointExact(m.pointAt(0), {0, 0, 0}));
    EXPECT_TRUE(pointExact(m.pointAt(3), {6, 2, 0}));
}

TEST(GmCurve, PointsFollowTheArcThroughItsArcPoint)
{
    TestModel m;
    buildCurve(m, GM_CURVE_FILLED);
    int index = 0;
    CGmPointArray pts;
    uint16_t flags = 0;
    ASSERT_TRUE(gm_curve_to_points(&m.m, &index, kStep, &pts, &flags));
    EXPECT_EQ(5, index);
    EXPECT_EQ(GM_CURVE_FILLED, flags);
    // Start, mid, the half circle's inner points at the step, end.
    const int inner = 16 - 1;
    ASSERT_EQ(3 + inner, pts.length());
    EXPECT_TRUE(pointNear(pts[0], {0, 0, 0}));
    EXPECT_TRUE(pointNear(pts[1], {4, 0, 0}));
    EXPECT_TRUE(pointNear(pts[pts.length() - 1], {4, 4, 0}));
    const gm_point centre{4, 2, 0};
    for (int k = 2; k < pts.length() - 1; ++k) {
        const gm_point p = pts[k];
        EXPECT_NEAR(2.0, gm_distance(&p, &centre), 1e-9);
        EXPECT_GT(p.x, 4.0); // the half through (6, 2)
    }

    // A small step gives an arc of far more points than a generator's step: none is cut off.
    index = 0;
    ASSERT_TRUE(gm_curve_to_points(&m.m, &index, 0.002, &pts, &flags));
    EXPECT_EQ(3 + static_cast<int>(std::ceil(GM_PI / 0.002 - 0.01)) - 1, pts.length());
    EXPECT_TRUE(pointNear(pts[pts.length() - 2], {4, 4, 0}, 0.01));
}

TEST(GmCurve, ReadingFailsForAFlatArcAndADamagedCurve)
{
    TestModel flat;
    const gm_point a{0, 0, 0}, b{2, 0, 0}, c{4, 0, 0};
    gm_curve_startpoint(&flat.m, 1, &a, 0);
    gm_curve_arcpoint(&flat.m, 1, &b);
    gm_curve_endpoint(&flat.m, 1, &c);
    CGmPointArray pts;
    uint16_t flags = 7;
    int index = 0;
    EXPECT_FALSE(gm_curve_to_points(&flat.m, &index, kStep, &pts, &flags));
    EXPECT_EQ(0, pts.length());
    EXPECT_EQ(0, flags);

    // No end point: the read runs out of nodes; a header followed by something else fails at once.
    TestModel cut;
    gm_curve_startpoint(&cut.m, 1, &a, 0);
    gm_curve_midpoint(&cut.m, 1, &b);
    gm_curve_midpoint(&cut.m, 1, &c);
    index = 0;
    EXPECT_FALSE(gm_curve_to_points(&cut.m, &index, kStep, &pts, &flags));
    EXPECT_EQ(4, index);
    EXPECT_EQ(0, pts.length());
    index = 2;
    EXPECT_FALSE(gm_curve_to_points(&cut.m, &index, kStep, &pts, &flags));
    EXPECT_EQ(3, index);
    EXPECT_FALSE(gm_curve_to_points(nullptr, &index, kStep, &pts, &flags));
}

TEST(GmCurve, GeneratesLinesAndArcsWithThePensOfTheirPoints)
{
    TestModel src, dst;
    buildCurve(src, 0);
    int index = 0;
    ASSERT_EQ(0, gm_curve_generate(&src.m, &index, &dst.m, kStep, 0));
    EXPECT_EQ(5, index);
    // Line (0,0)-(4,0) in the start's pen, then the arc in the mid point's pen.
    ASSERT_EQ(6, dst.m.count);
    EXPECT_EQ(GMNODE_PLINE_STARTPOINT, dst.type(0));
    EXPECT_EQ(2, dst.pen(0));
    EXPECT_TRUE(pointExact(dst.pointAt(1), {4, 0, 0}));
    EXPECT_EQ(GMNODE_ARC_CENTER, dst.type(2));
    EXPECT_EQ(3, dst.pen(2));
    EXPECT_TRUE(pointNear(dst.pointAt(2), {4, 2, 0}));
    EXPECT_NEAR(GM_PI, dst.at(5).y - dst.at(5).x, 1e-9);

    // Closed: a closing line (4,4)-(0,0); the pen after an arc is that of the point the arc ends at.
    TestModel closed, out;
    buildCurve(closed, GM_CURVE_CLOSED);
    index = 0;
    ASSERT_EQ(0, gm_curve_generate(&closed.m, &index, &out.m, kStep, 0));
    ASSERT_EQ(8, out.m.count);
    EXPECT_EQ(5, out.pen(6));
    EXPECT_TRUE(pointExact(out.pointAt(6), {4, 4, 0}));
    EXPECT_TRUE(pointExact(out.pointAt(7), {0, 0, 0}));

    // Read from its start point, the same curve is open and 1 node shorter.
    TestModel fromStart;
    index = 1;
    ASSERT_EQ(0, gm_curve_generate(&closed.m, &index, &fromStart.m, kStep, 0));
    EXPECT_EQ(6, fromStart.m.count);
    index = 0;
    EXPECT_EQ(0, gm_curve_generate(&closed.m, &index, nullptr, kStep, 0));
    EXPECT_EQ(1, index);
}

TEST(GmCurve, FilledCurveBecomesAClosedOutlineOrFaces)
{
    TestModel src, outline, faces;
    buildCurve(src, GM_CURVE_FILLED | GM_CURVE_CLOSED);
    int index = 0;
    ASSERT_EQ(0, gm_curve_generate(&src.m, &index, &outline.m, kStep, 0));
    EXPECT_EQ(5, index);
    ASSERT_EQ(18, outline.m.count);
    EXPECT_EQ(GMNODE_PLINE_STARTPOINT, outline.type(0));
    EXPECT_EQ(2, outline.pen(0));
    EXPECT_EQ(GMNODE_PLINE_ENDPOINT, outline.type(17));
    EXPECT_EQ(0x300, outline.pen(17));

    index = 0;
    ASSERT_EQ(0, gm_curve_generate(&src.m, &index, &faces.m, kStep, 1));
    EXPECT_GT(countType(faces, GMNODE_PFACE_STARTPOINT), 0);
    EXPECT_EQ(0, countType(faces, GMNODE_PLINE_STARTPOINT));
}

TEST(GmCurve, DamagedCurvesFail)
{
    const gm_point a{0, 0, 0}, b{2, 0, 0};
    TestModel noEnd, out;
    gm_curve_startpoint(&noEnd.m, 1, &a, 0);
    gm_curve_midpoint(&noEnd.m, 1, &b);
    int index = 0;
    EXPECT_EQ(-1, gm_curve_generate(&noEnd.m, &index, &out.m, kStep, 0));
    EXPECT_EQ(3, index);

    TestModel noStart;
    gm_curve_startpoint(&noStart.m, 1, &a, 0);
    gm_node mid;
    gm_node_init(&mid, GMNODE_CURVE_MIDPOINT, 1, 1, 1, 1);
    gm_model_update_node(&noStart.m, 1, &mid);
    gm_curve_endpoint(&noStart.m, 1, &b);
    index = 0;
    EXPECT_EQ(-1, gm_curve_generate(&noStart.m, &index, &out.m, kStep, 0));
    EXPECT_EQ(1, index);
    index = 5;
    EXPECT_EQ(-1, gm_curve_generate(&noStart.m, &index, &out.m, kStep, 0));
}

TEST(GmCurve, EveryGeneratorDrawsCurves)
{
    TestModel src;
    buildCurve(src, GM_CURVE_CLOSED);
    TestModel filled;
    buildCurve(filled, GM_CURVE_CLOSED | GM_CURVE_FILLED);
    gm_eyeinfo eye;
    const gm_point down{0, 0, -1};
    gm_eyeinfo_init(&eye, &down, nullptr);

    TestModel faces, meshes, surfaces, dxf, edges, selfHidden;
    ASSERT_EQ(0, gm_model_create_facemodel(&src.m, &faces.m, 0));
    ASSERT_EQ(0, gm_model_create_meshmodel(&src.m, &meshes.m, 0));
    ASSERT_EQ(0, gm_model_create_surfacemodel(&src.m, &surfaces.m, 0));
    ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &dxf.m, 0));
    ASSERT_EQ(0, gm_model_create_edgepic(&src.m, &eye, &edges.m, 0));
    ASSERT_EQ(0, gm_model_create_selfhided_edgepic(&src.m, &eye, &selfHidden.m, 0, 99));
    for (const TestModel* m : {&faces, &meshes, &surfaces, &dxf, &edges, &selfHidden}) {
        EXPECT_EQ(2, countType(*m, GMNODE_PLINE_STARTPOINT));
        EXPECT_EQ(1, countType(*m, GMNODE_ARC_CENTER));
    }

    // A filling DXF model fills a filled curve with faces; without the flag it is a closed outline.
    TestModel filledDxf, outlineDxf;
    ASSERT_EQ(0, gm_model_create_dxfmodel(&filled.m, &filledDxf.m, GM_GEN_FILL));
    EXPECT_GT(countType(filledDxf, GMNODE_PFACE_STARTPOINT), 0);
    ASSERT_EQ(0, gm_model_create_dxfmodel(&filled.m, &outlineDxf.m, 0));
    EXPECT_EQ(1, countType(outlineDxf, GMNODE_PLINE_STARTPOINT));
}

TEST(GmCurve, CurveWithoutItsEndPointIsADamagedRun)
{
    TestModel src, faces;
    const gm_point a{0, 0, 0}, b{2, 0, 0}, c{9, 9, 0};
    gm_curve_startpoint(&src.m, 1, &a, 0);
    gm_curve_midpoint(&src.m, 1, &b);
    gm_line(&faces.m, 4, &a, &c);
    EXPECT_EQ(-1, gm_model_create_facemodel(&src.m, &faces.m, 0));
    EXPECT_EQ(2, faces.m.count); // the target as it was
}
