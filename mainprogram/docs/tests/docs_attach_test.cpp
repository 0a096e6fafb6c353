// Product attachments: the DOC entries read from a product record, their
// web addresses and file names, and opening them offline and online, by
// the shell for administrators only where the target is a web address or
// a local document.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app_layout.h"
#include "app_mainwnd.h"
#include "database/cvelda.h"
#include "docs_attach.h"
#include "modal_ui_harness.h"
#include "psel_test_support.h"
#include "shell_test_support.h"
#include "tav_test_support.h"
#include "web_test_support.h"
#include "webwnd.h"
#include "webwnd_test_support.h"

namespace {

// Gives each test an empty product database in its own temporary folder, built on the sample
// dictionary, and a made-up web host. Tests add records with product() and then read them through
// the attach functions. The host, the administrator answer and the search set-up belong to the
// whole process, so TearDown puts them back for the tests that follow.
class AttachTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string dict = pseltest::narrow(tavtest::binPath()) + "\\data\\TAVQCQ.DDQ";
        const std::string data = pseltest::narrow(dir_.file(L"ATTACH.ZUD"));
        ASSERT_TRUE(db_.openDatabase(dict.c_str(), data.c_str(), true));
        // Copied into a string before the host changes, because docs_web_host returns a pointer
        // whose text may not survive the next call.
        savedHost_ = docs_web_host();
        docs_set_web_host("https://maker.example");
    }
    void TearDown() override
    {
        db_.closeDatabase();
        docs_set_web_host(savedHost_.c_str());
        attach_set_admin_test(-1);
        webtest::restoreSearch();
    }
    // Writes one "P" record whose entries go into consecutive fields from 2501: three entries fill
    // 2501 to 2503, and 31 fill 2501 to 2531. A failed ASSERT ends only this helper, not the test
    // that called it.
    void product(const char* key, const std::vector<std::wstring>& entries)
    {
        ASSERT_TRUE(db_.createRec("P", key));
        for (size_t i = 0; i < entries.size(); ++i) {
            ASSERT_TRUE(db_.setWsz(static_cast<short>(2501 + i), entries[i].c_str(), -1));
        }
        ASSERT_TRUE(db_.saveRec());
    }
    // Declared before db_ and therefore destroyed after it, so the folder is still there while the
    // database object goes away.
    tavtest::TempDir dir_;
    CVelda db_;
    std::string savedHost_;
};

TEST_F(AttachTest, OnlyTheLeadingDocEntriesAreRead)
{
    product("FIRST", {L"[*METHOD:TAVDSG;131]", L"[*DOC:/a.pdf;Brochure]"});
    // The lower-case "doc" and the spaces after the title must both be accepted, the spaces being
    // dropped. The third entry ends the list, so the valid fourth one is not counted and the
    // result is 2.
    product("DOCS", {L"[*doc:/a.pdf;Brochure  ]", L"[*DOC:b.pdf;Manual]", L"not an entry", L"[*DOC:/c.pdf;Later]"});
    std::vector<std::wstring> many;
    // One entry more than the list keeps, so that the limit itself is tested: entries 0 to 29 stay
    // and "Document 30" is left out.
    for (int i = 0; i < 31; ++i)
        many.push_back(L"[*DOC:/d" + std::to_wstring(i) + L".pdf;Document " + std::to_wstring(i) + L"]");
    product("MANY", many);

    EXPECT_EQ(attach_read(db_, "FIRST"), 0) << "a METHOD entry first";
    ASSERT_EQ(attach_read(db_, "DOCS"), 2) << "an entry that does not parse ends the list";
    EXPECT_STREQ(attach_list().items[0].title, L"Brochure");
    EXPECT_STREQ(attach_list().items[1].address, L"b.pdf");
    ASSERT_EQ(attach_read(db_, "MANY"), ATTACH_MAX);
    EXPECT_STREQ(attach_list().items[29].title, L"Document 29");
    // The last command id follows from the first: 731 + 30 - 1 = 760.
    EXPECT_EQ(ATTACH_FIRST_COMMAND + attach_list().count - 1, 760);

    // The harness must exist before the call, since the message for an unknown product is modal
    // and would otherwise wait for a user. The list still holds the thirty entries of MANY at this
    // point, so the count of 0 below shows that a failed read empties it.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(attach_read(db_, "NOSUCH"), 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Uknown topic in attachment manager!"), std::wstring::npos);
    EXPECT_EQ(attach_list().count, 0);
}

