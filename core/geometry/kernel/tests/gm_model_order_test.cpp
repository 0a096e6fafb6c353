// Pen exchange and the drawing order of node models.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/tests_common/gm_test_model.h"

namespace {

// A node written as type, pen and an x that names it in the expectations.
struct N {
    uint16_t type, pen;
    double x, y = 0, z = 0;
};

// For a filter node the pen field carries the filter value; for a colour node x, y and z carry the
// colour.
constexpr uint16_t kLine = GMNODE_PLINE_STARTPOINT, kFilter = GMNODE_FILTER, kColour = GMNODE_SURFACE_COLOR;

// The append result is not checked here; a node that is lost shows up as a wrong count in
// sameNodes.
void fill(TestModel& m, const std::vector<N>& nodes)
{
    for (const N& n : nodes) {
        const gm_point p{n.x, n.y, n.z};
        gm_model_append_node3(&m.m, n.type, n.pen, &p);
    }
}

::testing::AssertionResult sameNodes(const TestModel& m, const std::vector<N>& want)
{
    // Must come first, because the loop below indexes want by the model's count.
    if (m.m.count != static_cast<int>(want.size())) {
        return ::testing::AssertionFailure() << m.m.count << " nodes, want " << want.size();
    }
    for (int i = 0; i < m.m.count; ++i) {
        const NodeView v = m.at(i);
        // Coordinates are compared exactly, since reordering moves nodes without calculating
        // anything. z is not compared.
        if (v.type != want[i].type || v.pen != want[i].pen || v.x != want[i].x || v.y != want[i].y) {
            return ::testing::AssertionFailure() << "node " << i << " is " << v.type << "/" << v.pen << "/" << v.x
                                                 << ", want " << want[i].type << "/" << want[i].pen << "/"
                                                 << want[i].x;
        }
    }
    return ::testing::AssertionSuccess();
}

// The last one differs from red by 0.0005 and must still be treated as the same colour.
const N kRed{kColour, 50, 255, 0}, kGreen{kColour, 50, 0, 255}, kRedAgain{kColour, 50, 255.0005, 0};

} // namespace

TEST(GmModelOrder, FilterGroupsGatherTheirStretches)
{
    struct Case {
        const char* what;
        std::vector<N> in, out;
    };
    // A filter holds for the nodes after it until the next filter, and 0 ends it. Unfiltered nodes
    // move to the front without a filter node, and each value then gets one group. In the first
    // case B and D stand under 4, while A and C are free, which gives A, C, f4, B, D.
    const N A{kLine, 1, 1}, B{kLine, 1, 2}, C{kLine, 1, 3}, D{kLine, 1, 4}, E{kLine, 1, 5};
    const N f0{kFilter, 0, 0}, f4{kFilter, 4, 0}, f5{kFilter, 5, 0};
    const Case cases[] = {
        {"the example", {A, f4, B, f0, C, f4, D}, {A, C, f4, B, D}},
        {"two values in order of first use", {f5, A, f4, B, f5, C, f0, D, f4, E}, {D, f5, A, C, f4, B, E}},
        {"no filter", {A, B}, {A, B}},
        {"filter 0 alone is removed", {A, f0, B}, {A, B}},
    };
    for (const Case& c : cases) {
        TestModel m;
        fill(m, c.in);
        // Works in place, so each case needs a model of its own.
        gm_model_optimize_order(&m.m);
        EXPECT_TRUE(sameNodes(m, c.out)) << c.what;
    }
    TestModel empty;
    gm_model_optimize_order(&empty.m);
    EXPECT_EQ(0, empty.m.count);
}

