// The eye and hidden-line classes: defaults, copies, and one hide driven through the class.
#include <gtest/gtest.h>

#include "geometry/classes/gm_eye_hide.h"
#include "geometry/classes/gm_namespace.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

// Checks the defaults and copies of the eye and hide classes, then takes one hide through its
// whole course. The hide's status is -1 before set-up, 0 once setEdgepicToHide has accepted a line
// picture, and 1 when the hide has ended. Faces are hidden against only after that set-up, and the
// result can be fetched once.
TEST(GmEyeClass, DefaultsAndCopies)
{
    const CGmEye eye;
    EXPECT_TRUE(pointExact(eye.dir(), {0, 0, -1}));
    EXPECT_TRUE(pointExact(eye.normal(), {0, 1, 0}));
    CGmEye side;
    side.set(CGmVector(1, 0, 0));
    EXPECT_TRUE(pointNear(side.normal(), {0, 0, 1}));
    CGmEye copy(side);
    EXPECT_TRUE(pointNear(copy.normal(), {0, 0, 1}));
    copy = static_cast<const gm_eyeinfo*>(eye);
    EXPECT_TRUE(pointExact(copy.normal(), {0, 1, 0}));
    // The given up direction leans along the view; only its part across the view, (0, 1, 0),
    // remains.
    side.set(CGmVector(0, 0, -1), CGmVector(0, 1, 1));
    EXPECT_TRUE(pointNear(side.normal(), {0, 1, 0}));
    const CGmVector toEye = eye.posInCs(CGmCoordSystem());
    EXPECT_TRUE(pointNear(toEye, {0, 0, 1}));
}

TEST(GmHideClass, DefaultsAndTheUnsetState)
{
    CGmHide hide;
    EXPECT_EQ(-1, hide.status());
    EXPECT_TRUE(pointExact(hide.eyeDirection(), {0, 0, -1}));
    // For the same view direction a default hide has another normal than a default eye, which has
    // (0, 1, 0).
    EXPECT_TRUE(pointNear(hide.eye().normal(), {1, 0, 0}));
    short lt, res;
    double t1, t2;
    hide.getOptions(lt, res, t1, t2);
    short dlt, dres;
    double d1, d2;
    Gm::getDefaultHideOptions(dlt, dres, d1, d2);
    EXPECT_EQ(dlt, lt);
    EXPECT_EQ(dres, res);
    TestModel out, faces;
    EXPECT_EQ(-1, hide.getResult(&out.m));
    EXPECT_EQ(0, out.m.count);
    EXPECT_EQ(-1, hide.hideWith(&faces.m));
    EXPECT_EQ(-1, hide.status());
    EXPECT_FALSE(hide.setEdgepicToHide(&out.m)); // no line to hide
}

TEST(GmHideClass, OneHideThroughTheClass)
{
    CGmHide hide;
    hide.setEyeDirection(CGmVector(0, 0, -1));
    hide.changeHiddenLinetype(60); // before the set-up: only the stored option changes
    TestModel pic, faces, out;
    // The line runs 10 below a face covering x from -50 to 50. Seen along -Z, its middle is behind
    // the face and its two ends stay visible.
    const gm_point a{-100, 0, -10}, b{100, 0, -10};
    gm_line(&pic.m, 5, &a, &b);
    const gm_point c1{-50, -50, 0}, c2{50, -50, 0}, c3{50, 50, 0}, c4{-50, 50, 0};
    gm_hideface_quad(&faces.m, &c1, &c2, &c3, &c4, &hide.eye());
    ASSERT_TRUE(hide.setEdgepicToHide(&pic.m));
    EXPECT_EQ(0, hide.status());
    hide.initShadow(&faces.m);
    EXPECT_EQ(1, hide.hideWith(&faces.m));
    EXPECT_EQ(1, hide.getResult(&out.m));
    bool sawHidden = false;
    for (int i = 0; i < out.m.count; ++i) {
        // The line was drawn with pen 5, so a start point with pen 60 must come from a hidden
        // piece.
        sawHidden |= out.type(i) == GMNODE_PLINE_STARTPOINT && out.pen(i) == 60;
    }
    EXPECT_TRUE(sawHidden);
    EXPECT_EQ(-1, hide.getResult(&out.m)); // the hide has ended
    EXPECT_EQ(1, hide.status());
}

TEST(GmHideClass, AssignmentChangesNothingAndACopyStartsFresh)
{
    CGmHide running;
    TestModel pic;
    const gm_point a{0, 0, 0}, b{1, 0, 0};
    gm_line(&pic.m, 5, &a, &b);
    running.setOptions(99, 24, 0.5, 0.25);
    running.setEyeDirection(CGmVector(1, 0, 0));
    ASSERT_TRUE(running.setEdgepicToHide(&pic.m));
    CGmHide other;
    // Direction, options and running state all stay behind; the target keeps its own defaults.
    other = running;
    EXPECT_EQ(-1, other.status());
    EXPECT_TRUE(pointExact(other.eyeDirection(), {0, 0, -1}));
    CGmHide copy(running);
    EXPECT_EQ(-1, copy.status());
    EXPECT_TRUE(pointExact(copy.eyeDirection(), {0, 0, -1}));
    short lt, res;
    double t1, t2;
    // The source must keep its options after being assigned from and copied.
    running.getOptions(lt, res, t1, t2);
    EXPECT_EQ(99, lt);
    EXPECT_EQ(24, res);
    ASSERT_TRUE(running.setEdgepicToHide(&pic.m)); // a second set-up discards the first context
    EXPECT_EQ(0, running.status());
}
