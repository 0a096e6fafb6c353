// The product search view in the main window, started as the program
// starts on the sample data of bin/: the group tree, the list and the group
// page, finding products, the search text and the product tabs.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_language.h"
#include "app_mainwnd.h"
#include "app_provisional.h"
#include "app_settings.h"
#include "app_startup.h"
#include "docs_attach.h"
#include "downloads/qa_netsettings.h"
#include "modal_ui_harness.h"
#include "psel_state.h"
#include "psel_view_fixture.h"
#include "tav_test_support.h"
#include "webwnd.h"
#include "webwnd_test_support.h"
#include "window_image.h"

namespace {

// A copy of one tree item with everything under it. The children flag is what the control reports
// and is kept apart from the copied items in below, so a test can check the "+" sign and the real
// children separately.
struct TreeNode {
    std::wstring text;
    int children;  // the "+" flag
    std::vector<TreeNode> below;
};

// Walks the control depth first: a null parent starts at the root, any other at its first child,
// and the siblings follow through TVGN_NEXT. Calling itself for each item fills below; an item
// without children gives an empty list, which ends the descent.
std::vector<TreeNode> treeBelow(HWND tree, HTREEITEM parent)
{
    std::vector<TreeNode> nodes;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, parent ? TVGN_CHILD : TVGN_ROOT, reinterpret_cast<LPARAM>(parent)));
    for (; item; item = reinterpret_cast<HTREEITEM>(
                     SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        // The text is copied into this buffer, so a name longer than 99 characters would come back
        // cut.
        wchar_t text[100] = L"";
        TVITEMW tv = {};
        tv.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_HANDLE;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = 100;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
        nodes.push_back({text, tv.cChildren, treeBelow(tree, item)});
    }
    return nodes;
}

// Compares the tree as the control holds it, not the catalogue behind it. The first root must show
// its "+" and have exactly three groups below, in this order and without a "+" of their own; for
// the number of roots only a lower limit is set.
TEST_F(SearchViewTest, TheTreeHoldsTheSampleGroupsWithPlusWhereChildrenExist)
{
    HWND tree = GetDlgItem(wnd_, PSEL_TREE_ID);
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(GetDlgItem(wnd_, PSEL_FIND_ID), nullptr);
    const std::vector<TreeNode> roots = treeBelow(tree, nullptr);
    ASSERT_GE(roots.size(), 8u);
    EXPECT_EQ(roots[0].text, L"Air diffusers");
    EXPECT_EQ(roots[0].children, 1);
    std::vector<std::wstring> below;
    for (const TreeNode& n : roots[0].below) {
        below.push_back(n.text);
        EXPECT_EQ(n.children, 0) << std::string(n.text.begin(), n.text.end());
    }
    EXPECT_EQ(below, (std::vector<std::wstring>{L"Ceiling diffusers", L"Grilles", L"Displacement units"}));
    for (const TreeNode& n : roots) {
        if (n.text == L"Chilled beams and panels") {
            EXPECT_EQ(n.children, 1);
        }
    }
    EXPECT_EQ(psel_get_selected_group(), 1) << "the first group is selected at first";
}

// Checks the list twice, in the control and through psel_list_get, since both must agree on the
// six products. The first row is selected without any click, and no web page window may exist
// while the list is shown.
TEST_F(SearchViewTest, AGroupWithProductsShowsTheListSortedByName)
{
    selectGroup(6000);
    EXPECT_EQ(psel_list_count(), 6);
    HWND list = GetDlgItem(wnd_, PSEL_LIST_ID);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), PSEL_ROW_HEIGHT);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    std::vector<std::string> ids;
    for (int i = 0; i < psel_list_count(); ++i) {
        psel_listitemtype item;
        ASSERT_EQ(psel_list_get(i, &item, nullptr), 0);
        ids.push_back(item.productid);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"JEN", "JOK", "QIK", "QOK", "QON", "WIZ"}));
    psel_listitemtype jen;
    psel_list_get(0, &jen, nullptr);
    EXPECT_STREQ(jen.name, L"JEN active chilled beam");
    EXPECT_STREQ(jen.code, "JEN");
    EXPECT_STREQ(jen.description, L"Two-way active chilled beam with cooling and heating coil");
    EXPECT_EQ(jen.noownname, 0);
    EXPECT_FALSE(webwnd_exists());
}

