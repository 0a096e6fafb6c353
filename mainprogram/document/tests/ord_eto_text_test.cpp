// The ETO text of description mode 4, its order language, and the module
// marks of the current position.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app_codetext.h"
#include "database/duv_database.h"
#include "language/qlg_database.h"
#include "ord_document.h"
#include "ord_row.h"
#include "tav_test_support.h"

namespace {

// The result ends in a backslash, so callers append bare file names.
std::string dataFolder()
{
    const std::wstring bin = tavtest::binPath();
    return std::string(bin.begin(), bin.end()) + "\\data\\";
}

// A design text with a room, an installation and a cooling beam row whose
// calculation mode is the custom nozzle.
const char kNozzleDesign[] = "RRT=1|IMP=1|IIH=2.70|INR=1|INC=1|ILN=1|IVP=0|IVL=0|INT=1|BQ1=30.00|BT1=18.00|"
                             "BP1=500.00|BAS=6|CNB=N12|CNI=TYPE-A|CND=4.50|CNC=24";

// Holds a document whose position 0 is "P3 Offices" and one row in description mode 4 with two
// code blocks. The row is not stored in the document; it is passed directly to the update. Changes
// to it stay in force for later calls within the same test.
class OrdEtoText : public testing::Test {
protected:
    void SetUp() override
    {
        ord_init(&doc_);
        ord_positiontype* pos = ord_pos_at(&doc_, 0);
        std::strcpy(pos->name, "Offices");
        pos->number = 3;
        ord_pos_refresh(&doc_);
        ord_row_init(&row_);
        std::strcpy(row_.code[0], "JEN/A-125-2400");
        std::strcpy(row_.code[1], "FD=N,TC=C,AQ=N");
        row_.desctextmode = 4;
        row_.etolevel = 1;
    }
    void TearDown() override
    {
        // The lookup is set for the whole program and not for one document, so a function left
        // installed would reach the tests that follow.
        ord_set_sap_name_lookup(nullptr);
        ord_row_release(&row_);
        ord_release(&doc_);
    }
    // Overwrites the description with the given text, runs the update and returns the result, so
    // each call starts from a known description.
    std::wstring update(const wchar_t* before)
    {
        std::wcscpy(row_.description, before);
        EXPECT_EQ(ord_row_update_pos_text(&doc_, 0, &row_), 0);
        return row_.description;
    }
    ord_documenttype doc_;
    ord_rowtype row_;
};

TEST_F(OrdEtoText, ComposedTextKeepsWhatTheUserWroteAfterTheLastBracket)
{
    const std::wstring code = L"[JEN/A-125-2400,FD=N,TC=C,AQ=N]";
    struct Case {
        int16_t posTextMode;
        const wchar_t* before;
        std::wstring after;
    };
    // A blank description is composed anew, while text without a bracket pair counts as the user's
    // own and stays. Otherwise the part after the last "]" is trimmed and put behind the new code:
    // "[A] middle [B]tail" keeps "tail" and loses " middle ". If nothing is left after trimming,
    // no blank lines are added.
    const Case cases[] = {
        {0, L"", code},
        {0, L"   ", code},
        {1, L"", L"\r\nP3 Offices\r\n\r\n" + code},
        {0, L"]", L"]"},
        {0, L"Own text without brackets", L"Own text without brackets"},
        {0, L"[OLD-CODE]\r\n\r\n Please paint it blue  ", code + L"\r\n\r\nPlease paint it blue"},
        {0, L"[OLD-CODE]\r\n  \r\n", code},
        {1, L"[A] middle [B]tail", L"\r\nP3 Offices\r\n\r\n" + code + L"\r\n\r\ntail"},
    };
    for (const Case& c : cases) {
        doc_.postextmode = c.posTextMode;
        EXPECT_EQ(update(c.before), c.after) << c.posTextMode << " '" << std::string(c.before, c.before + wcslen(c.before)) << "'";
    }
}

TEST_F(OrdEtoText, SecondDescriptionWhenItsFlagIsSet)
{
    // With the flag set, the text is composed into description2, and the first description is
    // neither read as the old text nor changed.
    row_.seconddescflag = 1;
    std::wcscpy(row_.description2, L"");
    EXPECT_EQ(update(L"First stays"), L"First stays");
    EXPECT_EQ(std::wstring(row_.description2), L"[JEN/A-125-2400,FD=N,TC=C,AQ=N]");
}

TEST_F(OrdEtoText, NozzleLineInTheOrderLanguage)
{
    const std::string data = dataFolder();
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    ord_row_set_partext(&row_, kNozzleDesign);
    const std::wstring code = L"[JEN/A-125-2400,FD=N,TC=C,AQ=N]";
    // Traced from the design text: CNB gives N12, CNI gives TYPE-A, CNC gives 24, and CND=4.50 is
    // shown as 4.5.
    EXPECT_EQ(update(L""), L"Custom nozzle: N12 (TYPE-A) / 24 pcs / 4.5 mm\r\n" + code);

    // A plant of the "21" sales area takes its texts in that language, which
    // the sample language lacks; a customer-service product stays English.
    std::strcpy(row_.plant, "2100");
    // The label and "pcs" come from the language file and turn out empty here, which leaves the
    // leading and the double space. "mm" does not depend on it.
    EXPECT_EQ(update(L""), L" N12 (TYPE-A) / 24  / 4.5 mm\r\n" + code);
    // Static, because the lookup is a plain function pointer and its lambda can capture nothing.
    static std::string seenCode, seenPlant;
    ord_set_sap_name_lookup([](const char* c, const char* plant, char* name, int32_t size) {
        seenCode = c;
        seenPlant = plant;
        std::snprintf(name, static_cast<size_t>(size), "%s", "HCUSTSERV");
        return 0;
    });
    EXPECT_EQ(update(L""), L"Custom nozzle: N12 (TYPE-A) / 24 pcs / 4.5 mm\r\n" + code);
    // The lookup receives the blocks joined by commas, without the brackets of the description.
    EXPECT_EQ(seenCode, "JEN/A-125-2400,FD=N,TC=C,AQ=N");
    EXPECT_EQ(seenPlant, "2100");
    qlg_release();

    // No line without the custom-nozzle mode or without a nozzle count.
    std::string other = kNozzleDesign;
    other.replace(other.find("BAS=6"), 5, "BAS=0");
    ord_row_set_partext(&row_, other.c_str());
    EXPECT_EQ(update(L""), code);
    other = kNozzleDesign;
    // Starts again from the full design, so that BAS=6 is back and the nozzle count is the one
    // thing that differs.
    other.replace(other.find("CNC=24"), 6, "CNC=0");
    ord_row_set_partext(&row_, other.c_str());
    EXPECT_EQ(update(L""), code);
}

TEST_F(OrdEtoText, ParameterListFromTheCatalogue)
{
    const std::string data = dataFolder();
    ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
    // Asks for the parameter list, which follows the code in brackets of its own. The user's
    // "mine" still comes after it, behind a blank line.
    row_.eto.paramlist = 1;
    const std::wstring text = update(L"[OLD]\r\nmine");
    wchar_t unknown[100] = L"kept";
    ord_codeblocktype block{};
    std::strcpy(block.code, "NOSUCH-100");
    EXPECT_EQ(ord_code_params_text(&block, unknown, 100), -1);
    // Twenty characters cannot hold the list. The call then fails as a whole and leaves no partial
    // text, just as an unknown code leaves "kept" in place.
    wchar_t small[20] = L"";
    std::strcpy(block.code, "JEN/A-125-2400");
    EXPECT_EQ(ord_code_params_text(&block, small, 20), -1);
    duv_close();
    EXPECT_STREQ(unknown, L"kept");
    EXPECT_STREQ(small, L"");
    // Names and value texts as the sample catalogue gives them.
    EXPECT_EQ(text, L"[JEN/A-125-2400,FD=N,TC=C,AQ=N]\r\n[Slot type = Narrow slots\r\n"
                    L"Duct connection diameter = 125\r\nLength = 2400\r\nDamper = Without damper\r\n"
                    L"Coil = Cooling\r\nAdjustable air quantity = Fixed air quantity]\r\n\r\nmine");
}

TEST(OrdModules, MarkModulesChangedSetsBitFourAndFlagsDesignedRows)
{
    ord_documenttype doc;
    ord_init(&doc);
    const char* texts[] = {"DSG=1|MST=1", "DSG=1", nullptr, "MST=4|X=1"};
    for (const char* t : texts) {
        ord_rowtype row;
        ord_row_init(&row);
        ord_row_set_partext(&row, t);
        row.id = ord_new_row_id(&doc);
        ord_cur_append_row(&doc, &row);
        ord_row_release(&row);
    }
    // An entry whose first value is above 0 comes back with recalc 1, and {0, 0} stays as it is.
    ord_engrowtype eng[3] = {{2, 0}, {0, 0}, {1, 0}};
    ord_mark_modules_changed(&doc, eng, 3);
    // Only the first row changes, 1 | 4 = 5. The row without an MST item gets none, although
    // ord_row_set_module_bits by itself would append MST=4. The last row has the bit already.
    const char* expected[] = {"DSG=1|MST=5", "DSG=1", nullptr, "MST=4|X=1"};
    for (int r = 0; r < 4; ++r) {
        ord_rowtype row;
        ASSERT_EQ(ord_cur_get_row(&doc, r, &row), 0);
        if (expected[r])
            EXPECT_STREQ(row.partext, expected[r]) << r;
        else
            EXPECT_TRUE(!row.partext || !row.partext[0]) << r;
        ord_row_release(&row);
    }
    EXPECT_EQ(eng[0].recalc, 1);
    EXPECT_EQ(eng[1].recalc, 0);
    EXPECT_EQ(eng[2].recalc, 1);
    // A null array with a count of 0 is a valid call.
    ord_mark_modules_changed(&doc, nullptr, 0);
    ord_release(&doc);
}

} // namespace
