// The language switch, the menus, the title and the status bar of the main
// window started on the sample data (English and Finnish).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app_language.h"
#include "app_mainwnd.h"
#include "app_menus.h"
#include "app_provisional.h"
#include "ord_list.h"
#include "app_settings.h"
#include "app_startup.h"
#include "app_statusbar.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "ord_commands.h"
#include "psel_product.h"
#include "ord_document.h"
#include "ord_list.h"
#include "shell_test_support.h"
#include "tav_test_support.h"
#include "webwnd.h"
#include "window_image.h"

namespace {

// Lists a menu's entries in position order. GetMenuItemID gives 0 for a separator, so {151, 0,
// 155} means two commands with a separator between them.
std::vector<UINT> menuIdsOf(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

// GetMenuState returns -1, with every bit set, for an entry that is not there, so a missing entry
// also reads as greyed. Pass MF_BYPOSITION for an entry that is addressed by its place rather than
// by a command number.
bool greyed(HMENU menu, UINT item, UINT by = MF_BYCOMMAND)
{
    return (GetMenuState(menu, item, by) & MF_GRAYED) != 0;
}

// Reads at most 399 characters. The buffer starts zeroed, so a window without text, or a failing
// call, gives an empty string.
std::wstring windowText(HWND wnd)
{
    wchar_t text[400] = L"";
    GetWindowTextW(wnd, text, 400);
    return text;
}

// Starts the program and its main window afresh for each test. Settings, document, order list
// status and language live in the process, not in the fixture, so what a test changes there stays
// until TearDown or the test itself puts it back.
class ShellMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stored branch is cleared before app_init, so that the start does not depend on what
        // an earlier run left there.
        shelltest::clearProgramBranch();
        app_provisional_reset();
        char shared[APP_PATH_SIZE];
        ASSERT_EQ(app_init(GetModuleHandleW(nullptr), "", shared), 0);
        shelltest::startOnline();
        create();
    }
    // The assertion leaves only this method. In SetUp, gtest then skips the test body, but a test
    // that calls create() itself runs on with wnd_ unchanged.
    void create()
    {
        ASSERT_EQ(app_create_mainwindow(SW_SHOW), 0);
        wnd_ = app_mainwnd();
    }
    // May be called repeatedly: IsWindow skips a null handle or a window already gone. The
    // program's own handle is cleared too, so that nothing reaches for the destroyed window before
    // the next create().
    void destroy()
    {
        if (IsWindow(wnd_))
            DestroyWindow(wnd_);
        app_mainwnd() = nullptr;
    }
    void TearDown() override
    {
        destroy();
        // The document is shared by the whole process, so it is released and initialised again for
        // the next test to start with an empty one.
        ord_release(ord_document());
        ord_init(ord_document());
        ordlist_status().showsgroups = 0;
        app_settings().offlinemode = 0;
        app_release();
        // Windows refuses to unregister a class that still has a window, so this has to come after
        // destroy().
        UnregisterClassW(L"TAVDESIGN", GetModuleHandleW(nullptr));
        MSG msg;
        // Messages left over are thrown away without dispatching, a WM_QUIT included, since the
        // thread's queue is shared with the next test.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        app_provisional_reset();
        shelltest::clearProgramBranch();
    }
    HWND wnd_ = nullptr;
};

} // namespace

TEST_F(ShellMenusTest, AdministratorModeKeepsTheDownloadItem)
{
    const uint16_t before = qa_get_adminmode();
    // The window is built anew after each change of the mode, and the menu handle fetched again,
    // because the old menu goes with the old window.
    destroy();
    qa_set_adminmode(1);
    create();
    HMENU menu = GetMenu(wnd_);
    // Submenus count from 0: 3 is Internet and 2 is Settings. Administrator mode adds the
    // separator and 155 to the first; the second is the same in both modes.
    EXPECT_EQ(menuIdsOf(GetSubMenu(menu, 3)), (std::vector<UINT>{151, 0, 155}));
    EXPECT_EQ(menuIdsOf(GetSubMenu(menu, 2)), (std::vector<UINT>{131, 0, 133}));
    destroy();
    qa_set_adminmode(0);
    create();
    menu = GetMenu(wnd_);
    EXPECT_EQ(menuIdsOf(GetSubMenu(menu, 3)), (std::vector<UINT>{151}));
    EXPECT_EQ(menuIdsOf(GetSubMenu(menu, 2)), (std::vector<UINT>{131, 0, 133}));
    // Reached even after a failed check above, as the EXPECT macros do not return and the
    // assertion in create() leaves only create().
    qa_set_adminmode(before);
}

