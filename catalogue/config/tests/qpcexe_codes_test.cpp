// Code texts of configurations: preselected texts applied to the values,
// and the base code, extension texts, accessory item and short code built
// again within their 30 characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "selection/qpcexe_fill.h"

namespace {

using duvtest::Configuration;
using duvtest::ParamSpec;

constexpr short kEnglish = 1512;

class SampleCodes : public duvtest::SampleCatalogue {
protected:
    // A fatal failure here keeps the test body from running, so each test can rely on a
    // configuration set up for MOZ without any values.
    void SetUp() override
    {
        duvtest::SampleCatalogue::SetUp();
        ASSERT_EQ(qpcexe_read_product(nullptr, &moz.c, "MOZ", kEnglish), 0);
    }
    // Applies the texts and rebuilds the lists and codes.
    void preselect(const char* base, const char* ext1, const char* ext3, const char* extra = "")
    {
        // The second extension text is passed empty throughout. A failed assertion leaves only
        // this helper; the calling test goes on and is still marked as failed.
        ASSERT_EQ(qpcexe_preselected(&moz.c, base, ext1, "", ext3, extra), 0);
    }
    // Fills without an owner window; this brings in the defaults and drops accessories that do not
    // fit before the codes are written.
    int rebuild() { return qpcexe_fill_dlg(nullptr, -1, 0, 0, &moz.c, 0); }
    // The flags of the first two accessory items, in the order of the product's values: {0, 1}
    // means AC2 alone.
    std::vector<int> chosen() const { return {moz.c.accselected[0], moz.c.accselected[1]}; }

