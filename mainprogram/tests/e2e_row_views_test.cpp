// A row of the sample quotation on its way through the views, driven from
// outside the program: shown in the product view, it keeps its
// configuration and its link to the row whichever view is shown meanwhile
// and when the window is resized; and its row dialog, closed with OK and no
// change, asks nothing and changes nothing.
#include "e2e_fixture.h"

#include <functional>
#include <string>

#include "tav_test_support.h"

namespace {

// The main tab of the product view, and "Engineer view".
const POINT kProductTab = {601, 40};
const POINT kEngineerTab = {391, 40};
// The panel's "Update to project..." button.
const int kUpdateToProjectId = 585;

// P1.1 of the sample, its spare part P1.2 hanging on it.
const wchar_t kSampleBeam[] = L"JEN/A-125-2400  FD=N,TC=C,AQ=N";

class RowViewsTest : public e2e::E2eTest {
protected:
    // A click on a main tab; the view it brings is idle, any progress
    // message of its making gone.
    void clickTab(POINT tab)
    {
        click(main_, tab);
        progrun::waitIdle(main_);
        progrun::waitFor([&] { return program_->waitForWindow(L"#32770", 0) == nullptr; }, e2e::kStepWait);
        progrun::waitIdle(main_);
    }
    // Back on the "Product" tab: the product view.
    void backToTheProduct()
    {
        clickTab(kProductTab);
        ASSERT_NE(progrun::waitForChild(main_, e2e::kPanelTitleId, e2e::kStepWait), nullptr) << "the product view";
        progrun::waitIdle(main_);
    }
    // The main window made smaller and back to its size, as a user drags
    // its corner in and out again (the screen has no room for a larger one).
    void resizeTheWindow()
    {
        RECT before = {};
        GetWindowRect(main_, &before);
        const int cx = before.right - before.left, cy = before.bottom - before.top;
        SetWindowPos(main_, nullptr, 0, 0, cx - 40, cy - 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        progrun::waitIdle(main_);
        RECT smaller = {};
        GetWindowRect(main_, &smaller);
        EXPECT_EQ(smaller.bottom - smaller.top, cy - 40) << "the window took the new size";
        shoot(main_, L"rv_resized");
        SetWindowPos(main_, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        progrun::waitIdle(main_);
    }
    bool updateEnabled() const
    {
        HWND update = GetDlgItem(main_, kUpdateToProjectId);
        return update && IsWindowEnabled(update);
    }
    // A double click on the order list's first row: its row dialog, idle, or
    // null when none came.
    HWND openFirstRowsDialog()
    {
        const LPARAM at = MAKELPARAM(60, e2e::kListHeader + e2e::kListRowHeight / 2);
        PostMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(list_, WM_LBUTTONUP, 0, at);
        PostMessageW(list_, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(list_, WM_LBUTTONUP, 0, at);
        HWND dialog = program_->waitForWindow(L"#32770", e2e::kStepWait);
        if (dialog)
            progrun::waitIdle(dialog);
        return dialog;
    }
    HWND list_ = nullptr;
};

// "Show product data" of P1.1, then every way through the other views and a
// resize: the panel still shows the row's code (not the product's defaults)
// and "Update to project..." still writes into the row.
TEST_F(RowViewsTest, AShownRowKeepsItsConfigurationAndItsLinkThroughTheViewsAndAResize)
{
    ASSERT_NO_FATAL_FAILURE(openSampleQuotation(&list_));
    ASSERT_NO_FATAL_FAILURE(showRowProduct(list_, 0));
    ASSERT_EQ(panelTitle(), kSampleBeam) << progrun::narrow(panelTitle());
    ASSERT_TRUE(updateEnabled()) << "the row shown is being edited";

    struct Way {
        const char* name;
        std::function<void()> walk;
    };
    const Way ways[] = {
        {"Selected products and back",
         [&] {
             EXPECT_NE(showOrderList(), nullptr);
             backToTheProduct();
         }},
        {"Engineer view and back",
         [&] {
             clickTab(kEngineerTab);
             backToTheProduct();
         }},
        {"Product search, nothing chosen, and back",
         [&] {
             clickTab(e2e::kSearchTab);
             EXPECT_NE(GetDlgItem(main_, e2e::kTreeId), nullptr) << "the search view";
             backToTheProduct();
         }},
        {"the Product tab clicked again", [&] { backToTheProduct(); }},
        {"a resize", [&] { resizeTheWindow(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.walk();
        EXPECT_EQ(panelTitle(), kSampleBeam) << progrun::narrow(panelTitle());
        EXPECT_TRUE(updateEnabled()) << "the link to the row is lost";
    }
    shoot(main_, L"rv_after_the_views");

    // The link still leads to P1.1: a changed length is written into it.
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(2, L"2700"));
    ASSERT_TRUE(updateEnabled());
    PostMessageW(GetDlgItem(main_, kUpdateToProjectId), BM_CLICK, 0, 0);
    progrun::waitIdle(main_);
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the update asks nothing";
    list_ = showOrderList();
    ASSERT_NE(list_, nullptr);
    const ShownRow row = rowInOrderList(list_, 0);
    EXPECT_EQ(row.place, L"P1.1");
    EXPECT_EQ(row.code[0], L"JEN/A-125-2700");
    EXPECT_EQ(rowInOrderList(list_, 1).place, L"P1.2") << "its spare part stays";
    closeProgramUnsaved();
}

// The designed beam P1.1 shown with "Show product data": its call block
// is the row's, without the operating point its design page makes. With
// that page drawn, MagiCAD's export takes the row and goes on to AutoCAD
// (none runs here); shown from the row again, the page drawn before no
// longer counts, and each export says what it needs instead of the module
// refusing "Illegal operation point data.".
TEST_F(RowViewsTest, TheCadExportsOfAShownRowTakeItOnceItsDesignPageIsShown)
{
    const int kMagiCadCommand = 604, kRevitCommand = 607;
    ASSERT_NO_FATAL_FAILURE(openSampleQuotation(&list_));
    ASSERT_NO_FATAL_FAILURE(showRowProduct(list_, 0));
    ASSERT_NO_FATAL_FAILURE(chooseDesignMethod(1));
    PostMessageW(main_, WM_COMMAND, kMagiCadCommand, 0);
    const std::wstring taken = answerBox(L"rv_magicad_after_the_design_page");
    EXPECT_NE(taken.find(L"AutoCAD"), std::wstring::npos) << progrun::narrow(taken);

    list_ = showOrderList();
    ASSERT_NE(list_, nullptr);
    ASSERT_NO_FATAL_FAILURE(showRowProduct(list_, 0));
    const struct {
        int command;
        const wchar_t* step;
        const wchar_t* text;
    } exports[] = {
        {kMagiCadCommand, L"rv_magicad_of_the_row", L"Design airflow values or coil capacity must be specified!"},
        {kRevitCommand, L"rv_revit_of_the_row",
         L"Flow pattern or dpt+Lp(A) diagram must be opened when Revit export is used!"},
    };
    for (const auto& e : exports) {
        PostMessageW(main_, WM_COMMAND, e.command, 0);
        const std::wstring told = answerBox(e.step);
        EXPECT_NE(told.find(e.text), std::wstring::npos) << progrun::narrow(told);
        EXPECT_EQ(told.find(L"Illegal operation point data."), std::wstring::npos) << progrun::narrow(told);
    }
    closeProgram();
}

// P1.1's row dialog closed with OK and nothing changed: its spare part is
// not taken for a sub-product that no longer fits, so no question comes, and
// both rows stay as they were.
TEST_F(RowViewsTest, TheRowDialogOkWithNothingChangedAsksNothing)
{
    ASSERT_NO_FATAL_FAILURE(openSampleQuotation(&list_));
    const ShownRow before = rowInOrderList(list_, 0);
    ASSERT_EQ(before.code[0], L"JEN/A-125-2400");

    HWND dialog = openFirstRowsDialog();
    ASSERT_NE(dialog, nullptr) << "the row dialog";
    shoot(dialog, L"rv_row_dialog");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    HWND box = nullptr;
    const bool closed = progrun::waitFor(
        [&] {
            box = program_->waitForWindow(L"#32770", 0);
            return !IsWindow(dialog) || (box && box != dialog);
        },
        e2e::kStepWait);
    ASSERT_TRUE(closed) << "the row dialog stays";
    if (box && box != dialog && IsWindow(box)) {
        progrun::waitIdle(box);
        shoot(box, L"rv_row_dialog_question");
        ADD_FAILURE() << "OK asked: " << progrun::narrow(progrun::staticTexts(box));
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait);
    }
    progrun::waitIdle(main_);

    const ShownRow after = rowInOrderList(list_, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after.code[i], before.code[i]) << "code part " << i;
    EXPECT_EQ(after.pieces, before.pieces);
    const ShownRow spare = rowInOrderList(list_, 1);
    EXPECT_EQ(spare.place, L"P1.2") << "the spare part stays";
    closeProgramUnsaved();
}

// Pieces the row dialog cannot take are refused with a message that names
// the field as its label does, in the language chosen, and the range; the
// dialog stays open with what was typed.
TEST_F(RowViewsTest, RefusedPiecesAreNamedWithTheirRangeInTheLanguageChosen)
{
    struct Case {
        bool finnish;
        const wchar_t* typed;
        const wchar_t* message;
    };
    const Case cases[] = {
        {false, L"0", L"Pieces: 1 ... 9999 !"},
        {true, L"0000", L"Kappaleita: 1 ... 9999 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(progrun::narrow(c.typed));
        if (c.finnish) {
            ASSERT_NO_FATAL_FAILURE(startInFinnish(L"rv_pieces_finnish"));
            ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
            list_ = showOrderList();
        } else {
            ASSERT_NO_FATAL_FAILURE(openSampleQuotation(&list_));
        }
        ASSERT_NE(list_, nullptr);
        HWND dialog = openFirstRowsDialog();
        ASSERT_NE(dialog, nullptr) << "the row dialog";
        e2e::retype(dialog, e2e::kRowPiecesId, c.typed);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        HWND box = program_->waitForOtherWindow(L"#32770", dialog, e2e::kStepWait);
        ASSERT_NE(box, nullptr) << "no refusal";
        progrun::waitIdle(box);
        shoot(box, c.finnish ? L"rv_pieces_refused_fi" : L"rv_pieces_refused");
        EXPECT_NE(progrun::staticTexts(box).find(c.message), std::wstring::npos)
            << progrun::narrow(progrun::staticTexts(box));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait));
        progrun::waitIdle(dialog);
        EXPECT_TRUE(IsWindow(dialog)) << "the row dialog closed";
        EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, e2e::kRowPiecesId)), c.typed) << "the typed pieces are kept";
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
        closeProgram();
    }
}

} // namespace