// Only the end of the address is compared, because the offline address begins with a folder that
// depends on where the tests run.
struct GroupPageCase {
    const char* name;
    bool offline;
    const char* market;
    std::string expectedEnd;
};

// The group number is padded to five digits in each form, so group 1 becomes 00001. The market XX
// has no page file and leads to the missing-page address, which still names the file that was
// looked for.
TEST_F(SearchViewTest, AGroupWithoutProductsShowsItsPageInTheListsPlace)
{
    const GroupPageCase cases[] = {
        {"offline page", true, "UK", "\\00001_1_UK.html"},
        {"offline page missing", true, "XX", "res://ieframe.dll/http_404.htm#00001_1_XX.html"},
        {"online address", false, "UK",
         "https://maker.example/wp-json/tav/v1/product-group/00001/" + std::string(app_language_state().webcode) +
             "/page"},
    };
    // Host and market are program-wide settings, so they are kept here and put back after the
    // loop.
    const std::string host = docs_web_host();
    docs_set_web_host("https://maker.example");
    const std::string market = app_language_state().marketcode;
    for (const GroupPageCase& c : cases) {
        SCOPED_TRACE(c.name);
        qa_set_net_download_info(c.offline ? 1 : 0, "", "", "", "");
        app_copy_text(app_language_state().marketcode, APP_MARKET_SIZE, c.market);
        // Each round goes back to a group with products first, so that the list exists and its
        // replacement by the page is seen anew in each case.
        selectGroup(6000);
        ASSERT_NE(GetDlgItem(wnd_, PSEL_LIST_ID), nullptr);
        selectGroup(1);
        EXPECT_EQ(GetDlgItem(wnd_, PSEL_LIST_ID), nullptr) << "the list gives way";
        ASSERT_TRUE(webwnd_exists());
        const std::string address = webwnd_address();
        // Without this check a shorter address would make the start position below wrap round to a
        // huge number, and substr would throw.
        ASSERT_GE(address.size(), c.expectedEnd.size());
        EXPECT_EQ(address.substr(address.size() - c.expectedEnd.size()), c.expectedEnd);
        const app_layouttype& l = app_layout_record();
        // The page takes over the left edge, the top and the width of the list; its height is not
        // compared.
        const RECT r = webwnd_rect();
        EXPECT_EQ(r.left, l.list.x);
        EXPECT_EQ(r.top, l.list.y);
        EXPECT_EQ(r.right - r.left, l.list.cx);
    }
    docs_set_web_host(host.c_str());
    app_copy_text(app_language_state().marketcode, APP_MARKET_SIZE, market.c_str());
    selectGroup(6000);
    EXPECT_FALSE(webwnd_exists()) << "a group with products brings the list back";
    EXPECT_NE(GetDlgItem(wnd_, PSEL_LIST_ID), nullptr);
}

// The flag noownname decides the text: with 1 the catalogue name follows, giving "JEN - JEN active
// beam", with 0 the row's name stands alone. For an id the catalogue lacks nothing is added, not
// even the dash.
TEST_F(SearchViewTest, ARowWithoutItsOwnNameShowsTheCatalogueName)
{
    psel_listitemtype item = {};
    std::strcpy(item.productid, "JEN");
    wcscpy(item.name, L"JEN");
    item.noownname = 1;
    EXPECT_EQ(psel_row_text(item), L"JEN - JEN active beam");
    item.noownname = 0;
    EXPECT_EQ(psel_row_text(item), L"JEN");
    std::strcpy(item.productid, "NOSUCH");
    wcscpy(item.name, L"NOSUCH");
    item.noownname = 1;
    EXPECT_EQ(psel_row_text(item), L"NOSUCH") << "a product the catalogue lacks keeps its id";
}

