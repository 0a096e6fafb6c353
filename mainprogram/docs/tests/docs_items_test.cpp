// Dialog 170 under the modal-UI harness: the diagram items of both view
// kinds and a product's items, Select All and Unselect All, OK without a
// selection, Cancel, and the owner-drawn list as looked at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "database/cvelda.h"
#include "docs_items.h"
#include "language/qlg_database.h"
#include "memo/qa_findfile.h"
#include "mlib_methods.h"
#include "modal_ui_harness.h"
#include "psel_product.h"
#include "psel_test_support.h"
#include "window_image.h"

namespace {

// Runs the item-selection dialog for real and looks at it from inside: the harness calls a
// callback while the dialog is up, the callback sends button and list messages and takes snapshots
// with readList, and the checks follow once the dialog call has returned. The vector passed in is
// both the incoming selection and the result, so comparing it afterwards shows what was stored.
// The last test opens no dialog. It builds the list it expects straight from the catalogue and
// compares that with the item builder's output row by row.
struct ListState {
    std::vector<int> values;
    std::vector<std::wstring> texts;
    std::vector<int> selected;
};

// values and texts run parallel by row, while selected holds item data rather than row numbers:
// with the third of the rows 20 to 25 marked it contains 22, not 2.
ListState readList(HWND dlg)
{
    ListState s;
    HWND list = GetDlgItem(dlg, 250);
    const int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        s.values.push_back(static_cast<int>(SendMessageW(list, LB_GETITEMDATA, i, 0)));
        wchar_t text[256] = L"";
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        s.texts.push_back(text);
        // LB_GETSEL answers a positive number for a selected row, 0 for an unselected one and
        // LB_ERR, which is negative, on failure, so a plain truth test would count errors as
        // selected.
        if (SendMessageW(list, LB_GETSEL, i, 0) > 0)
            s.selected.push_back(s.values.back());
    }
    return s;
}

TEST(DocsItemsDialog, BeamItemsSelectAllUnselectAllAndOkWithNothingChosen)
{
    std::vector<int16_t> selection = {3, 7};
    ListState first, all, none;
    bool stayedOpen = false;
    tavtest::Image image;
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([&](HWND dlg) {
        first = readList(dlg);
        SendMessageW(dlg, WM_COMMAND, 120, 0);
        all = readList(dlg);
        SendMessageW(dlg, WM_COMMAND, 121, 0);
        none = readList(dlg);
        // SendMessageW returns after the dialog has handled the button, so the next line can
        // already tell whether it closed. The selection is empty at this point because of the
        // Unselect All before it.
        SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        stayedOpen = IsWindowVisible(dlg) != FALSE;
        HWND list = GetDlgItem(dlg, 250);
        // LB_SETSEL takes a row index. Rows 1 and 5 also carry the values 1 and 5 here, which is
        // why the final selection reads {1, 5}.
        SendMessageW(list, LB_SETSEL, TRUE, 1);
        SendMessageW(list, LB_SETSEL, TRUE, 5);
        // Painting is forced to finish now, so the capture holds the new selection and not a
        // window still waiting for its paint message.
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        image = tavtest::captureClient(dlg);
    });
    EXPECT_EQ(docs_items_dialog_engview(nullptr, 0, selection), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Tav - Build Document");
    EXPECT_EQ(first.values, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(first.texts[2], L"Heating changeover design");
    EXPECT_EQ(first.texts[10], L"Heating opening curve");
    EXPECT_EQ(first.selected, (std::vector<int>{3, 7})) << "the incoming selection";
    EXPECT_EQ(all.selected.size(), 11u);
    EXPECT_TRUE(none.selected.empty());
    EXPECT_TRUE(stayedOpen) << "OK with nothing chosen";
    EXPECT_EQ(selection, (std::vector<int16_t>{1, 5}));
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/docs/tests/data/docs_items.png", 48, 0.02), "");
}

TEST(DocsItemsDialog, DamperItemsAndCancelKeepsTheSelection)
{
    std::vector<int16_t> selection = {22};
    ListState shown;
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([&](HWND dlg) {
        shown = readList(dlg);
        // Selecting everything first makes the list differ from the caller's vector. Without this
        // step an unchanged vector would not show that Cancel discards the choice.
        SendMessageW(dlg, WM_COMMAND, 120, 0);
    });
    EXPECT_EQ(docs_items_dialog_engview(nullptr, 1, selection), -1);
    EXPECT_EQ(shown.values, (std::vector<int>{20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(shown.texts[0], L"dpt+Lp(A) diagram (Air borne sound)");
    EXPECT_EQ(shown.selected, (std::vector<int>{22}));
    EXPECT_EQ(selection, (std::vector<int16_t>{22}));
}

TEST(DocsItemsDialog, AProductsWebAndModelTabsAndItsMethodsWithoutInPlaceOnes)
{
    pseltest::useSampleFolders();
    char ddq[300], zud[300];
    ASSERT_TRUE(qa_findfile(ddq, "TAVQCQ.DDQ", 0) && qa_findfile(zud, "TAV_UK.ZUD", 0));
    ASSERT_EQ(zud_init(ddq, zud), 0);
    std::vector<docs_itemtype> expected;
    ASSERT_GE(zud_openDOS(), 0);
    {
        // The block ends the life of db before zud_closeDOS closes the handle it was built on.
        CVelda db(zud_handle());
        psel_tabtype tabs[PSEL_MAX_PRODUCT_TABS] = {};
        const int n = psel_read_tabs(db, "JEN", tabs);
        // A tab's value is its index among all tabs, not a running count: if tabs 0 and 2 qualify,
        // the values are 0 and 2.
        for (int i = 0; i < n; ++i)
            if (tabs[i].kind == PSEL_TAB_WEB || tabs[i].kind == PSEL_TAB_DIMENSIONED)
                expected.push_back({static_cast<int16_t>(i), tabs[i].title[0]});
        mlib_methodlisttype all = {};
        mlib_read_methods(db, tabs, n, 0, &all);
        // j advances for listed methods only, so an in-place method leaves no gap: listed,
        // in-place, listed gives 100 and 101.
        int16_t j = 0;
        for (int k = 0; k < all.count; ++k)
            if (!all.entries[k].inplace)
                expected.push_back({static_cast<int16_t>(100 + j++), all.entries[k].title});
    }
    zud_closeDOS();
    std::vector<docs_itemtype> items;
    EXPECT_EQ(docs_product_items("JEN", items), 0);
    zud_release();
    ASSERT_EQ(items.size(), expected.size());
    ASSERT_FALSE(items.empty());
    EXPECT_GE(items.back().value, 100) << "the methods follow the tabs";
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].value, expected[i].value);
        EXPECT_EQ(items[i].text, expected[i].text);
    }
}

} // namespace
