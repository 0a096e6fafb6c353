/*
 * Checks the texts written for each module of a hood group, from the single end mark up to the
 * packed parameter fields. The first tests call one text function at a time with tables of inputs
 * and expected strings. The last two run hood_group_texts_build on a whole group, which needs the
 * product, the family data built from it, and modules whose lengths and widths are already set.
 * Groups start zeroed, so a field that a test leaves alone counts as empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hood_test_support.h"
#include "hoods/hood_group.h"
#include "hoods/hood_texts.h"

TEST(HoodTexts, ModuleEndAndGeneralTexts)
{
    // Each row asks for module j of n on one side. With ends 'L' and two modules, side 0 reads L
    // then N, since only the outer module carries the end. Side 1 is seen from behind, so the same
    // first module reads R there. With ends 'N' and reversed set, three modules read R, 2, L.
    struct End {
        char ends;
        int reversed, j, n, side;
        const char* text;
    } const ends[] = {
        {'L', 0, 0, 2, 0, "L"}, {'L', 0, 0, 2, 1, "R"}, {'2', 0, 1, 2, 0, "R"}, {'2', 0, 1, 2, 1, "L"},
        {'L', 0, 1, 2, 0, "N"}, {'N', 1, 0, 3, 0, "R"}, {'N', 1, 2, 3, 0, "L"}, {'N', 1, 1, 3, 0, "2"},
        {'N', 1, 0, 3, 1, "L"}, {'L', 0, 0, 1, 0, "L"}, {'L', 0, 0, 1, 1, "R"}, {'2', 0, 0, 1, 1, "2"},
    };
    for (const End& e : ends) {
        // The row is streamed into the message because EXPECT_EQ goes on after a failure, and the
        // loop alone would not tell which row it was.
        EXPECT_EQ(hood_module_end_text(e.ends, e.reversed, e.j, e.n, e.side), e.text)
            << e.ends << e.reversed << " " << e.j << "/" << e.n << " side " << e.side;
    }
    // Side 0 looks at bits 2 (L) and 8 (R), side 1 at bits 1 (R) and 4 (L); both bits of a side
    // give "2", so 10 does on side 0 and 5 on side 1. In a row of three, the first and last module
    // each show just their outer bit. The middle one stays N even with all four bits set (15), and
    // so does bit 8 asked of module 0.
    struct General {
        uint16_t bits;
        int j, n, side;
        const char* text;
    } const general[] = {
        {10, 0, 1, 0, "2"}, {2, 0, 1, 0, "L"}, {8, 0, 1, 0, "R"}, {1, 0, 1, 1, "R"}, {4, 0, 1, 1, "L"},
        {5, 0, 1, 1, "2"},  {1, 0, 1, 0, "N"}, {2, 0, 3, 0, "L"}, {1, 0, 3, 1, "R"}, {8, 2, 3, 0, "R"},
        {4, 2, 3, 1, "L"},  {15, 1, 3, 0, "N"}, {8, 0, 3, 0, "N"},
    };
    for (const General& g : general) {
        EXPECT_EQ(hood_module_general_text(g.bits, g.j, g.n, g.side), g.text)
            << g.bits << " " << g.j << "/" << g.n << " side " << g.side;
    }
}

TEST(HoodTexts, ModuleProductCodes)
{
    hoodtest::Product product("HOOD", hoodtest::basicParams());
    // The part after the slash depends on the family: NAJ puts the height there and has no height
    // at the end, MIW and WOQ put the end text, JOZ puts M for installation "2" and 1 for "0", and
    // NEZ has no such part. The third row is the second seen from side 1, which turns L into R.
    struct Case {
        const char* family;
        const char* installation;
        char ends;
        const char* height;
        int n, j, side;
        const char* code;
    } const cases[] = {
        {"NAJ", "0", 'N', "S", 1, 0, 0, "NAJ/S-1500-1000"},
        {"MIW", "0", 'L', "N", 2, 0, 0, "MIW/L-1500-1000-N"},
        {"MIW", "1", 'L', "N", 2, 0, 1, "MIW/R-1500-1000-N"},
        {"WOQ", "0", '2', "5/4", 1, 0, 0, "WOQ/2-1500-1000-5/4"},
        {"JOZ", "2", 'N', "N", 1, 0, 0, "JOZ/M-1500-1000-N"},
        {"JOZ", "0", 'N', "N", 1, 0, 0, "JOZ/1-1500-1000-N"},
        {"NEZ", "0", 'N', "N", 1, 0, 0, "NEZ-1500-1000-N"},
    };
    for (const Case& c : cases) {
        // The group is 3000 long but its module 1500, so a code built from the group's length
        // would fail the comparison.
        auto g = hoodtest::newGroup(c.family, c.installation, c.ends, 3000, 1000);
        std::strcpy(g->height_code, c.height);
        g->nmodules = static_cast<int16_t>(c.n);
        auto f = hoodtest::familyOf(*g, product.get());
        hood_moduletype& m = hood_group_side(g.get(), c.side)[c.j];
        m.length = 1500;
        m.width = 1000;
        hood_module_code(g.get(), f.get(), c.j, c.side, &m);
        EXPECT_STREQ(m.code, c.code);
    }
}

TEST(HoodTexts, ModelParameterText)
{
    // The expected text names the parts of the module code one by one, then adds the items of
    // text1 and text3 with the commas turned into bars. Empty texts leave no stray bar, as the JOZ
    // rows show.
    struct Case {
        const char* family;
        const char* installation;
        const char* code;
        const char* text1;
        const char* text3;
        const char* expected;
    } const cases[] = {
        {"NAJ", "0", "NAJ/S-1500-1000", "EC=2,SC=1", "AC=ED", "S=S|L=1500|W=1000|EC=2|SC=1|AC=ED"},
        {"MIW", "0", "MIW/L-1500-1000-S", "EC=2,CE=L", "", "WE=L|L=1500|W=1000|H=S|EC=2|CE=L"},
        {"JOZ", "2", "JOZ/M-1500-1000-S", "", "", "S=M|L=1500|W=1000|H=S"},
        {"JOZ", "0", "JOZ/1-1500-1000-S", "", "", "S=1|L=1500|W=1000|H=S"},
        {"NEZ", "0", "NEZ-1500-1000-S", "EC=1", "", "L=1500|W=1000|H=S|EC=1"},
        // A ZAN group whose module code is not its own reads as the general form.
        {"ZAN", "0", "XXX", "", "", "WE=L|L=1500|W=1000|H=S"},
    };
    for (const Case& c : cases) {
        auto g = hoodtest::newGroup(c.family, c.installation, 'L', 3000, 1000);
        std::strcpy(g->height_code, "S");
        hood_moduletype& m = g->front[0];
        std::strcpy(m.code, c.code);
        std::strcpy(m.text1, c.text1);
        std::strcpy(m.text3, c.text3);
        m.length = 1500;
        m.width = 1000;
        char out[HOOD_CODETEXT_SIZE];
        // The values 'L', 0, 0, 2, 0 are those of the first row of the end text table, which gives
        // L; the ZAN row has no usable code and still arrives at WE=L.
        hood_group_code_text(g.get(), &m, 'L', 0, 0, 2, 0, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.family;
    }
}

TEST(HoodTexts, TextWithBlindFilterNumber)
{
    auto g = hoodtest::newGroup("MIW", "0", 'N', 3000, 1000);
    std::strcpy(g->xf, "A");
    // Value-initialised, so every list of the family is empty except the one given a count below.
    hood_familytype f{};
    f.blind = 1;
    f.xf.count = 1;
    hood_moduletype m{};
    m.nexhaust = 2;
    // An NB item is replaced, not doubled; XF is appended once.
    EXPECT_EQ(hood_text_with_nb("WE=N|L=1500|NB=1|EC=2", 3, &f, g.get(), &m), "WE=N|L=1500|NB=3|EC=2|XF=A");
    // An XF already in the text wins over the group's own "A", and a number of 0 is still written
    // as NB=0.
    EXPECT_EQ(hood_text_with_nb("WE=N|XF=B|NB=1|EC=2", 0, &f, g.get(), &m), "WE=N|XF=B|NB=0|EC=2");
    m.nexhaust = 0;
    // With none of the three present they are appended in the order NB, XF, EC, and zero exhausts
    // reads as N.
    EXPECT_EQ(hood_text_with_nb("WE=N|L=1500", 0, &f, g.get(), &m), "WE=N|L=1500|NB=0|XF=A|EC=N");
    // Without blind filters no NB item is added; without an XF list no XF.
    hood_familytype plain{};
    m.nexhaust = 1;
    EXPECT_EQ(hood_text_with_nb("L=1500", 2, &plain, g.get(), &m), "L=1500|EC=1");
    // Items are cut to 39 characters.
    const std::string longItem = "LONG=" + std::string(50, 'x');
    // The long item has 5 + 50 = 55 characters, of which LONG= and 34 x remain; the items after it
    // are unaffected.
    EXPECT_EQ(hood_text_with_nb(longItem + "|EC=1", 2, &plain, g.get(), &m), longItem.substr(0, 39) + "|EC=1");
}

TEST(HoodTexts, ParameterTextsPackedIntoThirtyCharacters)
{
    std::vector<duvtest::ParamSpec> params;
    for (const char* key : {"EC", "SC", "NB", "LF", "CJ", "GE", "CE", "SD", "ED", "DE", "ZT", "XF", "HS"}) {
        params.push_back({key, QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "1", L""}}});
    }
    params.push_back({"L", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, 0, {{"", "1000", L""}}});
    params.push_back({"AC", QPC_CLASS_ACCESSORY, QPC_TYPE_SYMBOL, 0, {{"", "ED", L""}}});
    hoodtest::Product product("HOOD", params);
    auto g = hoodtest::newGroup("MIW", "1", '2', 1600, 2000);
    g->nmodules = 1;
    g->exhaust_damper = 1;
    std::strcpy(g->lf, "Z7");
    std::strcpy(g->cj, "1");
    std::strcpy(g->xf, "LONGCODE10");
    auto f = hoodtest::familyOf(*g, product.get());
    // Both sides get the same values, so their texts must agree and the group's nb is the sum 3 +
    // 3.
    for (hood_moduletype* m : {&g->front[0], &g->back[0]}) {
        m->length = 1600;
        m->width = 1000;
        m->nexhaust = 2;
        m->nb = 3;
    }
    hood_group_texts_build(product.get(), g.get(), f.get());
    EXPECT_STREQ(g->front[0].code, "MIW/2-1600-1000-N");
    // Exactly 30 characters; ",CE=2" would make 35. L is a normal parameter and AC an accessory,
    // so neither takes up room here.
    EXPECT_STREQ(g->front[0].text1, "EC=2,SC=N,NB=3,LF=Z7,CJ=5,GE=N");
    // CE starts text 2; the 14-character XF item no longer fits and is dropped.
    EXPECT_STREQ(g->front[0].text2, "CE=2,SD=N,ED=Y,DE=315,ZT=N,HS=");
    EXPECT_STREQ(g->front[0].text3, "AC=ED");
    // The plus passes a promoted copy, so the check binds no reference to a field that may lie at
    // an odd address.
    EXPECT_EQ(+g->nb, 6);   // both sides
    EXPECT_STREQ(g->back[0].text1, g->front[0].text1);

    // Without the exhaust damper there is no accessory text; the old one goes.
    g->exhaust_damper = 0;
    hood_group_texts_build(product.get(), g.get(), f.get());
    EXPECT_STREQ(g->front[0].text3, "");
}

TEST(HoodTexts, ManyKeysAndLongAccessoriesStayInTheirFields)
{
    std::vector<duvtest::ParamSpec> params;
    // The keys run from AZ to XZ. Seven empty items take 7 * 3 + 6 = 27 characters and an eighth
    // would need 31, so each text holds seven and the last ten keys are dropped.
    for (int i = 0; i < 24; ++i) {
        const std::string key = std::string(1, static_cast<char>('A' + i)) + "Z";
        params.push_back({key, QPC_CLASS_EXTENDED, QPC_TYPE_SYMBOL, 0, {{"", "1", L""}}});
    }
    duvtest::ParamSpec accessories{"AC", QPC_CLASS_ACCESSORY, QPC_TYPE_SYMBOL, 0, {}};
    for (int i = 0; i < 40; ++i) {
        accessories.values.push_back({"", "X" + std::to_string(100 + i), L""});
    }
    accessories.values.push_back({"", "ED", L""});   // beyond the first 100 characters
    params.push_back(accessories);
    hoodtest::Product product("HOOD", params);
    auto g = hoodtest::newGroup("MIW", "0", 'N', 1500, 1000);
    g->nmodules = 1;
    g->exhaust_damper = 1;
    auto f = hoodtest::familyOf(*g, product.get());
    g->front[0].length = 1500;
    g->front[0].width = 1000;
    hood_group_texts_build(product.get(), g.get(), f.get());
    EXPECT_STREQ(g->front[0].text1, "AZ=,BZ=,CZ=,DZ=,EZ=,FZ=,GZ=");
    EXPECT_STREQ(g->front[0].text2, "HZ=,IZ=,JZ=,KZ=,LZ=,MZ=,NZ=");
    EXPECT_STREQ(g->front[0].text3, "AC=ED");
    EXPECT_EQ(+g->back[0].code[0], '\0');   // a wall group has no back side
}
