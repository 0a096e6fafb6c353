// The selection edits and polyline drawing through the real window: moves applied or undone by the
// host, copies kept, too short or removed again, plan rotation in angle steps, and the add rules
// of polyline points.
#include "qd_pixel_control_test.h"
#include "qd_test_host.h"
#include "qd_test_support.h"

#include "drawing/editmode/qd_edit_menus.h"
#include "drawing/editmode/qd_edit_move.h"
#include "drawing/editmode/qd_edit_rotate.h"
#include "drawing/editmode/qd_polyline.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/pointask/qd_pointask.h"
#include "drawing/pointask/qd_pointask_settings.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using qdhost::TestHost;
using Codes = std::vector<int32_t>;

// Plays mouse, key and menu input into a drawing control and checks both the resulting geometry
// and the numeric codes its host receives. An edit reports its start and its end to the host,
// whose preset answer of 1 refuses the start or takes the result back; a kept result is followed
// by a further code from 141 to 143. QdEditMode starts with one selected line, while QdPolyline
// enters points by clicks. Tests clear the recorded codes before the action they examine, so that
// older codes cannot satisfy a check.
bool has(const Codes& codes, int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Starts each test with the line selected by a click on its middle at pixel (150, 100). The view
// shows one world unit per pixel, so distances dragged in pixels can be compared directly with
// coordinates.
class QdEditMode : public qdtest::PixelControlTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper returns only from that helper; this wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(setUpControl(true, true));
        host.leftClick(h, 150, 100);
        host.clearCalls();
    }

    // The two end points of an object's line.
    std::vector<gm_point> ends(int32_t id)
    {
        // An unknown id or a model with fewer than two nodes gives an empty vector, which is why
        // some tests assert a size of 2 before indexing.
        const qd_object* o = qd_object_at_id(h, static_cast<uint32_t>(id), nullptr, nullptr);
        if (!o || o->model.count < 2)
            return {};
        return {gm_node_point(o->model.nodes[0]), gm_node_point(o->model.nodes[1])};
    }

    // Keeps the order of the list, so a copy added after the line is found behind it.
    std::vector<uint32_t> ids(int list)
    {
        std::vector<uint32_t> out;
        for (int i = 0; i < h->objectLists[list].count; ++i)
            out.push_back(static_cast<const qd_object*>(qdarray_at(&h->objectLists[list], i))->id);
        return out;
    }

    // A Ctrl drag of the selected line from its middle by dx pixels.
    void ctrlDrag(int dx)
    {
        qd_dragdelay_set(h, 0);
        qd_enable_fnc(h, QD_FNC_DRAG_MOVE | QD_FNC_DRAG_COPY);
        host.leftPress(h, 150, 100, MK_CONTROL);
        // This first step of one pixel starts the drag. The later move sets the full distance, so
        // dx is counted from the press and not from here.
        host.move(h, 151, 100, MK_LBUTTON | MK_CONTROL);
        host.settle();
        host.move(h, 150 + dx, 100, MK_LBUTTON | MK_CONTROL);
        host.leftRelease(h, 150 + dx, 100, MK_CONTROL);
    }
};

TEST_F(QdEditMode, AMoveTheHostKeepsMovesTheModelAndSends141)
{
    const gm_point before = ends(line)[0];
    ASSERT_EQ(qd_selset_move(h), 0);
    host.settle();
    host.move(h, 250, 100);
    // The cursor goes from x 150 to 250, which is the 100 units expected below; y stays the same.
    host.leftClick(h, 250, 100);
    const Codes codes = host.codes();
    EXPECT_TRUE(has(codes, 111) && has(codes, 112) && has(codes, 141));
    EXPECT_EQ(h->interactionMode, 0);
    EXPECT_NEAR(ends(line)[0].x, before.x + 100, 1e-9);
    EXPECT_NEAR(ends(line)[0].y, before.y, 1e-9);
    gm_cs cs{};
    // The finished edit can also be read as a coordinate system. Carrying the old end point
    // through it must land on the line's new end point.
    qd_get_last_edit_cs(h, &cs);
    gm_point moved{};
    gm_point_trans_to_cs(&before, &cs, &moved);
    EXPECT_NEAR(moved.x, before.x + 100, 1e-9);
    EXPECT_NEAR(moved.y, before.y, 1e-9);
    const qd_object* o = qd_object_at_id(h, static_cast<uint32_t>(line), nullptr, nullptr);
    EXPECT_FALSE(o->flags & QD_OBJ_HIDDEN);
}