// Text is upper-cased, spaces at the end go while those in front stay, and a "+" cuts off the rest
// unless it is the first character: "+qok+acc" gives "+QOK". 80 characters are kept whole, but 81
// give an empty text, not one cut to 80.
TEST(SearchText, FollowsItsRules)
{
    const struct {
        std::string in;
        std::wstring out;
    } cases[] = {
        {"jen", L"JEN"},
        {"  jen/a-125   ", L"  JEN/A-125"},
        {"qok+acc", L"QOK"},
        {"+qok+acc", L"+QOK"},
        {std::string(80, 'a'), std::wstring(80, L'A')},
        {std::string(81, 'a'), L""},
        {"", L""},
    };
    for (const auto& c : cases) {
        // Sets another text first, so that the empty results show the old text was replaced and
        // not merely left alone.
        psel_set_search_text("previous");
        psel_set_search_text(c.in.c_str());
        EXPECT_EQ(std::wstring(psel_search_text()), c.out) << c.in;
    }
}

// JEN is found by an English and a Finnish name, QOK and MIJ by their ids in lower case. MIJ lies
// in group 1000, so a find must also change the group before it can select the row.
TEST_F(SearchViewTest, FindByNameOrIdSelectsTheProductAndShowsItsTab)
{
    psel_catalog_set_language(1513);
    // No answers are given because no dialog is expected; whatever the harness has seen is
    // reported as a failure at the end.
    tavtest::ModalUiHarness harness;
    const struct {
        const char* text;
        int32_t group;
        const char* id;
    } cases[] = {
        {"jen active beam", 6000, "JEN"},
        {"JEN AKTIIVIPALKKI", 6000, "JEN"},
        {"qok", 6000, "QOK"},
        {"mij", 1000, "MIJ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        app_provisional_reset();
        psel_set_search_text(c.text);
        EXPECT_EQ(psel_find_product(wnd_, 0), 0);
        EXPECT_EQ(psel_get_selected_group(), c.group);
        psel_listitemtype item;
        ASSERT_EQ(psel_list_get(psel_get_selected_index(), &item, nullptr), 0);
        EXPECT_STREQ(item.productid, c.id);
        // Tab 5 is the one of the selected product, between the tabs for the previous (4) and the
        // next (6).
        EXPECT_EQ(app_tab_state().curtab, 5);
        EXPECT_EQ(app_tab_state().viewkind, APP_VIEW_PRODUCT);
    }
    for (const tavtest::ModalSeen& seen : harness.seen())
        ADD_FAILURE() << std::string(seen.text.begin(), seen.text.end());
}

// The message repeats the text in upper case, as the search keeps it, and not as it was typed. A
// failed find must leave the selected group as it was.
TEST_F(SearchViewTest, FindOfAnUnknownTextSaysSoWithTheText)
{
    tavtest::ModalUiHarness harness({IDOK});
    psel_set_search_text("nosuch product");
    const int32_t group = psel_get_selected_group();
    EXPECT_EQ(psel_find_product(wnd_, 0), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Product not found\nNOSUCH PRODUCT");
    EXPECT_EQ(harness.seen()[0].caption, std::wstring(app_settings().wtitle));
    EXPECT_EQ(psel_get_selected_group(), group);
}

TEST_F(SearchViewTest, ProductTabsFollowTheSelection)
{
    selectGroup(6000);
    HWND list = GetDlgItem(wnd_, PSEL_LIST_ID);
    const struct {
        int select;
        // Row 0 has nothing before it and row 5 is the last of six, so each lacks one neighbour
        // tab; row 2 has both.
        int previous, current, next;
    } cases[] = {{0, 0, 1, 1}, {2, 1, 1, 1}, {5, 1, 1, 0}};
    for (const auto& c : cases) {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(c.select), 0);
        // LB_SETCURSEL does not notify the parent window, so the test sends the message that a
        // click would cause.
        SendMessageW(wnd_, WM_COMMAND, MAKEWPARAM(PSEL_LIST_ID, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        EXPECT_EQ(psel_get_selected_index(), c.select);
        EXPECT_EQ(psel_product_tab_enabled(4), c.previous) << c.select;
        EXPECT_EQ(psel_product_tab_enabled(5), c.current) << c.select;
        EXPECT_EQ(psel_product_tab_enabled(6), c.next) << c.select;
        EXPECT_EQ(psel_product_tab_enabled(1), 1);
    }
    char id[32] = "", code[32] = "";
    // The loop ended on row 5, WIZ. Asking for a neighbour does not move the selection: after QON
    // was returned there is still nothing behind the selected row, and the step back gives QON
    // again.
    EXPECT_EQ(psel_neighbour_product(-1, id, code), 0);
    EXPECT_STREQ(id, "QON");
    EXPECT_EQ(psel_neighbour_product(1, id, code), -1);
    EXPECT_EQ(psel_step_product(1, id), -1);
    EXPECT_EQ(psel_step_product(-1, id), 0);
    EXPECT_STREQ(id, "QON");
    // An empty list leaves no product selected, which turns off all three product tabs, the
    // current one included.
    psel_list_clear(0);
    for (int16_t tab : {4, 5, 6})
        EXPECT_EQ(psel_product_tab_enabled(tab), 0) << "none selected";
}

// Tab 2 destroys the tree and the list, so group and row have to be kept outside the controls and
// set again when the view returns.
TEST_F(SearchViewTest, TheViewComesBackAsItWasAfterAnotherTab)
{
    selectGroup(6000);
    HWND list = GetDlgItem(wnd_, PSEL_LIST_ID);
    SendMessageW(list, LB_SETCURSEL, 3, 0);
    SendMessageW(wnd_, WM_COMMAND, MAKEWPARAM(PSEL_LIST_ID, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    showTab(2);
    EXPECT_EQ(GetDlgItem(wnd_, PSEL_TREE_ID), nullptr);
    EXPECT_EQ(GetDlgItem(wnd_, PSEL_LIST_ID), nullptr);
    showTab(1);
    EXPECT_EQ(psel_get_selected_group(), 6000);
    EXPECT_EQ(psel_get_selected_index(), 3);
    // The list is looked up again, because the earlier handle belongs to the destroyed window.
    EXPECT_EQ(SendMessageW(GetDlgItem(wnd_, PSEL_LIST_ID), LB_GETCURSEL, 0, 0), 3);
}

// The harness cancels the first dialog and confirms the second, and the callback runs once for
// each. It notes the state of OK twice per dialog; text is entered only in the second, which gives
// false, false, false, true.
TEST_F(SearchViewTest, FindDialogTakesOnlyATextAndUpperCasesIt)
{
    std::vector<bool> okEnabled;
    std::vector<LRESULT> limits;
    tavtest::ModalUiHarness harness({IDCANCEL, IDOK});
    harness.setOnShow([&](HWND dialog) {
        limits.push_back(SendDlgItemMessageW(dialog, 101, EM_GETLIMITTEXT, 0, 0));
        okEnabled.push_back(IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE);
        // One limit is noted per dialog, so a size of 2 means the second dialog is open.
        if (limits.size() == 2)
            SetDlgItemTextW(dialog, 101, L"qok  ");
        okEnabled.push_back(IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE);
    });
    wchar_t text[PSEL_SEARCH_TEXT_MAX + 1] = L"";
    // Cancel gives -1, OK gives 0 with the text upper-cased and its trailing spaces removed.
    EXPECT_EQ(psel_find_dialog(wnd_, text), -1);
    EXPECT_EQ(psel_find_dialog(wnd_, text), 0);
    EXPECT_STREQ(text, L"QOK");
    EXPECT_EQ(okEnabled, (std::vector<bool>{false, false, false, true})) << "OK only with a text";
    EXPECT_EQ(limits, (std::vector<LRESULT>{60, 60}));
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].caption, L"Arvela TAV Design - Find") << "the title and the sample's text 1522";
}

// The whole path from the button: the click opens the dialog, the callback types the text, OK
// starts the search, and the row of QIK is selected.
TEST_F(SearchViewTest, FindButtonAsksAndFindsTheProduct)
{
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([](HWND dialog) { SetDlgItemTextW(dialog, 101, L"qik"); });
    SendMessageW(wnd_, WM_COMMAND, MAKEWPARAM(PSEL_FIND_ID, BN_CLICKED), 0);
    // Exactly one dialog also means that no "not found" message followed it.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(psel_get_selected_group(), 6000);
    psel_listitemtype item;
    ASSERT_EQ(psel_list_get(psel_get_selected_index(), &item, nullptr), 0);
    EXPECT_STREQ(item.productid, "QIK");
}

} // namespace
