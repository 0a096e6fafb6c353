// The main window in the test process: started as the program starts it (on
// the sample data of bin/), then driven by messages. The parts of the
// program still to come are provisional entries that count their calls, so
// the tests see which owner each command reached.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app_mainwnd.h"
#include "app_inet.h"
#include "app_menus.h"
#include "app_provisional.h"
#include "app_layout.h"
#include "app_settings.h"
#include "engview_rows.h"
#include "engview_shell.h"
#include "engview_view.h"
#include "app_startup.h"
#include "app_statusbar.h"
#include "app_util.h"
#include "docs_attach.h"
#include "downloads/qa_netsettings.h"
#include "language/qlg_database.h"
#include "ord_document.h"
#include "ord_list.h"
#include "ord_list_ops.h"
#include "ord_row.h"
#include "psel_product.h"
#include "http_standin.h"
#include "modal_ui_harness.h"
#include "psel_state.h"
#include "shell_test_support.h"
#include "tav_test_support.h"
#include "webwnd.h"
#include "webwnd_test_support.h"
#include "window_image.h"

namespace {

using shelltest::pumpMessages;

// The command tail refreshes the status bar and the menus: a stale part
// text and a stale zoom check mark show whether it ran.
void markStale(HWND wnd)
{
    sbar_set_part_text(app_statusbar(), 3, L"stale");
    // The item to check must not be the one that belongs to the current zoom, or the mark would
    // look right without a refresh. So 180 is taken, or 181 when 180 is the current one.
    const UINT wrong = app_zoom_to_command(app_settings().zoom) == 180 ? 181 : 180;
    CheckMenuItem(GetMenu(wnd), wrong, MF_BYCOMMAND | MF_CHECKED);
}

bool statusRefreshed()
{
    return std::wstring(sbar_part_text(app_statusbar(), 3)) != L"stale";
}

// Looks for a check mark on a zoom item other than the current one. GetMenuState gives all bits
// set for an item that does not exist, so a missing zoom item counts as not refreshed too.
bool menusRefreshed(HWND wnd)
{
    for (UINT c = 180; c <= 185; ++c)
        if (static_cast<int>(c) != app_zoom_to_command(app_settings().zoom) &&
            (GetMenuState(GetMenu(wnd), c, MF_BYCOMMAND) & MF_CHECKED))
            return false;
    return true;
}

// The boxes and dialogs answered while the product search ran.
const tavtest::ModalUiHarness*& searchHarness()
{
    // Handing out a reference to the pointer lets SearchBoxes set and clear it. It is null while
    // no SearchBoxes lives, and boxesWith then counts 0.
    static const tavtest::ModalUiHarness* harness = nullptr;
    return harness;
}

// Counts the recorded boxes whose caption and text both contain the given parts. The parts are
// searched for, not compared whole, so a part without characters fits any box.
int boxesWith(const wchar_t* caption, const wchar_t* text)
{
    int n = 0;
    if (const tavtest::ModalUiHarness* h = searchHarness())
        for (const tavtest::ModalSeen& seen : h->seen())
            n += seen.caption.find(caption) != std::wstring::npos && seen.text.find(text) != std::wstring::npos;
    return n;
}

// How often an entry was reached: the hand-over by the update manager's
// launches through the shell; the start-up update check by the connection
// tests it makes first (the seam counts them); the product search by what
// it showed (its search text, the Find dialog, "Product not found" for a
// text the sample catalogue lacks, the list selection it read); the others
// by their provisional counts. The document commands by what they did: a
// new document has a new identity; Open, Merge and Save by their file
// dialogs (answered Cancel); the save prompt by its question; an opened
// file by the document's file name.
int g_connectionTests = 0;
// The answer countConnectionTests gives to the connection question; the command line test sets it
// for each row.
BOOL g_online = FALSE;
// Stands in for the connection test through inet_set_connection_seams. It reports a LAN whatever
// the answer is, and its count is how reached() recognises the start-up update check.
BOOL countConnectionTests(DWORD* flags)
{
    ++g_connectionTests;
    *flags = INTERNET_CONNECTION_LAN;
    return g_online;
}

// Holds the document identity from before a command. It has to be set ahead of the command, since
// reached("ord_cmd_new") compares the document with it afterwards.
std::string& identityBefore()
{
    static std::string identity;
    return identity;
}

// Several branches answer 1 or 0 from the state left behind and do not count calls, so two runs of
// the same command would still read as 1. The state they look at must be reset before each
// command.
int reached(const char* entry)
{
    const std::string name = entry;
    if (name.compare(0, 4, "web:") == 0) {
        // The web window's commands reach its browser control: count them in its call log.
        const std::string calls = webwnd_calls();
        // The part after "web:" is compared with the start of each logged line, so "web:zoom "
        // counts zoom calls with whatever value follows.
        int n = 0;
        std::istringstream lines(calls);
        for (std::string line; std::getline(lines, line);)
            n += line.compare(0, name.size() - 4, name, 4, std::string::npos) == 0 ? 1 : 0;
        return n;
    }
    if (name == "ord_cmd_new")
        return identityBefore() != ord_document()->header.identity ? 1 : 0;
    if (name == "ord_cmd_open" || name == "ord_merge_file")
        return boxesWith(L"Select Quotation File", L"");
    if (name == "ord_cmd_save" || name == "ord_cmd_save(new name)")
        return boxesWith(L"Quotation File Name", L"");
    if (name == "ord_ask_save_changes(exit)")
        return boxesWith(L"", L"Current project is modified");
    // A file name in the document shows that a path was opened. It stays there until a new
    // document is made, so a test that repeats this check calls ord_new first.
    if (name == "ord_cmd_open(path)")
        return ord_document()->filename[0] != '\0' ? 1 : 0;
    if (name == "upd_startup_check")
        return g_connectionTests > 0 ? 1 : 0;
    // The search text outlives a command, so it must be emptied before the step whose effect is to
    // be seen.
    if (name == "psel_set_search_text")
        return psel_search_text()[0] != L'\0' ? 1 : 0;
    if (name == "psel_find_product(dialog)")
        return boxesWith(L"Find", L"");
    if (name == "psel_find_product")
        return boxesWith(L"", L"Product not found");
    if (name == "file not found")
        return boxesWith(L"", L"File not found\r\n");
    // The clipboard gets the word in small letters while the box is expected to show it in
    // capitals.
    if (name == "psel_find_from_clipboard")
        return boxesWith(L"", L"CLIPBOARDPROBE");
    // The test sets the selection to 3 before the command; -1 afterwards shows that the
    // notification read the list, which had no row selected.
    if (name == "psel_list_notify")
        return psel_state().selected == -1 ? 1 : 0;
    // Names without a branch of their own end here, so a misspelt name is looked up among the
    // provisional counts.
    if (name != "upd_start_manager")
        return app_provisional_count(entry);
    int launches = 0;
    // "\\Ruvex.exe" is 10 characters long with its backslash. The size is tested first because a
    // shorter file name would make the unsigned subtraction wrap around and compare throw.
    for (const auto& call : shelltest::ShellRecorder::calls())
        launches += call.file.size() >= 10 && call.file.compare(call.file.size() - 10, 10, "\\Ruvex.exe") == 0;
    return launches;
}

bool copySampleQuotation(const std::string& to)
{
    const std::string sample = shelltest::narrow(tavtest::binPath()) + "\\data\\SAMPLE.TAV";
    // FALSE lets the copy replace a file that is already there, so a path can be used again.
    return CopyFileA(sample.c_str(), to.c_str(), FALSE) != 0;
}

// Returns without a message when the clipboard cannot be opened; its old contents then stay, and
// the test that relies on the text fails later.
void putClipboardText(const char* text)
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    const size_t n = std::strlen(text) + 1;
    // SetClipboardData wants a movable block, and the size includes the terminator that CF_TEXT
    // needs. Once the clipboard has taken the block it belongs to the system, so it is not freed
    // here.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n)) {
        std::memcpy(GlobalLock(block), text, n);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
}