TEST_F(QdEditMode, AMoveTheHostUndoesPutsEverythingBack)
{
    const std::vector<gm_point> before = ends(line);
    // Set before the move starts, because 112 is sent during the final click and is answered at
    // once. The 1 makes the control restore the line, and 141 is then not sent.
    host.answer(112, 1);
    ASSERT_EQ(qd_selset_move(h), 0);
    host.settle();
    host.move(h, 250, 100);
    host.leftClick(h, 250, 100);
    const Codes codes = host.codes();
    EXPECT_TRUE(has(codes, 112));
    EXPECT_FALSE(has(codes, 141));
    EXPECT_EQ(h->interactionMode, 0);
    EXPECT_NEAR(ends(line)[0].x, before[0].x, 1e-9);
    EXPECT_NEAR(ends(line)[1].x, before[1].x, 1e-9);
    const qd_object* o = qd_object_at_id(h, static_cast<uint32_t>(line), nullptr, nullptr);
    EXPECT_FALSE(o->flags & QD_OBJ_HIDDEN);
}

TEST_F(QdEditMode, AHostThatRefusesTheStartLeavesNothingRunning)
{
    host.answer(111, 1);
    EXPECT_EQ(qd_selset_move(h), -1);
    // Rotation announces its start with 114 where a move uses 111, so each refusal needs its own
    // answer.
    host.answer(114, 1);
    EXPECT_EQ(qd_selset_rotate(h), -1);
    EXPECT_EQ(h->interactionMode, 0);
}

TEST_F(QdEditMode, ACtrlDragShorterThanFivePixelsLeavesNoCopy)
{
    // Three pixels is below the limit: the copy is started with 117 and dropped with 119, and the
    // host is not asked with 118 to keep it.
    ctrlDrag(3);
    const Codes codes = host.codes();
    EXPECT_TRUE(has(codes, 117) && has(codes, 119));
    EXPECT_FALSE(has(codes, 118));
    EXPECT_EQ(ids(1), (std::vector<uint32_t>{static_cast<uint32_t>(line)}));
    EXPECT_EQ(h->interactionMode, 0);
}

TEST_F(QdEditMode, ACopyTheHostKeepsGetsANewIdAndIsSelected)
{
    ctrlDrag(100);
    const Codes codes = host.codes();
    EXPECT_TRUE(has(codes, 117) && has(codes, 118) && has(codes, 143));
    const std::vector<uint32_t> list = ids(1);
    ASSERT_EQ(list.size(), 2u);
    // The copy stands behind the original in the list and has an id of its own.
    const int32_t copy = static_cast<int32_t>(list[1]);
    EXPECT_GT(copy, 0);
    EXPECT_NE(copy, line);
    // The selection passes from the original to the copy alone.
    EXPECT_EQ(qdtest::selectedIds(h), (std::vector<int32_t>{copy}));
    EXPECT_NEAR(ends(copy)[0].x, ends(line)[0].x + 100, 1e-9);
}

