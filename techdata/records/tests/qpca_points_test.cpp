// Flow-data points between their stored and their calculated form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "records/qpca_points.h"

// Checks the point conversions in both directions, then the capacity check of the list conversion.
// The first test packs one point with awkward band values and expands the result again, so its
// second half depends on what the first half stored.
TEST(FlowDataPoints, BandsAreStoredAsWholeDecibels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 63.9, 0.99 and 254.9 show cutting instead of rounding; 255, 300 and NaN all end as the mark,
    // and -3 ends as 0.
    const qpca_qvdplwpointtype point = {12.5f, 34.25f, {63.9f, 0.0f, 0.99f, 255.0f, 300.0f, -3.0f, nan, 254.9f}};
    qpca_storedpointtype stored;
    qpca_point_pack(&point, &stored);
    EXPECT_EQ(stored.qv, 12.5f);
    EXPECT_EQ(stored.dp, 34.25f);
    const uint8_t expected[QPCA_BANDS] = {63, 0, 0, 255, 255, 0, 255, 254};
    for (int b = 0; b < QPCA_BANDS; ++b)
        EXPECT_EQ(stored.lw[b], expected[b]) << "band " << b;

    qpca_qvdplwpointtype back;
    qpca_point_expand(&stored, &back);
    EXPECT_EQ(back.qv, 12.5f);
    EXPECT_EQ(back.dp, 34.25f);
    for (int b = 0; b < QPCA_BANDS; ++b)
        EXPECT_EQ(back.lw[b], static_cast<float>(expected[b])) << "band " << b;
}

TEST(FlowDataPoints, ExpandingNeverWritesPastTheTable)
{
    const qpca_storedpointtype stored[3] = {{1, 2, {1, 2, 3, 4, 5, 6, 7, 8}},
                                            {3, 4, {9, 9, 9, 9, 9, 9, 9, 9}},
                                            {5, 6, {255, 0, 0, 0, 0, 0, 0, 0}}};
    qpca_qvdplwpointtype out[3] = {};
    // A marker value: it must survive the refused call, which shows that nothing was written.
    out[0].qv = -1;
    EXPECT_EQ(qpca_points_expand(stored, 3, out, 2), -1);
    EXPECT_EQ(out[0].qv, -1);
    EXPECT_EQ(qpca_points_expand(stored, -1, out, 2), -1);
    ASSERT_EQ(qpca_points_expand(stored, 3, out, 3), 3);
    EXPECT_EQ(out[1].qv, 3);
    EXPECT_EQ(out[2].lw[0], 255.0f);
    EXPECT_EQ(out[0].lw[7], 8.0f);
}
