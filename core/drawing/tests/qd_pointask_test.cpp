// Asking the user for points through the real window: start, refusal, accept and cancel, the
// direction asking's angle steps, the refusal during an edit mode, and the settings.
#include "qd_pixel_control_test.h"
#include "qd_test_host.h"
#include "qd_test_support.h"

#include "drawing/editmode/qd_edit_move.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/pointask/qd_pointask.h"
#include "drawing/pointask/qd_pointask_settings.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using qdhost::TestHost;
using Codes = std::vector<int32_t>;

// The tests below share one control with a snap step of 1 and a line across it, settled and with
// its recorded calls dropped. So each list of codes a test compares holds only what the test
// itself caused.
class QdPointAsk : public qdtest::PixelControlTest {
protected:
    // The asserts inside setUpControl return only from that helper. The wrapper makes their
    // failure fatal here too, so no test body runs with a null h.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(setUpControl(true, true)); }

    // Fills the point list so that an asker that empties it shows.
    void setPointListForTest(const gm_point* points, int count)
    {
        // The old list goes first, so afterwards the control holds exactly the given points and a
        // size check is unambiguous.
        qdarray_release(&h->polylinePoints);
        for (int i = 0; i < count; ++i)
            qdarray_append(&h->polylinePoints, &points[i]);
    }
};

// A successful asking sends 131 at its start, 107 for the mouse move and 132 on the accepting
// click; Escape ends it with 133 in place of 132. Interaction mode 5 lasts only while the asking
// runs.
TEST_F(QdPointAsk, AClickAcceptsTheSnappedPointAndEscapeCancels)
{
    ASSERT_EQ(qd_point_ask_w(h, 0, L"Pick"), 0);
    EXPECT_EQ(h->interactionMode, 5);
    // This move supplies the 107 between start and accept. The helper strips moves only at the end
    // of the list, so this one stays in the comparison.
    host.move(h, 120, 80);
    host.leftClick(h, 120, 80);
    EXPECT_EQ(codesWithoutTrailingMoves(), (Codes{131, 107, 132}));
    EXPECT_EQ(h->interactionMode, 0);
    gm_point p{};
    qd_point_get_last(h, &p);
    // At one drawing unit a pixel and a snap step of 1, the plain world point of the pixel is
    // already the snapped one, so the test does no rounding itself.
    const gm_point expected = TestHost::worldAt(h, 120, 80);
    EXPECT_DOUBLE_EQ(p.x, expected.x);
    EXPECT_DOUBLE_EQ(p.y, expected.y);

    // Dropping the first asking's codes lets the second comparison begin at 131 again.
    host.clearCalls();
    // A null prompt text does not stop the asking from starting.
    ASSERT_EQ(qd_point_ask_w(h, 1, nullptr), 0);
    host.move(h, 60, 60);
    host.keyDown(h, VK_ESCAPE);
    EXPECT_EQ(codesWithoutTrailingMoves(), (Codes{131, 107, 133}));
    EXPECT_EQ(h->interactionMode, 0);
}

// An answer of 1 to code 131 stops the asking: the caller gets -1, the mode is back at 0, and
// neither an accept nor a cancel code follows the start code.
TEST_F(QdPointAsk, AHostThatRefusesTheStartGetsMinusOne)
{
    host.answer(131, 1);
    EXPECT_EQ(qd_point_ask_w(h, 0, L""), -1);
    EXPECT_EQ(h->interactionMode, 0);
    EXPECT_EQ(host.codes(), (Codes{131}));
}