// The host adds an object while it decides on the copy, then refuses it: only the copy goes.
TEST_F(QdEditMode, ARefusedCopyRemovesTheCopiesByTheirIdsNotTheHostsNewObjects)
{
    int32_t added = 0;
    // Runs while 118 is being handled, when the copy is already in the list. The new line
    // therefore lands behind the copy, and removing the last entry instead of looking for the
    // copy's id would delete the wrong object.
    host.during(118, [&](qd_handle_type* sender) { added = TestHost::addLine(sender, 50, 200, 250, 200); });
    host.answer(118, 1);
    ctrlDrag(100);
    ASSERT_GT(added, 0);
    EXPECT_EQ(ids(1), (std::vector<uint32_t>{static_cast<uint32_t>(line), static_cast<uint32_t>(added)}));
    // After a refused copy nothing is selected, not even the original line.
    EXPECT_TRUE(qdtest::selectedIds(h).empty());
    EXPECT_FALSE(has(host.codes(), 143));
}

// Seen from the front and above at 45 degrees, a row upwards is sqrt 2 of height at the start point.
TEST_F(QdEditMode, AVerticalMoveRaisesTheSelectionByTheRowsClimbed)
{
    const std::vector<gm_point> before = ends(line);
    ASSERT_EQ(before.size(), 2u);
    const gm_point middle{(before[0].x + before[1].x) / 2, (before[0].y + before[1].y) / 2, 0};
    ASSERT_EQ(qd_vpoint_set(h, 0, -1, 1), 0);
    TestHost::pixelView(h);
    // Selected again after the change of view, so that the vertical move has the line to work on.
    ASSERT_EQ(qd_selset_append(h, line), 0);
    host.clearCalls();

    ASSERT_EQ(qd_selset_zmove_p(h, &middle), 0);
    EXPECT_EQ(h->interactionMode, 6);
    host.settle();
    const POINT m = qd_world_to_pixel(h, &middle);
    // The 9 pixels sideways must have no effect: the checks at the end want x and y unchanged and
    // only z raised.
    host.move(h, m.x + 9, m.y - 40);
    // The rows are counted from the start point's exact row, a fraction away from the pixel.
    double up = 0;
    ASSERT_EQ(qd_curpos_get_zmove_dz(h, &up), 0);
    // Forty rows times 1.414 is 56.57. The height is given in whole units, so 56 and 57 both lie
    // within the tolerance.
    EXPECT_NEAR(up, 40 * std::sqrt(2.0), 1.0);
    EXPECT_EQ(up, std::floor(up));
    host.leftClick(h, m.x + 9, m.y - 40);
    EXPECT_TRUE(has(host.codes(), 112) && has(host.codes(), 141));
    EXPECT_EQ(h->interactionMode, 0);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(ends(line)[k].x, before[k].x, 1e-9);
        EXPECT_NEAR(ends(line)[k].y, before[k].y, 1e-9);
        EXPECT_NEAR(ends(line)[k].z, before[k].z + up, 1e-9);
    }
}

