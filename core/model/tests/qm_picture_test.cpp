// Pictures: position vectors that place curve points, linear, direct, mirrored and turned copy
// arrays read back from the node model, hidden elements, the types that draw nothing, the
// self-hide mode, filter codes and the texture numbering of qm_create_pic_ex.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/elements/qm_primitive.h"
#include "model/picture/qm_picture.h"
#include "model/tests_common/qm_test_curves.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_picture_test_detail {

using qmdtest::curvePoints;
using qmdtest::qmdHeader;
using qmdtest::TestModel;

constexpr double kPi = 3.14159265358979323846;

std::string header()
{
    return qmdHeader(2019080);
}

// Returns the picture's nodes as copies, so that a test can use them after the model is released.
// The call is checked with EXPECT, because ASSERT needs a function returning void; after a failure
// the nodes collected so far still come back.
std::vector<gm_node> picture(qm_handle h)
{
    gm_model out;
    gm_model_init(&out);
    EXPECT_EQ(qm_create_pic(h, &out), 0);
    // gm_node values are copied out here, before gm_model_release; pointers into out.nodes must
    // not outlive that call.
    std::vector<gm_node> nodes(out.nodes, out.nodes + out.count);
    gm_model_release(&out);
    return nodes;
}

// Keeps the order of the picture, so index 0 of a box's centres is the original and the following
// ones its copies, as the array tests below rely on.
std::vector<gm_point> pointsOf(const std::vector<gm_node>& nodes, int type)
{
    std::vector<gm_point> out;
    for (const gm_node& n : nodes)
        if (n.type == type)
            out.push_back(gm_node_point(n));
    return out;
}

// Selects by a range of type values, both ends included. It holds as long as the curve point types
// are numbered together between the start point and the end point.
std::vector<gm_point> curveNodes(const std::vector<gm_node>& nodes)
{
    std::vector<gm_point> out;
    for (const gm_node& n : nodes)
        if (n.type >= GMNODE_CURVE_STARTPOINT && n.type <= GMNODE_CURVE_ENDPOINT)
            out.push_back(gm_node_point(n));
    return out;
}

// Fixes the tolerance of this file's position lists. The qualified name is needed: inside this
// function the plain name means the two-argument function itself.
void expectPoints(const std::vector<gm_point>& got, const std::vector<gm_point>& want)
{
    qmdtest::expectPoints(got, want, 1e-6);
}

// Curve 3 of the position vector test, an L through (0, 0, 0), (100, 0, 0) and (100, 100, 0).
const std::string kPolyline = "rec CU 3\nvec 1466 0 0 1\n" +
                              curvePoints({{0, 0, 0, 2, 0, 0}, {100, 0, 0, 2, 0, 0}, {100, 100, 0, 2, 0, 0}});

