// The main job of TavDesign driven from outside, as a user drives it, on a
// copy of the sample data.
//
// The job's steps in order; those after the product view wait for the order
// list's file commands, the configuration and add-to-quotation commands and
// the design recalculation behind the design dialogs.
#include "e2e_fixture.h"

#include "tav_test_support.h"

namespace {

using MainJobTest = e2e::E2eTest;

// The beam as the catalogue first configures it: the first value of each
// code parameter (slot type, duct diameter, length), the extension items
// after them.
const wchar_t kFirstCode[] = L"JEN/A-100-1200";

TEST_F(MainJobTest, FindsTheActiveBeamThroughTheSearchViewAndClosesCleanly)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    EXPECT_GT(groupsInTree(), 5) << "the sample set's groups";
    // Lower case as typed: the search is by the product's name in capitals.
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"04_product_view", kFirstCode, 3));

    click(main_, e2e::kSearchTab);
    EXPECT_EQ(selectedInList(), L"JEN active chilled beam");
    const tavtest::Image search = shoot(main_, L"05_group_list");
    EXPECT_EQ(tavtest::compareWithGolden(search, L"mainprogram/tests/data/e2e_search_view.png", 40, 0.005), "");

    // A double click on the chosen row opens its product view again.
    HWND list = GetDlgItem(main_, e2e::kListId);
    ASSERT_NE(list, nullptr);
    RECT row = {};
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row)), LB_ERR);
    click(list, {(row.left + row.right) / 2, (row.top + row.bottom) / 2}, true);
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"06_product_from_list", kFirstCode, 3));

    // The quotation of a fresh start is empty: its order list has no row yet.
    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    EXPECT_TRUE(IsWindowVisible(orders));
    EXPECT_EQ(GetDlgItem(main_, e2e::kPanelTitleId), nullptr) << "the product view is closed";
    shoot(main_, L"07_order_list");

    closeProgram();
    EXPECT_EQ(tavtest::readFileBytes(copy_.dataFile(L"SAMPLE.TAV")),
              tavtest::readFileBytes(tavtest::binPath() + L"\\data\\SAMPLE.TAV"))
        << "the sample quotation is only read";
}

} // namespace
