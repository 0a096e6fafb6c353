// The method page of a beam design and the design dialog opened on it, as a
// user sees them: one design gives one answer. The page holds the design's
// pictures, whose result table carries the numbers, so the page's picture
// stands for them: the page the method drew before the dialog and the page
// after the dialog's OK without an edit are the same picture, and the
// dialog shows the same total power each time it opens.
#include "e2e_fixture.h"

#include <string>

#include "tav_test_support.h"

namespace {

// The beam design dialog's total power of the room and of one device.
const int kRoomPower = 158, kDevicePower = 163;
using e2e::resultTable;

class MethodPageTest : public e2e::E2eTest {
protected:
    // The dialog's two total powers, "room|device".
    static std::wstring powers(HWND dialog)
    {
        return progrun::windowText(GetDlgItem(dialog, kRoomPower)) + L"|" +
               progrun::windowText(GetDlgItem(dialog, kDevicePower));
    }

    void closeDialog(HWND dialog, int button)
    {
        PostMessageW(dialog, WM_COMMAND, button, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "the dialog closes";
        progrun::waitIdle(main_);
    }
};

TEST_F(MethodPageTest, ThePageAndTheDialogGiveOneAnswer)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"60_jen_product_page", L"JEN/A-100-1200", 3));
    const tavtest::Image product = page(L"61_product_page");
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    const tavtest::Image first = page(L"61_method_page_first", product);
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog";
    const std::wstring shown = powers(dialog);
    // The page's golden shows "Total cooling power: 190 W".
    EXPECT_EQ(shown, L"190|190");
    ASSERT_NO_FATAL_FAILURE(closeDialog(dialog, IDOK));

    const tavtest::Image designed = resultTable(page(L"62_method_page"));
    ASSERT_FALSE(designed.empty());
    EXPECT_EQ(tavtest::differingPixels(designed, resultTable(first), 0), 0) << "the dialog moved the page's numbers";
    EXPECT_EQ(compareWithGolden(designed, L"mainprogram/tests/data/e2e_method_page_design.png"), "");

    // Again without an edit: the same numbers, the same page.
    dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog again";
    EXPECT_EQ(powers(dialog), shown);
    ASSERT_NO_FATAL_FAILURE(closeDialog(dialog, IDOK));
    const tavtest::Image again = resultTable(page(L"63_method_page_again"));
    EXPECT_EQ(tavtest::differingPixels(again, designed, 0), 0) << "the page's numbers moved";
    closeProgram();
}

} // namespace
