// The engineer view on the sample quotation, driven from outside: a design
// dialog cancelled from the row pop-up leaves the quotation as it was, and
// the Name cell's edit dialog shows its title and field label whole and opens
// on the room's name, and the splitter moved leaves nothing of the lists where
// they stood.
#include "e2e_engineer_view.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tav_test_support.h"

namespace {

using e2e::EngineerViewTest;

// Dialog 350: the value's edit and the field label above it.
const int kEditValueId = 101, kEditLabelId = 60;
// Dialog 170: the list of items, ticked by selection.
const int kItemListId = 250;

// The text's width in the font.
int textWidth(HFONT font, const std::wstring& text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// Right click on the designed beam row, "Edit cooling design data...", the
// beam design dialog cancelled: the view shows the row as before and the
// program closes without asking to save the quotation.
TEST_F(EngineerViewTest, ACancelledDesignDialogLeavesTheQuotationUnmodified)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    ASSERT_NE(chooseRow(e2e::kEngineerCode), nullptr) << "the beam row is not chosen";
    shoot(main_, L"40_engineer_view");
    const tavtest::Image before = tavtest::captureClient(main_);

    ASSERT_TRUE(rowPopupItem(e2e::kEngineerCode, e2e::kEditCooling)) << "Edit cooling design data...";
    HWND dialog = waitForDialog(e2e::kStepWait);
    ASSERT_NE(dialog, nullptr) << "the beam design dialog";
    progrun::waitIdle(dialog);
    EXPECT_EQ(progrun::windowText(dialog), L"Beam design dialog");
    shoot(dialog, L"42_engineer_design_dialog");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    progrun::waitIdle(main_);
    EXPECT_EQ(answer(500), L"") << "Cancel shows no message box";
    // The row chosen again as before: the focus where it was.
    ASSERT_NE(chooseRow(e2e::kEngineerCode), nullptr);
    EXPECT_FALSE(viewChangedFrom(before)) << "the view shows the row as before";
    shoot(main_, L"43_engineer_view_after_cancel");

    PostMessageW(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    const std::wstring question = answer(2000, IDNO);
    EXPECT_EQ(question, L"") << "a question at the close: " << progrun::narrow(question);
    EXPECT_EQ(program_->exitCode(e2e::kStartWait), 0);
}

// A double click on the Name cell of the beam row opens the one-value edit
// dialog: its title is the program's name and the field's label, its edit
// is labelled with the field, and both texts fit where they are shown. The
// view edits only rows with an installation: the sample's beam has its
// design, so the cell is edited as the quotation opens.
TEST_F(EngineerViewTest, TheNameCellsEditDialogShowsItsTitleAndLabelWhole)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    HWND list = chooseRow(e2e::kEngineerName);
    ASSERT_NE(list, nullptr) << "the beam row is not chosen";
    click(list, e2e::kEngineerName, true);
    HWND dialog = waitForDialog(e2e::kStepWait);
    ASSERT_NE(dialog, nullptr) << "the Name cell's edit dialog";
    progrun::waitIdle(dialog);
    shoot(dialog, L"44_engineer_name_dialog");

    const std::wstring title = progrun::windowText(dialog);
    EXPECT_EQ(title, L"Arvela TAV Design - Level / Area Reference");
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT captionFont = CreateFontIndirectW(&metrics.lfCaptionFont);
    RECT window = {};
    GetWindowRect(dialog, &window);
    // The caption holds the text between the frame and the close box.
    const int frame = GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXBORDER);
    const int room = window.right - window.left - 2 * frame - metrics.iCaptionWidth - 8;
    EXPECT_LE(textWidth(captionFont, title), room) << "the title is cut";
    DeleteObject(captionFont);

    HWND label = GetDlgItem(dialog, kEditLabelId);
    ASSERT_NE(label, nullptr) << "the edit's label";
    EXPECT_TRUE(IsWindowVisible(label));
    EXPECT_EQ(progrun::windowText(label), L"Level / Area Reference");
    RECT box = {};
    GetClientRect(label, &box);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    EXPECT_LE(textWidth(font, progrun::windowText(label)), box.right) << "the label is cut";
    EXPECT_NE(GetDlgItem(dialog, kEditValueId), nullptr) << "the value's edit";

