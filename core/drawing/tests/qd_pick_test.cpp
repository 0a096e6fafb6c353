// Picking: the picture tests per node kind, the boxes of text lines and references, the order in
// which objects are found, the hit preference of the rendered picture and the crossing test of the
// window selection (against a sampled oracle).
#include "qd_test_host.h"
#include "qd_test_support.h"

#include "drawing/objects/qd_obj_find.h"
#include "drawing/view/qd_view_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using qdhost::TestHost;

// A drawing object whose picture the test writes node by node (view coordinates).
struct Picture {
    // Value initialisation gives the fields a test doesn't set a known start. The object is never
    // added to a drawing; tests pass its address straight to the pick test.
    qd_object o{};
    Picture() { gm_model_init(&o.picture); }
    ~Picture() { gm_model_release(&o.picture); }
    // Returns the picture itself so that node sequences can be chained in the order in which they
    // are stored.
    Picture& node(uint16_t type, uint16_t pen, double x, double y, double z = 0)
    {
        const gm_point p{x, y, z};
        gm_model_append_node3(&o.picture, type, pen, &p);
        return *this;
    }
    // The pen goes on the start node and the end node carries 0, so the start node decides which
    // pen the segment is picked with.
    Picture& line(double x1, double y1, double x2, double y2, uint16_t pen = 1)
    {
        return node(GMNODE_PLINE_STARTPOINT, pen, x1, y1).node(GMNODE_PLINE_ENDPOINT, 0, x2, y2);
    }
};

// A window-less view where view coordinates are world coordinates, search distance 5.
struct View {
    // Must stay declared before h, because members are initialised in declaration order and h
    // takes its pointer from here.
    qdtest::Instance inst = qdtest::windowless(400, 300);
    qd_handle_type* h = inst.get();
    View() { TestHost::pixelView(h); }
};

// The limit is exclusive: with a search distance of 5, a point 4.9 away is found and one exactly 5
// away is not. The distance does not extend the segment past its ends, so x = 203 misses a line
// ending at 200 although it is only 3 away.
TEST(QdPick, SegmentsWithinTheSearchDistanceAndBetweenTheirEnds)
{
    View v;
    Picture pic;
    pic.line(10, 100, 200, 100);
    struct Case {
        double x, y;
        bool found;
    } cases[] = {
        {100, 100, true}, {100, 104.9, true}, {100, 95.1, true}, {100, 105, false},
        {198, 101, true}, {203, 100, false},  {7, 100, false},   {10.5, 99, true},
    };
    for (const Case& c : cases) {
        // Starts away from zero so that the clearing of the pick point on a miss is visible.
        gm_point pick{1, 1, 1};
        EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, c.x, c.y, &pick), c.found ? 1 : 0) << c.x << "," << c.y;
        if (c.found) {
            EXPECT_NEAR(pick.x, c.x, 1e-9);
            EXPECT_NEAR(pick.y, 100, 1e-9);
        } else {
            EXPECT_EQ(pick.x, 0.0);
        }
    }
}

// The pick point is the foot on the line in view x and y, with the depth interpolated along the
// segment: at x = 40 of 100 the depth is 40 / 100 * 50 = 20.
TEST(QdPick, ThePickPointLiesOnTheSegmentsSpatialLine)
{
    View v;
    Picture pic;
    pic.node(GMNODE_PLINE_STARTPOINT, 1, 0, 0, 0).node(GMNODE_PLINE_ENDPOINT, 0, 100, 0, 50);
    gm_point pick{};
    ASSERT_EQ(qd_pick_test_object(v.h, &pic.o, 40, 2, &pick), 1);
    EXPECT_NEAR(pick.x, 40, 1e-9);
    EXPECT_NEAR(pick.y, 0, 1e-9);
    EXPECT_NEAR(pick.z, 20, 1e-9);
}

// The segment is only 1 long, so the rule about staying between the ends does not apply. The point
// (54, 52) lies past the end but about 4.5 from the start node and is found; (56.5, 50) is more
// than 5 from both nodes. The depth is the larger of 7 and 3.
TEST(QdPick, VeryShortSegmentsArePickedAtTheirNodeAndGiveTheHigherEnd)
{
    View v;
    Picture pic;
    pic.node(GMNODE_PLINE_STARTPOINT, 1, 50, 50, 7).node(GMNODE_PLINE_ENDPOINT, 0, 51, 50, 3);
    gm_point pick{};
    EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, 54, 52, &pick), 1);
    EXPECT_EQ(pick.z, 7.0);
    EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, 56.5, 50, &pick), 0);
}

