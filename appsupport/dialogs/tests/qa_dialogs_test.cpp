// Tests of the file dialogs (the platform's, driven by the modal harness),
// the dialog font, number texts and popup menus tracked under Xvfb.
#include "dialogs/qa_dlgfont.h"
#include "dialogs/qa_filedlg.h"
#include "dialogs/qa_numtext.h"
#include "dialogs/qa_popup.h"
#include "language/qlg_database.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Converts each character by itself without a code page, so the result is right only for ASCII
// text such as the digits, paths and captions used here.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST(QaNumberTextTest, TrailingZerosAndPointGo)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The cases cover the separate steps: -0.04 with 1 decimal prints as "-0.0", shrinks to "-0"
    // and ends as "0"; 100 with 0 decimals has no point, so its zeros must stay; -2.25 is exact in
    // binary, and the tie is expected to go to the even digit, "-2.2".
    const Case cases[] = {
        {2.50, 2, "2.5"},   {3.0, 1, "3"},       {100, 0, "100"},     {-0.04, 1, "0"},
        {1234.5678, 2, "1234.57"}, {-2.25, 1, "-2.2"}, {1000, 2, "1000"}, {0.0001, 3, "0"},
    };
    for (const Case& c : cases) {
        // The "x" makes a call that writes nothing fail the comparison.
        char text[40] = "x";
        qa_smart_sprint(text, sizeof text, c.value, c.decimals);
        EXPECT_STREQ(text, c.text) << c.value << " " << c.decimals;
        wchar_t wide[40] = L"x";
        qa_smart_sprintw(wide, 40, c.value, c.decimals);
        EXPECT_EQ(narrow(wide), c.text);
    }
}

TEST(QaNumberTextTest, SmallBuffersAreCutAndNeverOverrun)
{
    char text[4] = {'a', 'b', 'c', 'd'};
    // Size 1 has room for the terminator alone, so the byte after it must keep its 'b'.
    qa_smart_sprint(text, 1, 12.5, 2);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(text[1], 'b');
    qa_smart_sprint(text, 4, 12.5, 2);
    EXPECT_STREQ(text, "12"); // "12.50" cut to "12.", then its point goes
    wchar_t wide[2] = {L'a', L'b'};
    // The wide variant counts its size in characters, so 1 again means just the terminator.
    qa_smart_sprintw(wide, 1, 7, 0);
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(wide[1], L'b');
    // Nothing can be compared here; the test passes if the call returns.
    qa_smart_sprint(nullptr, 10, 1, 1);
}