    // A cancelled edit changes nothing: the program closes without asking.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

// The Name cell's edit dialog opens on the room's name ("Office 101"), and
// OK without a change keeps it: the dialog opened again shows it still.
TEST_F(EngineerViewTest, TheNameCellsEditDialogOpensOnTheNameAndOkKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    for (const wchar_t* step : {L"45_engineer_name_shown", L"46_engineer_name_kept"}) {
        HWND list = chooseRow(e2e::kEngineerName);
        ASSERT_NE(list, nullptr) << "the beam row is not chosen";
        click(list, e2e::kEngineerName, true);
        HWND dialog = waitForDialog(e2e::kStepWait);
        ASSERT_NE(dialog, nullptr) << "the Name cell's edit dialog";
        progrun::waitIdle(dialog);
        shoot(dialog, step);
        EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, kEditValueId)), L"Office 101") << progrun::narrow(step);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
        progrun::waitIdle(main_);
    }
    PostMessageW(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    answer(2000, IDNO);
    EXPECT_EQ(program_->exitCode(e2e::kStartWait), 0);
}

// Export > "Create performance diagrams..." on the sample's beam, a
// cooling-only JEN with a fixed air quantity: dialog 170 ticks only what
// the beam produces (its cooling design, dpt+Lp(A) diagram, Lw table and
// attenuation table: no heating item, no opening curve), and OK makes them
// all: the view's lists give way to the document without a message or a
// warning log.
TEST_F(EngineerViewTest, PerformanceDiagramsPreselectWhatTheBeamProduces)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    ASSERT_NE(chooseRow(e2e::kEngineerCode), nullptr) << "the beam row is not chosen";
    ASSERT_TRUE(buttonPopupItem(e2e::kEngineerExportId, 1)) << "Export > Create performance diagrams...";
    HWND dialog = waitForDialog(e2e::kStepWait);
    ASSERT_NE(dialog, nullptr) << "the choice of diagrams";
    progrun::waitIdle(dialog);
    EXPECT_EQ(progrun::windowText(dialog), L"Tav - Build Document");
    const HWND items = GetDlgItem(dialog, kItemListId);
    ASSERT_NE(items, nullptr);
    std::vector<LRESULT> ticked;
    const LRESULT count = SendMessageW(items, LB_GETCOUNT, 0, 0);
    EXPECT_EQ(count, 11) << "every item of a beam is offered";
    for (LRESULT i = 0; i < count; ++i)
        if (SendMessageW(items, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            ticked.push_back(SendMessageW(items, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(ticked, (std::vector<LRESULT>{0, 3, 5, 7}));
    shoot(dialog, L"46_performance_items");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    // The parts are drawn before the lists close; a part that fails shows
    // its box while they are drawn, or its line in the warning log after.
    EXPECT_TRUE(progrun::waitFor([&] { return engineerList() == nullptr || waitForDialog(0) != nullptr; },
                                 6 * e2e::kStepWait))
        << "the document is not made";
    progrun::waitIdle(main_);
    const std::wstring message = answer(1000);
    EXPECT_EQ(message, L"") << progrun::narrow(message);
    shoot(main_, L"47_performance_document");
    closeProgram();
}

// The splitter dragged with the mouse, the left list narrowed and then
// widened again: where the right list stood below the widened left list
// (its scroll bar is lower than the left list's) the main window shows its
// plain face, not the frame and scroll bar left from before.
TEST_F(EngineerViewTest, TheSplitterLeavesNothingOfTheListsOldPlaces)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    auto rectOf = [this](bool right) {
        RECT r = {};
        GetWindowRect(engineerList(right), &r);
        MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    auto drag = [this, &rectOf](int to) {
        const RECT left = rectOf(false);
        const int y = (left.top + left.bottom) / 2;
        PostMessageW(main_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left.right - 2, y));
        PostMessageW(main_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, y));
        PostMessageW(main_, WM_LBUTTONUP, 0, MAKELPARAM(to, y));
        return progrun::waitFor([&] { return rectOf(false).right != left.right; }, e2e::kStepWait);
    };
    const RECT first = rectOf(false);
    ASSERT_TRUE(drag(first.right - 250)) << "the left list narrowed";
    ASSERT_TRUE(drag(first.right + 30)) << "the left list widened";
    progrun::waitIdle(main_);
    const RECT left = rectOf(false), right = rectOf(true);
    ASSERT_GT(right.bottom, left.bottom + 8) << "the right list reaches lower than the left";
    shoot(main_, L"48_engineer_splitter_moved");
    const tavtest::Image client = tavtest::captureClient(main_);
    // The window's face (COLORREF is blue first, the picture red first).
    const COLORREF sys = GetSysColor(COLOR_BTNFACE);
    const uint32_t face = (GetRValue(sys) << 16) | (GetGValue(sys) << 8) | GetBValue(sys);
    int stale = 0;
    // Below the two lines of the frame the window draws around the list.
    for (int y = left.bottom + 2; y < right.bottom; ++y)
        for (int x = left.left; x < left.right; ++x)
            stale += client.at(x, y) != face;
    EXPECT_EQ(stale, 0) << "pixels of an old frame below the left list";
    closeProgram();
}

// The Name cell edited to a name as long as its field takes, in the widest
// capitals: the left list widens for it and the right list keeps its room
// inside the window, its columns reached with its scroll bar. Edited back
// to the sample's name, the lists stand and show as they did before the
// edits, with nothing left of their places in between.
TEST_F(EngineerViewTest, ANameEditedLongAndBackLeavesTheListsAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    ASSERT_NE(chooseRow(e2e::kEngineerName), nullptr) << "the beam row is not chosen";
    auto rectOf = [this](bool right) {
        RECT r = {};
        GetWindowRect(engineerList(right), &r);
        MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    auto editName = [this](const wchar_t* name) {
        click(engineerList(), e2e::kEngineerName, true);
        HWND dialog = waitForDialog(e2e::kStepWait);
        if (!dialog)
            return false;
        progrun::waitIdle(dialog);
        SendMessageW(GetDlgItem(dialog, kEditValueId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        const bool closed = progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait);
        progrun::waitIdle(main_);
        return closed;
    };
    progrun::waitIdle(main_);
    const RECT right = rectOf(true);
    const tavtest::Image before = tavtest::captureClient(main_);

    ASSERT_TRUE(editName(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")) << "the long name";
    ASSERT_TRUE(progrun::waitFor([&] { return rectOf(false).right > right.left; }, e2e::kStepWait))
        << "the left list widened for the long name";
    RECT client = {};
    GetClientRect(main_, &client);
    const RECT narrowed = rectOf(true);
    EXPECT_GT(narrowed.right - narrowed.left, 2 * GetSystemMetrics(SM_CXHSCROLL)) << "the right list's room";
    EXPECT_LE(narrowed.right, client.right) << "the right list inside the window";
    EXPECT_TRUE(GetWindowLongW(engineerList(true), GWL_STYLE) & WS_HSCROLL) << "its scroll bar";
    shoot(main_, L"49_engineer_long_name");

    ASSERT_TRUE(editName(L"Office 101")) << "the sample's name again";
    const RECT after = rectOf(true);
    EXPECT_TRUE(EqualRect(&right, &after)) << "the right list from " << after.left << " to " << after.right
                                           << ", before the edits from " << right.left << " to " << right.right;
    ASSERT_NE(chooseRow(e2e::kEngineerName), nullptr);
    EXPECT_FALSE(viewChangedFrom(before)) << "the view shows as before the edits";
    shoot(main_, L"50_engineer_name_back");
    closeProgramUnsaved();
}

// View > "View settings...": the count of right columns given is the count
// the right list shows (set to 6 it showed 4 still, all that fitted whole
// at the window's width; set to 12, 7), also where they do not fit whole;
// a count typed with more after it is refused with the field's name and
// range.
TEST_F(EngineerViewTest, TheVisibleColumnCountGivenInViewSettingsIsShown)
{
    const int settingsPlace = 2, countId = 101;
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(showEngineerView(), nullptr) << "the engineer view's lists";
    // The columns the right list shows, counted in its picture (its scroll
    // bar cannot be read from another process): the lines that part the
    // column titles run down the whole of the header's second line, between
    // the two rules that run across the list.
    auto shownColumns = [this] {
        progrun::waitIdle(main_);
        // The list's client area in the main window's picture.
        HWND list = engineerList(true);
        RECT inside = {};
        POINT origin = {0, 0};
        if (!list || !GetClientRect(list, &inside) || !ClientToScreen(list, &origin) || !ScreenToClient(main_, &origin))
            return -1;
        const tavtest::Image shot = tavtest::captureClient(main_);
        const int width = std::min<int>(inside.right, shot.width - origin.x);
        const int height = std::min<int>({inside.bottom, shot.height - origin.y, 80});
        auto dark = [&](int x, int y) {
            const uint32_t p = shot.at(origin.x + x, origin.y + y);
            return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 600;
        };
        std::vector<int> rules;
        for (int y = 0; y < height; ++y) {
            int n = 0;
            for (int x = 0; x < width; ++x)
                n += dark(x, y) ? 1 : 0;
            if (n > width * 3 / 4)
                rules.push_back(y);
        }
        int top = -1, bottom = -1;
        for (size_t k = 0; k + 1 < rules.size(); ++k)
            if (rules[k + 1] - rules[k] > 8) {
                top = rules[k];
                bottom = rules[k + 1];
            }
        if (top < 0)
            return -1;
        int columns = 0, from = 0;
        for (int x = 0; x <= width; ++x) {
            bool line = x < width;
            for (int y = top + 1; line && y < bottom; ++y)
                line = dark(x, y);
            if (line || x == width) {
                columns += x - from > 5 ? 1 : 0;
                from = x + 1;
            }
        }
        return columns;
    };
    const int before = shownColumns();
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 6) << "the window is wide enough for 6 already: nothing to show";
    ASSERT_TRUE(buttonPopupItem(e2e::kEngineerViewId, settingsPlace)) << "View > View settings...";
    HWND dialog = waitForDialog(e2e::kStepWait);
    ASSERT_NE(dialog, nullptr) << "the view settings";
    progrun::waitIdle(dialog);
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, countId, L"6x"));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    HWND box = program_->waitForOtherWindow(L"#32770", dialog, e2e::kStepWait);
    ASSERT_NE(box, nullptr) << "the refusal";
    progrun::waitIdle(box);
    const std::wstring refused = progrun::staticTexts(box);
    shoot(box, L"84_engineer_columns_refused");
    EXPECT_NE(refused.find(L"Right list visible column count: 2 ... "), std::wstring::npos)
        << progrun::narrow(refused);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait));
    ASSERT_TRUE(IsWindow(dialog)) << "the dialog stays";
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, countId, L"6"));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    EXPECT_TRUE(progrun::waitFor([&] { return shownColumns() == 6; }, e2e::kStepWait))
        << "the right list shows " << shownColumns() << " columns";
    progrun::waitIdle(main_);
    shoot(main_, L"85_engineer_six_columns");

    // Twelve do not fit whole even with the left list at its least width:
    // the twelve share the right list's width.
    ASSERT_TRUE(buttonPopupItem(e2e::kEngineerViewId, settingsPlace)) << "View > View settings... again";
    dialog = waitForDialog(e2e::kStepWait);
    ASSERT_NE(dialog, nullptr) << "the view settings again";
    progrun::waitIdle(dialog);
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, countId, L"12"));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    EXPECT_TRUE(progrun::waitFor([&] { return shownColumns() == 12; }, e2e::kStepWait))
        << "the right list shows " << shownColumns() << " columns";
    shoot(main_, L"86_engineer_twelve_columns");
    closeProgram();
}

} // namespace