// Whether pen 98 can be picked depends on both settings: in mode 0 it needs planView, in mode 1 it
// is found without it, and in mode 2 it is missed even with it. Pen 99 is missed in both modes
// tried.
TEST(QdPick, HiddenAndInvisiblePens)
{
    struct Case {
        uint16_t hiddenLineMode;
        uint16_t planView;
        uint16_t pen;
        bool found;
    } cases[] = {
        {0, 1, 98, true},  {0, 0, 98, false}, {2, 1, 98, false}, {1, 0, 98, true},
        {0, 1, 99, false}, {1, 1, 99, false}, {0, 0, 1, true},
    };
    for (const Case& c : cases) {
        // A new view for each case keeps the settings of one case out of the next.
        View v;
        v.h->hiddenLineMode = c.hiddenLineMode;
        v.h->planView = c.planView;
        Picture pic;
        pic.line(0, 0, 100, 0, c.pen);
        EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, 50, 1, nullptr), c.found ? 1 : 0)
            << "mode " << c.hiddenLineMode << " plan " << c.planView << " pen " << c.pen;
    }
}

// A selected-only node with pen 1 opens such a part and one with pen 0 closes it. The line at y =
// 50 lies inside the part and the one at y = 80 after it. The lines are at least 30 apart, so a
// neighbour can't be hit by mistake.
TEST(QdPick, SelectedOnlyPartsCountForSelectedObjectsOnly)
{
    View v;
    Picture pic;
    pic.line(0, 0, 100, 0).node(GMNODE_BRENNO_SELECTED_ONLY, 1, 0, 0).line(0, 50, 100, 50);
    pic.node(GMNODE_BRENNO_SELECTED_ONLY, 0, 0, 0).line(0, 80, 100, 80);
    EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, 50, 50, nullptr), 0);
    EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, 50, 80, nullptr), 1);
    pic.o.selected = 1;
    EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, 50, 50, nullptr), 1);
}

TEST(QdPick, FacesArePickedInsideWithTheirPlanesDepth)
{
    View v;
    Picture pic;
    // A square tilted so that z = x / 2.
    pic.node(GMNODE_PFACE_STARTPOINT, 1, 0, 0, 0)
        .node(GMNODE_PFACE_MIDPOINT, 1, 100, 0, 50)
        .node(GMNODE_PFACE_MIDPOINT, 1, 100, 100, 50)
        .node(GMNODE_PFACE_ENDPOINT, 1, 0, 100, 0);
    gm_point pick{};
    // The point is 30 from the nearest edge, far beyond the search distance, so only the inside of
    // the face can give this hit. Its depth follows from the plane: 60 / 2 = 30.
    ASSERT_EQ(qd_pick_test_object(v.h, &pic.o, 60, 30, &pick), 1);
    EXPECT_NEAR(pick.z, 30, 1e-9);
    EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, 110, 30, &pick), 0);
}