TEST(GmModelOrder, ColoursAreRegroupedUnlessAMaterialIsThere)
{
    // L0 stands before any colour and must stay there; moved behind one, it would take that colour
    // on.
    const N L1{kLine, 1, 1}, L2{kLine, 1, 2}, L3{kLine, 1, 3}, L0{kLine, 1, 0};
    // A material in the model stops the regrouping. A colour is then dropped only if it repeats
    // the one in force, and a material in between prevents even that.
    const N material{GMNODE_MATERIAL_PROP, 2, 0.5};
    struct Case {
        const char* what;
        std::vector<N> in, out;
    };
    const Case cases[] = {
        {"red, green, red", {L0, kRed, L1, kGreen, L2, kRedAgain, L3}, {L0, kRed, L1, L3, kGreen, L2}},
        {"with a material the order stays", {kRed, L1, material, kGreen, L2, kRed, L3},
         {kRed, L1, material, kGreen, L2, kRed, L3}},
        {"with a material a repeat is dropped", {material, kRed, L1, kRedAgain, L2}, {material, kRed, L1, L2}},
        {"a material between keeps the repeat", {kRed, L1, material, kRed, L2}, {kRed, L1, material, kRed, L2}},
        {"another pen field is another colour", {kRed, L1, {kColour, 60, 255, 0}, L2, kRed, L3},
         {kRed, L1, L3, {kColour, 60, 255, 0}, L2}},
    };
    for (const Case& c : cases) {
        TestModel m;
        fill(m, c.in);
        gm_model_optimize_order(&m.m);
        EXPECT_TRUE(sameNodes(m, c.out)) << c.what;
    }
}

TEST(GmModelOrder, ColoursAreRegroupedWithinEachFilterGroup)
{
    // Red occurs in front of the filter and again behind it. The two are not joined, because L3
    // would then leave filter 4, so the model comes out unchanged.
    const N L1{kLine, 1, 1}, L2{kLine, 1, 2}, L3{kLine, 1, 3}, f4{kFilter, 4, 0};
    TestModel m;
    fill(m, {kRed, L1, f4, kGreen, L2, kRed, L3});
    gm_model_optimize_order(&m.m);
    EXPECT_TRUE(sameNodes(m, {kRed, L1, f4, kGreen, L2, kRed, L3}));
}

TEST(GmModelOrder, ModelWithASkinOnlyLosesRepeatedColours)
{
    // With a skin header nothing is moved. The repeated red goes even though a filter stands
    // between it and the first red, so the colour in force carries over a filter node.
    const N L1{kLine, 1, 1}, L2{kLine, 1, 2}, f4{kFilter, 4, 0}, skin{GMNODE_SKIN_HEADER, 0, 2, 3};
    TestModel m;
    fill(m, {kRed, L1, f4, kRedAgain, skin, kGreen, L2});
    gm_model_optimize_order(&m.m);
    EXPECT_TRUE(sameNodes(m, {kRed, L1, f4, skin, kGreen, L2}));
}

TEST(GmModelLinetype, PenZeroStandsForEveryOrdinaryPen)
{
    TestModel m;
    // The old pen 0 matches 0, 94 and 7 but not 98 or 99. Some nodes use the pen field for
    // something else and are left alone, and a skin header keeps its pen in y.
    fill(m, {{kLine, 0, 0}, {GMNODE_PLINE_MIDPOINT, 94, 0}, {GMNODE_PLINE_ENDPOINT, 3, 0}, {kLine, 98, 0},
             {kLine, 99, 0}, {GMNODE_BOX_CENTER, 7, 0}, {GMNODE_BOX_DIRECTION, 7, 0}, {GMNODE_MESH_STARTPOINT, 2, 0},
             {GMNODE_MESH_MIDPOINT, 2, 0}, {GMNODE_SKIN_HEADER, 0, 1, 6.95}, {GMNODE_SKIN_HEADER, 0, 1, 97}});
    gm_model_change_linetype(&m.m, 0, 5);
    // End-point flags, box flags, mesh counts and a skin's pen 97 stay; a skin's 6.95 counts as 7.
    const uint16_t pens[] = {5, 5, 3, 98, 99, 5, 7, 5, 2, 0, 0};
    for (int i = 0; i < m.m.count; ++i) {
        EXPECT_EQ(pens[i], m.pen(i)) << "node " << i;
    }
    // The skin's pen was changed in y; its pen field stayed 0 in the loop above.
    EXPECT_EQ(5, m.at(9).y);
    EXPECT_EQ(97, m.at(10).y);

    // Any other old pen matches only itself, so just the one node with 98 changes.
    gm_model_change_linetype(&m.m, 98, 6);
    EXPECT_EQ(6, m.pen(3));
    EXPECT_EQ(5, m.pen(0));
}
