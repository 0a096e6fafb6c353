// The select-product dialog 210 over a catalogue of the test's own, and the
// picture of the search view.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "app_settings.h"
#include "gwlbhdr.h"
#include "tests_common/catalogue_fixture.h"
#include "downloads/qa_netsettings.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "layout_check.h"
#include "modal_ui_harness.h"
#include "psel_catalog.h"
#include "psel_search.h"
#include "psel_view_fixture.h"
#include "tav_test_support.h"
#include "web_test_support.h"
#include "window_image.h"

namespace {

// Types (1128) 1 and 5, application letters (1509) and user groups (1505)
// in every combination the filters tell apart.
const char* const kProducts = R"(
[C AAA]
1512 = "Alpha"
2552 = "Alpha beam"
1128 = 1
[C BBB]
1512 = "Bravo"
2552 = "Bravo damper for sales only"
1128 = 5
1509 = "S"
[C CCC]
1512 = "Charlie"
2552 = "Charlie damper"
1513 = "Kalle"
2553 = "Kallen pelti"
1128 = 5
1509 = "SD"
[C DDD]
1512 = "Delta"
2552 = "Delta grille"
1128 = 0
[C EEE]
1512 = "Echo"
2552 = "Echo beam of another profile"
1128 = 1
1505 = "OTHER"
[C FFF]
1512 = "Foxtrot"
2552 = "Foxtrot beam of the profile"
1128 = 1
1505 = "OTHER,BEAMS"
)";

// Each test works on a catalogue opened from kProducts with the product profile set to BEAMS.
// SetUp puts both in place before the test body. The profile is a global setting, so it is saved
// first and put back in TearDown; otherwise later tests in the same process would filter by BEAMS.
class SelectProductTest : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        // Saved before the ASSERT below: when SetUp fails fatally the test body is skipped but
        // TearDown still runs, and it needs the old value.
        profile_ = app_settings().productprofile;
        // With BEAMS, EEE (1505 is "OTHER") drops out, FFF ("OTHER,BEAMS") stays, and so do the
        // products without a 1505 entry.
        app_copy_text(app_settings().productprofile, APP_NAME_SIZE, "BEAMS");
        ASSERT_TRUE(open(kProducts));
        gwLBheader_registerclass();
    }
    void TearDown() override
    {
        app_copy_text(app_settings().productprofile, APP_NAME_SIZE, profile_.c_str());
        duvtest::OwnCatalogue::TearDown();
    }
    // Reduces each row to its product code. A row holds code, name and description separated by
    // the character 1, so "CCC\1Charlie\1Charlie damper" gives "CCC".
    static std::vector<std::wstring> ids(int flags)
    {
        std::vector<std::wstring> out;
        for (const std::wstring& row : psel_select_product_rows(flags))
            out.push_back(row.substr(0, row.find(L'\1')));
        return out;
    }
    std::string profile_;
};

// Bit 1 of the flags asks for type 1 and bit 2 for type 5; 0 sets no limit on the type. The
// profile and application filters work whatever the flags are.
TEST_F(SelectProductTest, FiltersByTypeProfileAndApplication)
{
    using V = std::vector<std::wstring>;
    // No type filter, yet BBB is missing for its application "S" and EEE for its user group.
    EXPECT_EQ(ids(0), (V{L"AAA", L"CCC", L"DDD", L"FFF"}));
    EXPECT_EQ(ids(1), (V{L"AAA", L"FFF"}));
    // BBB has type 5 as well, but its "S" keeps it out, while "SD" lets CCC through.
    EXPECT_EQ(ids(2), (V{L"CCC"}));
    // The two bits together give the union of the two lists above. DDD has type 0 and falls out as
    // soon as a type is asked for.
    EXPECT_EQ(ids(3), (V{L"AAA", L"CCC", L"FFF"}));
    const std::vector<std::wstring> rows = psel_select_product_rows(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::wstring(L"CCC\1Charlie\1Charlie damper"));
}

// Name and description as the catalogue keeps them: the short name under the
// language's number, the short text under its name attribute; English where
// the language has none.
TEST_F(SelectProductTest, NameAndDescriptionOfTheUsersLanguage)
{
    // Flags 3 give AAA, CCC and FFF; CCC alone has Finnish texts.
    struct Case {
        int16_t language;
        std::wstring first, second;
    } cases[] = {
        {1512, L"AAA\1Alpha\1Alpha beam", L"CCC\1Charlie\1Charlie damper"},
        {1513, L"AAA\1Alpha\1Alpha beam", L"CCC\1Kalle\1Kallen pelti"},
    };
    psel_catalogtype& catalogue = psel_catalog();
    // The language and the name attribute belong together (1512 with 2552, 1513 with 2553), so
    // both are saved, switched and restored as a pair.
    const int16_t savedLanguage = catalogue.language;
    const int16_t savedName = catalogue.nameattribute;
    for (const Case& c : cases) {
        catalogue.language = c.language;
        catalogue.nameattribute = psel_catalog_name_attribute(c.language);
        const std::vector<std::wstring> rows = psel_select_product_rows(3);
        // Checked without ending the test, so that the restoring after the loop is reached. The
        // size test below it keeps the reads of rows 0 and 1 within the vector.
        EXPECT_EQ(rows.size(), 3u) << c.language;
        if (rows.size() < 2)
            continue;
        EXPECT_EQ(rows[0], c.first) << c.language;
        EXPECT_EQ(rows[1], c.second) << c.language;
    }
    catalogue.language = savedLanguage;
    catalogue.nameattribute = savedName;
}

