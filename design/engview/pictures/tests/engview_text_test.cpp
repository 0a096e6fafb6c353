// Texts of the engineering-view pages: velocities, sound levels and
// adjustment names by unit system and family, fitted fonts and wrapping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "db/qtd_database.h"
#include "engview/pictures/engview_text.h"
#include "engview/pictures/engview_values.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_saved_state.h"
#include "engview_test_state.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "units/qa_units.h"

namespace {

using EngviewText = engviewtest::DesignStateTest;

// Checks the strings, font heights, row counts and next line positions that the page text
// functions produce. A typical test sets the unit system or a dsg_st field, lets the function
// write into a local buffer and compares the result, often over a table of cases. The functions
// also read engview_values, which the fixture does not keep, so tests that fill it clear it at the
// end. The search code tests need a database and more of the design state, and use a fixture that
// saves all of dsg_st.
std::string velocity(float v)
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_velocity_text(v, text);
    return text;
}

TEST_F(EngviewText, VelocitiesRoundToTheirStepByUnitSystem)
{
    struct Case {
        const char* system;
        float value;
        const char* expected;
    };
    // The step is 0.05 m/s or 5 fpm, and a value nearest to zero steps is shown as below one step.
    // In SI 0.27 is 5.4 steps and gives 0.25, while 0.02 is 0.4 steps and gives "<0.05". In US
    // units 0.27 m/s is 53.1 fpm and gives 55, 0.02 is 3.9 fpm and gives 5, and 0.01 is 2.0 fpm
    // and gives "<5".
    const Case cases[] = {
        {"SI", 0.27f, "~0.25 m/s"},  {"SI", 0.02f, "<0.05 m/s"}, {"SI", 0.05f, "~0.05 m/s"},
        {"SI", 0.275f, "~0.30 m/s"}, {"US", 0.27f, "~55 fpm"},   {"US", 0.01f, "<5 fpm"},
        {"US", 0.02f, "~5 fpm"},
    };
    for (const Case& c : cases) {
        unit_set_system(c.system);
        EXPECT_EQ(velocity(c.value), c.expected) << c.system << " " << c.value;
    }
}

TEST_F(EngviewText, SoundLevelsShowDashOrTheLowestShownLevel)
{
    // The expected texts take their labels from the unit module, so they follow its wording: label
    // 27 for the level of a unit, 26 for that of the room.
    char label27[UNIT_LABEL_SIZE] = "", label26[UNIT_LABEL_SIZE] = "";
    unit_get_label(27, label27);
    unit_get_label(26, label26);
    struct Case {
        float lowest, level;
        std::string expected;
    };
    // The level is compared with the floor before it is rounded: 20.0 is not above 20 and shows "<
    // 20", 20.4 is above it and shows "20". A level of practically zero gives the dash, even
    // though it also lies below the floor.
    const Case cases[] = {
        {20.0f, 18.0f, std::string("< 20 ") + label27},
        {20.0f, 20.0f, std::string("< 20 ") + label27},
        {20.0f, 20.4f, std::string("20 ") + label27},
        {0.4f, 18.0f, std::string("18 ") + label27},
        {20.0f, 0.0001f, "-"},
        {0.0f, 0.0f, "-"},
    };
    for (const Case& c : cases) {
        dsg_st.lpa_floor = c.lowest;
        char text[ENGVIEW_NUMBER_TEXT_SIZE];
        engview_unit_level_text(c.level, text);
        EXPECT_EQ(text, c.expected) << c.lowest << " " << c.level;
    }
    dsg_st.lpa_floor = 0.0f;
    engview_values.room_level = 33.0f;
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_room_level_text(text);
    EXPECT_EQ(text, std::string("33 ") + label26);
    // Clears the room level, which would otherwise be carried into the next test.
    engview_values_clear();
}