// Uses two different control classes under one parent, since the font has to reach every child
// window whatever its kind.
TEST(QaDialogFontTest, EveryControlGetsTheSystemFont)
{
    HWND parent = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    HWND first = CreateWindowW(L"BUTTON", L"a", WS_CHILD, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
    HWND second = CreateWindowW(L"EDIT", L"b", WS_CHILD, 0, 30, 50, 20, parent, nullptr, nullptr, nullptr);
    qa_setdlgfont(parent);
    // The expected value is the stock GUI font, so the test holds only where the system font
    // resolves to that handle.
    const WPARAM font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(static_cast<WPARAM>(SendMessageW(first, WM_GETFONT, 0, 0)), font);
    EXPECT_EQ(static_cast<WPARAM>(SendMessageW(second, WM_GETFONT, 0, 0)), font);
    // A null dialog must return early, because EnumChildWindows with a null parent would walk the
    // top-level windows of the desktop.
    qa_setdlgfont(nullptr);
    // Destroying the parent takes both child controls with it.
    DestroyWindow(parent);
}

// The file-name field of the platform's explorer-style file dialogs.
constexpr int kFileNameField = 0x47c;

// Gives each test its own directory holding an empty Y.TXT, so there is a real file for the open
// dialog, which refuses names that don't exist.
class QaFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = narrow(dir_.path());
        FILE* file = _wfopen(dir_.file(L"Y.TXT").c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    tavtest::TempDir dir_;
    // The directory's path in narrow form, for building typed names and comparing the ANSI
    // results.
    std::string folder_;
};

TEST_F(QaFileDialogTest, OpenHandsBackTheChosenFileAndItsFolder)
{
    tavtest::ModalUiHarness harness({IDOK});
    // Types the full path into the name field when the dialog shows, before it is confirmed with
    // IDOK.
    harness.setOnShow([this](HWND dialog) {
        SetDlgItemTextA(dialog, kFileNameField, (folder_ + "\\Y.TXT").c_str());
    });
    // The starting folder differs from the chosen file's, so the later check proves that the
    // buffer was rewritten.
    char folder[300] = "C:\\DATA";
    char file[300] = "";
    EXPECT_EQ(qa_openfile_dlg(nullptr, L"Text files|*.txt|All files|*.*|", folder, file, sizeof folder, L"Open"), 0);
    EXPECT_EQ(std::string(file), folder_ + "\\Y.TXT");
    EXPECT_EQ(std::string(folder), folder_);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Open");
}

TEST_F(QaFileDialogTest, SaveAddsTheDefaultExtension)
{
    tavtest::ModalUiHarness harness({IDOK});
    // The typed name has neither folder nor extension: the folder must come from the initial
    // directory and ".csv" from the default extension.
    harness.setOnShow([](HWND dialog) { SetDlgItemTextA(dialog, kFileNameField, "report"); });
    char folder[300];
    std::strcpy(folder, folder_.c_str());
    char file[300] = "";
    // At 16 + 500 = 516 characters this exceeds the 399 a filter may have, so the dialog must
    // still work with a filter that was cut.
    const std::wstring longFilter = L"CSV files|*.csv|" + std::wstring(500, L'x');
    EXPECT_EQ(qa_savefile_dlg(nullptr, longFilter.c_str(), L"csv", folder, file, sizeof folder, L"Save"), 0);
    EXPECT_EQ(std::string(file), folder_ + "\\report.csv");
    EXPECT_EQ(std::string(folder), folder_);
}

// Runs both dialogs, because they share the code that must return before either buffer is written.
TEST_F(QaFileDialogTest, CancelLeavesBothBuffers)
{
    for (bool save : {false, true}) {
        tavtest::ModalUiHarness harness({IDCANCEL});
        char folder[300] = "C:\\DATA";
        char file[300] = "C:\\DATA\\A.TXT";
        const int result = save ? qa_savefile_dlg(nullptr, L"All|*.*|", L"txt", folder, file, sizeof folder, L"S")
                                : qa_openfile_dlg(nullptr, L"All|*.*|", folder, file, sizeof folder, L"O");
        EXPECT_EQ(result, -1);
        EXPECT_STREQ(folder, "C:\\DATA");
        EXPECT_STREQ(file, "C:\\DATA\\A.TXT");
        EXPECT_EQ(harness.seen().size(), 1u);
    }
    char folder[10] = "";
    // The null file buffer must be refused before a dialog opens; no harness is alive at this
    // point to close one.
    EXPECT_EQ(qa_openfile_dlg(nullptr, L"", folder, nullptr, 10, L""), -1);
}

// A menu's items: text (wide), id and state.
struct MenuItem {
    std::wstring text;
    UINT id;
    UINT state;
};

// Reads by position, as separators and submenus have no command id to look them up by;
// GetMenuItemID gives -1 for a submenu.
std::vector<MenuItem> itemsOf(HMENU menu)
{
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[200] = L"";
        GetMenuStringW(menu, static_cast<UINT>(i), text, 200, MF_BYPOSITION);
        items.push_back({text, GetMenuItemID(menu, i), GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION)});
    }
    return items;
}