// The text is 40 wide and 10 high at (100, 100). Flag 0x01 moves the box left by half the width to
// 80, and 0x02 by the full width to 60. Vertically, no flag puts the lower edge at 98, 0x04 at
// 100, 0x08 at 95 and 0x10 at 90. Flags combine, so 0x0A gives 60 and 95.
TEST(QdPick, TextLineBoxesByAlignment)
{
    View v;
    struct Case {
        uint16_t flags;
        double x0, y0;
    } cases[] = {
        {0x00, 100, 98}, {0x01, 80, 98}, {0x02, 60, 98}, {0x04, 100, 100},
        {0x08, 100, 95}, {0x10, 100, 90}, {0x0A, 60, 95},
    };
    for (const Case& c : cases) {
        Picture pic;
        pic.node(GMNODE_TXTLINE_POS, 0, 100, 100)
            .node(GMNODE_TXTLINE_XDIR, 0, 40, 0)
            .node(GMNODE_TXTLINE_YDIR, 0, 0, 10)
            .node(GMNODE_TXTLINE_COLOR, 0, 0, 0)
            .node(GMNODE_TXTLINE_FONT, c.flags, 0, 0);
        gm_point corners[4];
        ASSERT_EQ(qd_textline_box(v.h, &pic.o.picture, 0, corners, nullptr), 0);
        EXPECT_NEAR(corners[0].x, c.x0, 1e-9) << c.flags;
        EXPECT_NEAR(corners[0].y, c.y0, 1e-9) << c.flags;
        EXPECT_NEAR(corners[2].x, c.x0 + 40, 1e-9);
        EXPECT_NEAR(corners[2].y, c.y0 + 10, 1e-9);
        // A length passed by the caller replaces the width stored in the XDIR node, here 20
        // instead of 40.
        const double length = 20;
        ASSERT_EQ(qd_textline_box(v.h, &pic.o.picture, 0, corners, &length), 0);
        EXPECT_NEAR(corners[1].x - corners[0].x, 20, 1e-9);
        // Inside the box the text is found, without a pick point.
        gm_point pick{1, 1, 1};
        EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, c.x0 + 5, c.y0 + 5, &pick), 1);
        EXPECT_EQ(pick.x, 0.0);
        EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, c.x0 - 5, c.y0 + 5, &pick), 0);
    }
    // A text line that breaks off after two of its nodes has no box and must give -1.
    Picture cut;
    cut.node(GMNODE_TXTLINE_POS, 0, 0, 0).node(GMNODE_TXTLINE_XDIR, 0, 1, 0);
    gm_point corners[4];
    EXPECT_EQ(qd_textline_box(v.h, &cut.o.picture, 0, corners, nullptr), -1);
}

// The corners run around the rectangle from the position: corner 2 is position plus both vectors,
// (10 + 30, 20 + 40), and corner 3 is position plus VY alone. A point inside counts as a hit.
TEST(QdPick, ReferenceRectangles)
{
    View v;
    Picture pic;
    pic.node(GMNODE_XREF_ID, 0, 0, 0)
        .node(GMNODE_XREF_POS, 0, 10, 20)
        .node(GMNODE_XREF_VX, 0, 30, 0)
        .node(GMNODE_XREF_VY, 0, 0, 40);
    gm_point corners[4];
    ASSERT_EQ(qd_xref_box(&pic.o.picture, 0, corners), 0);
    EXPECT_EQ(corners[2].x, 40.0);
    EXPECT_EQ(corners[2].y, 60.0);
    EXPECT_EQ(corners[3].x, 10.0);
    EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, 25, 50, nullptr), 1);
    EXPECT_EQ(qd_pick_test_object(v.h, &pic.o, 45, 50, nullptr), 0);
    // The index must point at the XREF_ID node; index 1 is the position node and is refused.
    EXPECT_EQ(qd_xref_box(&pic.o.picture, 1, corners), -1);
}

// The three lines lie 1 apart, so all are within the search distance. The point is exactly on the
// first line, yet the later one is found: order beats distance.
TEST(QdPick, TheLastObjectWinsAndUnpickableObjectsOnlyWithFlagB)
{
    View v;
    const int32_t under = TestHost::addLine(v.h, 10, 100, 200, 100, QD_OBJ_LIST0);
    const int32_t over = TestHost::addLine(v.h, 10, 101, 200, 101);
    const int32_t unpickable = TestHost::addLine(v.h, 10, 102, 200, 102, QD_OBJ_NOPICK);
    const gm_point at = TestHost::worldAt(v.h, 100, 100);
    double vx = 0, vy = 0;
    // qd_pick_object takes view coordinates while the host helper gives world coordinates, hence
    // the conversion.
    qd_world_to_view_xy(v.h, &at, &vx, &vy);
    qd_object found{};
    int list = -1;
    // For qd_pick_object a result of 0 is a hit on a pickable object and 1 a hit on an unpickable
    // one. qd_obj_find below uses 1 for found and 0 for nothing.
    EXPECT_EQ(qd_pick_object(v.h, vx, vy, 1, 0, &found, nullptr, &list), 0);
    EXPECT_EQ(found.id, static_cast<uint32_t>(over));
    EXPECT_EQ(list, 1);
    EXPECT_EQ(qd_pick_object(v.h, vx, vy, 1, 1, &found, nullptr, &list), 1);
    EXPECT_EQ(found.id, static_cast<uint32_t>(unpickable));
    // Removing the upper line uncovers the one below it, which was added to list 0.
    qd_obj_delete(v.h, over);
    EXPECT_EQ(qd_pick_object(v.h, vx, vy, 1, 0, &found, nullptr, &list), 0);
    EXPECT_EQ(found.id, static_cast<uint32_t>(under));
    EXPECT_EQ(list, 0);
    // qd_obj_find gives the id and the pick point on the line.
    uint32_t id = 0;
    gm_point pick{};
    // The point is 2 beside the line, so the expected pick point at y = 100 shows that the foot on
    // the line is returned and not the point asked for.
    const gm_point beside = TestHost::worldAt(v.h, 50, 98);
    EXPECT_EQ(qd_obj_find(v.h, &beside, &id, &pick), 1);
    EXPECT_EQ(id, static_cast<uint32_t>(under));
    EXPECT_NEAR(pick.x, TestHost::worldAt(v.h, 50, 100).x, 1e-9);
    EXPECT_NEAR(pick.y, TestHost::worldAt(v.h, 50, 100).y, 1e-9);
    // Far from all lines, the id left over from the previous search must be reset to 0.
    const gm_point empty = TestHost::worldAt(v.h, 50, 20);
    EXPECT_EQ(qd_obj_find(v.h, &empty, &id, &pick), 0);
    EXPECT_EQ(id, 0u);
}

