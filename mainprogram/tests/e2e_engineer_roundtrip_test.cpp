// The engineer view on the sample quotation after a round trip through a
// row's design dialog, driven from outside: the two lists keep their place
// and size, so no empty band is left where they stood.
#include "e2e_fixture.h"

#include <string>
#include <utility>

#include "tav_test_support.h"

namespace {

// The "Engineer view" tab of the tab bar.
const POINT kEngineerTab = {391, 40};
// A point of the first row of the engineer view's left list (below its two
// header lines).
const POINT kEngineerRow = {30, 60};
// The row pop-up's "Edit cooling design data...": the tenth item, nine
// below the first, the arrow keys passing over separators only.
const int kEditCoolingItem = 9;

class EngineerRoundTripTest : public e2e::E2eTest {
protected:
    // The lists of the view (left, right) in the main window's client
    // coordinates; empty rectangles when a list is missing.
    struct Lists {
        RECT left{}, right{};
    };
    Lists lists() const
    {
        Lists out;
        HWND left = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr);
        HWND right = left ? FindWindowExW(main_, left, L"QLISTWND", nullptr) : nullptr;
        for (auto [wnd, rect] : {std::pair<HWND, RECT*>{left, &out.left}, {right, &out.right}})
            if (wnd) {
                GetWindowRect(wnd, rect);
                MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(rect), 2);
            }
        return out;
    }
    static std::string text(const RECT& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    // The first row of the left list chosen with a click, made again until
    // the row shows chosen (the view makes its lists anew once it has its
    // rows): the left list, or null.
    HWND chooseFirstRow()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            progrun::waitFor([&] { return program_->waitForWindow(L"#32770", 0) == nullptr; }, e2e::kStepWait);
            progrun::waitIdle(main_);
            HWND left = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr);
            if (!left)
                continue;
            click(left, kEngineerRow);
            progrun::waitIdle(main_);
            const tavtest::Image shown = tavtest::captureClient(main_);
            const Lists now = lists();
            const int x = now.left.left + kEngineerRow.x + 40, y = now.left.top + kEngineerRow.y;
            if (x < shown.width && y < shown.height && (shown.at(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return left;
        }
        return nullptr;
    }
    // "Edit cooling design data..." of the row pop-up: the design dialog,
    // or null when none came.
    HWND openRowDesignDialog(HWND left)
    {
        const LPARAM at = MAKELPARAM(kEngineerRow.x, kEngineerRow.y);
        PostMessageW(left, WM_RBUTTONDOWN, MK_RBUTTON, at);
        PostMessageW(left, WM_RBUTTONUP, 0, at);
        HWND menu = nullptr;
        if (!progrun::waitFor([&] { return (menu = program_->waitForWindow(L"#32768", 0)) != nullptr && tracksMenu(); },
                              e2e::kStepWait))
            return nullptr;
        // Keys that come before the pop-up has drawn its items are lost; the
        // first arrow key comes onto the first item.
        progrun::waitIdle(menu);
        Sleep(300);
        for (int i = 0; i <= kEditCoolingItem; ++i) {
            pressKey(menu, VK_DOWN);
            Sleep(100);
        }
        pressKey(menu, VK_RETURN);
        HWND dialog = program_->waitForWindow(L"#32770", e2e::kStepWait);
        if (dialog)
            progrun::waitIdle(dialog);
        return dialog;
    }
    // The dialog closed with the button; every message after it answered
    // with its first button. The messages' texts.
    std::wstring closeWith(HWND dialog, int button)
    {
        PostMessageW(dialog, WM_COMMAND, button, 0);
        progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait);
        std::wstring said;
        while (HWND box = program_->waitForWindow(L"#32770", 1000)) {
            progrun::waitIdle(box);
            said += progrun::windowText(box) + L": " + progrun::staticTexts(box) + L"\n";
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait);
        }
        progrun::waitIdle(main_);
        return said;
    }
};

// The beam row's design dialog closed with Cancel and then with OK: after
// each the lists stand where they stood, as large as before.
TEST_F(EngineerRoundTripTest, TheListsKeepTheirPlaceAfterTheDesignDialog)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
    click(main_, kEngineerTab);
    HWND left = chooseFirstRow();
    ASSERT_NE(left, nullptr) << "the engineer view's first row";
    const Lists before = lists();
    ASSERT_GT(before.right.right, before.right.left) << "the right list";
    shoot(main_, L"80_engineer_before_design");

    for (const int button : {IDCANCEL, IDOK}) {
        const std::string how = button == IDOK ? "OK" : "Cancel";
        SCOPED_TRACE(how);
        HWND dialog = openRowDesignDialog(left);
        ASSERT_NE(dialog, nullptr) << "the row's design dialog";
        EXPECT_EQ(progrun::windowText(dialog), L"Beam design dialog");
        shoot(dialog, button == IDOK ? L"81_engineer_design_dialog_ok" : L"81_engineer_design_dialog_cancel");
        const std::wstring said = closeWith(dialog, button);
        shoot(main_, button == IDOK ? L"82_engineer_after_ok" : L"82_engineer_after_cancel");
        const Lists after = lists();
        EXPECT_EQ(text(after.left), text(before.left)) << "the left list after " << how << progrun::narrow(said);
        EXPECT_EQ(text(after.right), text(before.right)) << "the right list after " << how;
        left = chooseFirstRow();
        ASSERT_NE(left, nullptr) << "the engineer view's first row after " << how;
    }
    closeProgramUnsaved();
}

// The other road: the engineer view shown, then the beam found in the search
// view, its design dialog from the product view's Design tab closed with OK,
// and the engineer view shown again: its lists stand where they stood.
TEST_F(EngineerRoundTripTest, TheListsKeepTheirPlaceAfterAProductViewDesign)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(copy_.dataFile(L"SAMPLE.TAV")));
    click(main_, kEngineerTab);
    ASSERT_NE(chooseFirstRow(), nullptr) << "the engineer view's first row";
    const Lists before = lists();
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"83_product_view", L"JEN/", 3));
    chooseFirstDesignMethod();
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the beam design dialog";
    shoot(dialog, L"84_product_design_dialog");
    const std::wstring said = closeWith(dialog, IDOK);
    click(main_, kEngineerTab);
    ASSERT_NE(chooseFirstRow(), nullptr) << "the engineer view's first row again";
    shoot(main_, L"85_engineer_after_product_design");
    const Lists after = lists();
    EXPECT_EQ(text(after.left), text(before.left)) << progrun::narrow(said);
    EXPECT_EQ(text(after.right), text(before.right));
    closeProgram();
}

} // namespace
