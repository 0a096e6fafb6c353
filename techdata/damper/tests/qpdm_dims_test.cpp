// Damper dimensions, free openings and per-area k values.
#include <gtest/gtest.h>

#include "damper/qpdm_dims.h"
#include "tavqtd_test_support.h"

// Missing or unreadable width or height gives -1 with all three outputs at 0, while a missing or
// unreadable diameter only gives 0. W wins over L: with W=600 and L=800 the width is 600.
TEST(DamperDimensions, ParameterText)
{
    struct Case {
        const char* partext;
        int16_t result, width, height, diameter;
    } cases[] = {
        {"W=600|H=200|D=0", 0, 600, 200, 0},
        {"L=800|H=200", 0, 800, 200, 0},
        {"W=600|L=800|H=200|D=315", 0, 600, 200, 315},
        {"W=600|H=200|D=none", 0, 600, 200, 0},
        {"W=600mm|H=200", 0, 600, 200, 0}, // read as "%hd": leading digits
        {"H=200", -1, 0, 0, 0},
        {"W=600", -1, 0, 0, 0},
        {"W=wide|H=200", -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start at 7, so an expected 0 shows that the parser wrote it, on the failing
        // cases too.
        int16_t width = 7, height = 7, diameter = 7;
        EXPECT_EQ(qpdm_parse_code(c.partext, &width, &height, &diameter), c.result) << c.partext;
        EXPECT_EQ(width, c.width) << c.partext;
        EXPECT_EQ(height, c.height) << c.partext;
        EXPECT_EQ(diameter, c.diameter) << c.partext;
    }
}

TEST(DamperDimensions, FreeOpeningAndPerAreaK)
{
    // The allowances come off the parsed sizes. In ALW-1, TY=A takes 20 from the width (600 to
    // 580) and, as 3714 has no entry for it, nothing from the height. TY=B falls back to the empty
    // condition's 5 for width and diameter (595, 295) and takes 30 from the height (170). The 100s
    // of 3677 are not applied there. FRM-1 has only 3677: 50 off width and diameter, 40 off the
    // height.
    qtdtest::Database db{"[QEW ALW-*]\n"
                         "1650 = {22, 1, 1, 0.5, 8, 5, 400}\n"
                         "3713 = {\"TY=A\", 20},\n       {\"\", 5}\n"
                         "3714 = {\"TY=B\", 30}\n"
                         "3677 = {100, 100}\n"
                         "[QEW FRM-*]\n"
                         "1650 = {20, 200, 0, 0.5, 8, 5, 400}\n"
                         "3677 = {50, 40}\n"};
    ASSERT_TRUE(db.ok()) << db.message();
    struct Case {
        const char* code;
        const char* partext;
        int16_t width, height, diameter;
    } cases[] = {
        {"ALW-1", "W=600|H=200|TY=A", 580, 200, 0},
        {"ALW-1", "W=600|H=200|TY=B|D=300", 595, 170, 295},
        {"FRM-1", "W=600|H=200|D=300", 550, 160, 250},
    };
    for (const Case& c : cases) {
        qtdtest::RecordSet rs;
        ASSERT_GT(qpdrecset_read_rec(&rs.set, db.handle(), "QEW", c.code, c.partext), 0);
        ASSERT_EQ(qpdrecset_adjust(&rs.set, db.handle(), c.code, c.partext), 0);
        int16_t width, height, diameter;
        ASSERT_EQ(qpdm_free_opening(db.handle(), &rs.set, c.partext, &width, &height, &diameter), 0) << c.partext;
        EXPECT_EQ(width, c.width) << c.partext;
        EXPECT_EQ(height, c.height) << c.partext;
        EXPECT_EQ(diameter, c.diameter) << c.partext;
    }

    // k per area of a 500 x 200 mm opening (after 0 mm of allowance: TY=C
    // takes the empty condition's 5 mm) to the product's k.
    qtdtest::RecordSet rs;
    ASSERT_GT(qpdrecset_read_rec(&rs.set, db.handle(), "QEW", "ALW-1", ""), 0);
    ASSERT_EQ(qpdrecset_adjust(&rs.set, db.handle(), "ALW-1", ""), 0);
    float k = 2.0f;
    // 505 less 5 leaves 500 mm, so the opening is 0.1 m2 and k becomes 2 x 0.1 x 1000 = 200.
    EXPECT_EQ(qpca_aqvdpm_kv_to_k(db.handle(), &rs.set, "QEW", "W=505|H=200|TY=C", 1, &k, 0, nullptr), 1);
    EXPECT_NEAR(k, 200.0, 1e-3);
    // Only the second number of a pair is converted (3 x 0.1 x 1000 = 300); the first stays.
    float pairs[2][2] = {{10, 1.0f}, {20, 3.0f}};
    EXPECT_EQ(qpca_aqvdpm_kv_to_k(db.handle(), &rs.set, "ZUV", "W=505|H=200", 0, nullptr, 2, pairs), 1);
    EXPECT_NEAR(pairs[1][1], 300.0, 1e-3);
    EXPECT_FLOAT_EQ(pairs[1][0], 20.0f);
    k = 2.0f;
    // The result is still 1 here, so it does not by itself mean a usable k.
    EXPECT_EQ(qpca_aqvdpm_kv_to_k(db.handle(), &rs.set, "QEW", "H=200", 1, &k, 0, nullptr), 1);
    EXPECT_FLOAT_EQ(k, 0.0f); // an opening that does not read
    k = 2.0f;
    EXPECT_EQ(qpca_aqvdpm_kv_to_k(db.handle(), &rs.set, "NEK", "W=505|H=200", 1, &k, 0, nullptr), 0);
    EXPECT_FLOAT_EQ(k, 2.0f);

    qtdtest::RecordSet sized;
    ASSERT_GT(qpdrecset_read_rec(&sized.set, db.handle(), "QEW", "FRM-1", ""), 0);
    ASSERT_EQ(qpdrecset_adjust(&sized.set, db.handle(), "FRM-1", ""), 0);
    // k is still 2 from the call before; result 0 leaves it untouched.
    EXPECT_EQ(qpca_aqvdpm_kv_to_k(db.handle(), &sized.set, "QEW", "W=505|H=200", 1, &k, 0, nullptr), 0);
    EXPECT_FLOAT_EQ(k, 2.0f);
}
