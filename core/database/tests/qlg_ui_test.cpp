// Tests of the language texts written into a real dialog, a menu and a window title.
#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/qlg.h"
#include "qlg_fixture.h"

namespace {

using qlgtest::LanguageTest;

// The constructor creates one static control for each of these IDs, top to bottom at y 5, 25 and
// 45, and the tests address the controls by the same numbers.
constexpr int kItems[] = {101, 102, 103};

// A modeless dialog with three static items reading "keep", made from a
// template in memory.
class TestDialog {
public:
    TestDialog()
    {
        // The template is a packed run of WORDs in a fixed order: header, menu, class, title, then
        // the items. The dialog manager reads as many items as the header's count says, so the 3
        // in the header must match the size of kItems.
        std::vector<WORD> t;
        auto put = [&t](const void* data, size_t bytes) {
            const WORD* w = static_cast<const WORD*>(data);
            t.insert(t.end(), w, w + bytes / sizeof(WORD));
        };
        // The + 1 copies the terminating zero as well, by which the dialog manager finds the end
        // of a text.
        auto putText = [&t](const wchar_t* text) { t.insert(t.end(), text, text + wcslen(text) + 1); };
        DLGTEMPLATE header{WS_POPUP | WS_CAPTION, 0, 3, 0, 0, 200, 80};
        put(&header, 18); // the template header is 18 bytes: no padding after cdit
        t.push_back(0);   // no menu
        t.push_back(0);   // the standard dialog class
        putText(L"Texts");
        short y = 5;
        for (int id : kItems) {
            // Sizes are counted in WORDs, so an odd size is off the boundary. Header, menu, class
            // and "Texts" take 9 + 1 + 1 + 6 = 17 words; one zero is added and the first item
            // starts at word 18.
            if (t.size() % 2)
                t.push_back(0); // items start on a DWORD boundary
            DLGITEMTEMPLATE item{WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 5, y, 190, 12, static_cast<WORD>(id)};
            put(&item, 18);
            // 0xFFFF announces that a predefined class number follows instead of a class name.
            t.push_back(0xFFFF);
            t.push_back(0x0082); // static control
            putText(L"keep");
            t.push_back(0); // no creation data
            y = static_cast<short>(y + 20);
        }
        // Without WS_VISIBLE in the header the dialog stays hidden. A failure leaves a null
        // window, which each test asserts against before it goes on.
        window_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(t.data()),
                                             nullptr, proc, 0);
    }
    ~TestDialog() { DestroyWindow(window_); }
    TestDialog(const TestDialog&) = delete;
    TestDialog& operator=(const TestDialog&) = delete;

    HWND get() const { return window_; }
    std::wstring item(int id) const
    {
        wchar_t text[200] = {};
        GetDlgItemTextW(window_, id, text, 200);
        return text;
    }
    std::wstring title() const
    {
        wchar_t text[200] = {};
        GetWindowTextW(window_, text, 200);
        return text;
    }

private:
    // TRUE for WM_INITDIALOG lets the system set the default focus; FALSE leaves the other
    // messages to the dialog's standard handling.
    static INT_PTR CALLBACK proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
    HWND window_;
};

TEST_F(LanguageTest, DialogItemsReceiveTheirTexts)
{
    TestDialog dialog;
    ASSERT_NE(dialog.get(), nullptr);
    ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kSuomi));
    EXPECT_TRUE(qlg_.setDlgItemText(dialog.get(), 101, 15));
    EXPECT_EQ(dialog.item(101), L"Peruuta");
    // A text that does not exist gives false and must not blank the control, so item 102 still
    // reads "keep".
    EXPECT_FALSE(qlg_.setDlgItemText(dialog.get(), 102, qlgtest::kMissingText));
    EXPECT_EQ(dialog.item(102), L"keep");
}

TEST_F(LanguageTest, ABatchOfDialogItemsIsSetInOneStretchOfQuickMode)
{
    TestDialog dialog;
    ASSERT_NE(dialog.get(), nullptr);
    ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kRussian));
    // The missing text stands in the middle, so the check of item 103 proves that the batch goes
    // on after a failure.
    CQlg::idPairType pairs[] = {{101, 14}, {102, qlgtest::kMissingText}, {103, qlgtest::kNotInSuomi}};
    EXPECT_FALSE(qlg_.setDlgItemTexts(dialog.get(), pairs, 3)); // one text is missing
    EXPECT_EQ(dialog.item(101), L"ОК");
    EXPECT_EQ(dialog.item(102), L"keep");
    EXPECT_EQ(dialog.item(103), L"Предварительный просмотр");
    // The batch was called with no stretch open, so it must not leave the file open behind it.
    EXPECT_FALSE(qlg_.qb().isFileOpen());

    // Inside an open stretch the file stays open after the batch.
    ASSERT_TRUE(qlg_.openDiskfile());
    // The count of 1 limits the batch to the first pair; the missing text of the second is not
    // reached and the result is true.
    EXPECT_TRUE(qlg_.setDlgItemTexts(dialog.get(), pairs, 1));
    EXPECT_TRUE(qlg_.qb().isFileOpen());
    qlg_.closeDiskfile();
    EXPECT_FALSE(qlg_.qb().isFileOpen());
}