// Runs one menu through combinations of document state, shared lock, web window and browser
// version, and compares each command with the condition that should grey it.
TEST_F(ShellMenusTest, GreyingFollowsDocumentWebWindowAndBrowser)
{
    app_settingstype& s = app_settings();
    HMENU menu = GetMenu(wnd_);
    struct Case {
        int16_t state;
        int16_t sharedlocked;
        bool web;
        const char* ie;
    } cases[] = {
        {0, 0, false, "7.0.6000"}, {2, 0, true, "7.0.6000"}, {2, 1, true, "6.0.2900"},
        {2, 1, false, "7.0.6000"}, {1, 0, true, "6.0.2900"}, {0, 1, true, "8.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.sharedlocked << " " << c.web << " " << c.ie);
        ord_document()->state = c.state;
        ord_document()->sharedlock = c.sharedlocked;
        app_copy_text(s.ieversion, APP_IE_VERSION_SIZE, c.ie);
        // The web window carries over from row to row and is made or closed only on a change: row
        // 2 creates it, row 3 keeps it, row 4 closes it, row 5 creates it again and row 6 keeps
        // it.
        if (c.web && !webwnd_exists())
            webwnd_create(wnd_, 0, 0, 100, 100);
        else if (!c.web && webwnd_exists())
            webwnd_close();
        app_update_menus(wnd_);
        EXPECT_FALSE(greyed(menu, 111));
        EXPECT_EQ(greyed(menu, 112), c.sharedlocked != 0);
        EXPECT_EQ(greyed(menu, 110), c.sharedlocked != 0);
        // Any state above 0 offers the two save commands, so states 1 and 2 count alike, and the
        // shared lock has no say here.
        EXPECT_EQ(greyed(menu, 113), c.state <= 0);
        EXPECT_EQ(greyed(menu, 114), c.state <= 0);
        // Merging needs both a document and no shared lock: {2, 0} offers it, while {2, 1} and {0,
        // 1} grey it.
        EXPECT_EQ(greyed(menu, 126), c.state <= 0 || c.sharedlocked != 0);
        for (UINT cmd : {122u, 123u, 116u})
            EXPECT_EQ(greyed(menu, cmd), !c.web) << cmd;
        // The fifth entry of Edit is looked up by position. It needs the web window and a version
        // not starting with 6: with the window open, "7.0.6000" and "8.0.1" offer it and
        // "6.0.2900" greys it.
        EXPECT_EQ(greyed(GetSubMenu(menu, 1), 4, MF_BYPOSITION), !(c.web && c.ie[0] != '6'));
    }
}

// The sample quotation as a user works on it: its rows in the order list,
// which has no web window, grey the commands of the shown page; the row's
// product shown ("Show product data") offers them all, and Build document
// with them.
TEST_F(ShellMenusTest, ThePageCommandsAreOfferedWhereTheSamplesProductIsShown)
{
    const std::wstring sample = tavtest::binPath() + L"\\data\\SAMPLE.TAV";
    ASSERT_EQ(ord_cmd_open(wnd_, std::string(sample.begin(), sample.end()).c_str()), 0);
    HMENU menu = GetMenu(wnd_);
    app_show_selected_products(wnd_);
    app_update_menus(wnd_);
    // Row 0 is shown further down, so the sample must have brought at least one row.
    ASSERT_GT(ord_document()->cur.rows.count, 0);
    for (UINT cmd : {117u, 116u, 122u, 123u})
        EXPECT_TRUE(greyed(menu, cmd)) << cmd << " with the order list";
    ASSERT_EQ(ordlist_show_product(wnd_, ord_document(), 0), 0);
    // The four page commands change from greyed to offered. 113, 114 and 126 join them because the
    // opened quotation is a document without a shared lock.
    for (UINT cmd : {117u, 116u, 122u, 123u, 113u, 114u, 126u})
        EXPECT_FALSE(greyed(menu, cmd)) << cmd << " with the row's product shown";
}

TEST_F(ShellMenusTest, OnlyTheCurrentZoomIsChecked)
{
    HMENU menu = GetMenu(wnd_);
    for (int16_t zoom : {50, 125, 200}) {
        app_settings().zoom = zoom;
        app_update_menus(wnd_);
        // All six zoom commands are compared, so a check mark left from the zoom set before fails
        // the test as well.
        for (UINT c = 180; c <= 185; ++c)
            EXPECT_EQ((GetMenuState(menu, c, MF_BYCOMMAND) & MF_CHECKED) != 0,
                      static_cast<int>(c) == app_zoom_to_command(zoom))
                << zoom << " " << c;
    }
    // TearDown does not set the zoom back, so the test does it here.
    app_settings().zoom = 100;
}

TEST_F(ShellMenusTest, MarketCodeTable)
{
    // The code is what follows the first underscore, without a further part: "TAV_DE_X" gives
    // "DE". A text without an underscore falls back to "UK", whereas "TAV_" has one with nothing
    // behind it and gives an empty code.
    const struct {
        const char* text;
        const char* market;
    } cases[] = {{"TAV_UK", "UK"}, {"TAV_FI", "FI"}, {"TAV", "UK"}, {"TAV_DE_X", "DE"}, {"TAV_", ""}};
    for (const auto& c : cases) {
        // Left uninitialised on purpose of the check: the empty result for "TAV_" passes only if
        // the function writes the terminating zero itself.
        char out[APP_MARKET_SIZE];
        app_market_code(c.text, out);
        EXPECT_STREQ(out, c.market) << c.text;
    }
}

TEST_F(ShellMenusTest, SecondLanguageSwitchesFilesCodesAndTexts)
{
    app_settingstype& s = app_settings();
    app_copy_text(s.language, APP_NAME_SIZE, "SUOMI");
    ASSERT_EQ(app_set_language(), 0);
    // A reference to the live state, so the checks after the second switch read the new values
    // without fetching it again.
    const app_languagetype& lang = app_language_state();
    EXPECT_STREQ(lang.codepagefile, "TAV_FI.ZUD");
    EXPECT_STREQ(lang.marketcode, "FI");
    EXPECT_STREQ(lang.webcode, "fi");
    EXPECT_STREQ(lang.dgrpcaption, L"Tryh:");
    EXPECT_STREQ(lang.colorsetup, "V\xe4rien asetukset") << "the narrow text in the language's 8-bit code page";
    app_update_statusbar(wnd_);
    EXPECT_EQ(windowText(sbar_online_static(app_statusbar())), L"Verkossa");
    // A scratch menu apart from the main window's. Text 1070 exists and replaces the item's text;
    // 999999 has none, and the item must then keep what it had.
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 42, L"resource text");
    AppendMenuW(menu, MF_STRING, 43, L"kept");
    app_menu_text(menu, 42, 1070);
    app_menu_text(menu, 43, 999999);
    wchar_t text[80];
    GetMenuStringW(menu, 42, text, 80, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"Kopioi leikep\u00f6yd\u00e4lle");
    GetMenuStringW(menu, 43, text, 80, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"kept");
    // A menu that belongs to no window is not freed with one, so it is destroyed here.
    DestroyMenu(menu);

    app_copy_text(s.language, APP_NAME_SIZE, "ENGLISH_BR");
    ASSERT_EQ(app_set_language(), 0);
    EXPECT_STREQ(lang.marketcode, "UK");
    EXPECT_STREQ(lang.webcode, "en");
    EXPECT_STREQ(lang.dgrpcaption, L"Dgrp:");
    EXPECT_EQ(app_textdb_depth(), 0) << "the switch ends the reading it began";
}