// A running move (mode 1) has precedence: the asking returns -1 without sending 131 and leaves the
// move's state alone. The move must then still end on Escape as if nothing had been asked.
TEST_F(QdPointAsk, AskingDuringAnEditModeIsRefusedAndTheModeEndsCleanly)
{
    // The line runs from x 50 to 250 at y 100, so this pixel is its middle and the click selects
    // it for the move.
    host.leftClick(h, 150, 100);
    ASSERT_EQ(qd_selset_move(h), 0);
    // Calls still coming from the start of the move have to be in before the record is cleared, or
    // the later check for no codes at all would see them.
    host.settle();
    host.clearCalls();
    EXPECT_EQ(qd_point_ask_w(h, 0, L""), -1);
    EXPECT_EQ(h->interactionMode, 1);
    EXPECT_TRUE(host.codes().empty());
    const qd_object* o = qd_object_at_id(h, static_cast<uint32_t>(line), nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    // The moved object itself stays hidden as long as the mode runs; the refused asking must not
    // have shown it.
    EXPECT_TRUE(o->flags & QD_OBJ_HIDDEN);
    host.keyDown(h, VK_ESCAPE);
    // Releasing the mouse may bring a mouse move (107) after the cancel code.
    ASSERT_FALSE(host.codes().empty());
    EXPECT_EQ(host.codes().front(), 113);
    // The object is looked up afresh, as the end of the mode may have touched the object lists.
    o = qd_object_at_id(h, static_cast<uint32_t>(line), nullptr, nullptr);
    EXPECT_FALSE(o->flags & QD_OBJ_HIDDEN);
    // List 3 takes the feedback objects, and the cancelled move may leave none behind.
    EXPECT_EQ(h->objectLists[3].count, 0);
}

// Directions about the base at the pixel's centre; the cursor 30 degrees above the zero direction.
TEST_F(QdPointAsk, DirectionAskingSnapsToItsStepAndOrthoMakesSmallStepsFortyFive)
{
    // The base is taken from a pixel, so that the cursor offsets below can be given as pixels from
    // (200, 150).
    const gm_point base = TestHost::worldAt(h, 200, 150);
    const gm_point zero{1, 0, 0};
    // The cursor stands at atan(50 / 87), about 29.9 degrees. Step 5 gives 30. With ortho on, step
    // 5 becomes 45, and 29.9 lies above the half step of 22.5, so the result is 45. Step 20 is
    // left as it is even with ortho on: 29.9 / 20 is 1.49, which rounds down to 1 and gives 20.
    struct Case {
        int ortho;
        double step, expected;
    } cases[] = {{0, 5.0, 30.0}, {1, 5.0, 45.0}, {1, 20.0, 20.0}, {0, 20.0, 20.0}};
    for (const Case& c : cases) {
        // Both settings are written in every round, so no case depends on the one before it.
        qd_ortho_set_mode(h, c.ortho);
        qd_selset_rotate_set_fiistep(h, c.step);
        ASSERT_EQ(qd_point_ask_dir_w(h, 0, &base, &zero, L""), 0);
        // Pixel rows grow downwards, so subtracting 50 puts the cursor above the base.
        host.move(h, 200 + 87, 150 - 50);
        EXPECT_NEAR(qd_point_ask_angle_get(h), c.expected, 1e-9) << c.ortho << " " << c.step;
        gm_point p{};
        qd_point_get_last(h, &p);
        // The angle is worked out again from the point itself, in degrees, so the reported angle
        // and the last point cannot drift apart unnoticed.
        const double turned = std::atan2(p.y - base.y, p.x - base.x) * 57.29577951308238;
        EXPECT_NEAR(turned, c.expected, 1e-6);
        // Each round must end its asking, since the next one starts a new asking.
        host.keyDown(h, VK_ESCAPE);
    }
}

// Gives a copy of the control's point list, which can be compared without regard to later changes.
// The cast holds because the list's items are gm_point.
std::vector<gm_point> pointList(const qd_handle_type* h)
{
    std::vector<gm_point> out;
    for (int i = 0; i < h->polylinePoints.count; ++i)
        out.push_back(*static_cast<const gm_point*>(qdarray_at(&h->polylinePoints, i)));
    return out;
}

// Compares within 1e-9 on each axis. The checks do not stop the test, so the text tells which case
// of a loop failed.
void expectPoint(const gm_point& p, const gm_point& e, const char* what)
{
    EXPECT_NEAR(p.x, e.x, 1e-9) << what;
    EXPECT_NEAR(p.y, e.y, 1e-9) << what;
    EXPECT_NEAR(p.z, e.z, 1e-9) << what;
}

// The askers on a point list refuse too few points before anything starts.
TEST_F(QdPointAsk, TooFewPointsAreRefusedWithoutAStart)
{
    // An arc needs one point and a stretch three: the next test starts them with just these
    // counts. Here they get one fewer. A null list is refused even when the count says 3.
    const gm_point p[3] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    EXPECT_EQ(qd_point_ask_arc_w(h, 0, p, 0, &p[2], L""), -1);
    EXPECT_EQ(qd_point_ask_stretch_w(h, 0, p, 2, &p[1], L""), -1);
    EXPECT_EQ(qd_point_ask_marks_w(h, 0, 1, p, 0, L""), -1);
    EXPECT_EQ(qd_point_ask_stretch_w(h, 0, nullptr, 3, &p[1], L""), -1);
    // Neither a mode nor a start code may remain from the four calls, so the refusal comes before
    // the host is asked.
    EXPECT_EQ(h->interactionMode, 0);
    EXPECT_TRUE(host.codes().empty());
}

// Each asker starts its kind with its base and point list; a move and a click give the point.
TEST_F(QdPointAsk, ArcStretchMarksAndWindowRectangleAcceptTheClickedPoint)
{
    // Three points in one row, 100 pixels apart, so a base taken from the wrong one differs
    // clearly in x.
    const gm_point a = TestHost::worldAt(h, 100, 150), b = TestHost::worldAt(h, 200, 150),
                   c = TestHost::worldAt(h, 300, 150);
    const gm_point three[3] = {a, b, c};
    // A width other than 0 beforehand shows that the stretch asking clears it.
    h->polyline.width = 5.0;
    h->polyline.widthOn = 1;
    // The expected base and list length go with each start. For an arc on a list the base is the
    // list's last point: b both for the list {b} and for {a, b}. A length of 0 means that the
    // asker emptied the list.
    struct Case {
        const char* what;
        std::function<int()> start;
        int kind;
        gm_point base;
        size_t listed;
    } cases[] = {
        {"arc", [&] { return qd_point_ask_arc(h, &a, &c, "Arc"); }, 5, a, 0},
        {"arc_w one point", [&] { return qd_point_ask_arc_w(h, 0, &b, 1, &c, L"Arc"); }, 5, b, 0},
        {"arc_w", [&] { return qd_point_ask_arc_w(h, 0, three, 2, &c, L"Arc"); }, 5, b, 2},
        {"stretch", [&] { return qd_point_ask_stretch_w(h, 0, three, 3, &b, L"Stretch"); }, 6, b, 3},
        {"circle marks", [&] { return qd_point_ask_marks_w(h, 0, 0, three, 3, L""); }, 10, {0, 0, 0}, 3},
        {"cross marks", [&] { return qd_point_ask_marks_w(h, 0, 1, three, 2, L""); }, 11, {0, 0, 0}, 2},
        {"window rectangle", [&] { return qd_point_ask_winrect(h, &a, "Corner"); }, 4, a, 3},
    };
    for (const Case& k : cases) {
        // Refilled for each case: a plain arc must bring the 3 points down to 0, while the window
        // rectangle must leave them alone and still show 3.
        setPointListForTest(three, 3);
        // The codes are compared as a whole list, so each case needs an empty record.
        host.clearCalls();
        ASSERT_EQ(k.start(), 0) << k.what;
        EXPECT_EQ(h->interactionMode, 5) << k.what;
        EXPECT_EQ(h->pointAsk.kind, k.kind) << k.what;
        expectPoint(h->pointAsk.base, k.base, k.what);
        EXPECT_EQ(pointList(h).size(), k.listed) << k.what;
        if (k.kind == 6 || k.kind == 10 || k.kind == 11)
            EXPECT_EQ(h->polyline.width, 0.0) << k.what;
        host.move(h, 180, 90);
        host.leftClick(h, 180, 90);
        EXPECT_EQ(codesWithoutTrailingMoves(), (Codes{131, 107, 132})) << k.what;
        EXPECT_EQ(h->interactionMode, 0) << k.what;
        gm_point p{};
        qd_point_get_last(h, &p);
        expectPoint(p, TestHost::worldAt(h, 180, 90), k.what);
    }
    // The window rectangle was the last case, and in the plan view its two directions are plain X
    // and Y.
    EXPECT_EQ(h->pointAsk.dir1.x, 1.0);
    EXPECT_EQ(h->pointAsk.dir2.y, 1.0);
}

// The arc's end is kept as the second point; the window rectangle outside the plan view follows
// the window's rows and columns.
TEST_F(QdPointAsk, ArcKeepsItsEndAndTheWindowRectangleFollowsTheWindowAxes)
{
    // Both points are given in world coordinates directly; this test only reads what the askers
    // store, so no cursor is needed.
    const gm_point a{0, 0, 0}, c{100, 0, 0};
    ASSERT_EQ(qd_point_ask_arc(h, &a, &c, nullptr), 0);
    expectPoint(h->pointAsk.second, c, "arc end");
    host.keyDown(h, VK_ESCAPE);

    // Seen from the front and above: the rows run along X, the columns climb along Y.
    ASSERT_EQ(qd_vpoint_set(h, 0, -1, 1), 0);
    // The square flag must not change the two directions.
    ASSERT_EQ(qd_point_ask_winrect_w(h, QD_ASK_SQUARE, &a, L""), 0);
    expectPoint(h->pointAsk.dir1, {1, 0, 0}, "rows");
    expectPoint(h->pointAsk.dir2, {0, 1, 0}, "columns");
    // The asking is ended before the view turns, as its directions belong to the view it was
    // started in.
    host.keyDown(h, VK_ESCAPE);
    // Now the viewer stands on the +X side and looks towards -X. The window's right is then +Y,
    // and going up the window leads away from the viewer, along -X.
    ASSERT_EQ(qd_vpoint_set(h, 1, 0, 1), 0);
    ASSERT_EQ(qd_point_ask_winrect_w(h, 0, &a, L""), 0);
    expectPoint(h->pointAsk.dir1, {0, 1, 0}, "rows from the right");
    expectPoint(h->pointAsk.dir2, {-1, 0, 0}, "columns from the right");
    host.keyDown(h, VK_ESCAPE);
}

// The dragged picture moves in whole snap steps along one direction, or along the nearer of two.
TEST_F(QdPointAsk, PictureAlongDirectionsMovesInSnapStepsAndCarriesTheAnchors)
{
    // Overrides the fixture's step of 1; the expected offsets of 60 and 80 rest on it.
    qd_snap_set_step(h, 10.0);
    const gm_point base = TestHost::worldAt(h, 100, 150);
    const gm_point x{1, 0, 0}, y{0, 1, 0};
    const gm_point anchors[2] = {{0, 0, 0}, {5, 5, 0}};
    gm_model m;
    gm_model_init(&m);
    // The model's line starts at the origin, so the place where m0 ends up is the place of the
    // whole picture.
    const gm_point m0{0, 0, 0}, m1{20, 0, 0};
    gm_model_append_node3(&m, GMNODE_PLINE_STARTPOINT, 1, &m0);
    gm_model_append_node3(&m, GMNODE_PLINE_ENDPOINT, 0, &m1);

    ASSERT_EQ(qd_point_ask_pic_dir_w(h, 0, &m, &base, &x, anchors, 2, L"Along"), 0);
    EXPECT_EQ(h->pointAsk.kind, 8);
    EXPECT_EQ(pointList(h).size(), 2u);
    EXPECT_GT(h->tempPicture.count, 0);
    // Only the part along x counts: 64 rounds to 60 in steps of 10, and the 30 upwards is dropped.
    host.move(h, 100 + 64, 150 - 30);
    host.leftClick(h, 100 + 64, 150 - 30);
    gm_point p{};
    qd_point_get_last(h, &p);
    expectPoint(p, {base.x + 60, base.y, base.z}, "along x");
    // The last edit system is what a caller applies to the model afterwards, so it must carry the
    // model's origin to the accepted point.
    gm_cs cs{};
    qd_get_last_edit_cs(h, &cs);
    gm_point moved{};
    gm_point_trans_to_cs(&m0, &cs, &moved);
    expectPoint(moved, p, "the model's origin");
    // Accepting has to empty the picture that was dragged along.
    EXPECT_EQ(h->tempPicture.count, 0);

    // The nearer direction is the one with the larger share of the offset. For (64, 30) that is x,
    // giving 60; for (26, 78) it is y, where 78 rounds up to 80. The other share becomes 0.
    struct Case {
        int px, py;
        gm_point expected;
    } cases[] = {{100 + 64, 150 - 30, {base.x + 60, base.y, base.z}}, {100 + 26, 150 - 78, {base.x, base.y + 80, base.z}}};
    for (const Case& k : cases) {
        ASSERT_EQ(qd_point_ask_pic_dir2_w(h, 0, &m, &base, &x, &y, nullptr, 0, L""), 0);
        EXPECT_EQ(h->pointAsk.kind, 9);
        host.move(h, k.px, k.py);
        host.leftClick(h, k.px, k.py);
        qd_point_get_last(h, &p);
        expectPoint(p, k.expected, "two directions");
    }
    // The test owns the model and gives it up only after the last asking that was handed its
    // address.
    gm_model_release(&m);
}

// GetKeyState reads the thread's keyboard state, so holding Z there reaches the mouse moves.
TEST_F(QdPointAsk, HoldingZRaisesTheLinePointAndTurnsTheDirectionUpright)
{
    ASSERT_EQ(qd_vpoint_set(h, 0, -1, 1), 0);
    // Set again after the view has turned, because the heights below count one drawing unit a
    // pixel.
    TestHost::pixelView(h);
    // The base on the ground plane under the window's centre, so that rows on both sides are inside.
    const gm_point base = qd_pixel_to_plane(h, 200, 150);
    // The cursor positions are counted from the base's own pixel, not from the pixel it was taken
    // from.
    const POINT b = qd_world_to_pixel(h, &base);
    // 40 rows above the base: the ray at 45 degrees meets the vertical through the base at 40 * sqrt 2.
    const double up = std::floor(40 * std::sqrt(2.0) + 0.5);
    {
        // The key is held for this block only, so the asking after it runs without Z.
        qdtest::HeldKey z('Z');
        ASSERT_EQ(qd_point_ask_line_w(h, QD_ASK_VERTICAL_Z, &base, 1, L""), 0);
        // The 7 columns to the side must not show in the result: x and y stay those of the base.
        host.move(h, b.x + 7, b.y - 40);
        gm_point p{};
        qd_point_get_last(h, &p);
        // The height 40 * sqrt 2 is 56.57, which the snap step of 1 rounds to 57.
        expectPoint(p, {base.x, base.y, up}, "vertical line point");
        host.keyDown(h, VK_ESCAPE);

        const gm_point zero{1, 0, 0};
        ASSERT_EQ(qd_point_ask_dir_w(h, 0, &base, &zero, L""), 0);
        host.move(h, b.x, b.y - 40);
        // An upright direction has no angle in the plane, so the values 1001 and -1001, outside
        // any turn in degrees, stand for up and down.
        EXPECT_EQ(qd_point_ask_angle_get(h), 1001.0);
        // Below the base the direction points down.
        host.move(h, b.x, b.y + 40);
        EXPECT_EQ(qd_point_ask_angle_get(h), -1001.0);
        qd_point_get_last(h, &p);
        // Here the height is not rounded to the snap step: it stays at -56.57, unlike the line
        // point's 57.
        EXPECT_NEAR(p.z, -40 * std::sqrt(2.0), 1e-6);
        host.keyDown(h, VK_ESCAPE);
    }
    // Without Z the same asking stays in the plane of the base.
    ASSERT_EQ(qd_point_ask_line_w(h, QD_ASK_VERTICAL_Z, &base, 1, L""), 0);
    // The same pixel as with Z held, so the key alone makes the difference in z.
    host.move(h, b.x + 7, b.y - 40);
    gm_point p{};
    qd_point_get_last(h, &p);
    EXPECT_EQ(p.z, 0.0);
    host.keyDown(h, VK_ESCAPE);
}

TEST(QdAngleSnap, RoundsToTheNearestStepOnEitherSide)
{
    // The base lies off the origin, so an angle measured from the origin instead of the base would
    // fail.
    const gm_point base{10, 10, 0}, zero{1, 0, 0};
    // The pair 22.4 and 22.6 lies on either side of half a 45 degree step and goes to 0 and 45.
    // Negative angles round by size: -100 / 90 is -1.1, giving -90. And 179 in steps of 10 ends at
    // 180, not at -180.
    struct Case {
        double degrees, step, expected;
    } cases[] = {{0, 5, 0}, {31, 5, 30}, {-31, 5, -30}, {22.4, 45, 0}, {22.6, 45, 45}, {-100, 90, -90}, {179, 10, 180}};
    for (const Case& c : cases) {
        const double r = c.degrees * 0.017453292519943278;
        // The point is 5 units from the base, while the direction expected back has length 1.
        const gm_point p{base.x + 5 * std::cos(r), base.y + 5 * std::sin(r), 0};
        gm_point dir{};
        EXPECT_NEAR(qd_angle_snap(&base, &p, &zero, c.step, &dir), c.expected, 1e-9) << c.degrees;
        const double e = c.expected * 0.017453292519943278;
        EXPECT_NEAR(dir.x, std::cos(e), 1e-9);
        EXPECT_NEAR(dir.y, std::sin(e), 1e-9);
    }
    gm_point dir{};
    // A point on the base itself has no direction; the result is then the angle 0 and the zero
    // direction.
    EXPECT_EQ(qd_angle_snap(&base, &base, &zero, 5, &dir), 0.0);
    EXPECT_EQ(dir.x, 1.0);
}

TEST(QdPointAskSettings, RefusedValuesKeepTheOldSetting)
{
    qdtest::Instance inst = qdtest::windowless(200, 100);
    qd_handle_type* h = inst.get();
    EXPECT_EQ(qd_ortho_get_mode(h), 0);
    // Two calls with 2 in a row must end at the 0 they began with.
    qd_ortho_set_mode(h, 2);
    qd_ortho_set_mode(h, 2);
    EXPECT_EQ(qd_ortho_get_mode(h), 0);
    // The return value alone does not show a refusal here: the ortho mode and the unit system give
    // 0 for a bad value, while the drag mode gives -3. In each case the earlier setting stays.
    EXPECT_EQ(qd_ortho_set_mode(h, 5), 0);
    EXPECT_EQ(qd_ortho_get_mode(h), 0);
    EXPECT_EQ(qd_dragallowedmode_set(h, 1), 0);
    EXPECT_EQ(qd_dragallowedmode_set(h, 3), -3);
    EXPECT_EQ(qd_dragallowedmode_get(h), 1);
    qd_ucs_set_unitsystem(h, 1);
    EXPECT_EQ(qd_ucs_set_unitsystem(h, 2), 0);
    EXPECT_EQ(h->unitSystem, 1);
    // The 5 shows that the output is cleared to 0 even when the call fails with -1.
    double dz = 5;
    EXPECT_EQ(qd_curpos_get_zmove_dz(h, &dz), -1);
    EXPECT_EQ(dz, 0.0);
    EXPECT_EQ(qd_snap_get_step(nullptr), -1.0);
}

TEST(QdPointAskSettings, CursorTextsCarryScaleDecimalsAndLabel)
{
    qdtest::Instance inst = qdtest::windowless(200, 100);
    qd_handle_type* h = inst.get();
    // Scaled by 0.001, the point is 1.2345 and -0.02, which two decimals turn into 1.23 and -0.02.
    h->cursorPoint = {1234.5, -20, 0};
    qd_ucs_scale_set(h, 0.001, 2, "m");
    wchar_t x[32], y[32];
    ASSERT_EQ(qd_curpos_get_ucs(h, x, y, 32), 0);
    EXPECT_STREQ(x, L"X=1.23 m");
    EXPECT_STREQ(y, L"Y=-0.02 m");
    // The text "X=1.23 m" has 8 characters and an end mark, so 5 places are too few and the call
    // fails.
    EXPECT_EQ(qd_curpos_get_ucs(h, x, y, 5), -1);
    // A label over the limit is neither cut nor ignored: the earlier "m" is gone and the label is
    // empty.
    qd_ucs_scale_set(h, 1, 0, "a label much longer than thirty-nine chars");
    EXPECT_EQ(h->unitLabel[0], 0);
}

} // namespace