// The source is point 1 at the origin, the target curve 3. Kind 1 sets only the addressed point:
// (100, 0, 0) becomes (0, 50, 0) and its neighbours stay. Kind 0 shifts the whole curve by the
// distance its point 0 has to go, here (10, 20), so (100, 100, 0) becomes (110, 120, 0).
TEST(QmPicture, PositionVectorsPlaceCurvePoints)
{
    struct Case {
        const char* what;
        std::string vector;
        std::vector<gm_point> points;
    } cases[] = {
        {"kind 1 moves point 1", "i16 1118 1\ni16 1102 1\ntext 1515 50\n", {{0, 0, 0}, {0, 50, 0}, {100, 100, 0}}},
        {"kind 0 moves the whole curve", "i16 1118 0\ni16 1102 0\ntext 1514 10\ntext 1515 20\n",
         {{10, 20, 0}, {110, 20, 0}, {110, 120, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + "rec PO 1\n" + kPolyline + "rec PV 2\ni32 1201 1\ni32 1202 3\n" + c.vector);
        // A failed ASSERT leaves the whole test, not just this case, so the cases after it don't
        // run.
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_EQ(qm_update(model.handle()), 0);
        expectPoints(curveNodes(picture(model.handle())), c.points);
    }
}

// A box at the origin (centre node at height 50) and a position vector copying it.
std::string boxWith(const std::string& vector)
{
    // The vector names box 1 as its source and no target; its kind, count and offsets come from
    // the argument.
    return header() + "rec BX 1\nvec 1466 0 0 1\nrec PV 2\ni32 1201 1\n" + vector;
}

std::vector<double> centreXs(qm_handle h)
{
    std::vector<double> xs;
    for (const gm_point& p : pointsOf(picture(h), GMNODE_BOX_CENTER))
        xs.push_back(p.x);
    return xs;
}

// The count under 1523 is read differently by kind. Kind 3 takes it as the number of copies beside
// the original, each one offset further: 3 copies at 100 give 0, 100, 200, 300. Kind 6 counts the
// original too and spreads all of them over the offset: 5 over 400 gives steps of 400 / (5 - 1) =
// 100. The 200 case shows only that such a count leaves the original alone, not where the limit
// lies.
TEST(QmPicture, LinearCopyArrays)
{
    struct Case {
        const char* what;
        std::string vector;
        int detailMode;
        std::vector<double> xs;
    } cases[] = {
        {"kind 3, three copies", "i16 1118 3\ntext 1523 3\ntext 1514 100\n", 1, {0, 100, 200, 300}},
        {"kind 3, 200 copies make none", "i16 1118 3\ntext 1523 200\ntext 1514 100\n", 1, {0}},
        {"kind 6, four copies spread over 400", "i16 1118 6\nvec 1461 1 0 0\ntext 1523 5\ntext 1514 400\n", 2,
         {0, 100, 200, 300, 400}},
        {"kind 6 in detail mode 1 makes none", "i16 1118 6\nvec 1461 1 0 0\ntext 1523 5\ntext 1514 400\n", 1,
         {0}},
        {"kind 2, one copy", "i16 1118 2\ntext 1514 -70\n", 1, {0, -70}},
        {"kind 3 in pass 1", "i16 1118 3\ni16 1123 1\ntext 1523 2\ntext 1514 100\n", 1, {0, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(boxWith(c.vector));
        ASSERT_NE(model.handle(), nullptr);
        // Set before qm_update, so that both the update and the picture see the mode; kind 6 makes
        // its copies in mode 2 and none in mode 1.
        model->detail_mode = static_cast<uint16_t>(c.detailMode);
        ASSERT_EQ(qm_update(model.handle()), 0);
        std::vector<double> xs = centreXs(model.handle());
        // Must stop the test on a mismatch, since the loop indexes both lists by the length of the
        // first.
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-6) << i;
    }
}

TEST(QmPicture, MirroredCopyInThePlaneThroughTheSourcePoint)
{
    // Box of length 20 at x = 10: its snap point 0 lies at x = 0. The copy is mirrored in the plane
    // x = 0 (centre -10) and then moved by the offset.
    TestModel model(header() + "rec BX 1\nvec 1466 0 0 1\nvec 1451 10 0 0\nf32 1301 20\n"
                               "rec PV 2\ni32 1201 1\ni16 1118 4\ni16 1101 0\ntext 1514 100\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    std::vector<double> xs = centreXs(model.handle());
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], 10, 1e-9);
    // The order counts: mirroring first gives -10 + 100 = 90, while moving first and mirroring
    // then would give -(10 + 100) = -110.
    EXPECT_NEAR(xs[1], 90, 1e-9);
}

TEST(QmPicture, TurnedCopiesAboutTheAxis)
{
    // The box is placed with its position 100 along x from the point; copies turn by 30 degrees
    // about the vertical axis through the point.
    for (double angle : {30.0, -45.0}) {
        SCOPED_TRACE(angle);
        // The axis direction is given with length 2, and the expected circle is the same as for a
        // unit vector: only its direction matters.
        TestModel model(header() + "rec PO 1\nvec 1451 0 0 0\nrec BX 3\nvec 1466 0 0 1\n"
                                   "rec PV 2\ni16 1118 5\ni32 1201 1\ni32 1202 3\ni16 1102 8\nvec 1466 0 0 2\n"
                                   "text 1514 100\ntext 1523 3\ntext 1521 " +
                        std::to_string(angle) + "\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        std::vector<gm_point> centres = pointsOf(picture(model.handle()), GMNODE_BOX_CENTER);
        std::vector<gm_point> want;
        // k = 0 is the original and k = 1 to 3 are the copies, so a count of 3 means four boxes.
        // Each angle is measured from the original, not from the copy before it.
        for (int k = 0; k <= 3; ++k) {
            double a = k * angle * kPi / 180;
            // For 30 degrees, k = 1 gives about (86.6, 50, 50); for -45 degrees about (70.7,
            // -70.7, 50). The height stays 50 because the axis is vertical.
            want.push_back({100 * std::cos(a), 100 * std::sin(a), 50});
        }
        expectPoints(centres, want);
        // The turned boxes keep facing the axis: their direction nodes turn with them.
        std::vector<gm_point> dirs = pointsOf(picture(model.handle()), GMNODE_BOX_DIRECTION);
        ASSERT_EQ(dirs.size(), 4u);
        // Entry 1 is the first copy. Had the copies only been shifted along the circle, it would
        // still hold the direction of the original, which points along x.
        EXPECT_NEAR(dirs[1].x, std::cos(angle * kPi / 180), 1e-9);
        EXPECT_NEAR(dirs[1].y, std::sin(angle * kPi / 180), 1e-9);
    }
}

// Even a picture without any drawn element holds two nodes, the self-hide mode at the start and a
// filter with pen 0 at the end. Hiding the source box also suppresses its copies, although the
// copying vector itself is not hidden.
TEST(QmPicture, HiddenElementsAndReferenceTypesGiveNoNodes)
{
    struct Case {
        const char* what;
        std::string records;
    } cases[] = {
        {"a hidden box and its copies", "rec BX 1\ntext 1510 0\nrec PV 2\ni32 1201 1\ni16 1118 3\ntext 1523 3\n"
                                        "text 1514 100\n"},
        {"a box too low to build", "rec BX 1\nf32 1303 0.00005\n"},
        {"points, systems, vectors and planes",
         "rec PO 1\nrec CS 3\nrec PV 2\ni32 1201 1\ni32 1202 1\nrec DV 9\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + c.records);
        ASSERT_NE(model.handle(), nullptr);
        // The result isn't asserted: the cases fix only what the picture holds, whatever the
        // update reports.
        qm_update(model.handle());
        std::vector<gm_node> nodes = picture(model.handle());
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_EQ(nodes[0].type, GMNODE_SELFHIDEMODE);
        EXPECT_EQ(nodes[1].type, GMNODE_FILTER);
        EXPECT_EQ(nodes[1].pen, 0);
    }
    // The other side of the limit: a height of 0.0001 is built, 0.00005 above is not, so the
    // smallest height that is drawn lies between them or at 0.0001.
    TestModel built(header() + "rec BX 1\nf32 1303 0.0001\n");
    ASSERT_EQ(qm_update(built.handle()), 0);
    EXPECT_EQ(pointsOf(picture(built.handle()), GMNODE_BOX_CENTER).size(), 1u);
}

TEST(QmPicture, SelfHideModeFollowsTheHiddenLineMode)
{
    // Pairs of hidden-line mode and the pen expected in the first node. The two don't run in step:
    // mode 0 gives 2 and mode 3 gives 0.
    const int modes[][2] = {{0, 2}, {1, 1}, {3, 0}};
    for (const auto& m : modes) {
        TestModel model(header() + "rec BX 1\n");
        model->hiddenline_mode = static_cast<uint16_t>(m[0]);
        ASSERT_EQ(qm_update(model.handle()), 0);
        std::vector<gm_node> nodes = picture(model.handle());
        ASSERT_FALSE(nodes.empty());
        EXPECT_EQ(nodes[0].type, GMNODE_SELFHIDEMODE);
        EXPECT_EQ(nodes[0].pen, m[1]) << "hidden-line mode " << m[0];
        EXPECT_EQ(gm_node_point(nodes[0]).z, -1.0);
    }
}

TEST(QmPicture, FilterCodesOfTheFilterBits)
{
    // The four bits form two pairs, 0x1000 with 0x2000 and 0x4000 with 0x8000. Within a pair the
    // lower bit wins, and the codes of the pairs are added. So 0xA000 gives 2 + 8 = 10, 0x3000
    // gives 1, 0xC000 gives 4, and 0xD000 gives 1 + 4 = 5.
    const int codes[][2] = {{0x1000, 1}, {0x2000, 2}, {0x4000, 4}, {0x8000, 8}, {0x5000, 5}, {0x6000, 6},
                            {0x9000, 9}, {0xA000, 10}, {0xC000, 4}, {0x3000, 1}, {0xD000, 5}};
    for (const auto& c : codes) {
        gm_model m;
        gm_model_init(&m);
        qm_set_node_filter(&m, static_cast<uint16_t>(c[0]));
        ASSERT_EQ(m.count, 1);
        EXPECT_EQ(m.nodes[0].type, GMNODE_FILTER);
        EXPECT_EQ(m.nodes[0].pen, c[1]) << std::hex << c[0];
        gm_model_release(&m);
    }
    // The box's nodes stand between its filter and the filter's end.
    TestModel model(header() + "rec BX 1\ni16 1105 " + std::to_string(0x6000) + "\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    std::vector<gm_node> nodes = picture(model.handle());
    std::vector<int> filters;
    // Becomes true only if exactly one filter node, with pen 6 (2 + 4 for 0x6000), came before the
    // box's centre. A centre after the closing filter would find two entries and turn it false.
    bool boxInside = false;
    for (const gm_node& n : nodes) {
        if (n.type == GMNODE_FILTER)
            filters.push_back(n.pen);
        if (n.type == GMNODE_BOX_CENTER)
            boxInside = filters.size() == 1 && filters[0] == 6;
    }
    EXPECT_TRUE(boxInside);
    ASSERT_FALSE(filters.empty());
    // The picture ends with pen 0, so the filter of the box doesn't reach past it.
    EXPECT_EQ(filters.back(), 0);
}

TEST(QmPicture, TexturesNumberedFromTheFirstNumber)
{
    TestModel model(header() + "rec MA 1\nrec MA 2\nrec BX 3\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    gm_model out;
    gm_model_init(&out);
    // The third argument is the number before the first texture: with 10, the two materials get 11
    // and 12.
    EXPECT_EQ(qm_create_pic_ex(model.handle(), &out, 10, 0), 0);
    std::vector<uint32_t> numbers;
    for (int i = 0; i < qm_material_count(model.handle()); ++i) {
        qm_material_out mat;
        qm_material_at(model.handle(), i, &mat);
        numbers.push_back(qmdtest::val(mat.texture_number));
    }
    EXPECT_EQ(numbers, (std::vector<uint32_t>{11, 12}));
    // A null model or a null output gives -1 without a crash; out remains the test's own and is
    // released once below.
    EXPECT_EQ(qm_create_pic(nullptr, &out), -1);
    EXPECT_EQ(qm_create_pic_ex(model.handle(), nullptr, 0, 0), -1);
    gm_model_release(&out);
}

TEST(QmPicture, RotationFramesTurnCounterClockwiseAboutTheTip)
{
    // Everything not set here is zero, so the tip lies at the origin and the axis is the z axis.
    qm_posvector_elem v = {};
    v.kind = 5;
    gm_vector_set(&v.direction, 0, 0, 1);
    gm_cs s, s2;
    ASSERT_EQ(qm_rotation_frames(&v, kPi / 2, &s, &s2), 1);
    gm_point p = {1, 0, 3}, q;
    // The turn comes from using both frames: the point is expressed in s2, and those coordinates
    // are then read as coordinates in s. A quarter turn takes (1, 0, 3) to (0, 1, 3); swapping the
    // frames would turn the other way, to (0, -1, 3).
    gm_point_trans_to_cs(&p, &s2, &q);
    gm_point_trans_from_cs(&q, &s, &p);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    EXPECT_NEAR(p.z, 3, 1e-12);
    // Kinds other than the turning one have no frames; here kind 3 returns 0.
    v.kind = 3;
    EXPECT_EQ(qm_rotation_frames(&v, 1, &s, &s2), 0);
}

} // namespace qm_picture_test_detail

namespace qm_picture_test_detail {

// In pass 1 the nodes of box 3 have already joined those of box 1, so each copy brings both: 3
// places times 2 boxes makes 6 centres. In pass 0 box 1 is copied while it still stands alone,
// which leaves 3 centres of box 1 and a single one of box 3 at y = 150.
TEST(QmPicture, PassOneMergesPlacedElementsIntoTheirBaseBeforeCopying)
{
    // Box 3 stands on box 1 by a kind-0 vector; box 1 is copied twice 300 apart.
    struct Case {
        const char* what;
        int pass;
        std::vector<gm_point> centres;
    } cases[] = {
        {"copies in pass 1 carry the placed box", 1,
         {{0, 0, 50}, {0, 150, 50}, {300, 0, 50}, {300, 150, 50}, {600, 0, 50}, {600, 150, 50}}},
        {"copies in pass 0 are made before any merging", 0,
         {{0, 150, 50}, {0, 0, 50}, {300, 0, 50}, {600, 0, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(header() + "rec BX 1\nvec 1466 0 0 1\nrec BX 3\nvec 1466 0 0 1\n"
                                   "rec PV 2\ni16 1118 0\ni32 1201 1\ni16 1101 8\ni32 1202 3\ni16 1102 8\n"
                                   "text 1515 150\n"
                                   "rec PV 4\ni16 1118 3\ni16 1123 " +
                        std::to_string(c.pass) + "\ni32 1201 1\ntext 1523 2\ntext 1514 300\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        gm_model out;
        gm_model_init(&out);
        ASSERT_EQ(qm_build_picture(model.handle(), &out, 0, 0, 0), 0);
        std::vector<gm_node> nodes(out.nodes, out.nodes + out.count);
        gm_model_release(&out);
        expectPoints(pointsOf(nodes, GMNODE_BOX_CENTER), c.centres);
        // In either pass the build must end with each element's own node list empty; nodes left
        // there would mean that something was not handed on to the picture.
        for (const qm_elemtype* e = model->elements; e; e = e->next)
            EXPECT_EQ(e->model.count, 0) << e->id;
    }
}

} // namespace qm_picture_test_detail
