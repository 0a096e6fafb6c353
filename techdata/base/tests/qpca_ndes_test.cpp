// Display decimals of adjustment values and damper positions.
#include <gtest/gtest.h>

#include "base/qpca_ndes.h"

// Runs both decimals functions over one table of codes, the empty string included, and checks
// apart from it that a null code gives 1.
TEST(DisplayDecimals, ByProductFamily)
{
    struct Case {
        const char* code;
        int16_t adj;
    } cases[] = {{"MUQ-1200-600", 0}, {"MIZ-1200", 0}, {"JEN/A-125-2400", 1}, {"QIK/A-2400", 1}, {"", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(qpca_adj_ndes(c.code), c.adj) << c.code;
        EXPECT_EQ(qpca_damper_ndes(c.code), 1) << c.code;
    }
    EXPECT_EQ(qpca_adj_ndes(nullptr), 1);
}