// While it lives, the product search's boxes are answered and recorded.
class SearchBoxes {
public:
    // The address of the member is published for boxesWith, so objects of this class must not
    // overlap: a second one would replace the pointer, and the first to go would clear it for
    // both.
    explicit SearchBoxes(std::vector<int> answers = {}) : harness_(std::move(answers)) { searchHarness() = &harness_; }
    // The pointer is cleared before the harness itself is destroyed, as members go after the
    // destructor body, so boxesWith does not meet a dead object.
    ~SearchBoxes() { searchHarness() = nullptr; }
    SearchBoxes(const SearchBoxes&) = delete;
    SearchBoxes& operator=(const SearchBoxes&) = delete;

private:
    tavtest::ModalUiHarness harness_;
};

// Each test gets a freshly started program, brought to the first tab and with its counts cleared.
// GoogleTest builds a new fixture object per test, but the document, settings and tab state are
// reached through global functions, so tests that change them often put them back.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wnd_ = shelltest::startProgram();
        ASSERT_NE(wnd_, nullptr);
        // app_view_switch goes by the requested tab, so reqtab has to be set before the call.
        app_tab_state().reqtab = 0;
        app_view_switch(wnd_);
        pumpMessages();
        // Cleared last, after the messages of starting and switching have run, so that the counts
        // belong to the test alone.
        app_provisional_reset();
    }
    // GoogleTest calls this even when SetUp failed or when the test has already destroyed the
    // window, so stopProgram may be handed a null or dead handle.
    void TearDown() override { shelltest::stopProgram(wnd_); }
    // Sent, not posted: the handler has finished when this returns. What the handler itself posts
    // still needs pumpMessages.
    void command(int cmd, int notify = 0) { SendMessageW(wnd_, WM_COMMAND, MAKEWPARAM(cmd, notify), 0); }
    HWND wnd_ = nullptr;
    shelltest::ShellRecorder shell_;
};

struct DispatchCase {
    int command;
    int notify;
    const char* owner;  // the entry the command must reach once; null: a built entry, tested with its view
    // Whether the command ends in the common tail, which is seen by the refreshed status bar. The
    // zoom commands and those from 700 on are among those without it.
    bool tail;
};

// A row with a null owner still checks the tail, the read nesting and the survival of the window.
// Commands that open something modal also need an answer in the test's loop below, or the test
// would wait there.
const DispatchCase kDispatch[] = {
    {110, 0, "ord_cmd_new", true},
    {111, 0, "ord_cmd_new", true},
    {112, 0, "ord_cmd_open", true},
    {113, 0, "ord_cmd_save", true},
    {114, 0, "ord_cmd_save(new name)", true},
    {116, 0, "web:print 1", true},
    {118, 0, nullptr, true},
    {122, 0, "web:copy", true},
    {123, 0, "web:selectAll", true},
    {126, 0, "ord_merge_file", true},
    {128, 0, nullptr, true},
    {132, 0, nullptr, true},
    {151, 0, "upd_start_manager", true},
    {155, 0, nullptr, true},
    {180, 0, "web:zoom ", false},
    {185, 0, "web:zoom ", false},
    {502, 1, "psel_list_notify", true},
    {502, 2, nullptr, true},
    {510, 0, "psel_find_product(dialog)", true},
    {521, 0, nullptr, true},
    {530, 1, nullptr, false},
    {534, 1, nullptr, false},
    {540, 0, nullptr, false},
    {544, 0, nullptr, false},
    {581, 0, nullptr, true},
    {582, 0, nullptr, true},
    {583, 0, nullptr, true},
    {586, 0, nullptr, true},
    {602, 0, nullptr, true},
    {603, 0, nullptr, true},
    {604, 0, nullptr, true},
    {607, 0, nullptr, true},
    {605, 0, nullptr, true},
    {606, 0, nullptr, true},
    {700, 0, nullptr, false},
    {729, 0, nullptr, false},
    {731, 0, nullptr, false},
    {760, 0, nullptr, false},
    {31001, 0, "psel_find_from_clipboard", true},
    {31002, 0, nullptr, true},
    {199, 0, "ord_ask_save_changes(exit)", true},
};

