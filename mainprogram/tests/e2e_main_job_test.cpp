// The main job of TavDesign driven from outside, as a user drives it, on a
// copy of the sample data.
//
// The job's steps in order: find the beam, configure its code, add it to a
// new position of the quotation, save it as a file, and find every row as
// it was after the program started again and opened the file.
#include "e2e_fixture.h"

#include "tav_test_support.h"

namespace {

// The beam as the catalogue first configures it: the first value of each
// code parameter (slot type, duct diameter, length), the extension items
// after them.
const wchar_t kFirstCode[] = L"JEN/A-100-1200";

class MainJobTest : public e2e::E2eTest {
protected:
    // Started, the beam found and its code configured through the panel's
    // drop-downs: the slot type, then the 125 duct and the 2400 length.
    void configureTheBeam(const wchar_t* slots)
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
        ASSERT_NO_FATAL_FAILURE(expectProductView(L"04_product_view", kFirstCode, 3));
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(0, slots));
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(1, L"125"));
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(2, L"2400"));
    }
};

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

// The beam configured through the panel's drop-downs: wide slots, the
// middle duct diameter, 2400 mm; the extension items as the product starts.
const wchar_t kConfigured[] = L"JEN/B-125-2400  FD=N,TC=C,AQ=N";

TEST_F(MainJobTest, ConfiguresAndQuotesTheBeamAndFindsItAgainInTheSavedFile)
{
    ASSERT_NO_FATAL_FAILURE(configureTheBeam(L"Wide slots"));
    EXPECT_EQ(panelTitle(), kConfigured) << progrun::narrow(panelTitle());
    shoot(main_, L"08_configured");
    EXPECT_EQ(tavtest::compareWithGolden(tavtest::captureClient(main_), L"mainprogram/tests/data/e2e_configured.png",
                                         40, 0.005),
              "");

    // Into the empty quotation: its first position is made for the row.
    const std::wstring questions = addToProject();
    EXPECT_EQ(questions, L"") << progrun::narrow(questions);
    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    shoot(main_, L"10_order_list");
    const ShownRow added = rowInOrderList(orders, 0);
    EXPECT_EQ(added.place, L"P1.1");
    EXPECT_EQ(added.code[0], L"JEN/B-125-2400");
    EXPECT_EQ(added.code[1], L"FD=N,TC=C,AQ=N");
    EXPECT_EQ(added.pieces, L"1");
    progrun::waitIdle(main_);
    const tavtest::Image listBefore = tavtest::captureClient(orders);
    EXPECT_EQ(tavtest::compareWithGolden(tavtest::captureClient(main_), L"mainprogram/tests/data/e2e_order_list.png",
                                         40, 0.005),
              "");

    ASSERT_NO_FATAL_FAILURE(saveAs(L"JOB1.TAV"));
    const std::wstring file = copy_.file(L"JOB1.TAV");
    const std::string saved = tavtest::readFileBytes(file);
    ASSERT_FALSE(saved.empty()) << "no file " << progrun::narrow(file);
    EXPECT_NE(progrun::windowText(main_).find(L"JOB1"), std::wstring::npos) << progrun::narrow(progrun::windowText(main_));
    closeProgram();

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(file));
    orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    shoot(main_, L"13_reopened");
    const ShownRow read = rowInOrderList(orders, 0);
    EXPECT_EQ(read.place, added.place);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read.code[i], added.code[i]) << "code part " << i;
    EXPECT_EQ(read.pieces, added.pieces);
    progrun::waitIdle(main_);
    EXPECT_EQ(tavtest::differingPixels(tavtest::captureClient(orders), listBefore, 0), 0)
        << "the order list shows every row as before";
    closeProgram();
    EXPECT_EQ(tavtest::readFileBytes(file), saved) << "reading leaves the file as it was";
}

// The design side tab's first method ("Design cooling", run by TavDsg
// through the maker's library) on the method page, then "Design data...":
// the beam's design dialog, cancelled again; the configuration and the row
// it then gives are as without the dialog.
TEST_F(MainJobTest, OpensTheDesignDialogOfTheConfiguredBeamAndCancelChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(configureTheBeam(L"Narrow slots"));
    HWND designData = GetDlgItem(main_, e2e::kDesignDataId);
    EXPECT_FALSE(IsWindowEnabled(designData)) << "the product page is shown";
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    shoot(main_, L"16_design_method_page");
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the method page shows no message box";
    ASSERT_TRUE(IsWindowEnabled(designData)) << "a design method can edit its design";
    const std::wstring title = panelTitle();

    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the design dialog";
    EXPECT_EQ(progrun::windowText(dialog), L"Beam design dialog");
    shoot(dialog, L"17_design_dialog");
    // The client area only: the caption's look follows the desktop theme.
    EXPECT_EQ(tavtest::compareWithGolden(tavtest::captureClient(dialog), L"mainprogram/tests/data/e2e_design_dialog.png",
                                         40, 0.005),
              "");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "Cancel shows no message box";
    EXPECT_EQ(panelTitle(), title) << progrun::narrow(panelTitle());
    EXPECT_TRUE(IsWindowEnabled(designData));

    const std::wstring questions = addToProject();
    EXPECT_EQ(questions, L"") << progrun::narrow(questions);
    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr) << "the order list window";
    const ShownRow row = rowInOrderList(orders, 0);
    EXPECT_EQ(row.place, L"P1.1");
    EXPECT_EQ(row.code[0], L"JEN/A-125-2400");
    EXPECT_EQ(row.code[1], L"FD=N,TC=C,AQ=N");
    EXPECT_EQ(row.pieces, L"1");
    closeProgramUnsaved();
}

} // namespace
