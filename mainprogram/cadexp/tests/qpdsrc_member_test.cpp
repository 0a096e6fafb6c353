// Member lines of a family source against the sample catalogue: names,
// parameter texts, parameter pairs and descriptions.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "database/duv_database.h"
#include "modal_ui_harness.h"
#include "psel_test_support.h"
#include "qpdsrc_member.h"
#include "tav_test_support.h"

namespace {

std::string pairsText(const cadfamily_pairs& pairs)
{
    std::string text;
    const int count = pairs.count;
    for (int i = 0; i < count; ++i)
        text += std::string(pairs.items[i].name) + "=" + pairs.items[i].value + ";";
    return text;
}

std::string descsText(const cadfamily_member& m)
{
    std::string text;
    const int count = m.ndescs;
    for (int i = 0; i < count; ++i) {
        char narrow[300] = "";
        WideCharToMultiByte(CP_ACP, 0, m.descs[i].text, -1, narrow, sizeof narrow, nullptr, nullptr);
        const int attribute = m.descs[i].attribute;
        text += std::to_string(attribute) + ":" + narrow + ";";
    }
    return text;
}

class QpdSourceMember : public ::testing::Test {
protected:
    void SetUp() override
    {
        pseltest::useSampleFolders();
        const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
        ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
        ASSERT_GE(duv_beginread(), 0);
    }
    void TearDown() override
    {
        duv_endread();
        duv_close();
    }
};

} // namespace

TEST_F(QpdSourceMember, LinesAgainstTheSampleCatalogue)
{
    struct Case {
        const char* line;
        const char* name;
        const char* partext;
        const char* plenumpartext;
        const char* pairs;
        const char* plenumpairs;
        const char* descs;
        int kind;
    };
    const Case cases[] = {
        // A code only: the base values as pairs; descriptions of the record's languages
        // (the Finnish ones in the Western code page).
        {"JEN/A-125-2400", "JEN/A-125-2400", "", "", "S=A;D=125;L=2400;FD=N;TC=C;AQ=N;", "",
         "1512:JEN active beam;1513:JEN aktiivipalkki;", 1},
        // Extension items from the parameter text; an unknown name is
        // skipped, a "$" item becomes a model parameter.
        {"MOZ/A-160(R4),,,fd = y,XX=1,SL=6,$M=2", "MOZ/A-160(R4)", "fd = y,XX=1,SL=6,$M=2", "",
         "S=A;D=160;J=R4;FD=Y;SL=6;$M=2;", "", "1512:MOZ round diffuser;1513:MOZ py\xf6re\xe4 hajottaja;", 0},
        // Code and plenum: the name joins them only within 30 characters; the
        // plenum's parameters as "Q" pairs; descriptions joined by " + ".
        {"MIJ/S-125-600(R4),NUK-125-600(R4)", "MIJ/S-125-600(R4)", "", "",
         "S=S;D=125;W=600;J=R4;QD=125;QW=600;QJ=R4;", "D=125;W=600;J=R4;",
         "1512:MIJ ceiling diffuser + NUK plenum box;1513:MIJ kattohajottaja + NUK kytkent\xe4laatikko;", 0},
        {"MIJ/S-125,NUK-125", "MIJ/S-125 + NUK-125", "", "", "S=S;D=125;W=300;J=R4;QD=125;QW=300;QJ=R4;",
         "D=125;W=300;J=R4;",
         "1512:MIJ ceiling diffuser + NUK plenum box;1513:MIJ kattohajottaja + NUK kytkent\xe4laatikko;", 0},
        // A given name; a product missing from the catalogue keeps its texts.
        {"XYZ-1,,Own name,A=1;B=2,C=3", "Own name", "A=1", "B=2,C=3", "", "", "", 0},
    };
    for (const Case& c : cases) {
        auto m = std::make_unique<cadfamily_member>();
        std::memset(m.get(), 0, sizeof *m);
        ASSERT_EQ(0, qpdsrc_member(nullptr, c.line, m.get(), 30)) << c.line;
        EXPECT_STREQ(c.name, m->name) << c.line;
        EXPECT_STREQ(c.partext, m->partext) << c.line;
        EXPECT_STREQ(c.plenumpartext, m->plenumpartext) << c.line;
        EXPECT_EQ(c.pairs, pairsText(m->pairs)) << c.line;
        EXPECT_EQ(c.plenumpairs, pairsText(m->plenumpairs)) << c.line;
        EXPECT_EQ(c.descs, descsText(*m)) << c.line;
        const int kind = m->kind;
        EXPECT_EQ(c.kind, kind) << c.line;
    }
}

TEST_F(QpdSourceMember, PairsThatDoNotFitRefuseTheLine)
{
    struct Case {
        const char* line;
        const wchar_t* message;
    };
    // Every pair the catalogue makes fits (names of ten characters, values of
    // twelve); a model parameter of the source beyond them would be cut.
    const Case cases[] = {
        {"JEN/A-125-2400,,,$X=1234567890123", L"Error: Parameter does not fit: $X=1234567890123"},
        {"JEN/A-125-2400,,,$ABCDEFGHIJ=1", L"Error: Parameter does not fit: $ABCDEFGHIJ=1"},
    };
    for (const Case& c : cases) {
        tavtest::ModalUiHarness harness;
        auto m = std::make_unique<cadfamily_member>();
        std::memset(m.get(), 0, sizeof *m);
        EXPECT_EQ(-1, qpdsrc_member(nullptr, c.line, m.get(), 30)) << c.line;
        ASSERT_EQ(1u, harness.seen().size()) << c.line;
        EXPECT_EQ(0u, harness.seen()[0].text.find(c.message)) << c.line;
    }
}

// A plenum's system parameter of two letters becomes the pair "QZA", an
// accessory's code of three characters a pair of its own: both fit, and a
// model parameter at the bounds does too.
TEST_F(QpdSourceMember, PlenumParametersAndAccessoriesAreCarriedWhole)
{
    struct Case {
        const char* line;
        const char* pair;
    };
    const Case cases[] = {
        {"MOZ/A-160(R4),KAZ-160", "QZA="},
        {"MOZ/A-160(R4),,,AC=AC1", "AC1=1;"},
        {"JEN/A-125-2400,,,$X=123456789012", "$X=123456789012;"},
        {"JEN/A-125-2400,,,$ABCDEFGHI=1", "$ABCDEFGHI=1;"},
    };
    for (const Case& c : cases) {
        tavtest::ModalUiHarness harness;
        auto m = std::make_unique<cadfamily_member>();
        std::memset(m.get(), 0, sizeof *m);
        EXPECT_EQ(0, qpdsrc_member(nullptr, c.line, m.get(), 30)) << c.line;
        EXPECT_TRUE(harness.seen().empty()) << c.line;
        EXPECT_NE(std::string::npos, pairsText(m->pairs).find(c.pair)) << c.line << ": " << pairsText(m->pairs);
    }
}
