// Face and line elements and the Skin: size checks, the arc face's position rule, the corner and
// plane faces' nodes, snap points, the edge pens each face type ties to its display-flag bits,
// polyline arrowheads, the Skin's flag conversion of old files, its reference check, its moving
// sections and the sections that only the Skin draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/polygon/gm_point_array.h"
#include "model/elements/qm_face_line_shapes.h"
#include "model/engine/qm_warning.h"
#include "model/tests_common/qm_test_model.h"
#include "modal_ui_harness.h"

namespace qm_faces_lines_test_detail {

using qmdtest::builtNodes;
using qmdtest::qmdHeader;
using qmdtest::TestModel;

// The record texts in these tests start with this header, apart from those of the flag conversion
// test, which call qmdHeader with 2003100 and 2003110 themselves.
std::string header()
{
    return qmdHeader(2019080);
}

// Reads the element as a qm_prim_elem with no check of its type or of a failed lookup. Callers
// pass the id of a record they wrote themselves and dereference the result at once.
const qm_prim_elem* primOf(qm_handle h, uint32_t id)
{
    return reinterpret_cast<const qm_prim_elem*>(qm_elem_find(h, id));
}

std::vector<gm_point> snapsOf(const qm_elemtype* e)
{
    return qmdtest::snapPoints(e);
}

// The nodes of the types from..to, the colour node left out.
std::vector<gm_node> nodesIn(const std::vector<gm_node>& nodes, int from, int to)
{
    // Both ends of the range count and the build order is kept, so a position in the result can be
    // compared with the same position in an expected list.
    std::vector<gm_node> out;
    for (const gm_node& n : nodes)
        if (n.type >= from && n.type <= to)
            out.push_back(n);
    return out;
}

// Fits only nodes whose x, y and z are a position. The last arc node of an ellipse, for one, holds
// the drawn ratio in z.
gm_point pointOf(const gm_node& n)
{
    return {n.x, n.y, n.z};
}

// Each record sets just the sizes under test and leaves the others at their defaults. Pairs on
// both sides of a limit pin it down: a ring sector of radius 50 is hidden at width 50 and shown at
// width 49, and an elliptic arc from 90 to 90 is hidden while one to 91 is shown.
TEST(QmFacesLines, SizeChecksHideAndBuild)
{
    struct Case {
        const char* what;
        std::string record;
        int hidden;
    } cases[] = {
        {"a sector of sweep 0.5", "rec SF 1\nf32 1310 0.5\n", 1},
        {"a sector of sweep 0.9", "rec SF 1\nf32 1310 0.9\n", 0},
        {"a segment of radius 0.00009", "rec SE 1\nf32 1306 0.00009\n", 1},
        {"a ring sector as wide as its radius", "rec RS 1\nf32 1301 50\nf32 1307 50\n", 1},
        {"a ring sector narrower than its radius", "rec RS 1\nf32 1301 49\nf32 1307 50\n", 0},
        {"a disc of outer radius 0", "rec CF 1\nf32 1307 0\n", 1},
        {"an arc face of height 0", "rec AF 1\nf32 1303 0\n", 1},
        {"a rectangle of width 0", "rec RF 1\nf32 1302 0\n", 1},
        {"a corner face of sweep 0.5", "rec PA 1\nf32 1310 0.5\n", 1},
        {"an elliptic arc from 90 to 90", "rec EP 1\nf32 1310 90\nf32 1311 90\n", 1},
        {"an elliptic arc from 90 to 91", "rec EP 1\nf32 1310 90\nf32 1311 91\n", 0},
        {"an arc of sweep 0.8", "rec AR 1\nf32 1310 0.8\n", 1},
        {"a circle of radius 0", "rec CR 1\nf32 1306 0\n", 1},
        {"a three-point arc with its first points together", "rec A3 1\nvec 1452 0 0 0 0 0 0 5 5 0\n", 1},
        {"a three-point arc", "rec A3 1\nvec 1452 0 0 0 5 1 0 10 0 0\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + c.record);
        ASSERT_NE(model.handle(), nullptr);
        // The hidden mark is read after the update. An element that fails its size check is
        // hidden, not reported: the update still returns 0 and the element can still be found.
        ASSERT_EQ(qm_update(model.handle()), 0);
        EXPECT_EQ(qm_elem_find(model.handle(), 1)->hidden, c.hidden);
    }
    // A stored ratio of 2 comes out as 1, both in the element's own value and in the last arc
    // node, so the drawing and the element agree.
    TestModel ellipse(header() + "rec EP 1\nf32 1307 2\n");
    ASSERT_EQ(qm_update(ellipse.handle()), 0);
    EXPECT_EQ(primOf(ellipse.handle(), 1)->value[3], 1.0f);
    std::vector<gm_node> arc = nodesIn(builtNodes(ellipse.handle(), 1), GMNODE_ARC_CENTER, GMNODE_ARC_PARAMS);
    ASSERT_EQ(arc.size(), 4u);
    EXPECT_EQ(arc[3].z, 1.0);  // the ratio drawn
}

TEST(QmFacesLines, ArcFacePositionAndCornerAndPlaneFaces)
{
    // The point 0 0 50 is taken as the middle of the height: with height 100 the position ends at
    // z = 50 - 100 / 2 = 0.
    TestModel half(header() + "rec AF 1\nvec 1451 0 0 50\nf32 1303 100\nvec 1466 1 0 0\n");
    ASSERT_EQ(qm_update(half.handle()), 0);
    qmdtest::expectPoints({primOf(half.handle(), 1)->position}, {{0, 0, 0}}, 1e-9);
    // With 1453 in the record that point is the position as it stands. The 1451 point and the
    // height, both also given, do not shift it.
    TestModel base(header() + "rec AF 1\nvec 1453 1 2 3\nvec 1451 0 0 50\nf32 1303 100\n");
    ASSERT_EQ(qm_update(base.handle()), 0);
    qmdtest::expectPoints({primOf(base.handle(), 1)->position}, {{1, 2, 3}}, 1e-9);

    // Without thickness the corner face is one outline of four nodes. A thickness of 5 adds two
    // more middle nodes, which makes six.
    struct Corner {
        float thickness;
        std::vector<int> types;
    } corners[] = {
        {0, {GMNODE_PAFACE_STARTPOINT, GMNODE_PAFACE_MIDPOINT, GMNODE_PAFACE_ARCPOINT, GMNODE_PAFACE_ENDPOINT}},
        {5,
         {GMNODE_PAFACE_STARTPOINT, GMNODE_PAFACE_MIDPOINT, GMNODE_PAFACE_MIDPOINT, GMNODE_PAFACE_ARCPOINT,
          GMNODE_PAFACE_MIDPOINT, GMNODE_PAFACE_ENDPOINT}},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.thickness);
        TestModel model(header() + "rec PA 1\nf32 1306 10\nf32 1302 " + std::to_string(c.thickness) + "\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        std::vector<gm_node> nodes = nodesIn(builtNodes(model.handle(), 1), 2051, 2054);
        // Stops the test on a wrong count, because the loop and the first and last node below
        // index the vector directly.
        ASSERT_EQ(nodes.size(), c.types.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(nodes[i].type, c.types[i]) << i;
        // The outer corner of a 90-degree corner lies on the diagonal at (r + t) sqrt 2.
        const double r = 10 + c.thickness;
        // At thickness 0 the first node is (10, 10, 0); at thickness 5 it is (15, 15, 0), about
        // 21.21 from the centre.
        qmdtest::expectPoints({pointOf(nodes[0])}, {{r, r, 0}}, 1e-4);
        qmdtest::expectPoints({pointOf(nodes.back())}, {{10 + c.thickness, 0, 0}}, 1e-4);
    }

    // Three points make a face of three nodes, whose third is already the end point.
    TestModel plane(header() + "rec PF 1\nvec 1452 0 0 0 10 0 0 0 10 0\n");
    ASSERT_EQ(qm_update(plane.handle()), 0);
    std::vector<gm_node> face = nodesIn(builtNodes(plane.handle(), 1), 2001, 2004);
    ASSERT_EQ(face.size(), 3u);
    EXPECT_EQ(face[0].type, GMNODE_PFACE_STARTPOINT);
    EXPECT_EQ(face[2].type, GMNODE_PFACE_ENDPOINT);
    const auto* pf = reinterpret_cast<const qm_planeface_elem*>(qm_elem_find(plane.handle(), 1));
    // The record gives no fourth corner, so that slot still holds 0 100 0. The point count of 3
    // keeps it out of use, which is why code that walks the corners has to go by the count and not
    // by the array.
    qmdtest::expectPoints({pf->corner[3]}, {{0, 100, 0}}, 0);
    EXPECT_EQ(qm_elem_point_count(&pf->head), 3);
}

// The expected points follow from the sizes in each record. A ring sector of radius 10 and width 4
// has its inner edge at 10 - 4 = 6, and the middle of a 90-degree sweep lies at 10 * sqrt(0.5) =
// 7.07 on both axes. A disc gets its four inner points only when an inner radius is given, an arc
// face repeats its points at z 0 and at its height 4, and an ellipse of 20 with ratio 0.5 reaches
// 10 in y.
TEST(QmFacesLines, SnapPoints)
{
    struct Case {
        const char* record;
        std::vector<gm_point> snaps;
    } cases[] = {
        {"rec CF 1\nf32 1307 10\n", {{0, 0, 0}, {-10, 0, 0}, {10, 0, 0}, {0, -10, 0}, {0, 10, 0}}},
        {"rec CF 1\nf32 1306 5\nf32 1307 10\n",
         {{0, 0, 0}, {-10, 0, 0}, {10, 0, 0}, {0, -10, 0}, {0, 10, 0}, {-5, 0, 0}, {5, 0, 0}, {0, -5, 0}, {0, 5, 0}}},
        {"rec SF 1\nf32 1306 10\nf32 1310 90\n",
         {{0, 0, 0}, {10, 0, 0}, {10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 0}, {0, 10, 0}}},
        {"rec RS 1\nf32 1301 4\nf32 1307 10\nf32 1310 90\n",
         {{0, 0, 0},
          {10, 0, 0},
          {10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 0},
          {0, 10, 0},
          {6, 0, 0},
          {6 * std::sqrt(0.5), 6 * std::sqrt(0.5), 0},
          {0, 6, 0}}},
        {"rec AF 1\nvec 1453 0 0 0\nf32 1306 10\nf32 1303 4\nf32 1310 90\n",
         {{10, 0, 0}, {10, 0, 4}, {0, 10, 0}, {0, 10, 4}, {7.0710678, 7.0710678, 0}, {7.0710678, 7.0710678, 4},
          {0, 0, 0}, {0, 0, 4}}},
        {"rec RF 1\nf32 1301 20\nf32 1302 10\n", {{-10, 5, 0}, {-10, -5, 0}, {10, -5, 0}, {10, 5, 0}, {0, 0, 0}}},
        {"rec EP 1\nf32 1306 20\nf32 1307 0.5\n", {{-20, 0, 0}, {20, 0, 0}, {0, -10, 0}, {0, 10, 0}, {0, 0, 0}}},
        {"rec AR 1\nf32 1306 10\nf32 1310 180\n", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}}},
        {"rec CR 1\nf32 1306 3\n", {{0, 0, 0}, {-3, 0, 0}, {3, 0, 0}, {0, -3, 0}, {0, 3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        TestModel model(header() + c.record);
        ASSERT_EQ(qm_update(model.handle()), 0);
        const qm_elemtype* e = qm_elem_find(model.handle(), 1);
        qmdtest::expectPoints(snapsOf(e), c.snaps, 1e-4);
        // The count comes from a separate call and has to agree with the points listed for the
        // same element.
        EXPECT_EQ(qm_elem_point_count(e), static_cast<int>(c.snaps.size()));
    }
}

// Sets one flag bit at a time, so the node tied to that bit must change and the others must not.
// For the rectangle, bit 0 gives the fourth node pen 99 while the first three keep 7; bit 4
// belongs to none of its nodes, so all four keep 7.
TEST(QmFacesLines, EdgePensFollowTheDisplayFlagBits)
{
    // Per face node in order: the display-flag bit that gives its pen 99; -1 a node that keeps the
    // element's pen, -2 a node whose pen field holds something else.
    struct Case {
        const char* record;
        // First and last node type of the face, both included; a type can occur more than once, so
        // the range may hold more nodes than types.
        int from, to;
        std::vector<int> bitOfNode;
    } cases[] = {
        {"rec CF 1\nf32 1306 5\n", 2011, 2013, {0, 1, -2}},
        {"rec SF 1\n", 2021, 2024, {0, 2, 1, -2}},
        {"rec SE 1\n", 2031, 2034, {0, 1, -2, -2}},
        {"rec AF 1\n", 2041, 2045, {0, 1, 2, 3, -1}},
        {"rec RS 1\n", 2061, 2065, {3, 2, 0, 1, -2}},
        {"rec RF 1\n", 2001, 2003, {2, 1, 3, 0}},
        {"rec PF 1\n", 2001, 2003, {0, 1, 2, 3}},
        {"rec PA 1\nf32 1302 0\n", 2051, 2054, {2, 4, -2, 1}},
        {"rec PA 1\nf32 1302 5\n", 2051, 2054, {2, 3, 4, -2, 0, 1}},
    };
    for (const Case& c : cases) {
        for (int bit = 0; bit < 5; ++bit) {
            SCOPED_TRACE(std::string(c.record) + " bit " + std::to_string(bit));
            // 1104 gives the element pen 7, which differs from 99, so a node that took the wrong
            // one of the two shows up. 1105 holds the single bit as a number, for example 8 for
            // bit 3.
            TestModel model(header() + c.record + "i16 1104 7\ni16 1105 " + std::to_string(1 << bit) + "\n");
            ASSERT_EQ(qm_update(model.handle()), 0);
            std::vector<gm_node> nodes = nodesIn(builtNodes(model.handle(), 1), c.from, c.to);
            ASSERT_EQ(nodes.size(), c.bitOfNode.size());
            for (size_t i = 0; i < nodes.size(); ++i) {
                // A skipped node still counted in the size check, so the positions after it stay
                // in step with the table.
                if (c.bitOfNode[i] == -2)
                    continue;
                EXPECT_EQ(nodes[i].pen, c.bitOfNode[i] == bit ? 99 : 7) << "node " << i;
            }
        }
    }
    // Flag 16 is bit 4 of the ring sector. It changes none of the four edge pens in the table, and
    // the pen field of the fifth node is expected to hold 1.
    TestModel side(header() + "rec RS 1\ni16 1105 16\n");
    ASSERT_EQ(qm_update(side.handle()), 0);
    EXPECT_EQ(nodesIn(builtNodes(side.handle(), 1), 2065, 2065).at(0).pen, 1);
}

// The line runs from x 0 to x 10 and takes its arrow from pen 1: 1139 puts one at the start, 1140
// at the end, and 1331 is the length. A closed head shortens the line, so length 4 at the start
// leaves 4 to 10 and at the end 0 to 6. Length 20 does not fit and is cut to 9, which leaves 9 to
// 10. An open head keeps the full line, and style 4 draws no arrow.
TEST(QmFacesLines, PolylineArrowheadsFromThePen)
{
    struct Case {
        const char* pen;
        std::vector<int> types;
        std::vector<gm_point> ends;  // first node of the arrow (a base corner when open), the line's start and end
        uint16_t lastArrowPen;
        // Compared only for the closed heads, which give six nodes in all; the other rows never
        // reach that check.
        double arrowLength;
    } cases[] = {
        {"i16 1139 2\nf32 1331 20\n",
         {GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_ENDPOINT,
          GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_ENDPOINT},
         {{0, 0, 0}, {9, 0, 0}, {10, 0, 0}},
         0, 9},
        {"i16 1139 3\nf32 1331 4\n",
         {GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_ENDPOINT,
          GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_ENDPOINT},
         {{0, 0, 0}, {4, 0, 0}, {10, 0, 0}},
         512, 4},
        {"i16 1139 1\nf32 1331 4\n",
         {GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_ENDPOINT, GMNODE_PLINE_STARTPOINT,
          GMNODE_PLINE_ENDPOINT},
         {{4, 1, 0}, {0, 0, 0}, {10, 0, 0}},
         0, 4},
        {"i16 1140 2\nf32 1331 4\n",
         {GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_MIDPOINT, GMNODE_PLINE_ENDPOINT,
          GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_ENDPOINT},
         {{10, 0, 0}, {0, 0, 0}, {6, 0, 0}},
         0, 4},
        {"i16 1139 4\nf32 1331 4\n", {GMNODE_PLINE_STARTPOINT, GMNODE_PLINE_ENDPOINT}, {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}},
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        TestModel model(header() + "rec PE 1\n" + c.pen + "rec PL 2\ni16 1104 1\nvec 1452 0 0 0 10 0 0\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        // Starts at a value other than the expected 0, so the check proves that the build has set
        // it.
        int rc = 1;
        std::vector<gm_node> nodes = builtNodes(model.handle(), 2, &rc);
        EXPECT_EQ(rc, 0);
        ASSERT_EQ(nodes.size(), c.types.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(nodes[i].type, c.types[i]) << i;
        size_t n = nodes.size();
        // The arrow's nodes come before the line's, so the line is always the last two. With no
        // arrow the first node is the line's start as well, which is why that row lists 0 0 0
        // twice.
        qmdtest::expectPoints({pointOf(nodes[0]), pointOf(nodes[n - 2]), pointOf(nodes[n - 1])}, c.ends, 1e-9);
        if (n == 6) {
            // The closed head: tip, then its two base corners, a quarter of its length off the line.
            gm_point a = pointOf(nodes[1]), b = pointOf(nodes[2]);
            // The line lies along x, so the length of the head is the difference in x alone and
            // its width is measured in y and z. For length 4 the base corners are 2 apart.
            const double l = std::fabs(a.x - nodes[0].x);
            EXPECT_NEAR(l, c.arrowLength, 1e-9);
            EXPECT_NEAR(std::sqrt((a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)), l / 2, 1e-9);
            // The fourth node closes the head. Its pen is 512 for style 3 and 0 for style 2, which
            // is all that tells the two styles apart here.
            EXPECT_EQ(nodes[3].pen, c.lastArrowPen);
        }
    }
}

// A single point is dropped on reading: both point lists are empty, and the two formulas given
// after it come out empty too. The element itself stays in the model and the update succeeds; only
// the build answers -1.
TEST(QmFacesLines, APolylineOfOnePointBuildsNothing)
{
    TestModel model(header() + "rec PL 1\nvec 1452 1 2 3\ntext 1510 0\ntext 1535 3\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    const auto* x = reinterpret_cast<const qm_polyline_elem*>(qm_elem_find(model.handle(), 1));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->points.count, 0);
    EXPECT_EQ(x->stored_points.count, 0);
    EXPECT_TRUE(qfnc_is_empty(&x->visibility));
    EXPECT_TRUE(qfnc_is_empty(&x->pen_formula));
    int rc = 0;
    EXPECT_TRUE(builtNodes(model.handle(), 1, &rc).empty());
    EXPECT_EQ(rc, -1);
}

// Two sections for the Skin records with id 3, which name them as 1 and 2: radius 10 at z 0 and
// radius 20 at z 50.
const char kTwoArcs[] = "rec AR 1\nf32 1306 10\nrec AR 2\nf32 1306 20\nvec 1451 0 0 50\n";

// Old flags 0 become 56, which is 8 + 16 + 32, while old flags 16 become 8 alone. A header of
// 2003100 is converted and one of 2003110 is not, so there 0 stays 0.
TEST(QmFacesLines, SkinFlagsOfOldFilesAreConverted)
{
    struct Case {
        int flags;
        int converted;
    } cases[] = {{0, 56}, {16, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TestModel model(qmdHeader(2003100) + kTwoArcs + "rec SK 3\ni32 1203 1 2\ni16 1105 " +
                        std::to_string(c.flags) + "\n");
        // No update has run yet, so the conversion has to be done while the file is read.
        const auto* skin = reinterpret_cast<const qm_skin_elem*>(qm_elem_find(model.handle(), 3));
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->display_flags, c.converted);
    }
    TestModel current(qmdHeader(2003110) + kTwoArcs + "rec SK 3\ni32 1203 1 2\ni16 1105 0\n");
    EXPECT_EQ(reinterpret_cast<const qm_skin_elem*>(qm_elem_find(current.handle(), 3))->display_flags, 0);
}

TEST(QmFacesLines, ASkinWithACircleSectionIsDeletedWithAMessage)
{
    HWND owner = CreateWindowW(L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    tavtest::ModalUiHarness harness;
    // Must be on before the model is made, because the reference check reports while reading. The
    // mode belongs to no handle, so it is switched off again below; otherwise it would carry over
    // to later models.
    qm_set_warningmode(1);
    {
        TestModel model(header() + "rec AR 1\nrec CR 2\nrec SK 3\ni32 1203 1 2\n", owner);
        ASSERT_NE(model.handle(), nullptr);
        EXPECT_EQ(qm_elem_find(model.handle(), 3), nullptr);
        // Only the Skin goes; the circle it named stays in the model.
        EXPECT_NE(qm_elem_find(model.handle(), 2), nullptr);
    }
    qm_set_warningmode(0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Erroneous references"), std::wstring::npos);
    DestroyWindow(owner);
    // Section 9 does not exist. The Skin is deleted for that as well, this time with the warning
    // mode off.
    TestModel quiet(header() + "rec AR 1\nrec SK 3\ni32 1203 1 9\n");
    EXPECT_EQ(qm_elem_find(quiet.handle(), 3), nullptr);
}

TEST(QmFacesLines, SkinMovesItsSectionsAndOnlyItDrawsThem)
{
    TestModel model(header() + kTwoArcs + "rec SK 3\ni32 1203 1 2\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    qm_elemtype* skin = qm_elem_find(model.handle(), 3);
    ASSERT_NE(skin, nullptr);
    // The Skin offers the two ends of each section but not the centre or the middle that an arc
    // offers on its own.
    qmdtest::expectPoints(snapsOf(skin), {{10, 0, 0}, {0, 10, 0}, {20, 0, 50}, {0, 20, 50}}, 1e-4);
    gm_point up = {0, 0, 10};
    // Moving the Skin moves the arcs themselves: their z goes from 0 to 10 and from 50 to 60.
    qm_elem_translate(skin, &up);
    qmdtest::expectPoints({primOf(model.handle(), 1)->position, primOf(model.handle(), 2)->position},
                          {{0, 0, 10}, {0, 0, 60}}, 1e-9);

    // Sections before and after the Skin: each arc is drawn once, inside the Skin's nodes.
    for (const char* order : {"rec SK 3\ni32 1203 1 2\nrec AR 1\nf32 1306 10\nrec AR 2\nf32 1306 20\n",
                              "rec AR 1\nf32 1306 10\nrec SK 3\ni32 1203 1 2\nrec AR 2\nf32 1306 20\n"}) {
        SCOPED_TRACE(order);
        TestModel m(header() + order);
        ASSERT_EQ(qm_update(m.handle()), 0);
        gm_model out;
        gm_model_init(&out);
        ASSERT_EQ(qm_create_pic(m.handle(), &out), 0);
        std::vector<int> types;
        // An arc that was also drawn on its own would add a third centre, or one ahead of the
        // Skin's header, and the comparison of the whole list catches both.
        for (int i = 0; i < out.count; ++i)
            if (out.nodes[i].type == GMNODE_SKIN_HEADER || out.nodes[i].type == GMNODE_ARC_CENTER)
                types.push_back(out.nodes[i].type);
        gm_model_release(&out);
        EXPECT_EQ(types, (std::vector<int>{GMNODE_SKIN_HEADER, GMNODE_ARC_CENTER, GMNODE_ARC_CENTER}));
        // The arc is marked as a member whether its record came before or after the Skin's.
        EXPECT_EQ(qm_elem_find(m.handle(), 1)->member, 2);
    }
}

} // namespace qm_faces_lines_test_detail
