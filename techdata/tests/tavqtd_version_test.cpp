// The module version test.
#include <gtest/gtest.h>

#include "tavqtd_version.h"

TEST(TavQtdVersion, AnswersOnlyItsOwnVersion)
{
    EXPECT_EQ(arvelatd_version_nmb(2005080), 2005080);
    // The negated version is itself a mismatch, so asking with it also returns the negative.
    for (int32_t other : {0, 1, 2005079, 2005081, -2005080})
        EXPECT_EQ(arvelatd_version_nmb(other), -2005080) << other;
}