namespace {

// Closes a popup menu tracked meanwhile.
void CALLBACK endMenu(HWND, UINT, UINT_PTR, DWORD)
{
    // A tracked popup runs its own message loop, which also dispatches timer messages; that is how
    // this callback gets its turn while TrackPopupMenu-style tracking holds the thread.
    EndMenu();
}

} // namespace

TEST_F(MainWindowTest, EveryCommandReachesItsOwnerOnceAndRaisesTheReadNesting)
{
    // Closing is refused here (Cancel to the save question of a modified
    // document) so that command 199 leaves the window.
    putClipboardText("clipboardprobe");
    for (const DispatchCase& c : kDispatch) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " notification " << c.notify);
        SearchBoxes boxes;
        // Any value but -1 would do: it lets reached("psel_list_notify") see the change.
        psel_state().selected = 3;
        app_provisional_reset();
        webwnd_clear_calls();
        shelltest::ShellRecorder::clear();
        // Command 199 alone gets a modified document, because the save question it must reach
        // depends on that. The others get a new one, so no earlier row's state carries over.
        ord_document()->state = static_cast<int16_t>(c.command == 199 ? ORD_STATE_MODIFIED : ORD_STATE_NEW);
        identityBefore() = ord_document()->header.identity;
        // Read anew for each row, since the depth is expected to be one higher after every command
        // and so climbs through the table.
        const int depth = app_textdb_depth();
        markStale(wnd_);
        // The commands counted in the browser's call log need a web window, and an earlier row may
        // have switched to a view without one.
        if (c.owner && std::string(c.owner).compare(0, 4, "web:") == 0 && !webwnd_exists()) {
            webwnd_create(wnd_, 0, 0, 100, 100);
        }
        if (c.command == 118 || c.command == 132 || c.command == 155) {
            // The beam list, the document source and the HTML download
            // open their dialogs; they are cancelled.
            tavtest::ModalUiHarness cancelDialog({IDCANCEL});
            command(c.command, c.notify);
        } else if (c.command == 586) {
            // The export popup is closed without a choice.
            const UINT_PTR timer = SetTimer(nullptr, 0, 300, endMenu);
            command(c.command, c.notify);
            KillTimer(nullptr, timer);
        } else if ((c.command >= 603 && c.command <= 607) || c.command == 116) {
            // The export drivers without a product say why they refuse, and
            // the page print says when there is no printer.
            tavtest::ModalUiHarness answer({IDOK});
            command(c.command, c.notify);
        } else {
            command(c.command, c.notify);
        }
        if (c.owner) {
            EXPECT_EQ(reached(c.owner), 1);
        }
        EXPECT_EQ(statusRefreshed(), c.tail);
        EXPECT_EQ(app_textdb_depth(), depth + 1);
        EXPECT_EQ(qlg_is_quickread(), 1);
        EXPECT_EQ(zud_is_quickread(), 1);
        // An assertion that ends the test: with the window gone, the remaining rows would send
        // their commands to a dead handle.
        ASSERT_TRUE(IsWindow(wnd_));
    }
    ord_document()->state = ORD_STATE_NEW;
    // Command 521 in the table switched offline mode on once; the setting is put back here.
    app_settings().offlinemode = 0;
}

TEST_F(MainWindowTest, OnlineSwitchGivesTavApiTheSourceAndTheProductService)
{
    // Copied into a string before the host is replaced, so that it can be restored at the end.
    const std::string savedHost = docs_web_host();
    docs_set_web_host("https://maker.example");
    app_settings().offlinemode = 0;
    // Starting from 0, the first press of the switch gives 1 and the second gives 0 again. The
    // thumbnail address must come out the same in both states.
    const uint16_t expected[] = {1, 0};
    for (uint16_t offline : expected) {
        SCOPED_TRACE(testing::Message() << "switched to offline " << offline);
        command(521);
        EXPECT_EQ(app_settings().offlinemode, offline);
        EXPECT_EQ(qa_is_net_offline(), offline);
        char thumbnail[600] = "";
        qa_web_page_thumbnail_URL("ZX-100", thumbnail);
        EXPECT_STREQ(thumbnail, "https://maker.example/wp-json/tav/v1/product/ZX-100/thumbnail");
    }
    docs_set_web_host(savedHost.c_str());
    qa_set_net_download_info(0, "", "", "", "");
}

TEST_F(MainWindowTest, NewsCommandOpensTheNewsChannelThroughTheShell)
{
    shelltest::ShellRecorder shell;
    app_copy_text(app_settings().newschannel, APP_PATH_SIZE, "https://news.example/tav");
    // The stale texts are set just before the command, so the check at the end proves that the
    // tail ran for this command.
    markStale(wnd_);
    command(153);
    // Asserted, not merely expected, because the next line reads the first element.
    ASSERT_EQ(shelltest::ShellRecorder::calls().size(), 1u);
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].file, "https://news.example/tav");
    EXPECT_TRUE(statusRefreshed());
}

TEST_F(MainWindowTest, CommandsWithoutHandlerRunOnlyTheTail)
{
    app_tab_state().reqtab = 2;
    app_view_switch(wnd_);
    ASSERT_NE(ordlist_window(), nullptr);
    for (int cmd : {115, 120, 127, 152, 119, 150}) {
        // Without focus beforehand, finding it on the order list afterwards can only come from the
        // command that was just sent.
        SetFocus(nullptr);
        markStale(wnd_);
        command(cmd);
        EXPECT_TRUE(menusRefreshed(wnd_)) << cmd;
        EXPECT_TRUE(statusRefreshed()) << cmd;
        EXPECT_EQ(GetFocus(), ordlist_window()) << "the tail gives the order list the focus " << cmd;
    }
}