TEST(QdPick, SearchDistance)
{
    View v;
    EXPECT_EQ(qd_search_distance(v.h), 5.0);
    EXPECT_EQ(qd_set_search_distance_pix(v.h, 8), 0);
    EXPECT_EQ(qd_search_distance(v.h), 5.0); // from the next zoom change on
    // The zoom makes the new pixel distance take effect: 8 pixels at double scale are 8 / 2 = 4
    // world units.
    qd_zoom_by(v.h, 2.0);
    EXPECT_NEAR(qd_search_distance(v.h), 4.0, 1e-9);
    qdtest::Warnings warnings;
    EXPECT_EQ(qd_search_distance(reinterpret_cast<qd_handle_type*>(0x10)), -1.0);
}

// Selection buffers of the rendered picture: records of (count, min depth, max depth, names).
TEST(QdGlPick, HitPreference)
{
    View v;
    Picture lines, faces;
    lines.line(0, 0, 10, 0);
    faces.node(GMNODE_PFACE_STARTPOINT, 1, 0, 0).node(GMNODE_PFACE_MIDPOINT, 1, 1, 0).node(GMNODE_PFACE_ENDPOINT, 1, 1, 1);
    const int32_t lineId = qd_obj_add(v.h, 0, nullptr, nullptr, nullptr, &lines.o.picture, 0);
    const int32_t faceId = qd_obj_add(v.h, 0, nullptr, nullptr, nullptr, &faces.o.picture, 0);
    const int32_t faceId2 = qd_obj_add(v.h, 0, nullptr, nullptr, nullptr, &faces.o.picture, 0);
    // The rendered pictures are what the test says they are.
    for (int32_t id : {lineId, faceId, faceId2}) {
        qd_object* o = qd_object_at_id(v.h, static_cast<uint32_t>(id), nullptr, nullptr);
        // The stored picture is emptied first; otherwise the nodes would be added to whatever the
        // object already held.
        gm_model_reset(&o->picture);
        gm_model_append_model(&o->picture, id == lineId ? &lines.o.picture : &faces.o.picture);
    }
    const uint32_t L = static_cast<uint32_t>(lineId), F = static_cast<uint32_t>(faceId),
                   G = static_cast<uint32_t>(faceId2);
    // In a record such as {2, 100, 200, 0, F} the count is 2, the depths are 100 and 200 and the
    // names are 0 and F. Only the minimum depth is compared: in the second case the later record
    // has the smaller maximum, 60, and still loses. With one record holding F and G, the first
    // name after 0 is taken.
    struct Case {
        std::vector<uint32_t> buffer;
        int hits;
        uint32_t expected;
    } cases[] = {
        {{2, 100, 200, 0, F, 2, 50, 60, 0, G}, 2, G},     // nearer wins
        {{2, 100, 200, 0, G, 2, 100, 60, 0, F}, 2, G},    // equal depth: the first stays
        {{2, 10, 20, 0, F, 2, 900, 950, 0, L}, 2, L},     // lines without faces win even behind
        {{2, 900, 950, 0, L, 2, 10, 20, 0, F}, 2, L},     // and in front
        {{2, 0xF0000000u, 0, 0, F, 2, 0x10u, 0, 0, G}, 2, G}, // depths compare unsigned
        {{3, 100, 200, 0, F, G}, 1, F},                  // a single record decides at once
        {{1, 5, 5, 0}, 1, 0},                            // name 0 alone: nothing
        {{}, 0, 0},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(qd_gl_pick_choose(v.h, c.buffer.data(), static_cast<int>(c.buffer.size()), c.hits), c.expected)
            << "case " << i;
    }
    EXPECT_EQ(qd_gl_object_is_line_only(&lines.o), 1);
    EXPECT_EQ(qd_gl_object_is_line_only(&faces.o), 0);
}