// A drag with Z held starts the vertical move only where vertical drags are allowed and the view is
// not a plan view.
TEST_F(QdEditMode, ADragWithZHeldStartsAVerticalMoveOutsideThePlan)
{
    const std::vector<gm_point> before = ends(line);
    ASSERT_EQ(before.size(), 2u);
    const gm_point middle{(before[0].x + before[1].x) / 2, (before[0].y + before[1].y) / 2, 0};
    qd_dragdelay_set(h, 0);
    qd_enable_fnc(h, QD_FNC_DRAG_MOVE);
    // Only the first case meets both conditions and reaches mode 6, the vertical move. Each of the
    // others lacks one condition and must stay at mode 0.
    struct Case {
        const char* what;
        bool oblique;
        int dragAllowed;
        int mode;
    } cases[] = {{"oblique, drags allowed", true, 1, 6}, {"oblique, mode 0", true, 0, 0}, {"plan", false, 1, 0}};
    // The rounds share one control, so each sets the view, the drag mode and the selection again,
    // and leaves mode 0 behind for the next.
    for (const Case& c : cases) {
        ASSERT_EQ(qd_vpoint_set(h, 0, c.oblique ? -1 : 0, 1), 0) << c.what;
        TestHost::pixelView(h);
        qd_regen_pictures(h); // the line is picked in the new view
        ASSERT_EQ(qd_dragallowedmode_set(h, c.dragAllowed), 0);
        ASSERT_EQ(qd_selset_append(h, line), 0);
        host.settle();
        host.clearCalls();
        const POINT m = qd_world_to_pixel(h, &middle);
        {
            // The key is held to the end of this block, which covers the press and the start of
            // the drag.
            qdtest::HeldKey z('Z');
            host.leftPress(h, m.x, m.y);
            host.move(h, m.x, m.y - 3, MK_LBUTTON);
            host.settle();
        }
        EXPECT_EQ(h->selection.count, 1) << c.what << ": the press hit the selected line";
        EXPECT_EQ(h->interactionMode, c.mode) << c.what;
        EXPECT_EQ(has(host.codes(), 111), c.mode == 6) << c.what;
        // Escape comes before the button goes up, since releasing it would apply a running
        // vertical move. That is why the line's heights are still the old ones after the last
        // round.
        host.keyDown(h, VK_ESCAPE);
        host.leftRelease(h, m.x, m.y - 3);
        host.settle();
        EXPECT_EQ(h->interactionMode, 0) << c.what;
    }
    for (size_t k = 0; k < 2; ++k)
        EXPECT_NEAR(ends(line)[k].z, before[k].z, 1e-9);
}

// A vertical move dragged with Z held is a drag like the others: releasing the button ends it and
// applies it (112, then 141), as a plain drag's release does.
TEST_F(QdEditMode, AVerticalMoveDraggedWithZEndsAtTheRelease)
{
    const std::vector<gm_point> before = ends(line);
    ASSERT_EQ(before.size(), 2u);
    const gm_point middle{(before[0].x + before[1].x) / 2, (before[0].y + before[1].y) / 2, 0};
    qd_dragdelay_set(h, 0);
    qd_enable_fnc(h, QD_FNC_DRAG_MOVE);
    ASSERT_EQ(qd_vpoint_set(h, 0, -1, 1), 0);
    TestHost::pixelView(h);
    qd_regen_pictures(h);
    ASSERT_EQ(qd_dragallowedmode_set(h, 1), 0);
    ASSERT_EQ(qd_selset_append(h, line), 0);
    host.settle();
    host.clearCalls();
    const POINT m = qd_world_to_pixel(h, &middle);
    {
        qdtest::HeldKey z('Z');
        host.leftPress(h, m.x, m.y);
        host.move(h, m.x, m.y - 3, MK_LBUTTON);
        host.settle();
        host.move(h, m.x, m.y - 30, MK_LBUTTON);
    }
    // Z is no longer held here and the mode is still 6: the key is needed to start the vertical
    // move, not to keep it going.
    ASSERT_EQ(h->interactionMode, 6) << "the vertical move runs";
    EXPECT_EQ(h->dragState, 1) << "started by a drag";
    // No click follows. For a move started by a drag, the release is what sends 112 and 141.
    host.leftRelease(h, m.x, m.y - 30);
    host.settle();
    EXPECT_EQ(h->interactionMode, 0) << "the release ends it";
    EXPECT_EQ(h->dragState, 0);
    EXPECT_TRUE(has(host.codes(), 112) && has(host.codes(), 141));
    EXPECT_GT(ends(line)[0].z, before[0].z) << "raised";
}

