/*
 * Checks how the accessory of a product is found: from the DT parameter, from the design's
 * accessory list, from the AQ parameter, and by reading that list from the sample database. The
 * lookup returns 1 for an accessory found, 0 when none is asked for and -1 when the request cannot
 * be met. The code buffer is an output for the DT rule but the search key for the list rule. The
 * tests share the global dsg_st and the dialog hooks, which the fixture resets around them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/dsg_accessory.h"
#include "dialogs/dsg_dlgcore.h"
#include "entry/dsg_state.h"
#include "tavqtd_test_support.h"

namespace {

// Stands in for the attribute query behind the AQ rule; with the default hook AQ=A is refused.
int attr3650Positive()
{
    return 1;
}

class DsgAccessory : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsg_state_init(&dsg_st);
        dsg_dlgcore_hooks_reset();
    }
    void TearDown() override
    {
        dsg_dlgcore_hooks_reset();
        dsg_state_release(&dsg_st);
    }
    // Appends at index accessory_count and then raises it, so entries keep the order of the calls.
    // The copies are unchecked: a text may have at most 29 characters.
    void addEntry(const char* code, const char* text)
    {
        auto* list = reinterpret_cast<dsg_accessoryentrytype*>(dsg_st.accessory_list);
        std::strcpy(list[dsg_st.accessory_count].code, code);
        std::strcpy(list[dsg_st.accessory_count].text, text);
        ++dsg_st.accessory_count;
    }
};

// Reads just the first count pairs, so unfilled slots are never touched, and a count of 0 gives
// the empty text that the failing cases expect.
std::string pairsText(const qa_propar* pairs, int16_t count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::string(pairs[i].key) + "=" + pairs[i].value + (i + 1 < count ? "," : "");
    return s;
}

} // namespace

TEST_F(DsgAccessory, ByTheParameterDt)
{
    struct Case {
        const char* params;
        int result;
        const char* code;
        const char* pairs;
    } cases[] = {
        {"L=2400|DT=1", 1, "WEK/N-125(R)", "S=N,D=125,J=R"},
        {"DT=2", 1, "NUK-125-300(R4)", "D=125,A=300,J=R4"},
        {"DT=3", 1, "MIJ/S-100-300(R4)", "S=S,D=100,A=300,J=R4"},
        {"DT=4", 1, "MIJ/S-125-300(R4)", "S=S,D=125,A=300,J=R4"},
        {"DT=5", 1, "ZEV-125", "D=125,WS=NA"},
        {"DT=6", 1, "ZOW/A-6-6", "S=A,A=6,B=6"},
        {"DT=7|H=300", 1, "KAJ/A-160", "S=A,D=160"},
        {"DT=_", 0, "", ""},
        {"L=2400", 0, "", ""},
        {"DT=8", -1, "", ""},
    };
    // The code buffer starts empty in each pass, so the empty code expected for results 0 and -1
    // shows that nothing was written. DT is found behind L as well as in front of H.
    for (const auto& c : cases) {
        char code[31] = "";
        qa_propar pairs[QA_PROPAR_SLOTS];
        int16_t count = 0;
        EXPECT_EQ(dsg_accessory_code("YUN-2400", c.params, 0, code, pairs, &count), c.result) << c.params;
        EXPECT_STREQ(code, c.code) << c.params;
        EXPECT_EQ(pairsText(pairs, count), c.pairs) << c.params;
    }
    // Without both outputs only the code is written.
    char code[31] = "";
    // 99 is a marker: with no pairs array the count must stay untouched, even though its pointer
    // is valid.
    int16_t count = 99;
    EXPECT_EQ(dsg_accessory_code("JUK-1200", "DT=5", 0, code, nullptr, &count), 1);
    EXPECT_STREQ(code, "ZEV-125");
    EXPECT_EQ(count, 99);
}

TEST_F(DsgAccessory, FromTheListOfTheDesign)
{
    addEntry("MIJ/S-100-300(R4)", "S=S,D=100,A=300,J=R4");
    // Three of the four items fail: NAMEX by its five-letter key, D by its eleven-digit value and
    // the last by its empty key. A=2 remains, and the call still returns 1 because the entry
    // itself was found.
    addEntry("LONG-1", "NAMEX=1,D=12345678901,A=2,=5");
    qa_propar pairs[QA_PROPAR_SLOTS];
    int16_t count = 0;
    char code[31] = "MIJ/S-100-300(R4)";
    EXPECT_EQ(dsg_accessory_code("NUW-2400", "", 1, code, pairs, &count), 1);
    EXPECT_EQ(pairsText(pairs, count), "S=S,D=100,A=300,J=R4");
    EXPECT_EQ(dsg_accessory_code("NUW-2400", "", 1, code, nullptr, nullptr), 1);
    // Items that do not fit a parameter pair are refused whole.
    std::strcpy(code, "LONG-1");
    EXPECT_EQ(dsg_accessory_code("NUW-2400", "", 1, code, pairs, &count), 1);
    EXPECT_EQ(pairsText(pairs, count), "A=2");
    std::strcpy(code, "OTHER");
    EXPECT_EQ(dsg_accessory_code("NUW-2400", "", 1, code, pairs, &count), -1);
    // An empty code means no accessory was chosen and gives 0, unlike OTHER, which names one that
    // the list lacks and gives -1.
    code[0] = '\0';
    EXPECT_EQ(dsg_accessory_code("NUW-2400", "", 1, code, pairs, &count), 0);
}

TEST_F(DsgAccessory, TheEntryTextIsReadToItsWidth)
{
    std::string text;
    for (int i = 0; i < 45; ++i)
        text += "A=1,";
    auto* list = reinterpret_cast<dsg_accessoryentrytype*>(dsg_st.accessory_list);
    // The list's texts hold 29 characters; the parser sees at most those.
    std::strcpy(list[0].code, "MANY");
    // The 180 characters of text are cut to the field's width without a terminator being copied,
    // so the byte after them must still be zero from the state's initialisation. 29 characters
    // hold seven whole items of four and one stray letter.
    std::memcpy(list[0].text, text.data(), DSG_ACCESSORY_TEXT_SIZE - 1);
    dsg_st.accessory_count = 1;
    qa_propar pairs[QA_PROPAR_SLOTS];
    int16_t count = 0;
    EXPECT_EQ(dsg_accessory_from_list("MANY", pairs, &count), 1);
    EXPECT_EQ(count, 7); // "A=1," seven times and a cut "A"
}

TEST_F(DsgAccessory, ByTheAqParameter)
{
    char code[31] = "";
    // The list is still empty here, so the list rule does not apply despite the consent, and the
    // AQ rule decides.
    EXPECT_EQ(dsg_accessory_code("NUW-2400", "AQ=A", 1, code, nullptr, nullptr), -1);
    dsg_dlgcore_hooks.qtdid_attr3650 = attr3650Positive;
    for (const char* aq : {"AQ=A", "AQ=B", "AQ=MA", "AQ=MO"})
        EXPECT_EQ(dsg_accessory_code("NUW-2400", aq, 1, code, nullptr, nullptr), 1) << aq;
    EXPECT_EQ(dsg_accessory_code("NUW-2400", "AQ=N", 1, code, nullptr, nullptr), -1);
    // The list rule needs the caller's consent.
    addEntry("X", "");
    // Y is not in the list. Without consent the AQ rule still answers 1; with it the list is asked
    // instead and its refusal is final.
    std::strcpy(code, "Y");
    EXPECT_EQ(dsg_accessory_code("NUW-2400", "AQ=A", 0, code, nullptr, nullptr), 1);
    EXPECT_EQ(dsg_accessory_code("NUW-2400", "AQ=A", 1, code, nullptr, nullptr), -1);
}

TEST_F(DsgAccessory, ListOfTheSampleBeam)
{
    qtdtest::Database sample;
    ASSERT_TRUE(sample.ok());
    dsg_st.dbh = sample.handle();
    auto* list = reinterpret_cast<dsg_accessoryentrytype*>(dsg_st.accessory_list);
    ASSERT_EQ(dsg_accessory_list_read("NUW-2400-600", "H=300|DT=N|SK=N|TC=N", list), 2);
    EXPECT_STREQ(list[0].code, "MIJ/S-100-300(R4)");
    EXPECT_STREQ(list[0].text, "Supply diffuser");
    EXPECT_STREQ(list[1].code, "NUK-100-300(R4)");
    EXPECT_STREQ(list[1].text, "Plenum box");
    EXPECT_EQ(dsg_accessory_list_read("ZZZ-1", "", list), 0);
    // The same buffer still held the two rows of the first read, so an empty result must also
    // blank the first code.
    EXPECT_EQ(list[0].code[0], '\0');
}