// Stands in for the selection pass and reports one hit: a record with one name, which is 1. If it
// were reached, the pick would no longer fail.
int fakePass(qd_handle_type*, const qd_pick_request*, uint32_t* buffer, int)
{
    buffer[0] = 1;
    buffer[3] = 1;
    return 1;
}

// The rendered pick needs both a selection pass and a rendering context. Each is missing in turn,
// and the answer is -1 both times, with the found id cleared.
TEST(QdGlPick, NothingIsFoundWithoutTheSelectionPassOrAContext)
{
    TestHost host;
    qd_handle_type* h = host.addControl(0, 0, 200, 150);
    ASSERT_NE(h, nullptr);
    qd_enable_fnc(h, QD_FNC_PICK_RENDERED);
    qd_pick_request request{0, 0, 0, 0, 0, 1, 0, 99};
    EXPECT_EQ(qd_gl_pick(h, &request), -1);
    EXPECT_EQ(request.foundId, 0u);
    const qd_gl_select_pass_fnc previous = qd_gl_set_select_pass(fakePass);
    EXPECT_EQ(qd_gl_pick(h, &request), -1); // no rendering context on the window
    // In this mode the general pick passes the failure on as -1, and it accepts null for all of
    // its outputs.
    h->picMode = 1;
    EXPECT_EQ(qd_pick_object(h, 0, 0, 1, 0, nullptr, nullptr, nullptr), -1);
    h->picMode = 0;
    // Restores the pass installed before, since it is set without a handle and would stay in force
    // for later tests. The returned value confirms that the fake was still installed.
    EXPECT_EQ(qd_gl_set_select_pass(previous), fakePass);
}

// The crossing test against sampling: a segment meets the rectangle when one of many points along
// it lies inside.
TEST(QdSelectWindow, SegmentCrossingAgreesWithSampling)
{
    const gm_point rect[4] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    // A fixed seed makes a failing segment repeatable from run to run.
    std::mt19937 random(29);
    std::uniform_real_distribution<double> coordinate(-20.0, 30.0);
    int meeting = 0;
    for (int n = 0; n < 3000; ++n) {
        const gm_point a{coordinate(random), coordinate(random), 0}, b{coordinate(random), coordinate(random), 0};
        bool sampled = false, nearEdge = false;
        // The longest possible segment is about 70.7, so neighbouring samples are at most about
        // 0.018 apart, well below the 0.05 margin used for near misses.
        constexpr int kSamples = 4000;
        for (int k = 0; k <= kSamples; ++k) {
            const double t = static_cast<double>(k) / kSamples;
            const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
            const bool inside = x >= 0 && x <= 10 && y >= 0 && y <= 6;
            sampled = sampled || inside;
            // Distance to the nearest of the four edge lines. These lines run on beyond the
            // rectangle, so the next statement also requires the point to be close to the
            // rectangle itself.
            const double margin = std::min({std::fabs(x), std::fabs(x - 10), std::fabs(y), std::fabs(y - 6)});
            nearEdge = nearEdge || (margin < 0.05 && x > -0.05 && x < 10.05 && y > -0.05 && y < 6.05);
        }
        if (nearEdge && !sampled)
            continue; // grazing cases are beyond the sampling's resolution
        meeting += sampled ? 1 : 0;
        EXPECT_EQ(qd_segment_crosses_polygon(&a, &b, rect, 4), sampled ? 1 : 0)
            << a.x << "," << a.y << " " << b.x << "," << b.y;
    }
    // Guards against an empty comparison: a test that always answered 0 could otherwise pass if
    // hardly any segment met the rectangle.
    EXPECT_GT(meeting, 100);
}

} // namespace
