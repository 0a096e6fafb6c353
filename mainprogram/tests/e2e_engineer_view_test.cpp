// The engineer view on the sample quotation, driven from outside: a design
// dialog cancelled from the row pop-up leaves the quotation as it was, and
// the Name cell's edit dialog shows its title and field label whole.
#include "e2e_fixture.h"

#include <string>

#include "tav_test_support.h"

namespace {

// The "Engineer view" tab, the fourth of the tab bar.
const POINT kEngineerTab = {383, 40};
// The left list's first row: the header is two text lines high, the rows
// too; the Name column is the second, right of the position column.
const int kHeaderHeight = 34, kRowHeight = 32;
const POINT kFirstRowName = {80, kHeaderHeight + kRowHeight / 2};
// The row pop-up's "Edit cooling design data...": the tenth item, the
// arrow keys passing over separators only.
const int kEditCoolingItem = 10;
// Dialog 350: the value's edit and the field label above it.
const int kEditValueId = 101, kEditLabelId = 60;

class EngineerViewTest : public e2e::E2eTest {
protected:
    // The sample quotation opened and the engineer view shown with its
    // first position's rows: the view's left list.
    HWND showEngineerView()
    {
        HWND list = nullptr;
        openFromMenu(copy_.dataFile(L"SAMPLE.TAV"));
        click(main_, kEngineerTab);
        progrun::waitFor([&] { return (list = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr)) != nullptr; },
                         e2e::kStepWait);
        if (list)
            progrun::waitIdle(main_);
        return list;
    }
    // Whether the program's thread tracks a pop-up menu.
    bool tracksMenu() const
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &info) && (info.flags & GUI_INMENUMODE);
    }
    // The text's width in the font.
    static int textWidth(HFONT font, const std::wstring& text)
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size = {};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }
};

// Right click on the designed beam row, "Edit cooling design data...", the
// beam design dialog cancelled: the view shows the row as before and the
// program closes without asking to save the quotation.
TEST_F(EngineerViewTest, ACancelledDesignDialogLeavesTheQuotationUnmodified)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    HWND list = showEngineerView();
    ASSERT_NE(list, nullptr) << "the engineer view's list";
    click(list, kFirstRowName);
    progrun::waitIdle(main_);
    const tavtest::Image before = tavtest::captureClient(main_);
    shoot(main_, L"40_engineer_view");

    const LPARAM at = MAKELPARAM(kFirstRowName.x, kFirstRowName.y);
    PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(list, WM_RBUTTONUP, 0, at);
    HWND menu = nullptr;
    ASSERT_TRUE(progrun::waitFor([&] { return (menu = program_->waitForWindow(L"#32768", 0)) != nullptr && tracksMenu(); },
                                 e2e::kStepWait))
        << "the row's pop-up";
    shoot(main_, L"41_engineer_row_menu");
    for (int i = 0; i < kEditCoolingItem; ++i)
        pressKey(menu, VK_DOWN);
    pressKey(menu, VK_RETURN);
    HWND dialog = program_->waitForWindow(L"#32770", e2e::kStepWait);
    ASSERT_NE(dialog, nullptr) << "the beam design dialog";
    progrun::waitIdle(dialog);
    EXPECT_EQ(progrun::windowText(dialog), L"Beam design dialog");
    shoot(dialog, L"42_engineer_design_dialog");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    progrun::waitIdle(main_);
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "Cancel shows no message box";

    const tavtest::Image after = tavtest::captureClient(main_);
    shoot(main_, L"43_engineer_view_after_cancel");
    EXPECT_EQ(tavtest::differingPixels(before, after, 0), 0) << "the view shows the row as before";

    PostMessageW(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND box = program_->waitForWindow(L"#32770", 2000);
    if (box) {
        progrun::waitIdle(box);
        ADD_FAILURE() << "a question at the close: " << progrun::narrow(progrun::staticTexts(box));
        PostMessageW(box, WM_COMMAND, IDNO, 0);
    }
    EXPECT_EQ(program_->exitCode(e2e::kStartWait), 0);
}

// A double click on the Name cell of the beam row opens the one-value edit
// dialog: its title is the program's name and the field's label, its edit
// is labelled with the field, and both texts fit where they are shown.
TEST_F(EngineerViewTest, TheNameCellsEditDialogShowsItsTitleAndLabelWhole)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    HWND list = showEngineerView();
    ASSERT_NE(list, nullptr) << "the engineer view's list";
    click(list, kFirstRowName, true);
    HWND dialog = program_->waitForWindow(L"#32770", e2e::kStepWait);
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
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, kEditValueId)), L"Office 101") << "the row's room name";

    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

} // namespace
