/*
 * Checks the routines that write, read and compare parameter texts. The tag tests run in a fixture
 * because the tags depend on the global design record, which is set up afresh for each test; the
 * SK, parameter set and item tests work on their arguments alone. Where a buffer is too small, the
 * tests expect the old text to survive unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entry/dsg_state.h"
#include "formula/qfncparams.h"
#include "params/dsg_partext.h"

namespace {

// Initialises the global design record before each test and releases it afterwards, so fields set
// by one test do not reach the next.
class DsgPartext : public ::testing::Test {
protected:
    void SetUp() override { dsg_state_init(&dsg_st); }
    void TearDown() override { dsg_state_release(&dsg_st); }
};

} // namespace

TEST_F(DsgPartext, DesignTags)
{
    struct Case {
        int16_t zunt, twodampers, kind;
        float a, b, c;
        int16_t d;
        const char* expected;
    } cases[] = {
        {0, 0, 1, -1.0f, -1.0f, 0.0f, -1, "L=1200"},                       // no $A for -1
        {0, 0, 1, 2.5f, -1.0f, 0.0f, -1, "L=1200|$A=2.5"},
        {0, 1, 1, 2.5f, 3.0f, 0.0f, -1, "L=1200|$A=3.0"},                // two dampers take b
        {0, 1, 1, 2.5f, -1.0f, 0.0f, -1, "L=1200"},
        {1, 0, 1, 2.5f, 3.0f, 4.0f, -1, "L=1200|$D=2.5|$E=4.0"},          // Zunt: never $A
        {0, 0, 4, 1.0f, 35.4f, 0.0f, 3, "L=1200|$A=1.0|$B=35|$C=3"},
    };
    for (const Case& c : cases) {
        // The three record fields choose the tags, so they are set before each call; the text
        // starts again from L=1200 for every case.
        dsg_st.zunt_series = c.zunt;
        dsg_st.twodampers = c.twodampers;
        dsg_st.kind = c.kind;
        char text[DSG_PARAMS_SIZE] = "L=1200";
        EXPECT_EQ(dsg_params_add_tags(text, sizeof text, c.a, c.b, c.c, c.d), 0);
        EXPECT_STREQ(text, c.expected);
    }
}

TEST_F(DsgPartext, TagsThatDoNotFitAreRefused)
{
    dsg_st.kind = 4;
    char text[20] = "L=1200|S=1";   // 10 characters and room for 9 more
    // |$A=2.5 and |$B=35 need 7 + 6 = 13 characters where 9 are free, so not even the first tag,
    // which would fit alone, is written.
    EXPECT_EQ(dsg_params_add_tags(text, sizeof text, 2.5f, 35.0f, 0.0f, -1), -1);
    EXPECT_STREQ(text, "L=1200|S=1");
    EXPECT_EQ(dsg_params_add_tags(text, sizeof text, 2.5f, -1.0f, 0.0f, -1), 0);   // "|$A=2.5" fits
    EXPECT_STREQ(text, "L=1200|S=1|$A=2.5");

    // The buffer is full up to its terminator, so there is no room for a single character more.
    std::string full(DSG_PARAMS_SIZE - 1, 'x');
    char big[DSG_PARAMS_SIZE];
    std::strcpy(big, full.c_str());
    EXPECT_EQ(dsg_params_add_qpl(big, sizeof big, 10.0f, 80.0f, 1200), -1);
    EXPECT_EQ(std::string(big), full);
}

TEST_F(DsgPartext, QplTags)
{
    char text[DSG_PARAMS_SIZE] = "L=1200";
    // The limit itself does not count as above it: q of 0.05 gives no tags, yet the call succeeds.
    EXPECT_EQ(dsg_params_add_qpl(text, sizeof text, 0.05f, 80.0f, 1200), 0);
    EXPECT_STREQ(text, "L=1200");
    EXPECT_EQ(dsg_params_add_qpl(text, sizeof text, 10.5f, 80.0f, 1200), 0);
    EXPECT_STREQ(text, "L=1200|$Q=10.5|$P=80.0|$L=1200");
}

TEST(DsgSkValue, Table)
{
    struct Case {
        const char* text;
        int16_t value;
    } cases[] = {
        {"L=1200|SK=200", 200}, {"SK=250", 0}, {"SK=100", 100}, {"L=1200", 0}, {"SK=300|L=1", 300}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dsg_sk_value(c.text), c.value) << c.text;
    }
}

TEST(DsgParamsToQfnc, NumbersAndSymbols)
{
    qfnc_paramstype set;
    qfncparams_init(&set);
    dsg_params_to_qfnc("L=1200|TY=ST|AC=|W=6X", &set);
    // The empty AC item counts too, so four items are expected.
    ASSERT_EQ(set.count, 4);
    double l = 0.0;
    EXPECT_EQ(qfncparams_get_nmbv(&set, "L", &l), 1);
    EXPECT_DOUBLE_EQ(l, 1200.0);
    char text[11] = "";
    EXPECT_EQ(qfncparams_get_smbv(&set, "TY", text), 1);
    EXPECT_STREQ(text, "ST");
    // Only a negative result fails here; the empty text is checked on the next line.
    EXPECT_GE(qfncparams_get_smbv(&set, "AC", text), 0);   // a symbol with an empty value
    EXPECT_STREQ(text, "");
    double w = 0.0;
    EXPECT_EQ(qfncparams_get_nmbv(&set, "W", &w), 1);      // "6X" begins with a digit that reads
    EXPECT_DOUBLE_EQ(w, 6.0);
    qfncparams_release(&set);
}

TEST(DsgTextInItems, PlainAndPrefixed)
{
    EXPECT_EQ(dsg_text_in_items("st", "L=1|ST|X", 0), 1);
    EXPECT_EQ(dsg_text_in_items("QST", "L=1|ST|X", 1), 1);
    // With the prefix the item reads QST, so the plain ST must fail.
    EXPECT_EQ(dsg_text_in_items("ST", "L=1|ST|X", 1), 0);
    // Whole items are compared, so the beginning of ST is no match.
    EXPECT_EQ(dsg_text_in_items("S", "L=1|ST|X", 0), 0);
}
