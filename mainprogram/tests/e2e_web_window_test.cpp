// The web window as a user sees it on the sample data: the method page of a
// beam design with its numbers, and the Help tab's page, whose text is taken
// as a user takes it: Edit > Select all, then Edit > Copy.
#include "e2e_web_page.h"

#include <cstdio>
#include <string>

#include "tav_test_support.h"

namespace {

// The tab bar's first tab, "Help".
const POINT kHelpTab = {60, 40};
// Its first side tab, "Help".
const POINT kHelpSideTab = {887, 75};
// The beam design dialog's total power and its Update results button.
const int kTotalPower = 163, kUpdateResults = 203;
// Its view switch: "3D" and "Side".
const int kViewSide = 332;

class WebWindowTest : public e2e::WebPageTest {};

// The beam's design with the dialog's own room: OK leaves the method page of
// the design in the web window, its result table and the room drawn; the
// dialog's view switch turns the room to the side.
TEST_F(WebWindowTest, TheMethodPageShowsTheDesignsNumbers)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"50_jen_product_page", L"JEN/A-100-1200", 3));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog";
    HWND power = GetDlgItem(dialog, kTotalPower);
    PostMessageW(GetDlgItem(dialog, kUpdateResults), BM_CLICK, 0, 0);
    progrun::waitIdle(dialog);
    const std::wstring total = progrun::windowText(power);
    ASSERT_FALSE(total.empty()) << "the dialog shows the total power";
    ASSERT_NE(total, L"-");
    std::printf("total power shown: %s\n", progrun::narrow(total).c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "OK closes the dialog";

    // The page is the design's pictures: its result table at the top (a
    // page of pictures has no text to copy), the room at the foot.
    const tavtest::Image page = shootPage(L"51_method_page");
    EXPECT_GT(inkShare(page), 0.02) << "the method page's pictures are drawn";
    const tavtest::Image room = pageEnd(L"51_method_page_end");

    // The dialog's view switch: "Side" draws the room of the page's picture
    // from the side instead of in 3-D.
    dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog again";
    PostMessageW(GetDlgItem(dialog, kViewSide), BM_CLICK, 0, 0);
    progrun::waitIdle(dialog);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "OK closes the dialog";
    const tavtest::Image side = pageEnd(L"53_method_page_side_end");
    ASSERT_EQ(side.width, room.width);
    EXPECT_GT(tavtest::differingPixels(side, room, 0), side.width * side.height / 50) << "the side view";
    closeProgram();
}

// The Help tab shows the sample's help page.
TEST_F(WebWindowTest, TheHelpTabShowsTheHelpPage)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    click(main_, kHelpTab);
    ASSERT_TRUE(progrun::waitFor([&] { return webWindow() && IsWindowVisible(webWindow()); }, e2e::kStepWait))
        << "the web window";
    tavtest::Image page = shootPage(L"52_help_page");
    if (inkShare(page) == 0.0) {
        // Shown only from its side tab: said in the failure below.
        click(main_, kHelpSideTab);
        progrun::waitIdle(main_);
        const tavtest::Image fromSideTab = shootPage(L"52_help_page_side_tab");
        ADD_FAILURE() << "the Help tab shows an empty page; its side tab shows "
                      << (inkShare(fromSideTab) > 0.02 ? "the page" : "nothing either");
        page = fromSideTab;
    }
    EXPECT_GT(inkShare(page), 0.02) << "the help page is drawn";
    const std::wstring text = copiedPage();
    EXPECT_NE(text.find(L"Finding a product"), std::wstring::npos) << progrun::narrow(text);
    closeProgram();
}

} // namespace