    Configuration moz;
};

// Goes both ways: the texts are split into values, then the fill writes the texts again from those
// values. AC2,ac1 goes in and AC1,AC2 comes out, because the choice is kept as one flag per item
// and not as a list.
TEST_F(SampleCodes, PreselectedTextsSetTheValuesAndTheCodesAreBuiltFromThem)
{
    preselect("MOZ/B-200(R2)", "FD=Y,SL=12", "AC=AC2,ac1", "RAL9010");
    EXPECT_EQ(moz.value("S"), "B");
    EXPECT_EQ(moz.value("D"), "200");
    EXPECT_EQ(moz.value("J"), "R2");
    EXPECT_EQ(moz.value("FD"), "Y");
    EXPECT_EQ(moz.value("SL"), "12");
    EXPECT_EQ(chosen(), (std::vector<int>{1, 1})) << "accessory codes compared without case";
    EXPECT_STREQ(moz.c.shortcode, "MOZ/B-200") << "the functional value is left out";
    EXPECT_STREQ(moz.c.extracode, "RAL9010");

    ASSERT_EQ(rebuild(), 0);
    EXPECT_EQ(moz.codes(), "MOZ/B-200(R2)|FD=Y,SL=12||AC=AC1,AC2|MOZ/B-200")
        << "accessories in the order of their values";
}

// The second text names neither J nor FD, so both must lose the R2 and Y of the first one. The
// fill then gives J its default R4 and sets FD and SL to N, while AC2, chosen by the text, is
// dropped for face A and the third extension text stays empty.
TEST_F(SampleCodes, APreselectionReplacesTheValuesOfTheOneBefore)
{
    preselect("MOZ/B-200(R2)", "FD=Y,SL=12", "AC=AC1,AC2");
    preselect("MOZ/A-160", "", "AC=AC2");
    EXPECT_EQ(moz.value("J"), "<none>");
    EXPECT_EQ(moz.value("FD"), "<none>");
    EXPECT_EQ(chosen(), (std::vector<int>{0, 1}));
    ASSERT_EQ(rebuild(), 0);
    EXPECT_EQ(moz.codes(), "MOZ/A-160(R4)|FD=N,SL=N|||MOZ/A-160")
        << "the defaults fill in; the safety wire fits only the swirl face and loses its choice";
    EXPECT_EQ(chosen(), (std::vector<int>{0, 0}));
}

// Both accessories are chosen first, so the two zeros show that the unknown XX cleared the earlier
// choice and did not just fail to add to it.
TEST_F(SampleCodes, AnAccessoryCodeThatIsNoValueChoosesNothing)
{
    preselect("MOZ/B-200", "", "AC=AC1,AC2");
    preselect("MOZ/B-200", "", "AC=XX");
    EXPECT_EQ(chosen(), (std::vector<int>{0, 0}));
}

// Sixteen letters go in and ten are kept. The flag of AC1 must survive, which shows that the
// surplus letters do not reach the accessory choice.
TEST_F(SampleCodes, ALongExtraTextIsCutAndLeavesTheAccessoryChoiceAlone)
{
    preselect("MOZ/B-200", "", "AC=AC1", "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(moz.c.extracode, "ABCDEFGHIJ");
    EXPECT_EQ(chosen(), (std::vector<int>{1, 0}));
}

// The separators divide T-abc-12.5 into abc for D and 12.5 for L. The unreadable abc gives 0
// without stopping the value after it, and the four null texts are accepted.
TEST(PreselectedNumbers, ANumberThatDoesNotReadIsZero)
{
    Configuration c;
    ASSERT_EQ(c.setUp("T", {{"D", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100", L""}}},
                            {"L", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100", L""}}}}),
              0);
    ASSERT_EQ(qpcexe_preselected(&c.c, "T-abc-12.5", nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(c.value("D"), "0");
    EXPECT_EQ(c.value("L"), "12.5");
}

// A symbol parameter with a single value, so the fill has just one value to take and the expected
// code is fixed.
ParamSpec symbol(const char* name, char parclass, char separator, const char* value)
{
    return {name, parclass, QPC_TYPE_SYMBOL, separator, {{"", value, L""}}};
}

// The first code has 1 + 11 + 6 + 2 + 4 = 24 characters and fits whole. In the third, -7 would
// still fit after the 26 characters, and so would (R4), but both are missing: the first value that
// does not fit ends the code, and later ones are not tried.
TEST(BuiltCodes, TheBaseCodeEndsBeforeTheFirstValueThatDoesNotFit)
{
    const struct Case {
        const char* id;
        const char* base;
        const char* shortcode;
    } cases[] = {
        {"P", "P/ABCDEFGHIJ-12345-7(R4)", "P/ABCDEFGHIJ-12345-7"},
        // 13 + 11 + 6 characters fill the 30; "-7" would not fit.
        {"LONGPRODUCTID", "LONGPRODUCTID/ABCDEFGHIJ-12345", "LONGPRODUCTID/ABCDEFGHIJ-12345"},
        // 15 + 11 = 26; "-12345" would make 32.
        {"LONGPRODUCTID12", "LONGPRODUCTID12/ABCDEFGHIJ", "LONGPRODUCTID12/ABCDEFGHIJ"},
    };
    for (const Case& k : cases) {
        Configuration c;
        ASSERT_EQ(c.setUp(k.id, {symbol("S", QPC_CLASS_NORMAL, '/', "ABCDEFGHIJ"),
                                 {"W", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "12345", L""}}},
                                 {"H", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "7", L""}}},
                                 symbol("J", QPC_CLASS_FUNCTIONAL, '(', "R4")}),
                  0);
        ASSERT_EQ(qpcexe_fill_dlg(nullptr, -1, 0, 0, &c.c, 0), 0) << k.id;
        EXPECT_STREQ(c.c.basecode, k.base) << k.id;
        EXPECT_STREQ(c.c.shortcode, k.shortcode) << k.id;
    }
}

// The opening bracket, the value and the closing bracket count as one piece of four characters, so
// the code stays at 27 and no open bracket is left at its end.
TEST(BuiltCodes, AFunctionalValueGoesInWholeOrNotAtAll)
{
    Configuration c;
    // 16 + 11 = 27 characters; "(R4" would make 30 and its ")" 31.
    ASSERT_EQ(c.setUp("PRODUCTIDLONG123", {symbol("S", QPC_CLASS_NORMAL, '/', "ABCDEFGHIJ"),
                                           symbol("J", QPC_CLASS_FUNCTIONAL, '(', "R4")}),
              0);
    ASSERT_EQ(qpcexe_fill_dlg(nullptr, -1, 0, 0, &c.c, 0), 0);
    EXPECT_STREQ(c.c.basecode, "PRODUCTIDLONG123/ABCDEFGHIJ");
    EXPECT_STREQ(c.c.shortcode, "PRODUCTIDLONG123/ABCDEFGHIJ");
}

// A product with a duct size, twelve extension parameters E0 ... EB whose
// items name=value have 9 characters, and accessories.
std::vector<ParamSpec> twelveExtensions(const std::vector<const char*>& accessories)
{
    std::vector<ParamSpec> params = {{"D", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100", L""}}}};
    const char* names = "0123456789AB";
    // Names and values differ only in their last character, so each item has the same length,
    // E0=VALUE0 for instance, and the fill of a text can be counted in whole items.
    for (int i = 0; i < 12; ++i) {
        const std::string name = std::string("E") + names[i];
        const std::string value = "VALUE" + std::string(1, names[i]);
        params.push_back({name, QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", value, L""}}});
    }
    ParamSpec ac{"AC", QPC_CLASS_ACCESSORY, QPC_TYPE_SYMBOL, 0, {}};
    for (const char* code : accessories)
        ac.values.push_back({"", code, L""});
    params.push_back(ac);
    return params;
}

// Sets D and the first n extension values, chooses every accessory and
// rebuilds the codes.
std::string codesWith(Configuration& c, int n)
{
    // The valid flags are set by hand because no fill runs here; with basevalid at 0 the code
    // builder would leave the base and extension texts empty.
    c.c.basevalid = c.c.extendedvalid = 1;
    c.set("D", "100");
    const char* names = "0123456789AB";
    for (int i = 0; i < 12; ++i)
        c.set((std::string("E") + names[i]).c_str(), i < n ? "VALUE" + std::string(1, names[i]) : "");
    for (int k = 0; k < c.c.naccvalues; ++k)
        c.c.accselected[k] = 1;
    qpcexe_update_codes(&c.c);
    return c.codes();
}

// Three items and two commas make 29 characters, and a fourth would make 39, so each text takes
// three. With twelve, E9 to EB find no text left. With seven, the third text holds only E6, and
// its 9 characters, a comma and the 10 of AC=AC1,AC2 make 20.
TEST(BuiltCodes, ExtensionItemsFillTheThreeTextsInTurn)
{
    Configuration c;
    ASSERT_EQ(c.setUp("T", twelveExtensions({"AC1", "AC2"})), 0);
    EXPECT_EQ(codesWith(c, 12),
              "T-100|E0=VALUE0,E1=VALUE1,E2=VALUE2|E3=VALUE3,E4=VALUE4,E5=VALUE5|E6=VALUE6,E7=VALUE7,E8=VALUE8|T-100")
        << "three items of 9 characters in each text; the last three and the accessories do not fit";
    EXPECT_EQ(codesWith(c, 7),
              "T-100|E0=VALUE0,E1=VALUE1,E2=VALUE2|E3=VALUE3,E4=VALUE4,E5=VALUE5|E6=VALUE6,AC=AC1,AC2|T-100");
    EXPECT_EQ(codesWith(c, 0), "T-100|||AC=AC1,AC2|T-100");
}

// AC= and two codes of 10 characters with their comma make 24; a third would make 35. With the
// first flag cleared the same room holds the second and third codes, so the limit depends on the
// chosen codes and not on their positions.
TEST(BuiltCodes, AccessoriesStopAtTheFirstCodeThatDoesNotFit)
{
    Configuration c;
    ASSERT_EQ(c.setUp("T", twelveExtensions({"ACCESSORY1", "ACCESSORY2", "ACCESSORY3"})), 0);
    EXPECT_EQ(codesWith(c, 0), "T-100|||AC=ACCESSORY1,ACCESSORY2|T-100");
    c.c.accselected[0] = 0;
    qpcexe_update_codes(&c.c);
    EXPECT_STREQ(c.c.ext3, "AC=ACCESSORY2,ACCESSORY3");
}

// Three extension values are set and extendedvalid is still 1, yet the extension texts come out
// empty: they depend on basevalid too. The accessories do not, and vanish only when the reset
// takes the product away.
TEST(BuiltCodes, WithoutValidBaseOnlyTheAccessoriesRemain)
{
    Configuration c;
    ASSERT_EQ(c.setUp("T", twelveExtensions({"AC1"})), 0);
    codesWith(c, 3);
    c.c.basevalid = 0;
    qpcexe_update_codes(&c.c);
    EXPECT_EQ(c.codes(), "|||AC=AC1|");
    qpcexe_reset(&c.c);
    qpcexe_update_codes(&c.c);
    EXPECT_EQ(c.codes(), "||||") << "without a product every text is empty";
}

} // namespace
