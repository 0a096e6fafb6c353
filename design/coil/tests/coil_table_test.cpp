#include <gtest/gtest.h>

#include "coil/coil_table.h"

TEST(CoilTable, SortsDescendingAndInterpolates)
{
    // Rows {x, value, other}, stored out of order.
    float rows[] = {20, 2.0f, 0, 40, 4.0f, 0, 30, 3.5f, 0, 10, 1.0f, 0};
    struct Case {
        float x, value;
    } cases[] = {
        {25, 2.75f},   // between 20 and 30
        {30, 3.5f},    // on a row
        {50, 4.0f},    // above every x: the first sorted row
        {5, 1.0f},     // below every x: the last sorted row
        {35, 3.75f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(coil_table_value(rows, 4, 3, 1, c.x), c.value) << c.x;
    }
    // The rows stay sorted, highest x first.
    EXPECT_FLOAT_EQ(rows[0], 40);
    EXPECT_FLOAT_EQ(rows[3], 30);
    EXPECT_FLOAT_EQ(rows[9], 10);
    EXPECT_FLOAT_EQ(coil_table_value(rows, 0, 3, 1, 5), 0.0f);
    float single[] = {12, 7.0f};
    EXPECT_FLOAT_EQ(coil_table_value(single, 1, 2, 1, 99), 7.0f);
}
