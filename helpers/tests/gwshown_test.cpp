// Tests of the shown-text record: nothing without the variable; with it,
// texts on one line each, and the items of a thread's menus as they open.
#include "gwmsg.h"
#include "gwshown.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ShownRecord : public ::testing::Test {
protected:
    void SetUp() override { SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", file_.c_str()); }
    void TearDown() override
    {
        gwshown_release();
        SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", nullptr);
    }
    std::string recorded() const { return tavtest::readFileBytes(file_); }

    tavtest::TempDir dir_;
    const std::wstring file_ = dir_.file(L"shown.txt");
};

TEST_F(ShownRecord, WritesNothingWithoutTheVariable)
{
    SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", nullptr);
    EXPECT_EQ(gwshown_on(), 0);
    gwshown_record("box", "Text");
    gwshown_watch_thread();
    EXPECT_EQ(GetFileAttributesW(file_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ShownRecord, WritesEachTextOnItsLineInUtf8)
{
    EXPECT_EQ(gwshown_on(), 1);
    gwshown_record("box", "Rivit\r\npoistetaan\tnyt \xe4 C:\\TAV");
    gwshown_record_w("page", L"Huone");
    gwshown_record("box", "");
    gwshown_record("box", nullptr);
    EXPECT_EQ(recorded(), "box\tRivit\\npoistetaan\\tnyt \xc3\xa4 C:\\\\TAV\npage\tHuone\n");
}

TEST_F(ShownRecord, RecordsAMenuWithItsSubMenusWhenItOpens)
{
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 11, L"&Avaa\tCtrl+O");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"&Tiedosto");
    AppendMenuW(bar, MF_SEPARATOR, 0, nullptr);
    HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, bar, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    SendMessageW(wnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    EXPECT_EQ(recorded(), "") << "not watched yet";
    gwshown_watch_thread();
    SendMessageW(wnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    SendMessageW(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), 0);
    EXPECT_EQ(recorded(), "menu\t&Tiedosto\nmenu\t&Avaa\\tCtrl+O\nmenu\t&Avaa\\tCtrl+O\n");
    DestroyWindow(wnd);
}

// Fills the dialog's list (item 13) as a dialog does before it is shown.
INT_PTR CALLBACK quietDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_INITDIALOG)
        return FALSE;
    SendDlgItemMessageW(dialog, 13, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Huonetyyppi 1"));
    SendDlgItemMessageW(dialog, 13, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Huonetyyppi 2"));
    return TRUE;
}

// A dialog of the program records its title and its items as it is
// activated, a list's items too; an item not shown and an editable field
// do not count.
TEST_F(ShownRecord, RecordsADialogsShownTextsWhenItComes)
{
    gwshown_watch_thread();
    std::vector<unsigned char> buf(GW_DLGTEMPLATE_SIZE);
    int at =
        gwdlgtemplate_init(buf.data(), WS_POPUP | WS_CAPTION, 5, 0, 0, 100, 90, "Rivin tiedot", GW_DLGTEMPLATE_SIZE);
    at = gwdlgtemplate_add_item(buf.data(), at, 0x82, 10, WS_CHILD | WS_VISIBLE, 4, 4, 80, 10, "Kappaleita:",
                                GW_DLGTEMPLATE_SIZE);
    at = gwdlgtemplate_add_item(buf.data(), at, 0x82, 11, WS_CHILD, 4, 16, 80, 10, "Hidden", GW_DLGTEMPLATE_SIZE);
    at = gwdlgtemplate_add_item(buf.data(), at, 0x81, 12, WS_CHILD | WS_VISIBLE, 4, 28, 80, 10, "typed",
                                GW_DLGTEMPLATE_SIZE);
    at = gwdlgtemplate_add_item(buf.data(), at, 0x80, IDOK, WS_CHILD | WS_VISIBLE, 4, 40, 40, 12, "&OK",
                                GW_DLGTEMPLATE_SIZE);
    at = gwdlgtemplate_add_item(buf.data(), at, 0x83, 13, WS_CHILD | WS_VISIBLE, 4, 56, 80, 30, "",
                                GW_DLGTEMPLATE_SIZE);
    ASSERT_GT(at, 0);
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(buf.data()),
                                             nullptr, quietDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(recorded(), "dialog\tRivin tiedot\ndialog\tKappaleita:\ndialog\t&OK\ndialog\tHuonetyyppi 1\n"
                          "dialog\tHuonetyyppi 2\n");
    DestroyWindow(dialog);
}

// Activates itself as it starts, as a dialog that places itself does,
// before it sets its title and first item.
INT_PTR CALLBACK placingDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_INITDIALOG)
        return FALSE;
    SetActiveWindow(dialog);
    SetWindowTextW(dialog, L"Varoitusloki");
    SetDlgItemTextW(dialog, 10, L"Kopioi leikep\u00f6yd\u00e4lle");
    return TRUE;
}