// The family is that of the product code; every active beam has the
// technical-data class NEJ, as the method number gives it.
TEST_F(EngviewText, AdjustmentNamesByFamily)
{
    struct Case {
        const char* code;
        float value;
        const char* expected;
    };
    // The values sit on both sides of each limit, and the limit itself belongs to the lower name:
    // JEN is off up to 25, mid up to 75 and max above, QON changes to boost above 50.
    const Case cases[] = {
        {"JEN/A-125-2400", 75.0f, "#mid"}, {"JEN/A-125-2400", 76.0f, "#max"}, {"JEN/A-125-2400", 25.0f, "#off"},
        {"JEN/A-125-2400", 26.0f, "#mid"}, {"QON-2400", 50.0f, "#Normal"},    {"QON-2400", 51.0f, "#Boost"},
        {"ZEW-1200", 90.0f, "#Boost"},     {"ZEW-1200", 0.0f, "#Normal"},
    };
    // The fixture keeps tdclass but not code, so the code is put back after the loop.
    const std::string code = dsg_st.code;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.value);
        char cls[DSG_CLASS_SIZE] = "";
        int16_t opcase = 0, kind = 0, category = 0, flowmode = 0, variant = 0;
        ASSERT_EQ(dsg_method_decode(nullptr, 111, 0, c.code, cls, &opcase, &kind, &category, &flowmode, &variant), 0);
        // The class is the same for all the cases, so the differing names can only come from the
        // code set below.
        ASSERT_STREQ(cls, "NEJ");
        family(cls);
        std::strcpy(dsg_st.code, c.code);
        char text[32];
        engview_adjust_name(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.expected);
    }
    std::strcpy(dsg_st.code, code.c_str());
}

TEST_F(EngviewText, NumbersTakeDisplayUnitsAndLabels)
{
    char text[ENGVIEW_NUMBER_TEXT_SIZE];
    engview_number_text(text, 2.5f, 2, ENGVIEW_UNIT_LENGTH, 1);
    EXPECT_STREQ(text, "2.50 m");
    unit_set_system("US");
    // 1 m is 3.28 ft, rounded to one decimal; the last argument 0 leaves the label out.
    engview_number_text(text, 1.0f, 1, ENGVIEW_UNIT_LENGTH, 0);
    EXPECT_STREQ(text, "3.3");
}

// A value that rounds to zero is written without a sign; one that rounds
// to something else keeps it.
TEST_F(EngviewText, SmallNegativeNumbersRoundToAnUnsignedZero)
{
    struct Case {
        float value;
        int decimals;
        int withLabel;
        const char* expected;
    };
    // Plain printf formatting would write -0.004 with two decimals as "-0.00". The sign depends on
    // the rounded result, so -0.006 keeps it as "-0.01".
    const Case cases[] = {
        {-0.004f, 2, 1, "0.00 m"}, {-0.0f, 1, 0, "0.0"},    {-0.4f, 0, 1, "0 m"},
        {-0.006f, 2, 1, "-0.01 m"}, {-1.5f, 1, 0, "-1.5"}, {0.004f, 2, 0, "0.00"},
    };
    for (const Case& c : cases) {
        char text[ENGVIEW_NUMBER_TEXT_SIZE];
        engview_number_text(text, c.value, c.decimals, ENGVIEW_UNIT_LENGTH, c.withLabel);
        EXPECT_STREQ(text, c.expected) << c.value;
    }
}

TEST_F(EngviewText, FitFontTakesTheLargestHeightThatFits)
{
    const char* heading = "XYZ-1200-600 supply beam with two chambers";
    // Measured at height 30, so 30 is sure to fit and the search must stop there, not at a smaller
    // height.
    const int width = qafont_cxpix_arial(heading, 30);
    const int h = engview_fit_font("EVTFIT", heading, width);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(qafont_Hmm10("EVTFIT"), 30);
    // The height is held between 10 and 50. At the lower end the text may still be wider than
    // asked, as here with a width of 1, so the result does not promise a fit.
    EXPECT_EQ(engview_fit_font("EVTFIT", "W", 10000), 50);
    EXPECT_EQ(engview_fit_font("EVTFIT", heading, 1), 10);
}

TEST_F(EngviewText, WrapCountsRowsWithAndWithoutDeviceContext)
{
    EXPECT_EQ(engview_wrap_text(nullptr, 0, 0, 10, L"short note", 125), 1);
    // The two runs do not fit into one row together but each fits alone, so the break falls at the
    // space.
    const std::wstring twoRows = std::wstring(100, L'a') + L" " + std::wstring(100, L'b');
    EXPECT_EQ(engview_wrap_text(nullptr, 0, 0, 10, twoRows.c_str(), 125), 2);
    // A carriage return with its line feed is one break; counted separately they would give three
    // rows.
    EXPECT_EQ(engview_wrap_text(nullptr, 0, 0, 10, L"one\r\ntwo", 125), 2);
}