TEST_F(QdEditMode, PlanRotationWithOrthoTurnsInFortyFiveDegreeSteps)
{
    // The 5-degree step set next would give 30 for this cursor, so a result of 45 shows that ortho
    // takes precedence. The cursor stands at atan(50 / 87), about 29.9 degrees, which is 15.1 from
    // 45 and 29.9 from 0.
    qd_ortho_set_mode(h, 1);
    qd_selset_rotate_set_fiistep(h, 5.0);
    ASSERT_EQ(qd_selset_rotate(h), 0);
    host.settle();
    // The cursor 30 degrees above the centre's horizontal: the nearest 45-degree step is 45.
    host.move(h, 150 + 87, 100 - 50);
    EXPECT_NEAR(qd_point_ask_angle_get(h), 45.0, 1e-9);
    host.leftClick(h, 150 + 87, 100 - 50);
    const Codes codes = host.codes();
    EXPECT_TRUE(has(codes, 114) && has(codes, 115) && has(codes, 142));
    const std::vector<gm_point> e = ends(line);
    // The line was horizontal before, so its direction now is the angle it was turned by. The
    // factor converts radians to degrees.
    const double turned = std::atan2(e[1].y - e[0].y, e[1].x - e[0].x) * 57.29577951308238;
    EXPECT_NEAR(turned, 45.0, 1e-6);
    // The unchanged length of 200 shows a pure turn without scaling.
    EXPECT_NEAR(std::hypot(e[1].x - e[0].x, e[1].y - e[0].y), 200.0, 1e-6);
}

TEST(QdTiltCs, TurnsAboutTheAxisOfTheLargerOffsetByNinetyDegrees)
{
    const gm_point centre{10, 20, 0};
    gm_cs cs{};
    // The offset from the centre is (20, 1). Its x part is larger, so the tilt is about the Y
    // axis.
    const gm_point right{30, 21, 0};
    qd_tilt_cs(&centre, &right, &cs);
    // A point 5 above the centre ends level with it, at x 5 or 15. The check takes the absolute
    // distance and so leaves the direction of the turn open.
    const gm_point up{10, 20, 5};
    gm_point out{};
    gm_point_trans_to_cs(&up, &cs, &out);
    // A quarter turn about the Y axis through the centre: the point leaves the vertical by 5.
    EXPECT_NEAR(std::fabs(out.x - 10), 5, 1e-9);
    EXPECT_NEAR(out.y, 20, 1e-9);
    EXPECT_NEAR(out.z, 0, 1e-9);
}

// Fixture for polylines, entered by clicks in the window. Points are compared by their x values
// alone, which is enough because the clicks in each test are chosen to differ there or in their
// number.
class QdPolyline : public qdtest::PixelControlTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(setUpControl(true, false)); }

    void click(int x, int y)
    {
        // The cursor is brought to the place first, as it would be before a real click.
        host.move(h, x, y);
        host.leftClick(h, x, y);
    }

    // Subtracts the world x of pixel column 0, so a click at column 100 reads back as 100 wherever
    // the view lies. There is room for 10 points, more than any test here enters.
    std::vector<double> xs()
    {
        std::vector<gm_point> points(10);
        const int n = qd_poly_get_last(h, points.data(), 10);
        std::vector<double> out;
        for (int i = 0; i < n; ++i)
            out.push_back(points[static_cast<size_t>(i)].x - TestHost::worldAt(h, 0, 0).x);
        return out;
    }
};

TEST_F(QdPolyline, AClickAlongTheLastSegmentMovesItsEndAndBadClicksAreRefused)
{
    ASSERT_EQ(qd_poly_draw(h, 5, 0.0, 0), 0);
    click(100, 150);
    click(200, 150);
    click(300, 150);
    // The click at 300 continues the segment from 100 to 200 in the same direction. It moves that
    // segment's end instead of adding a point, which leaves two points and not three.
    EXPECT_EQ(xs(), (std::vector<double>{100, 300}));
    click(50, 150); // folds back behind the first point
    click(300, 150); // the last point again
    EXPECT_EQ(xs(), (std::vector<double>{100, 300}));
    // Straight up from the last point is a new direction, so this click does add a point.
    click(300, 50);
    EXPECT_EQ(xs(), (std::vector<double>{100, 300, 300}));
    host.command(h, 761);
    EXPECT_TRUE(has(host.codes(), 122));
    EXPECT_EQ(h->interactionMode, 0);
    std::vector<gm_point> two(2);
    // Three points are stored, but the count returned is limited to the room the caller offers.
    EXPECT_EQ(qd_poly_get_last(h, two.data(), 2), 2);
}