TEST_F(MainWindowTest, ButtonCommandsReachTheOrderList)
{
    ord_document()->header.projectinfo[0] = L'\0';
    for (int cmd : {401, 410}) {
        tavtest::ModalUiHarness harness({IDOK});
        // The text is typed into field 191 when the dialog shows, ahead of the OK answer, so that
        // the command has something to take over.
        harness.setOnShow([](HWND dialog) { SetDlgItemTextW(dialog, 191, L"Site B"); });
        markStale(wnd_);
        command(cmd);
        EXPECT_TRUE(statusRefreshed()) << cmd;
        // 401 opens one dialog and 410 opens none, although both run the tail.
        EXPECT_EQ(harness.seen().size(), cmd == 401 ? 1u : 0u) << "401 is the project information";
    }
    EXPECT_EQ(std::wstring(ord_document()->header.projectinfo), L"Site B");
    EXPECT_EQ(ord_document()->state, ORD_STATE_MODIFIED);
    ord_document()->state = ORD_STATE_NEW;
}

TEST_F(MainWindowTest, NotificationsOtherThanTheMarkedOnesAreIgnored)
{
    // The codes are the reverse of those in kDispatch: 530 is handled there with notification 1
    // and 540 with 0, so here they get 0 and 1.
    tavtest::ModalUiHarness harness;
    command(401, 1);
    command(530, 0);
    command(540, 1);
    EXPECT_TRUE(harness.seen().empty()) << "no project information dialog";
    EXPECT_EQ(app_provisional_count("psel_param_selected"), 0);
}

TEST_F(MainWindowTest, LockedSharedDocumentRefusesNewAndClose)
{
    ord_documenttype* doc = ord_document();
    ord_rowtype row;
    ord_row_init(&row);
    row.id = ord_new_row_id(doc);
    std::strcpy(row.code[0], "PRODUCT");
    ASSERT_EQ(ord_cur_append_row(doc, &row), 0);
    ord_row_release(&row);
    uint8_t selected = 1;
    // One copied row and one document row are set up first, because an unwanted new document would
    // show in either of them.
    ASSERT_EQ(ordlist_copy_rows(doc, &selected, 1), 1);
    const std::string identity = doc->header.identity;
    doc->sharedlock = 1;
    // One OK for each of the two commands, which are both expected to bring up the message about
    // the lock.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    markStale(wnd_);
    command(110);
    EXPECT_TRUE(statusRefreshed());
    markStale(wnd_);
    command(111);
    // Unlocked before the checks: a failing assertion leaves the test at once, and the document
    // would otherwise go into the clean-up still locked.
    ord_document()->sharedlock = 0;
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Shared document must be unlocked first");
    EXPECT_EQ(identity, doc->header.identity) << "no new document";
    EXPECT_EQ(ordlist_buffer_count(), 1) << "the copy buffer stays";
    EXPECT_EQ(doc->cur.rows.count, 1);
    EXPECT_TRUE(statusRefreshed());
}

TEST_F(MainWindowTest, NewDocumentShowsTheSelectedProducts)
{
    // A row copied in the engineer view: the new document empties its buffer.
    ord_rowtype row;
    ord_row_init(&row);
    std::strcpy(row.code[0], "JEN/A-125-2400");
    row.kind = ORD_ROW_PRODUCT;
    row.id = ord_new_row_id(ord_document());
    ASSERT_EQ(ord_cur_append_row(ord_document(), &row), 0);
    ord_row_release(&row);
    std::vector<engview_rowtype> rows(1);
    engview_row_clear(&rows[0]);
    // The record carries the id of the document's first row, which ties the engineer view's row to
    // the one just appended.
    rows[0].identity = ord_document()->cur.rows.count > 0 ? ord_pos_rows(&ord_document()->cur)[0].id : 0;
    const engview_targettype target = {wnd_, &rows, ENGVIEW_BEAMS, &engview().columns(), ord_document()};
    engview_selectiontype sel;
    sel.records = {0};
    ASSERT_EQ(engview_copy(target, sel), 0);
    // A count of 1 is required here, or the 0 at the end would prove nothing.
    ASSERT_EQ(engview_copied_rows(), 1);
    const std::string identity = ord_document()->header.identity;
    // Three effects are expected from the one command: a new identity, the tab of the selected
    // products, and an empty copy buffer in the engineer view.
    command(111);
    EXPECT_NE(identity, ord_document()->header.identity);
    EXPECT_EQ(app_tab_state().curtab, 2);
    EXPECT_EQ(engview_copied_rows(), 0);
}

TEST_F(MainWindowTest, ConfirmedDataSourceStoresTheProfileAndGoesToTheFirstTab)
{
    // Tab 2 is shown first, so that the return to tab 0 is a visible result of the command.
    app_tab_state().reqtab = 2;
    app_view_switch(wnd_);
    // The first argument is 1 while the model is loaded and 0 again afterwards, so the command
    // itself starts from the same setting as in the other tests.
    qa_set_net_download_info(1, "", "", "", "");
    ASSERT_EQ(psel_load_model("arvela_adevice_jen.qmd", '\0'), 0);
    qa_set_net_download_info(0, "", "", "", "");
    tavtest::ModalUiHarness confirm({IDOK});
    command(132);
    EXPECT_EQ(psel_product().model, nullptr) << "the loaded model is released";
    EXPECT_EQ(app_tab_state().curtab, 0);
    // Only the presence of the value is checked, as a sign that the profile was written.
    EXPECT_EQ(shelltest::regQuery("userProfile").count("offlineMode"), 1u);
}