// The sample language data carries every menu text: an English user meets
// no text of the menu resource.
TEST_F(ShellMenusTest, SampleTextsNameEveryMenuItem)
{
    HMENU menu = GetMenu(wnd_);
    wchar_t text[120];
    const wchar_t* tops[] = {L"&File", L"&Edit", L"&Settings", L"&Internet", L"&Help"};
    for (int i = 0; i < 5; ++i) {
        // The bar's entries open submenus, so they are read by position, not by command.
        GetMenuStringW(menu, i, text, 120, MF_BYPOSITION);
        EXPECT_STREQ(text, tops[i]);
    }
    GetMenuStringW(GetSubMenu(menu, 0), 12, text, 120, MF_BYPOSITION);
    EXPECT_STREQ(text, L"Te&chnical printouts");
    const struct {
        UINT command;
        const wchar_t* text;
    } items[] = {{110, L"&Close quotation..."}, {111, L"&New quotation"}, {112, L"&Open quotation..."},
                 {113, L"&Save quotation"}, {114, L"Save quotation &as..."}, {126, L"&Merge document..."},
                 {117, L"&Build document..."}, {122, L"&Copy selection"}, {131, L"&Profile and language settings..."},
                 {141, L"About..."}, {199, L"E&xit"}};
    for (const auto& item : items) {
        // A search by command also goes down into the submenus, so the bar's handle serves for
        // every item.
        GetMenuStringW(menu, item.command, text, 120, MF_BYCOMMAND);
        EXPECT_STREQ(text, item.text) << item.command;
    }
    app_copy_text(app_settings().language, APP_NAME_SIZE, "SUOMI");
    ASSERT_EQ(app_set_language(), 0);
    // Neither app_update_menus nor a new window comes in between: app_set_language itself must
    // rename the entries of the existing menu.
    GetMenuStringW(menu, 0, text, 120, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Tiedosto");
    GetMenuStringW(menu, 199, text, 120, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"&Lopeta");
    // The language outlasts the window, so English is set again for whatever runs next.
    app_copy_text(app_settings().language, APP_NAME_SIZE, "ENGLISH_BR");
    ASSERT_EQ(app_set_language(), 0);
}

TEST_F(ShellMenusTest, TitleForms)
{
    app_settingstype& s = app_settings();
    const std::string file = std::string(s.programfolder) + "\\tavtest.dat";
    shelltest::writeText(file, "[VERSION]\r\nVersionName=Beta 3\r\n");
    app_read_version_name();
    // The name is kept in memory once read, so the file can go at once. The second reading at the
    // end then finds no file and must empty the name.
    DeleteFileA(file.c_str());
    EXPECT_STREQ(app_version_name(), L"Beta 3");
    app_set_title(wnd_);
    EXPECT_EQ(windowText(wnd_), std::wstring(s.wtitle) + L" Beta 3");

    ord_documenttype* doc = ord_document();
    app_copy_text(doc->filename, sizeof doc->filename, "C:\\Projects\\office.TAV");
    app_set_title(wnd_);
    EXPECT_EQ(windowText(wnd_), std::wstring(s.wtitle) + L" Beta 3 - C:\\Projects\\office.TAV");

    // With the shared lock set, the title drops the file name, though it is still filled in, and
    // names the project, the sold-to partner and the purchase ID instead.
    doc->sharedlock = 1;
    wcscpy(doc->header.projectname, L"Harbour");
    wcscpy(doc->partners[ORD_SOLD_TO].name[0], L"Builder Ltd");
    doc->settings.s1165 = 1;
    wcscpy(doc->settings.w2538, L"M-77");
    app_set_title(wnd_);
    EXPECT_EQ(windowText(wnd_), std::wstring(s.wtitle) +
                                    L" Beta 3 - Shared Document - Harbour / Builder Ltd (Marine purchase ID: M-77)");
    // No app_set_title follows, so the check below shows that ord_clear renews the title by
    // itself.
    ord_clear(doc);
    EXPECT_EQ(windowText(wnd_), std::wstring(s.wtitle) + L" Beta 3") << "clearing the document renews the title";
    ord_new(doc);

    app_read_version_name();
    EXPECT_STREQ(app_version_name(), L"");
}

TEST_F(ShellMenusTest, StatusBarTexts)
{
    HWND bar = app_statusbar();
    ASSERT_NE(bar, nullptr);
    ord_documenttype* doc = ord_document();
    ord_new(doc);
    app_update_statusbar(wnd_);
    EXPECT_STREQ(sbar_part_text(bar, 3), L"Pos: 1 (1)") << "a new quotation's one empty position is current";
    ord_positiontype pos;
    ord_pos_init(&pos);
    ord_pos_append(doc, &pos);
    ord_pos_append(doc, &pos);
    ord_pos_release(&pos);
    ASSERT_EQ(doc->positions.count, 3);
    // The index counts from 0 and the status bar from 1, so index 1 of three positions reads "Pos:
    // 2 (3)".
    ASSERT_EQ(ord_pos_select(doc, 1), 0);
    app_update_statusbar(wnd_);
    EXPECT_STREQ(sbar_part_text(bar, 3), L"Pos: 2 (3)") << "the open document's current position of its three";
    ord_clear(doc);
    app_update_statusbar(wnd_);
    EXPECT_STREQ(sbar_part_text(bar, 3), L"") << "no position";
    ordlist_statustype& st = ordlist_status();
    // With the order list showing groups, this part names the group instead of the position. The
    // number is padded to three digits, 7 becoming "007"; 0 gives a dash after the caption, and
    // without a group the caption goes too.
    st = ordlist_statustype{1, 1, 7, -1, 0};
    app_update_statusbar(wnd_);
    EXPECT_STREQ(sbar_part_text(bar, 3), L"Dgrp: 007");
    st.groupnumber = 0;
    app_update_statusbar(wnd_);
    EXPECT_STREQ(sbar_part_text(bar, 3), L"Dgrp: -");
    st.hasgroup = 0;
    app_update_statusbar(wnd_);
    EXPECT_STREQ(sbar_part_text(bar, 3), L" -");

    app_settings().offlinemode = 1;
    app_update_statusbar(wnd_);
    HWND online = sbar_online_static(bar);
    EXPECT_EQ(windowText(online), L"Offline");
    HDC dc = GetDC(online);
    // The message is sent straight to the main window, which sets the colour in the given device
    // context. No painting is needed, but the context must be held until the colour is read back.
    SendMessageW(wnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(online));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    ReleaseDC(online, dc);
    app_update_menus(wnd_);
    // The check box means online, the reverse of offlinemode, and is brought up to date by
    // app_update_menus.
    EXPECT_EQ(IsDlgButtonChecked(wnd_, SBAR_ONLINE_CHECK_ID), BST_UNCHECKED);
    app_settings().offlinemode = 0;
    app_update_menus(wnd_);
    EXPECT_EQ(IsDlgButtonChecked(wnd_, SBAR_ONLINE_CHECK_ID), BST_CHECKED);

    EXPECT_EQ(sbar_set_part_text(bar, 99, L"x"), -1);
    EXPECT_EQ(sbar_set_part_text(nullptr, 3, L"x"), -1);
    EXPECT_EQ(sbar_add_part(nullptr, 4, 0, 10), -1);
    EXPECT_EQ(sbar_height(nullptr), -1);
}

// The online text is drawn straight on the bar: a shorter text in place of a
// longer one (as after a language switch) leaves nothing of the old one.
TEST_F(ShellMenusTest, TheOnlineTextLeavesNoTraceOfTheOldOne)
{
    // Dispatches the messages, unlike the loop in TearDown, so that pending paints are really
    // carried out before a picture is taken.
    const auto pump = [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    };
    HWND bar = app_statusbar();
    HWND online = sbar_online_static(bar);
    ASSERT_NE(online, nullptr);
    ASSERT_EQ(sbar_set_online_text(bar, 0, "Use online web documents"), 0);
    pump();
    ASSERT_EQ(sbar_set_online_text(bar, 0, "On"), 0);
    pump();
    // Taken before the forced redraw, as that would wipe out the very remains the test looks for.
    const tavtest::Image changed = tavtest::captureWindow(online);
    RedrawWindow(wnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump();
    const tavtest::Image fresh = tavtest::captureWindow(online);
    // Guards the comparison: two empty pictures would not differ either.
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(tavtest::differingPixels(changed, fresh, 16), 0) << "the window drawn anew shows the same";
}

TEST_F(ShellMenusTest, StatusBarFollowsTheWindowSize)
{
    HWND bar = app_statusbar();
    SetWindowPos(wnd_, nullptr, 0, 0, 1100, 700, SWP_NOZORDER | SWP_NOMOVE);
    RECT client, r;
    GetClientRect(wnd_, &client);
    GetWindowRect(bar, &r);
    // Turns the rectangle from screen to client coordinates, its two corners passed as two points,
    // to compare it with the client area.
    MapWindowPoints(nullptr, wnd_, reinterpret_cast<POINT*>(&r), 2);
    const int h = sbar_height(bar);
    EXPECT_EQ(r.left, 0);
    // The bar ends 2 above the client bottom: with a bottom of 640 and a height of 20 its top is
    // at 618, and the check box, 4 lower, at 622.
    EXPECT_EQ(r.top, client.bottom - h - 2);
    EXPECT_EQ(r.right, client.right - 1);
    RECT check;
    GetWindowRect(GetDlgItem(wnd_, SBAR_ONLINE_CHECK_ID), &check);
    MapWindowPoints(nullptr, wnd_, reinterpret_cast<POINT*>(&check), 2);
    EXPECT_EQ(check.left, 5);
    EXPECT_EQ(check.top, r.top + 4);
}

// The order list's buttons in the program's own language and fonts: each
// text, wrapped at its blanks and line breaks as a multi-line button wraps
// it, fits inside the button's frame.
TEST_F(ShellMenusTest, OrderListButtonsShowTheirWholeTexts)
{
    ASSERT_NE(app_gui_font(), nullptr) << "the program's fonts are made at start-up";
    ordlist_set_origin(0, 0);
    ASSERT_NE(ordlist_create(wnd_, 640, 360), nullptr);
    // The frame on both sides plus 2 spare: an edge of 2 gives 6, taken off the width and the
    // height alike.
    const int edge = 2 * GetSystemMetrics(SM_CXEDGE) + 2;
    for (int id = 401; id <= 404; ++id) {
        HWND button = GetDlgItem(wnd_, id);
        ASSERT_NE(button, nullptr) << id;
        wchar_t text[40] = L"";
        GetWindowTextW(button, text, 40);
        RECT client{};
        GetClientRect(button, &client);
        HDC dc = GetDC(button);
        // A fresh device context holds the system font, so the button's own font is selected, or
        // the measured size would not be that of the text shown.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(button, WM_GETFONT, 0, 0)));
        // Only the width is given. DT_CALCRECT with DT_WORDBREAK draws nothing, extends the bottom
        // to the lines needed, and widens the right side only for a word that does not fit, which
        // is what the two checks rely on.
        RECT needed = {0, 0, client.right - edge, 0};
        DrawTextW(dc, text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        SelectObject(dc, old);
        ReleaseDC(button, dc);
        EXPECT_LE(needed.right, client.right - edge) << id << ": a word wider than the button";
        EXPECT_LE(needed.bottom, client.bottom - edge) << id << ": more lines than the button holds";
    }
    ordlist_destroy();
}