TEST(QaPopupTest, ItemsFromLanguageTextsOrDefaults)
{
    // Starts with the language database closed, so that the next items have to take their defaults
    // even when their number isn't 0.
    qlg_release();
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    EXPECT_TRUE(qa_popup_add(menu, 0, 11, 1, "Zero takes the default"));
    EXPECT_TRUE(qa_popup_add(menu, 2002, 12, 0, "Closed database"));
    EXPECT_TRUE(qa_popup_add_submenu(menu, 0, sub, 1, "More"));

    const std::wstring bin = tavtest::binPath();
    const std::string data = narrow(bin) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    // Fixes the language, since the texts expected below depend on it.
    qlg_current_language() = QLG_LANGUAGE_DEFAULT;
    EXPECT_TRUE(qa_popup_add(menu, 2002, 13, 1, "default"));
    EXPECT_TRUE(qa_popup_add_wsz(menu, 2002, 14, 1, "default"));
    // No text is found under this number, so the wide variant has to append its ANSI default, here
    // greyed.
    EXPECT_TRUE(qa_popup_add_wsz(menu, 99999, 15, 0, "Missing text"));
    EXPECT_TRUE(qa_popup_add_submenu_wsz(menu, 2001, CreatePopupMenu(), 1, "default"));
    // The menu holds its own copies of the texts, so the database can be closed before the items
    // are read.
    qlg_release();

    const std::vector<MenuItem> items = itemsOf(menu);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].text, L"Zero takes the default");
    EXPECT_EQ(items[0].id, 11u);
    // Enabled is the absence of both bits, so it can only be tested by masking them.
    EXPECT_EQ(items[0].state & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_EQ(items[1].text, L"Closed database");
    EXPECT_NE(items[1].state & MF_GRAYED, 0u);
    EXPECT_EQ(items[2].text, L"More");
    EXPECT_EQ(GetSubMenu(menu, 2), sub);
    EXPECT_EQ(items[3].text, L"Cancel");
    EXPECT_EQ(items[4].text, L"Cancel");
    EXPECT_EQ(items[5].text, L"Missing text");
    EXPECT_NE(items[5].state & MF_GRAYED, 0u);
    EXPECT_EQ(items[6].text, L"&Ok");
    // Also destroys the two submenus, which belong to the menu since they were appended.
    DestroyMenu(menu);
}

// The owner of a tracked menu: notes the menu's items when it opens and
// ends it once the menu waits for input.
struct MenuWatch {
    static std::vector<MenuItem> seen;
    static bool ended;
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wp, LPARAM lp)
    {
        // The message arrives before the menu is shown, with its handle in wp. The items must be
        // copied now, because qa_popup_pc destroys the menu before it returns.
        if (message == WM_INITMENUPOPUP)
            seen = itemsOf(reinterpret_cast<HMENU>(wp));
        // WM_ENTERIDLE with MSGF_MENU tells the owner that the menu loop is waiting for input, so
        // the menu is really open. The flag keeps later idle messages from ending it again.
        if (message == WM_ENTERIDLE && wp == MSGF_MENU && !ended) {
            ended = true;
            EndMenu();
        }
        return DefWindowProcW(window, message, wp, lp);
    }
};
std::vector<MenuItem> MenuWatch::seen;
bool MenuWatch::ended = false;

TEST(QaPopupTest, CopyAndPrintMenuWithoutLanguageDatabase)
{
    qlg_release();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = MenuWatch::procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QaPopupTestOwner";
    RegisterClassW(&windowClass);
    HWND owner = CreateWindowW(L"QaPopupTestOwner", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                               nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    // A menu's owner should be the foreground window, or the menu may not close properly.
    SetForegroundWindow(owner);
    SetCursorPos(200, 200);
    // Returns only because MenuWatch ends the menu from within the tracking loop.
    qa_popup_pc(owner);
    ASSERT_EQ(MenuWatch::seen.size(), 3u);
    EXPECT_EQ(MenuWatch::seen[0].text, L"Copy clipboard");
    EXPECT_EQ(MenuWatch::seen[0].id, 888u);
    EXPECT_NE(MenuWatch::seen[1].state & MF_SEPARATOR, 0u);
    EXPECT_EQ(MenuWatch::seen[2].text, L"Print");
    EXPECT_EQ(MenuWatch::seen[2].id, 889u);
    // Shows that the menu did get as far as waiting for input and was not merely prepared.
    EXPECT_TRUE(MenuWatch::ended);
    DestroyWindow(owner);
}

} // namespace