// The popup's owner: on WM_INITMENUPOPUP it notes the menu's command ids
// and ends the menu.
struct PopupSeen {
    std::vector<UINT> ids;
    int shown = 0;
};
// The window procedure is a plain callback with no pointer to the test, so what it sees is kept in
// this function's static.
PopupSeen& popupSeen()
{
    static PopupSeen seen;
    return seen;
}

LRESULT CALLBACK popupOwnerProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITMENUPOPUP) {
        HMENU menu = reinterpret_cast<HMENU>(wp);
        ++popupSeen().shown;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            popupSeen().ids.push_back(GetMenuItemID(menu, i));
        // Both calls serve to end the menu's own message loop. Without them attach_popup would not
        // return until somebody chose a command.
        PostMessageW(wnd, WM_CANCELMODE, 0, 0);
        EndMenu();
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

TEST_F(AttachTest, ThePopupOffersAtMostThirtyCommandsFrom731)
{
    std::vector<std::wstring> many;
    for (int i = 0; i < 31; ++i)
        many.push_back(L"[*DOC:/d" + std::to_wstring(i) + L".pdf;Document " + std::to_wstring(i) + L"]");
    product("MANY", many);
    product("NONE", {L"[*METHOD:TAVDSG;131]"});
    WNDCLASSW wc = {};
    wc.lpfnWndProc = popupOwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"AttachPopupOwner";
    RegisterClassW(&wc);
    HWND owner = CreateWindowW(L"AttachPopupOwner", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    // Windows expects the owner of a popup menu to be the foreground window, or the menu may not
    // close properly.
    SetForegroundWindow(owner);
    // The static outlives a test run, so counts from an earlier run are dropped here.
    popupSeen() = PopupSeen();
    // NONE comes first so that shown is still 0 when it is checked. Its only entry is a METHOD
    // entry, which gives no attachments.
    EXPECT_EQ(attach_popup(owner, db_, "NONE"), 0);
    EXPECT_EQ(popupSeen().shown, 0) << "no attachments, no popup";
    EXPECT_EQ(attach_popup(owner, db_, "MANY"), ATTACH_MAX);
    EXPECT_EQ(popupSeen().shown, 1);
    std::vector<UINT> expected;
    for (UINT id = 731; id <= 760; ++id)
        expected.push_back(id);
    // Comparing whole vectors also checks the order and that nothing else, such as a separator, is
    // in the menu.
    EXPECT_EQ(popupSeen().ids, expected);
    DestroyWindow(owner);
    UnregisterClassW(L"AttachPopupOwner", GetModuleHandleW(nullptr));
}

TEST_F(AttachTest, WebAddressesAndFileNames)
{
    // An address without a scheme gets the host in front, with exactly one slash between them
    // whether or not it starts with one. A scheme is recognised in any mix of case, and such an
    // address passes through unchanged.
    const struct {
        const char* address;
        const char* full;
    } addresses[] = {
        {"/docs/a.pdf", "https://maker.example/docs/a.pdf"},
        {"docs/a.pdf", "https://maker.example/docs/a.pdf"},
        {"HTTP://other.example/a.pdf", "HTTP://other.example/a.pdf"},
        {"https://other.example/b", "https://other.example/b"},
        {"hTtPs://x", "hTtPs://x"},
    };
    for (const auto& a : addresses) {
        char out[ATTACH_URL_SIZE] = "";
        docs_web_address(a.address, out);
        EXPECT_STREQ(out, a.full) << a.address;
    }
    // Both kinds of slash separate the parts, also mixed in one path, and one at the end is
    // ignored: "docs\brochure\" gives "brochure".
    const struct {
        const char* path;
        const char* name;
    } names[] = {{"docs\\brochure\\", "brochure"}, {"/x/y/manual.pdf", "manual.pdf"}, {"plain.pdf", "plain.pdf"},
                 {"a/b\\c.doc", "c.doc"}};
    for (const auto& n : names)
        EXPECT_STREQ(attach_file_name(n.path), n.name) << n.path;

    // The second entry has a title but no address. It still counts as an attachment, so index 1 is
    // inside the list and yet attach_url answers 0 for it.
    product("URL", {L"[*DOC:/docs/a.pdf;A]", L"[*DOC:;Empty]"});
    ASSERT_EQ(attach_read(db_, "URL"), 2);
    char url[ATTACH_URL_SIZE] = "";
    ASSERT_EQ(attach_url(0, url), 1);
    EXPECT_STREQ(url, "https://maker.example/docs/a.pdf");
    EXPECT_EQ(attach_url(1, url), 0) << "an empty address";
    EXPECT_EQ(attach_url(2, url), 0) << "outside the list";
    EXPECT_EQ(attach_url(-1, url), 0);
}

TEST_F(AttachTest, ShellOpensOnlyWebAddressesAndLocalDocuments)
{
    // Online, only http and https targets pass, whatever their extension. Offline, the extension
    // of the last path part decides, in any case: "a.DOCX" passes, while "C:\data.pdf\run" does
    // not, because its ".pdf" belongs to a folder. A local document is refused when the offline
    // flag is 0.
    const struct {
        const char* target;
        int offline;
        int may;
    } cases[] = {
        {"https://maker.example/a.exe", 0, 1}, {"http://maker.example/a.pdf", 0, 1}, {"ftp://maker.example/a.pdf", 0, 0},
        {"C:\\data\\a.pdf", 1, 1},             {"C:\\data\\a.DOCX", 1, 1},          {"C:\\data\\setup.exe", 1, 0},
        {"C:\\data\\a.bat", 1, 0},             {"C:\\data\\a.pdf", 0, 0},           {"C:\\data.pdf\\run", 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attach_shell_may_open(c.target, c.offline), c.may) << c.target;
}

// Opening attachments with a main window and the web window in it.
class AttachOpenTest : public AttachTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because product() below needs the open database and the web
        // host.
        AttachTest::SetUp();
        savedMain_ = app_mainwnd();
        wnd_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(wnd_, nullptr);
        // attach_open receives only an index, so the window and the view it works with have to be
        // in the program's own state beforehand.
        app_mainwnd() = wnd_;
        webwnd_register(GetModuleHandleW(nullptr));
        savedView_ = app_layout_record().view;
        app_layout_record().view = {0, 0, 400, 300};
        // The recorded calls are static and would otherwise include those of an earlier test.
        shelltest::ShellRecorder::clear();
        // The tests refer to these by index: 0 is a document, 1 a program, 2 a file that is not
        // created, and 3 a web address.
        product("OPEN", {L"[*DOC:docs\\brochure.pdf;Brochure]", L"[*DOC:docs\\setup.exe;Setup]",
                         L"[*DOC:docs\\missing.pdf;Missing]", L"[*DOC:/docs/online.pdf;Online]"});
        ASSERT_EQ(attach_read(db_, "OPEN"), 4);
        // Empty files are enough, since only their names matter here. They lie directly in the
        // search folder, without the "docs" part of the address, because the lookup goes by file
        // name.
        for (const wchar_t* name : {L"brochure.pdf", L"setup.exe"}) {
            HANDLE f = CreateFileW(files_.file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE);
            CloseHandle(f);
        }
    }
    void TearDown() override
    {
        // The web window is closed while its main window still exists, and app_mainwnd is put back
        // before wnd_ is destroyed, so the program never holds a dead handle. The database is
        // closed last, by the base class.
        webwnd_close();
        app_layout_record().view = savedView_;
        app_mainwnd() = savedMain_;
        DestroyWindow(wnd_);
        AttachTest::TearDown();
    }
    tavtest::TempDir files_;
    shelltest::ShellRecorder shell_;
    HWND wnd_ = nullptr;
    HWND savedMain_ = nullptr;
    app_recttype savedView_{};
};

TEST_F(AttachOpenTest, OfflineAdministratorsOpenLocalDocumentsWithTheShell)
{
    // The second argument selects the offline source; the online test below passes false.
    webtest::searchIn(files_.path(), true);
    attach_set_admin_test(1);
    attach_open(0);
    ASSERT_EQ(shelltest::ShellRecorder::calls().size(), 1u);
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].verb, "open");
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].file, pseltest::narrow(files_.file(L"brochure.pdf")));

    webwnd_clear_calls();
    attach_open(1);
    EXPECT_EQ(shelltest::ShellRecorder::calls().size(), 1u) << "never the shell for a program";
    EXPECT_EQ(webwnd_address(), pseltest::narrow(files_.file(L"setup.exe"))) << "the web window shows it";

    // Created only for the missing file, whose message is modal. The message names "missing.pdf"
    // without its folder.
    tavtest::ModalUiHarness harness({IDOK});
    attach_open(2);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"File not found\r\nmissing.pdf"), std::wstring::npos)
        << pseltest::narrow(harness.seen()[0].text);
    EXPECT_EQ(shelltest::ShellRecorder::calls().size(), 1u);
}

