// The language switch driven from outside, as a user makes it: Settings >
// "Profile and language settings", the language list showing each
// language by its own name, "Suomi" chosen and OK; then the menus and the
// beam's design dialog speak Finnish, letters with dots included.
#include "e2e_fixture.h"

#include <string>
#include <vector>

namespace {

// The beam design dialog's cooling group, a label and a button.
const int kCoolingGroupId = 52, kSupplyAirLabelId = 72, kUpdateResultsId = 203;

using LanguageTest = e2e::E2eTest;

} // namespace

TEST_F(LanguageTest, SwitchesToFinnishThroughTheProfileDialog)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const tavtest::Image english = e2e::belowCaption(main_, shoot(main_, L"40_english_main"), false);
    std::vector<std::wstring> listed;
    ASSERT_NO_FATAL_FAILURE(switchLanguage(L"Suomi", &listed, L"42_profile_dialog"));
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"English", L"Suomi"})) << "the languages by their own names";
    const tavtest::Image finnish = e2e::belowCaption(main_, shoot(main_, L"41_finnish_main"), false);
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(finnish.empty());
    EXPECT_GT(tavtest::differingPixels(english, finnish, 48), 100) << "the menu bar changed its texts";
    // "Tiedosto", "Muokkaa", "Asetukset", "Internet", "Ohje": the menu belongs
    // to the program's process, where a test in another process cannot read
    // its texts under Wine, so its picture shows them.
    EXPECT_EQ(compareWithGolden(finnish, L"mainprogram/tests/data/e2e_menu_finnish.png"), "");

    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"43_finnish_product_view", L"JEN/A-100-1200", 3));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the beam design dialog";
    shoot(dialog, L"44_finnish_design_dialog");
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, kCoolingGroupId)), L"J\u00c4\u00c4HDYTYKSEN MITOITUSTIEDOT");
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, kSupplyAirLabelId)), L"Tuloilman l\u00e4mp\u00f6tila:");
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, kUpdateResultsId)), L"&P\u00e4ivit\u00e4 tulokset");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}