TEST_F(LanguageTest, TheWindowTitleIsThePrefixAndTheText)
{
    TestDialog dialog;
    ASSERT_NE(dialog.get(), nullptr);
    EXPECT_TRUE(qlg_.setWndHeader(dialog.get(), L"Kestrum", qlgtest::kWindowTitle));
    EXPECT_EQ(dialog.title(), L"Kestrum - Product selection");
    // Here false does not mean unchanged: the title is reduced to the prefix, without the " - "
    // and the earlier text.
    EXPECT_FALSE(qlg_.setWndHeader(dialog.get(), L"Kestrum", qlgtest::kMissingText));
    EXPECT_EQ(dialog.title(), L"Kestrum");
}

// A menu bar "File" with the command "Open" (1001) and the pop-up "Recent"
// holding the pop-up "Projects".
class TestMenu {
public:
    TestMenu() : bar_(CreateMenu()), file_(CreatePopupMenu()), recent_(CreatePopupMenu()), projects_(CreatePopupMenu())
    {
        AppendMenuW(projects_, MF_STRING, 1003, L"First");
        AppendMenuW(recent_, MF_POPUP, reinterpret_cast<UINT_PTR>(projects_), L"Projects");
        AppendMenuW(file_, MF_STRING, 1001, L"Open");
        AppendMenuW(file_, MF_POPUP, reinterpret_cast<UINT_PTR>(recent_), L"Recent");
        AppendMenuW(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(file_), L"File");
    }
    // DestroyMenu also destroys the sub-menus attached to a menu, so the bar alone is destroyed
    // here; destroying the others too would free them twice.
    ~TestMenu() { DestroyMenu(bar_); }
    TestMenu(const TestMenu&) = delete;
    TestMenu& operator=(const TestMenu&) = delete;

    static std::wstring text(HMENU menu, UINT item, UINT flag)
    {
        wchar_t out[200] = {};
        GetMenuStringW(menu, item, out, 200, flag);
        return out;
    }

    HMENU bar_, file_, recent_, projects_;
};

TEST_F(LanguageTest, MenuItemsAndPopUpsReceiveTheirTextsAndKeepTheirSubMenus)
{
    TestMenu m;
    ASSERT_TRUE(qlg_.setActiveLanguage(qlgtest::kSuomi));

    // The command sits in the File pop-up but the bar is passed, so the item has to be found by
    // its ID through the sub-menus.
    EXPECT_TRUE(qlg_.setMenuItemText(m.bar_, 1001, 4));
    EXPECT_EQ(TestMenu::text(m.file_, 1001, MF_BYCOMMAND), L"Avaa");

    EXPECT_TRUE(qlg_.setSubMenuText(m.bar_, 0, 1));
    EXPECT_EQ(TestMenu::text(m.bar_, 0, MF_BYPOSITION), L"Tiedosto");
    // Changing the text of a pop-up item must not replace its menu, so the handles are compared as
    // well as the texts.
    EXPECT_EQ(GetSubMenu(m.bar_, 0), m.file_);

    // The positions count from 0: item 0 of the bar is File, and item 1 of File is Recent, after
    // Open.
    EXPECT_TRUE(qlg_.setSubSubMenuText(m.bar_, 0, 1, 19));
    EXPECT_EQ(TestMenu::text(m.file_, 1, MF_BYPOSITION), L"Asetukset");
    EXPECT_EQ(GetSubMenu(m.file_, 1), m.recent_);
    EXPECT_EQ(GetSubMenu(m.recent_, 0), m.projects_);

    // A missing text or a missing sub-menu changes nothing.
    EXPECT_FALSE(qlg_.setMenuItemText(m.bar_, 1001, qlgtest::kMissingText));
    EXPECT_FALSE(qlg_.setSubMenuText(m.bar_, 0, qlgtest::kMissingText));
    // The bar has a single item at position 0, so position 3 leads to no sub-menu.
    EXPECT_FALSE(qlg_.setSubSubMenuText(m.bar_, 3, 0, 19));
    EXPECT_EQ(TestMenu::text(m.file_, 1001, MF_BYCOMMAND), L"Avaa");
    EXPECT_EQ(TestMenu::text(m.bar_, 0, MF_BYPOSITION), L"Tiedosto");
}

} // namespace