// A global, because the replacement shell function is a plain function pointer and cannot capture
// a counter.
int g_attachNoProgramCalls = 0;

// The system's answer where no program is registered for a document.
INT_PTR attachNoProgramFor(HWND, const char*, const char*, const char*)
{
    ++g_attachNoProgramCalls;
    return SE_ERR_NOASSOC;
}

TEST_F(AttachOpenTest, PagesShowInTheWebWindowAndADocumentNoProgramOpensGoesThereToo)
{
    ASSERT_TRUE(tavtest::writeFileBytes(files_.file(L"sheet.html"), "<html></html>"));
    // This record replaces OPEN as the current list, so index 0 is now the page and index 1 the
    // brochure whose file SetUp made.
    product("PAGE", {L"[*DOC:docs\\sheet.html;Technical data sheet]", L"[*DOC:docs\\brochure.pdf;Brochure]"});
    ASSERT_EQ(attach_read(db_, "PAGE"), 2);
    webtest::searchIn(files_.path(), true);
    attach_set_admin_test(1);
    webwnd_clear_calls();
    attach_open(0);
    EXPECT_TRUE(shelltest::ShellRecorder::calls().empty()) << "a page is shown by the program itself";
    EXPECT_EQ(webwnd_address(), pseltest::narrow(files_.file(L"sheet.html")));

    g_attachNoProgramCalls = 0;
    // The replacement stays in place for one call only and is taken out before the checks.
    app_set_shell_execute(attachNoProgramFor);
    attach_open(1);
    app_set_shell_execute(nullptr);
    EXPECT_EQ(g_attachNoProgramCalls, 1) << "the system's program is asked first";
    EXPECT_EQ(webwnd_address(), pseltest::narrow(files_.file(L"brochure.pdf")))
        << "then the web window, which says what it cannot show";
}

TEST_F(AttachOpenTest, OnlineOthersOpenTheFullAddressInTheWebWindow)
{
    webtest::searchIn(files_.path(), false);
    attach_set_admin_test(0);
    // The same entry is opened twice. Without administrator rights it goes to the web window, with
    // them to the shell, and both receive the host and path joined.
    attach_open(3);
    EXPECT_TRUE(shelltest::ShellRecorder::calls().empty());
    EXPECT_EQ(webwnd_address(), "https://maker.example/docs/online.pdf");
    attach_set_admin_test(1);
    attach_open(3);
    ASSERT_EQ(shelltest::ShellRecorder::calls().size(), 1u);
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].file, "https://maker.example/docs/online.pdf");
    // The list has four entries, so 4 is the first index past its end and -1 lies before its
    // start.
    attach_open(4);
    attach_open(-1);
    EXPECT_EQ(shelltest::ShellRecorder::calls().size(), 1u) << "outside the list nothing happens";
}

} // namespace