TEST_F(QdPolyline, TheMaximumStopsFurtherClicksAndUndoAndCloseWork)
{
    ASSERT_EQ(qd_poly_draw(h, 2, 0.0, 0), 0);
    click(100, 150);
    click(200, 100);
    click(300, 50);
    // The limit of 2 is reached, so the click at 300 was ignored.
    EXPECT_EQ(xs(), (std::vector<double>{100, 200}));
    // Undo takes off the last point and so frees one place: the click at (250, 150) is accepted
    // and the one after it is refused again.
    host.command(h, 763);
    EXPECT_EQ(xs(), (std::vector<double>{100}));
    click(250, 150);
    click(250, 50);
    EXPECT_EQ(xs(), (std::vector<double>{100, 250}));
    host.command(h, 762);
    // Closing appends the first point once more, even though the list already holds its maximum of
    // 2.
    EXPECT_EQ(xs(), (std::vector<double>{100, 250, 100}));

    host.clearCalls();
    ASSERT_EQ(qd_poly_draw(h, 9, 0.0, 1), 0);
    click(100, 150);
    click(200, 150);
    click(200, 50);
    qd_menu_item items[8]{};
    ASSERT_EQ(qd_mode_menu_items(h, items, 8), 6);
    EXPECT_EQ(items[0].enabled, 0); // End greyed with the closed flag
    EXPECT_EQ(items[1].enabled, 1); // Close from 3 points
    host.command(h, 762);
    // With the closed flag given at the start, closing does not repeat the first point: the three
    // points stay three.
    EXPECT_EQ(xs(), (std::vector<double>{100, 200, 200}));
}

// The askers on a point list share it with the polyline: during a polyline they are refused before
// the list changes.
TEST_F(QdPolyline, AskingForPointsDuringAPolylineLeavesItsPointsAlone)
{
    ASSERT_EQ(qd_poly_draw(h, 5, 0.0, 0), 0);
    click(100, 150);
    click(200, 100);
    const gm_point p[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    gm_model m;
    gm_model_init(&m);
    gm_model_append_node3(&m, GMNODE_PLINE_STARTPOINT, 1, &p[0]);
    gm_model_append_node3(&m, GMNODE_PLINE_ENDPOINT, 0, &p[1]);
    // Cleared here so that the empty list below proves the refused calls sent the host nothing.
    host.clearCalls();
    EXPECT_EQ(qd_point_ask_line_w(h, 0, p, 3, L""), -1);
    EXPECT_EQ(qd_point_ask_arc(h, &p[0], &p[2], ""), -1);
    EXPECT_EQ(qd_point_ask_stretch_w(h, 0, p, 3, &p[1], L""), -1);
    EXPECT_EQ(qd_point_ask_marks_w(h, 0, 0, p, 3, L""), -1);
    EXPECT_EQ(qd_point_ask_pic_dir_w(h, 0, &m, &p[0], &p[1], p, 3, L""), -1);
    gm_model_release(&m);
    EXPECT_TRUE(host.codes().empty());
    // Mode 4 is the running polyline. The click below shows that it still takes points after the
    // five refusals.
    EXPECT_EQ(h->interactionMode, 4);
    EXPECT_EQ(xs(), (std::vector<double>{100, 200}));
    click(300, 150);
    EXPECT_EQ(xs(), (std::vector<double>{100, 200, 300}));
}

TEST_F(QdPolyline, EscapeCancelsWith123)
{
    ASSERT_EQ(qd_poly_draw(h, 5, 0.0, 0), 0);
    click(100, 150);
    host.keyDown(h, VK_ESCAPE);
    // Cancelling is told apart from a normal end, which sends 122.
    EXPECT_TRUE(has(host.codes(), 123));
    EXPECT_EQ(h->interactionMode, 0);
}

} // namespace
