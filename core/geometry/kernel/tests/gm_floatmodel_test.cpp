// Float copies of node models and back.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/tests_common/gm_test_model.h"

namespace {

// Converts node models to the float form and back, and checks counts, pens, precision and failure
// behaviour. The wrapper ties init and release of the float model to a test's scope, so an ASSERT
// that leaves early still frees it. Converting appends to the target, which is why one float model
// can be filled twice in a test.
struct TestFloatModel {
    gm_floatmodel m;
    TestFloatModel() { gm_floatmodel_init(&m); }
    ~TestFloatModel() { gm_floatmodel_release(&m); }
};

} // namespace

TEST(GmFloatModel, RoundTripKeepsTypesAndPensAndCoordinatesToFloatPrecision)
{
    TestModel src, back;
    const gm_point a{1.0 / 3, -2.5e6, 7.125}, b{123456.789, 0.1, -0.2};
    gm_line(&src.m, 5, &a, &b);
    gm_surface_color_rgb(&src.m, 50, 255, 128, 0);
    TestFloatModel f;
    ASSERT_EQ(0, gm_floatmodel_from_model(&f.m, &src.m, 0));
    ASSERT_EQ(3, f.m.count);
    // Two nodes for the line and one for the colour. The capacity is exactly that, without spare
    // room.
    EXPECT_EQ(3, f.m.capacity);
    ASSERT_EQ(0, gm_floatmodel_to_model(&f.m, &back.m));
    ASSERT_EQ(src.m.count, back.m.count);
    for (int i = 0; i < src.m.count; ++i) {
        EXPECT_EQ(src.type(i), back.type(i));
        EXPECT_EQ(src.pen(i), back.pen(i));
        const NodeView s = src.at(i), r = back.at(i);
        // The bound scales with the node's largest coordinate: for b that is 123456.789 * 1e-7,
        // about 0.012, while a float step there is about 0.008.
        for (double d : {s.x - r.x, s.y - r.y, s.z - r.z}) {
            EXPECT_LE(std::fabs(d), 1e-7 * std::max({1.0, std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
        }
        // The bound above is loose for a small x beside a large y, so x is also held to the exact
        // float value.
        EXPECT_EQ(static_cast<float>(s.x), static_cast<float>(r.x));
    }
    // A second copy is appended behind the first.
    ASSERT_EQ(0, gm_floatmodel_from_model(&f.m, &src.m, 0));
    EXPECT_EQ(6, f.m.count);
    EXPECT_EQ(6, f.m.capacity);
    TestModel empty;
    EXPECT_EQ(0, gm_floatmodel_from_model(&f.m, &empty.m, 0));
    EXPECT_EQ(6, f.m.count);
}

TEST(GmFloatModel, OptionReordersTheCopyOnly)
{
    TestModel src;
    const gm_point a{0, 0, 0}, b{1, 0, 0};
    gm_surface_color_rgb(&src.m, 50, 255, 0, 0);
    gm_line(&src.m, 1, &a, &b);
    gm_surface_color_rgb(&src.m, 50, 0, 255, 0);
    gm_line(&src.m, 2, &a, &b);
    gm_surface_color_rgb(&src.m, 50, 255, 0, 0);
    gm_line(&src.m, 3, &a, &b);
    TestFloatModel f;
    ASSERT_EQ(0, gm_floatmodel_from_model(&f.m, &src.m, GM_FLOAT_OPTIMIZE_ORDER));
    ASSERT_EQ(8, f.m.count); // the second red is gathered into the first run
    EXPECT_EQ(3, f.m.nodes[3].pen);
    EXPECT_EQ(GMNODE_SURFACE_COLOR, f.m.nodes[5].type);
    EXPECT_EQ(9, src.m.count);
}

TEST(GmFloatModel, MemoryRunningOutLeavesTheTargetAsItWas)
{
    TestModel src;
    const gm_point a{0, 0, 0}, b{1, 0, 0};
    gm_line(&src.m, 1, &a, &b);
    TestFloatModel f;
    ASSERT_EQ(0, gm_floatmodel_from_model(&f.m, &src.m, 0));
    // Armed just before the call and switched off right after it, so that the failure hits the
    // conversion and not the test's own allocations.
    gm_debug_fail_allocation(1); // the reordered copy cannot be made
    EXPECT_EQ(-2, gm_floatmodel_from_model(&f.m, &src.m, GM_FLOAT_OPTIMIZE_ORDER));
    gm_debug_fail_allocation(0);
    EXPECT_EQ(2, f.m.count);
    // The way back is tried with an empty target, which must not keep a partly copied model.
    TestModel full;
    gm_debug_fail_allocation(1);
    EXPECT_EQ(-2, gm_floatmodel_to_model(&f.m, &full.m));
    gm_debug_fail_allocation(0);
    EXPECT_EQ(0, full.m.count);
}