// A dialog activated while it starts is recorded with the texts it has set
// once started, not with its template's.
TEST_F(ShownRecord, RecordsADialogActivatedAsItStartsWithTheTextsItSets)
{
    gwshown_watch_thread();
    std::vector<unsigned char> buf(GW_DLGTEMPLATE_SIZE);
    int at = gwdlgtemplate_init(buf.data(), WS_POPUP | WS_CAPTION, 1, 0, 0, 100, 40, "Warning log", GW_DLGTEMPLATE_SIZE);
    at = gwdlgtemplate_add_item(buf.data(), at, 0x80, 10, WS_CHILD | WS_VISIBLE, 4, 4, 80, 12, "Copy to clipboard",
                                GW_DLGTEMPLATE_SIZE);
    ASSERT_GT(at, 0);
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(buf.data()),
                                             nullptr, placingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    const std::string shown = recorded();
    EXPECT_EQ(shown.rfind("dialog\tVaroitusloki\ndialog\tKopioi leikep\xc3\xb6yd\xc3\xa4lle\n", 0), 0u) << shown;
    EXPECT_EQ(shown.find("Warning log"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Copy to clipboard"), std::string::npos) << shown;
    DestroyWindow(dialog);
}

// The module's system message box, owned or owner-less (then task-modal),
// is recorded as gw's own box is: its caption, its text, then its buttons
// as the language names them, whatever order the system creates its items
// in and whenever it activates the box.
TEST_F(ShownRecord, RecordsAMessageBoxWithItsTextBeforeItsButtonsWithOrWithoutAnOwner)
{
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(owner, nullptr);
    for (HWND parent : {HWND(nullptr), owner}) {
        gwshown_watch_thread();
        gwmsgbox_set_buttons("&OK", "Peruuta", "&Kyll\xe4", "&Ei");
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(gwmsgbox(parent, "Rivit poistetaan", MB_OKCANCEL | MB_ICONWARNING), IDOK);
        const std::string shown = recorded();
        const size_t text = shown.find("box\tRivit poistetaan\n"), button = shown.find("button\t");
        const char* which = parent ? "owned: " : "owner-less: ";
        EXPECT_EQ(shown.rfind("caption\t", 0), 0u) << which << shown;
        EXPECT_NE(text, std::string::npos) << which << shown;
        EXPECT_NE(button, std::string::npos) << which << shown;
        EXPECT_LT(text, button) << which << shown;
        EXPECT_NE(shown.find("button\tPeruuta\n"), std::string::npos) << which << shown;
        EXPECT_EQ(shown.find("Cancel"), std::string::npos) << which << shown;
        EXPECT_EQ(shown.find("box\t", text + 1), std::string::npos) << which << "the text once: " << shown;
        gwmsgbox_release_buttons();
        gwshown_release();
        DeleteFileW(file_.c_str());
    }
    DestroyWindow(owner);
}

} // namespace