TEST_F(MainWindowTest, OnlineCheckBoxTogglesAndStoresOfflineMode)
{
    ASSERT_EQ(app_settings().offlinemode, 0);
    command(521);
    EXPECT_EQ(app_settings().offlinemode, 1);
    EXPECT_EQ(shelltest::regQuery("userProfile").at("offlineMode"), "1");
    HDC dc = GetDC(wnd_);
    // The handler answers with a brush and sets the text colour in the device context it was
    // given, so the colour is read back from dc. The message goes out once in each state, with the
    // same context.
    EXPECT_EQ(SendMessageW(wnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0)) << "offline shows red";
    command(521);
    EXPECT_EQ(app_settings().offlinemode, 0);
    SendMessageW(wnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    // A context from GetDC has to be given back; it is kept until both colours have been read.
    ReleaseDC(wnd_, dc);
    EXPECT_EQ(shelltest::regQuery("userProfile").at("offlineMode"), "0");
}

TEST_F(MainWindowTest, DueReminderPostsTheUpdateCommand)
{
    // The installation's version.dat names a last update more than five
    // days ago; nextDate is past.
    shelltest::setRegistryValues("updateProfile", {{"status", "1"}, {"daysBetween", "5"}, {"nextDate", "01.01.2020"}});
    tavtest::ModalUiHarness harness({IDYES});
    command(154);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Last update day was 01.12.2026"), std::wstring::npos);
    // The Yes answer posts the update command instead of running it, so nothing has started until
    // the messages are pumped; after that exactly one launch is expected.
    EXPECT_EQ(reached("upd_start_manager"), 0);
    pumpMessages();
    EXPECT_EQ(reached("upd_start_manager"), 1);
    EXPECT_NE(shelltest::regQuery("updateProfile").at("nextDate"), "01.01.2020") << "the next reminder moved on";
}

TEST_F(MainWindowTest, ReminderNotDueOrAnsweredNoStartsNothing)
{
    // Status 0 turns the reminder off although its date is past: no box appears. After status 1
    // the same command asks once, and the No answer must not post anything.
    shelltest::setRegistryValues("updateProfile", {{"status", "0"}, {"daysBetween", "5"}, {"nextDate", "01.01.2020"}});
    tavtest::ModalUiHarness harness({IDNO});
    command(154);
    pumpMessages();
    EXPECT_TRUE(harness.seen().empty());
    shelltest::setRegistryValues("updateProfile", {{"status", "1"}});
    command(154);
    pumpMessages();
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(reached("upd_start_manager"), 0);
}

TEST_F(MainWindowTest, ZoomCommandSetsTheZoom)
{
    // The last of the three commands brings the zoom back to 100, so the setting is not left
    // changed.
    command(185);
    EXPECT_EQ(app_settings().zoom, 200);
    command(181);
    EXPECT_EQ(app_settings().zoom, 75);
    command(182);
    EXPECT_EQ(app_settings().zoom, 100);
}

TEST_F(MainWindowTest, StartUpCommandsActOnlyFromThePrivateMessage)
{
    tavtest::TempDir dir;
    const std::string quote = shelltest::narrow(dir.file(L"Q.TAV"));
    ASSERT_TRUE(copySampleQuotation(quote));
    app_copy_text(app_settings().cmdarg, APP_CMDLINE_SIZE, quote.c_str());

    SearchBoxes boxes;
    psel_set_search_text("NOSUCHPRODUCT");
    // As plain WM_COMMAND messages the two start-up commands must have no effect: no search, no
    // opened file, and the stored argument untouched.
    command(APP_CMD_SEARCH);
    command(APP_CMD_OPEN_ARGUMENT);
    EXPECT_EQ(reached("psel_find_product"), 0);
    EXPECT_EQ(reached("ord_cmd_open(path)"), 0);
    EXPECT_STREQ(app_settings().cmdarg, quote.c_str());

    // The same two ids, now as wParam of the registered start-up message, do their work. The
    // search comes first, while its text is still the one that finds no product.
    SendMessageW(wnd_, app_startup_message(), APP_CMD_SEARCH, 0);
    SendMessageW(wnd_, app_startup_message(), APP_CMD_OPEN_ARGUMENT, 0);
    EXPECT_EQ(reached("psel_find_product"), 1);
    EXPECT_STREQ(ord_document()->filename, quote.c_str());
    EXPECT_STREQ(app_settings().cmdarg, "") << "601 clears the argument";
    EXPECT_EQ(RegisterWindowMessageW(L"TAVDESIGN"), RegisterWindowMessageW(L"TAVDESIGN"));
    // The message must not be the one registered under the plain name TAVDESIGN, since
    // RegisterWindowMessageW gives the same number to whoever asks for the same name.
    EXPECT_NE(app_startup_message(), RegisterWindowMessageW(L"TAVDESIGN"));
}

TEST_F(MainWindowTest, OpenedCommandLineFileShowsTheSelectedProducts)
{
    tavtest::TempDir dir;
    const std::string quote = shelltest::narrow(dir.file(L"Q.TAV"));
    ASSERT_TRUE(copySampleQuotation(quote));
    app_copy_text(app_settings().cmdarg, APP_CMDLINE_SIZE, quote.c_str());
    SendMessageW(wnd_, app_startup_message(), APP_CMD_OPEN_ARGUMENT, 0);
    // Opening a file moves on from the first tab, where SetUp left the window, to tab 2 with the
    // selected products.
    EXPECT_EQ(app_tab_state().curtab, 2);
    EXPECT_EQ(app_tab_state().viewkind, APP_VIEW_SELECTED);
}

// startupCheckResult 1 lets the connection test report that it is online. Each name in reached
// must count exactly 1 and each in notReached exactly 0; entries in neither list are not checked.
struct CommandLineCase {
    const char* name;
    std::string line;          // {Q} becomes the quotation path
    bool createFile;
    int startupCheckResult;
    std::vector<const char*> reached;
    std::vector<const char*> notReached;
};

TEST_F(MainWindowTest, CommandLineTable)
{
    tavtest::TempDir dir;
    const std::string quote = shelltest::narrow(dir.file(L"My Quote 1.tav"));
    // An update is due when the server answers with a newer version.
    tavtest::HttpStandin server;
    // The version is far above any installed one, so the check finds an update as soon as the
    // connection test succeeds.
    server.addFile("/upd/internet/version/tools.txt", "[TAV]\r\ncurrentVersion=9999.99.99\r\n");
    app_settingstype& s = app_settings();
    const std::string parent = s.parentfolder;
    // The program folder is pointed at the temporary directory, where the INI file written below
    // names the local server. The old folder was copied first and is restored at the end.
    app_copy_text(s.parentfolder, APP_PROGRAM_FOLDER_SIZE, shelltest::narrow(dir.path()).c_str());
    CreateDirectoryW(dir.file(L"INTERNET").c_str(), nullptr);
    shelltest::writeText(shelltest::narrow(dir.file(L"INTERNET\\Ruvex.INI")),
                         "[SETTINGS]\r\nUrlPath=" + server.url("/upd") + "\r\n");
    inet_set_connection_seams(countConnectionTests, nullptr);
    // Told apart here: a path is opened whether quoted or not, RunUpdate counts only in this
    // spelling, and a line of blanks and a lone quote is taken as no argument. A line of 300
    // characters starts nothing, not even the update check.
    const CommandLineCase cases[] = {
        {"existing quoted path with blanks", "\"{Q}\"", true, 0, {"ord_cmd_open(path)"},
         {"psel_set_search_text", "upd_startup_check"}},
        {"existing unquoted path", "{Q}  ", true, 0, {"ord_cmd_open(path)"}, {"psel_set_search_text"}},
        {"missing file", "\"{Q}\"", false, 0, {"file not found"},
         {"ord_cmd_open(path)", "upd_startup_check", "psel_set_search_text", "psel_find_product"}},
        {"RunUpdate", "RunUpdate", false, 0, {"upd_start_manager"},
         {"psel_set_search_text", "psel_find_product", "upd_startup_check"}},
        {"runupdate is a search text", "runupdate", false, 0, {"psel_set_search_text", "psel_find_product"},
         {"upd_start_manager"}},
        {"no argument", "", false, 0, {"upd_startup_check"}, {"psel_set_search_text", "upd_start_manager"}},
        {"no argument and an update due", "  \"", false, 1, {"upd_startup_check", "upd_start_manager"}, {}},
        {"over 299 characters", std::string(300, 'a'), false, 1, {},
         {"psel_set_search_text", "psel_find_product", "ord_cmd_open(path)", "upd_startup_check"}},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier row may have left the quotation behind; without deleting it, the row for the
        // missing file would find one.
        DeleteFileA(quote.c_str());
        if (c.createFile)
            ASSERT_TRUE(copySampleQuotation(quote));
        // Gives the document an empty file name again, which reached("ord_cmd_open(path)") depends
        // on.
        ord_new(ord_document());
        std::string line = c.line;
        if (size_t at = line.find("{Q}"); at != std::string::npos)
            line.replace(at, 3, quote);
        // OK answers the update reminder's question as well.
        SearchBoxes boxes({IDOK});
        // From here on everything that reached() looks at is reset: the search text, the
        // provisional counts, the recorded launches and the connection count.
        psel_set_search_text("");
        app_provisional_reset();
        shelltest::ShellRecorder::clear();
        g_connectionTests = 0;
        g_online = c.startupCheckResult == 1;
        app_settings().runupdate = 0;
        app_parse_cmdline(line.c_str());
        // The line must have been parsed before this call, which acts on the result. The pump
        // after it lets posted commands run before anything is counted.
        app_startup_commands(wnd_);
        pumpMessages();
        shelltest::clearProgramBranch();
        for (const char* entry : c.reached)
            EXPECT_EQ(reached(entry), 1) << entry;
        for (const char* entry : c.notReached)
            EXPECT_EQ(reached(entry), 0) << entry;
        // The missing file is named as it was given, not in capitals.
        if (!c.createFile && line.find(quote) != std::string::npos) {
            const std::wstring said = L"File not found\r\n" + std::wstring(quote.begin(), quote.end());
            EXPECT_EQ(boxesWith(L"", said.c_str()), 1);
        }
        EXPECT_EQ(app_settings().runupdate, c.line == "RunUpdate" ? 1 : 0);
    }
    // The null pointers take out countConnectionTests, so later tests do not go through it.
    inet_set_connection_seams(nullptr, nullptr);
    // The file goes first, because RemoveDirectoryW removes only an empty directory.
    DeleteFileW(dir.file(L"INTERNET\\Ruvex.INI").c_str());
    RemoveDirectoryW(dir.file(L"INTERNET").c_str());
    app_copy_text(s.parentfolder, APP_PROGRAM_FOLDER_SIZE, parent.c_str());
}

TEST_F(MainWindowTest, CloseAndLogOffHonourTheSavePrompt)
{
    ord_document()->state = ORD_STATE_MODIFIED;
    {
        // Two Cancel answers, one for the log-off question and one for the close. The block ends
        // the harness before the second half, where a saved document must pass without a question.
        tavtest::ModalUiHarness harness({IDCANCEL, IDCANCEL});
        EXPECT_EQ(SendMessageW(wnd_, WM_QUERYENDSESSION, 0, 0), FALSE);
        SendMessageW(wnd_, WM_CLOSE, 0, 0);
        EXPECT_EQ(harness.seen().size(), 2u);
    }
    EXPECT_TRUE(IsWindow(wnd_));
    EXPECT_TRUE(webwnd_exists());

    ord_document()->state = ORD_STATE_SAVED;
    EXPECT_EQ(SendMessageW(wnd_, WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(wnd_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(wnd_));
    EXPECT_FALSE(webwnd_exists());
    MSG msg;
    // PM_REMOVE also takes the quit message out of the queue, where it would otherwise end a
    // message loop that runs later in this process.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "destroying posts the quit message";
}

TEST_F(MainWindowTest, ExitCommandDestroysTheWindowWhenThePromptSaysGoOn)
{
    ASSERT_TRUE(webwnd_exists());
    // A value other than 100 is needed, or the reset on closing could not be seen.
    app_settings().zoom = 150;
    command(199);
    EXPECT_FALSE(IsWindow(wnd_));
    EXPECT_FALSE(webwnd_exists());
    EXPECT_EQ(app_settings().zoom, 100) << "closing the web window resets the zoom";
}

TEST_F(MainWindowTest, MinimumTrackingWidthIsTheTabBarWidth)
{
    int16_t bx, by;
    app_base_units(&bx, &by);
    MINMAXINFO info = {};
    // The record starts zeroed, so the two minimum sizes compared below can only come from the
    // window's answer.
    SendMessageW(wnd_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Seven tabs of 15 base units with gaps of 4 from x = 4, three gaps,
    // the side column gap and a side tab of 18 base units.
    EXPECT_EQ(info.ptMinTrackSize.x, 4 + 6 * (15 * bx + 4) + 15 * bx + 12 + 3 + 18 * bx);
    const app_layouttype& l = app_layout_record();
    EXPECT_EQ(l.statusheight, sbar_height(app_statusbar()));
    // The minimum height goes down to the bottom of the side tab at index 15, then adds 40 pixels
    // and the status bar, so that tab fits into the smallest window.
    EXPECT_EQ(info.ptMinTrackSize.y, l.sidetaby[15] + l.sidetabheight + 2 * (4 + 16) + l.statusheight);
    RECT r;
    GetWindowRect(wnd_, &r);
    EXPECT_GE(r.right - r.left, info.ptMinTrackSize.x) << "the window was widened to the tab bar";
}

// The web window's rectangle is compared with the view rectangle of the layout record, edge by
// edge, so both must use the same coordinates.
TEST_F(MainWindowTest, WebWindowStandsInTheViewArea)
{
    const app_layouttype& l = app_layout_record();
    const RECT r = webwnd_rect();
    EXPECT_EQ(r.left, l.view.x);
    EXPECT_EQ(r.top, l.view.y);
    EXPECT_EQ(r.right - r.left, l.view.cx);
    EXPECT_EQ(r.bottom - r.top, l.view.cy);
    EXPECT_NE(GetDlgItem(wnd_, WEBWND_ID), nullptr);
}

TEST_F(MainWindowTest, SetModifiedMarksTheDocumentAndRefreshesTheMenus)
{
    ord_documenttype* doc = ord_document();
    // State and flags are given values that differ from the expected ones, and the menu is updated
    // once so that Save is grey before the call.
    doc->state = 0;
    doc->header.flag1117 = 1;
    app_update_menus(wnd_);
    EXPECT_NE(GetMenuState(GetMenu(wnd_), 113, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // No menu update follows in the test, so an enabled Save shows that the call refreshed the
    // menus itself.
    ord_set_modified();
    EXPECT_EQ(doc->state, 2);
    EXPECT_EQ(doc->header.flag1117, 0);
    EXPECT_EQ(doc->header.flag1121, 1);
    EXPECT_EQ(GetMenuState(GetMenu(wnd_), 113, MF_BYCOMMAND) & MF_GRAYED, 0u) << "Save is enabled";
    // The document is marked unchanged again, so that no save question comes up later on.
    doc->state = 0;
    doc->header.flag1121 = 0;
}

// Collects the ids in menu order, with 0 for a separator. For an invalid menu GetMenuItemCount
// returns -1 and the list stays empty.
std::vector<UINT> menuIds(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

TEST_F(MainWindowTest, MenuIsTrimmedWithoutAdministratorMode)
{
    HMENU menu = GetMenu(wnd_);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuIds(GetSubMenu(menu, 3)), (std::vector<UINT>{151}));
    EXPECT_EQ(menuIds(GetSubMenu(menu, 2)), (std::vector<UINT>{131, 0, 133}));
    // GetMenuState returns -1 for an id that the menu lacks, which tells removed items from merely
    // greyed ones.
    EXPECT_EQ(GetMenuState(menu, 115, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, 120, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, 128, MF_BYCOMMAND), static_cast<UINT>(-1));
    wchar_t text[80] = L"";
    GetMenuStringW(menu, 114, text, 80, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"Save quotation &as...") << "the language text, not the resource's";
}

TEST_F(MainWindowTest, ClickOnATabRequestsAndShowsIt)
{
    const RECT tab = app_tab_rect(0, 3, 0);
    markStale(wnd_);
    // The point is taken from the tab's own rectangle, so the test holds for any base units. The
    // click must do both steps at once: request the tab and show it.
    SendMessageW(wnd_, WM_LBUTTONDOWN, 0, MAKELPARAM(tab.left + 10, tab.top + 20));
    EXPECT_EQ(app_tab_state().reqtab, 3);
    EXPECT_EQ(app_tab_state().curtab, 3);
    EXPECT_TRUE(menusRefreshed(wnd_));
    SendMessageW(wnd_, WM_MOUSEMOVE, 0, MAKELPARAM(tab.left + 10, tab.top + 20));
    EXPECT_EQ(app_tab_state().hovertab, 3);
    // Without a leave message the hover would stay on tab 3; -1 stands for no hovered tab.
    SendMessageW(wnd_, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(app_tab_state().hovertab, -1);
}

TEST_F(MainWindowTest, EngineerViewSplitterIsDraggedWithTheMouse)
{
    engview_create(wnd_);
    ASSERT_TRUE(engview_exists());
    const RECT left = engview().list_rect(false);
    const int width = engview().left_width();
    const int y = (left.top + left.bottom) / 2;
    // Three pixels inside the right edge of the left list is close enough to grab the splitter.
    // The drag takes the mouse capture, so the window keeps getting the moves outside it.
    SendMessageW(wnd_, WM_LBUTTONDOWN, 0, MAKELPARAM(left.right - 3, y));
    EXPECT_TRUE(engview_is_dragging());
    EXPECT_EQ(GetCapture(), wnd_);
    SendMessageW(wnd_, WM_MOUSEMOVE, 0, MAKELPARAM(left.right + 17, y));
    // The new width is the pointer's x less the left edge of the view, without regard to where
    // inside the splitter it was grabbed.
    EXPECT_EQ(engview().left_width(), left.right + 17 - app_layout_record().view.x);
    EXPECT_NE(engview().left_width(), width);
    SendMessageW(wnd_, WM_LBUTTONUP, 0, MAKELPARAM(left.right + 17, y));
    EXPECT_FALSE(engview_is_dragging());
    EXPECT_NE(GetCapture(), wnd_);
    // move_splitter takes a position in the window, not a width, so the view's left edge is added
    // to restore the old width.
    engview().move_splitter(app_layout_record().view.x + width);

    engview_close();
    // The same click as before, now with the view closed, must not start a drag.
    SendMessageW(wnd_, WM_LBUTTONDOWN, 0, MAKELPARAM(left.right - 3, y));
    EXPECT_FALSE(engview_is_dragging()) << "no engineer view";
    SendMessageW(wnd_, WM_LBUTTONUP, 0, MAKELPARAM(left.right - 3, y));
}

TEST_F(MainWindowTest, TabBarPicture)
{
    // Selected products current, the engineer view hovered.
    app_tab_state().reqtab = 2;
    app_view_switch(wnd_);
    // The picture is compared with a stored image, so the window needs a fixed size before the
    // capture.
    SetWindowPos(wnd_, HWND_TOP, 0, 0, 1040, 420, SWP_SHOWWINDOW);
    pumpMessages();
    const RECT tab = app_tab_rect(0, 3, 0);
    // The pointer really stands on the tab, so no leave notice clears it.
    POINT on = {tab.left + 10, tab.top + 20};
    ClientToScreen(wnd_, &on);
    SetCursorPos(on.x, on.y);
    SendMessageW(wnd_, WM_MOUSEMOVE, 0, MAKELPARAM(tab.left + 10, tab.top + 20));
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN includes the child windows,
    // so the capture below does not show old contents.
    RedrawWindow(wnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpMessages();
    EXPECT_EQ(app_tab_state().hovertab, 3);
    const tavtest::Image image = tavtest::captureClient(wnd_);
    ASSERT_FALSE(image.empty());
    const std::string diff =
        tavtest::compareWithGolden(image, L"mainprogram/shell/tests/data/main_window_tabs.png", 48, 0.02);
    EXPECT_EQ(diff, "");
}


// A hovered tab's face is light, so its text is drawn dark there: on the
// main tab bar and on the product view's side tabs (a side tab stays
// hovered while its attachment menu or page takes the pointer).
TEST_F(MainWindowTest, AHoveredTabReadsDark)
{
    SetWindowPos(wnd_, HWND_TOP, 0, 0, 1040, 600, SWP_SHOWWINDOW);
    pumpMessages();
    // The hover is written straight into the tab state instead of being moved there with the
    // mouse, which allows a main tab and a side tab to be hovered at once.
    app_tabstatetype& t = app_tab_state();
    psel_producttype& product = psel_product();
    const wchar_t* titles[] = {L"Product", L"Design", L"Attachments"};
    for (int i = 0; i < 3; ++i) {
        std::wcscpy(product.tabs[i].title[0], titles[i]);
        product.tabs[i].hascolour = 0;
    }
    t.nsidetabs = 3;
    t.cursidetab = 1;
    t.hovertab = 3;
    t.hoversidetab = 2;
    RedrawWindow(wnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const tavtest::Image image = tavtest::captureClient(wnd_);
    // The picture is already taken, so the state is put back before the first assertion that could
    // leave the test.
    t.nsidetabs = 0;
    t.hovertab = t.hoversidetab = -1;
    ASSERT_FALSE(image.empty());
    // Dark pixels inside the face, clear of its outline and rounded
    // corners: the text's.
    auto darkPixels = [&image](RECT r) {
        // A pixel counts as dark when red, green and blue are all below 140. The margins of 4 and
        // 7 pixels keep the outline and the rounded corners out of the count.
        int dark = 0;
        for (int y = r.top + 4; y < r.bottom - 4; ++y)
            for (int x = r.left + 7; x < r.right - 7; ++x) {
                const uint32_t pixel = image.at(x, y);
                if (((pixel >> 16) & 0xFF) < 140 && ((pixel >> 8) & 0xFF) < 140 && (pixel & 0xFF) < 140)
                    ++dark;
            }
        return dark;
    };
    // The hovered main tab (a two-line title in the large font), the hovered
    // side tab and, beside it, the current side tab; white text on the
    // hovered face leaves a small part of these.
    struct Case {
        int side;
        int16_t index;
        int atLeast;
    };
    // The limits are lower bounds for the number of dark pixels: more than 400 for the main tab
    // and more than 60 for a side tab. The current side tab is measured next to the hovered one
    // with the same limit.
    for (const Case& c : {Case{0, 3, 400}, Case{1, 2, 60}, Case{1, 1, 60}}) {
        SCOPED_TRACE(c.side == 0 ? "main tab" : "side tab");
        EXPECT_GT(darkPixels(app_tab_rect(c.side, c.index, 0)), c.atLeast) << c.index;
    }
}

} // namespace