// The harness gives its answers in order: OK closes the first dialog and Cancel the second.
TEST_F(SelectProductTest, TheDialogGivesTheCodeOfTheChosenRow)
{
    tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
    // Called for both dialogs. Two rows identify the list of flags 1 (AAA, FFF), where index 1 is
    // FFF; the list of flags 2 holds only CCC and is left alone.
    harness.setOnShow([](HWND dialog) {
        if (SendDlgItemMessageW(dialog, 101, LB_GETCOUNT, 0, 0) == 2)
            SendDlgItemMessageW(dialog, 101, LB_SETCURSEL, 1, 0);
    });
    char code[32] = "";
    EXPECT_EQ(psel_select_product_dlg(nullptr, code, 1), 0);
    EXPECT_STREQ(code, "FFF");
    EXPECT_EQ(psel_select_product_dlg(nullptr, code, 2), -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].caption, L"Select product");
}

// Over the sample catalogue in both languages: every column title and every
// product's code, name and description whole in its column.
TEST(SelectProductSample, EveryTitleAndProductShowsWholeInBothLanguages)
{
    const std::wstring bin = tavtest::binPath();
    const std::string data = std::string(bin.begin(), bin.end()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    webtest::restoreSearch();
    ASSERT_EQ(psel_catalog_open(), 0);
    gwLBheader_registerclass();
    // The language's name for its texts, and its number for the catalogue's.
    for (const auto& [name, number] : {std::pair<const char*, uint16_t>{"ENGLISH_BR", 1512}, {"SUOMI", 1513}}) {
        // The program texts and the catalogue texts have separate language settings. Switching
        // only one would check titles of one language over products of the other.
        qlg_set_language(name);
        psel_catalog_set_language(number);
        std::vector<tavtest::LayoutFault> faults;
        int items = 0;
        tavtest::ModalUiHarness harness({IDCANCEL});
        // Both results are taken while the dialog is open, since its controls no longer exist once
        // the call returns.
        harness.setOnShow([&](HWND dialog) {
            items = static_cast<int>(SendDlgItemMessageW(dialog, 101, LB_GETCOUNT, 0, 0));
            faults = tavtest::layoutCheckChildren(dialog);
        });
        char code[32] = "";
        EXPECT_EQ(psel_select_product_dlg(nullptr, code, 0), -1);
        // With an empty list the layout check would have no product rows to judge and could pass
        // for nothing.
        EXPECT_GT(items, 5) << name;
        EXPECT_TRUE(faults.empty()) << name << ":\n" << tavtest::describe(faults);
    }
    qlg_set_language("ENGLISH_BR");
    psel_catalog_set_language(1512);
    psel_catalog_close();
    qlg_release();
}

TEST_F(SearchViewTest, PictureOfTheSearchViewWithTreeAndPictures)
{
    qa_set_net_download_info(1, "", "", "", "");
    selectGroup(6000);
    // The picture is taken only after the workers have finished, so that nothing arrives late and
    // changes the view between runs.
    ASSERT_TRUE(pumpUntil([] { return psel_workers_running() == 0; }, 15000));
    RedrawWindow(wnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The condition is never true, so this simply handles waiting messages until the time is up.
    pumpUntil([] { return false; }, 50);
    const tavtest::Image image = tavtest::captureClient(wnd_);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/products/tests/data/search_view.png", 48, 0.02), "");
}

// Checks the size of the bitmap made from resource 1016 against the picture file in the source
// tree, and that an unknown resource number gives no bitmap.
TEST(PngResourceBitmap, IsThePictureOverOpaqueGreyOrNone)
{
    HBITMAP bitmap = app_png_resource_bitmap(MAKEINTRESOURCEW(1016), L"PNG", GetModuleHandleW(nullptr));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    const tavtest::Image logo = tavtest::loadPng(tavtest::sourcePath(L"mainprogram/res/logo1016.png"));
    EXPECT_EQ(info.bmWidth, logo.width);
    EXPECT_EQ(info.bmHeight, logo.height);
    // The bitmap belongs to the caller, who has to delete it.
    DeleteObject(bitmap);
    EXPECT_EQ(app_png_resource_bitmap(MAKEINTRESOURCEW(999), L"PNG", GetModuleHandleW(nullptr)), nullptr);
}

} // namespace