TEST_F(EngviewText, UserLimitWarningOnlyWithTheFlagsOfTheCase)
{
    engview_values_clear();
    engview_metrics_set(&engview_values.m, 25);
    dsg_userlimitstype limits{};
    // usw counts in case 2 and uss in case 0. With usw alone, case 0 returns the y it was given,
    // and case 2 returns the y below the warning, 20 further down.
    limits.usw = 8;
    dsg_st.opcase = 0;
    EXPECT_EQ(engview_user_limit_warning(&limits, 35, 500), 500);
    dsg_st.opcase = 2;
    EXPECT_EQ(engview_user_limit_warning(&limits, 35, 500), 520);
    // Drawn in red from the given point, the page's text colour after it.
    engviewtest::EmfRecorder emf;
    engview_values.dc = emf.dc();
    // A colour that is neither the warning's red nor the default black, so the check after the
    // call shows that it was really put back.
    SetTextColor(emf.dc(), RGB(0, 0, 128));
    limits.uss = 2;
    dsg_st.opcase = 0;
    EXPECT_EQ(engview_user_limit_warning(&limits, 35, 500), 520);
    EXPECT_EQ(GetTextColor(emf.dc()), RGB(0, 0, 128));
    const auto* warning = emf.find(L"Warning: User defined limits in use.");
    // Stops here if the text was not drawn, as the checks below read through the pointer.
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->x, 35);
    EXPECT_EQ(warning->y, 500);
    EXPECT_EQ(warning->colour, RGB(255, 0, 0));
    // Drops the recorder's dc from the global values before the recorder goes out of scope.
    engview_values_clear();
}

} // namespace

namespace {

TEST_F(EngviewText, SearchCodeNameLeavesTheTextWithoutAFormat)
{
    char text[32] = "ZXB-1800";
    const int16_t dbh = dsg_st.dbh;
    // With no database handle no format can be read: the call reports -1 and the caller's text
    // must survive.
    dsg_st.dbh = -1;
    EXPECT_EQ(engview_searchcode_name(text, sizeof text), -1);
    EXPECT_STREQ(text, "ZXB-1800");
    dsg_st.dbh = dbh;
}

} // namespace

namespace {

// The sample database's QOK family shows its codes as "QOK <S>-<D>-<L>";
// JEN has no format there.
class EngviewSearchCodeName : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        // The base sets up first, so the saved state includes what it prepared; TearDown goes the
        // other way and hands the base back the state it left.
        DesignRoomTest::SetUp();
        saved_.save();
    }
    void TearDown() override
    {
        saved_.restore();
        DesignRoomTest::TearDown();
    }

private:
    engviewtest::SavedDesignState saved_;
};

TEST_F(EngviewSearchCodeName, BuiltFromTheFamilyFormatOverTheDesignParameters)
{
    // The database must be open before its handle is fetched for dsg_st.
    ASSERT_GE(dsg_tavqtd_open(), 0);
    dsg_st.dbh = qtd_gethandle();
    std::strcpy(dsg_st.tdclass, "QOK");
    // The code and the parameters differ on purpose: the family comes from the code, but the name
    // must show B, 160 and 3000 from params, not A, 125 and 2400.
    std::strcpy(dsg_st.code, "QOK/A-125-2400");
    std::strcpy(dsg_st.params, "S=B|D=160|L=3000");
    char text[32] = "QOK/A-125-2400";
    EXPECT_EQ(engview_searchcode_name(text, sizeof text), 0);
    EXPECT_STREQ(text, "QOK B-160-3000");

    // A missing parameter is written "NA".
    std::strcpy(dsg_st.params, "S=B|L=3000");
    EXPECT_EQ(engview_searchcode_name(text, sizeof text), 0);
    EXPECT_STREQ(text, "QOK B-NA-3000");

    // The name is cut to the caller's size.
    std::strcpy(dsg_st.params, "S=B|D=160|L=3000");
    // Six bytes hold five characters and the closing zero; a cut name still counts as success.
    char shortText[6] = "x";
    EXPECT_EQ(engview_searchcode_name(shortText, sizeof shortText), 0);
    EXPECT_STREQ(shortText, "QOK B");

    struct Case {
        const char* code;
        // No format for JEN, a bare family, an empty code, and a buffer with room for the closing
        // zero only. tdclass is still QOK throughout, so the JEN case also shows that the format
        // is looked up by the code.
        int size;
    } const failing[] = {{"JEN/A-125-2400", 32}, {"QOK", 32}, {"", 32}, {"QOK/A-125-2400", 1}};
    for (const Case& c : failing) {
        // A fresh text for each case, so that a write in one cannot hide behind another.
        char kept[32] = "ZXB-1800";
        std::strcpy(dsg_st.code, c.code);
        EXPECT_EQ(engview_searchcode_name(kept, c.size), -1) << c.code << " " << c.size;
        EXPECT_STREQ(kept, "ZXB-1800") << c.code << " " << c.size;
    }
}

} // namespace
