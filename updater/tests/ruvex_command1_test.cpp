// Command 1: a tool that is not installed yet comes whole from its
// composition list, and gets its program group through a program manager
// stand-in that answers DDE on its own thread and records the commands.
#include "ruvex_update.h"

#include <windows.h>
#include <ddeml.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gwstate.h"
#include "http_standin.h"
#include "modal_ui_harness.h"
#include "ruvex_progman.h"
#include "ruvex_resource.h"
#include "ruvex_state.h"
#include "ruvex_test_files.h"
#include "ruvex_window.h"

namespace {

// A "PROGMAN" DDE server: answers "groups" with its list and records every
// command executed.
class ProgmanStandin {
public:
    // Returns once the server thread has registered its name or failed to, or after ten seconds;
    // running() tells which. self_ is set before the thread starts because the callback reads it.
    explicit ProgmanStandin(std::string groups) : groups_(std::move(groups))
    {
        self_ = this;
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, ready] { serve(ready); });
        WaitForSingleObject(ready, 10000);
        CloseHandle(ready);
    }
    // WM_QUIT ends the message loop in serve(), which then takes down DDE on the thread that set
    // it up. self_ is cleared after the join, since the callback may still use it until then.
    ~ProgmanStandin()
    {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        self_ = nullptr;
    }
    bool running() const { return registered_; }
    // Returns a copy made under the lock, because the server thread may be adding a command at the
    // same moment.
    std::vector<std::string> commands() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }

private:
    static HDDEDATA CALLBACK callback(UINT type, UINT format, HCONV, HSZ topic, HSZ item, HDDEDATA data, ULONG_PTR,
                                      ULONG_PTR)
    {
        ProgmanStandin* s = self_;
        switch (type) {
        case XTYP_CONNECT:
            // A nonzero result accepts the conversation. The topic has to be "PROGMAN" like the
            // service name, and DdeCmpStringHandles gives 0 for equal strings.
            return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DdeCmpStringHandles(topic, s->name_) == 0));
        case XTYP_REQUEST: {
            char what[64] = {};
            DdeQueryStringA(s->instance_, item, what, sizeof what, CP_WINANSI);
            if (format != CF_TEXT || lstrcmpiA(what, "groups") != 0)
                return nullptr;
            // The size includes the terminating zero, which CF_TEXT data must carry.
            return DdeCreateDataHandle(s->instance_, reinterpret_cast<LPBYTE>(&s->groups_[0]),
                                       static_cast<DWORD>(s->groups_.size() + 1), 0, item, CF_TEXT, 0);
        }
        case XTYP_EXECUTE: {
            char text[1024] = {};
            // One byte less than the buffer is read into zeroed memory, so the text stays
            // terminated; a command over 1,023 characters would be recorded cut.
            DdeGetData(data, reinterpret_cast<LPBYTE>(text), sizeof text - 1, 0);
            std::lock_guard<std::mutex> lock(s->mutex_);
            s->commands_.push_back(text);
            // DDE_FACK tells the client that the command was carried out, so it goes on to its
            // next one.
            return reinterpret_cast<HDDEDATA>(DDE_FACK);
        }
        default:
            return nullptr;
        }
    }
    // Body of the server thread. DDEML delivers its callbacks on the thread that called
    // DdeInitializeA and needs a message loop there, so setting up, serving and taking down all
    // happen here.
    void serve(HANDLE ready)
    {
        threadId_ = GetCurrentThreadId();
        MSG msg;
        // Peeking makes the system create this thread's message queue. Without a queue the
        // destructor's PostThreadMessageA would fail and its join would wait forever.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        if (DdeInitializeA(&instance_, callback, APPCLASS_STANDARD, 0) == DMLERR_NO_ERROR) {
            name_ = DdeCreateStringHandleA(instance_, "PROGMAN", CP_WINANSI);
            registered_ = DdeNameService(instance_, name_, nullptr, DNS_REGISTER) != nullptr;
        }
        // Signalled after a failure as well, so the constructor does not sit out its ten seconds
        // and running() then answers false.
        SetEvent(ready);
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        if (instance_) {
            DdeNameService(instance_, name_, nullptr, DNS_UNREGISTER);
            DdeFreeStringHandle(instance_, name_);
            DdeUninitialize(instance_);
        }
    }

    static ProgmanStandin* self_;
    std::string groups_;
    std::thread thread_;
    DWORD threadId_ = 0;
    DWORD instance_ = 0;
    HSZ name_ = nullptr;
    // Atomic because the server thread writes it and the test's thread reads it.
    std::atomic<bool> registered_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
};
ProgmanStandin* ProgmanStandin::self_ = nullptr;

// The folder is created if it is missing, so a test can write a link below it.
std::string shellFolder(int csidl)
{
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

TEST(RuvexGroupNames, DistinctNamesCaseIgnored)
{
    gwszarray names;
    gwptrarray_init(&names);
    // Blanks round a name go, the empty line is skipped, and "ARVELA" falls to the earlier
    // "Arvela", whose spelling and place are kept. The last name counts without a line break after
    // it.
    ruvex_group_names(" Arvela \r\nTools\r\n\r\nARVELA\r\nAccessories", &names);
    std::vector<std::string> got;
    char name[RUVEX_GROUP_SIZE];
    for (int32_t i = 0; i < names.count; ++i) {
        gwszarray_get(&names, i, name, sizeof name);
        got.push_back(name);
    }
    gwszarray_release(&names);
    EXPECT_EQ(got, (std::vector<std::string>{"Arvela", "Tools", "Accessories"}));
}

TEST(RuvexGroupNames, UnsafeNamesNeverReachTheProgramManager)
{
    ProgmanStandin progman("Arvela\r\n");
    ASSERT_TRUE(progman.running());
    // Quotes, brackets, parentheses, commas and control characters have a meaning in a command
    // such as [AddItem("path",name)]. A name holding one of them could end its argument or the
    // whole command early.
    const char* bad[] = {"A\"B", "A(B", "A)B", "[A", "A]", "A,B", "A\tB", "A\nB"};
    for (const char* name : bad) {
        EXPECT_EQ(ruvex_dde_text_safe(name), 0) << name;
        tavtest::ModalUiHarness harness({IDOK});
        // The bad text is tried first as the group and then as the item's name. Both calls give -3
        // and show one message, which makes the two windows counted below.
        EXPECT_EQ(ruvex_make_program_item(nullptr, "c:\\x\\calc.exe", "Calc", name), -3);
        EXPECT_EQ(ruvex_make_program_item(nullptr, "c:\\x\\calc.exe", name, "Arvela"), -3);
        EXPECT_EQ(harness.seen().size(), 2u);
    }
    EXPECT_EQ(ruvex_dde_text_safe("Arvela Tools 2.0"), 1);
    EXPECT_TRUE(progman.commands().empty());
}

TEST(RuvexGroupDialog, AClickedGroupIsTakenAnEmptyOneRefusedAndCancelEndsTheStep)
{
    ProgmanStandin progman("Arvela\r\nTools\r\n");
    ASSERT_TRUE(progman.running());
    gwinit(GetModuleHandleW(nullptr));
    char group[RUVEX_GROUP_SIZE] = "";
    {
        std::string edit;
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([&](HWND dlg) {
            HWND list = GetDlgItem(dlg, RUVEX_IDC_GROUP_LIST);
            RECT item{};
            // Item 1 is "Tools". Real mouse messages at the middle of its rectangle are used
            // because LB_SETCURSEL sends the dialog no selection notice, and it is the handling of
            // that notice that fills the edit field.
            SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
            const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
            SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(list, WM_LBUTTONUP, 0, at);
            char text[RUVEX_GROUP_SIZE];
            GetDlgItemTextA(dlg, RUVEX_IDC_GROUP_EDIT, text, sizeof text);
            edit = text;
        });
        // "arvela" is the group proposed to the user; the clicked one replaces it in the result.
        EXPECT_EQ(ruvex_group_dialog(nullptr, "arvela", group), 0);
        EXPECT_EQ(edit, "Tools");
        EXPECT_STREQ(group, "Tools");
    }
    {
        bool openAfterEmptyOk = false;
        tavtest::ModalUiHarness harness({IDCANCEL});
        harness.setOnShow([&](HWND dlg) {
            SetDlgItemTextA(dlg, RUVEX_IDC_GROUP_EDIT, "");
            // SendMessageA returns after the dialog has handled the OK, so the next line sees
            // whether the empty name closed it. The harness then presses Cancel, which gives -2.
            SendMessageA(dlg, WM_COMMAND, IDOK, 0);
            openAfterEmptyOk = IsWindow(dlg) && IsWindowVisible(dlg);
        });
        std::strcpy(group, "kept");
        EXPECT_EQ(ruvex_group_dialog(nullptr, "arvela", group), -2);
        EXPECT_TRUE(openAfterEmptyOk);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].pressed, IDCANCEL);
    }
    // Showing the groups takes a DDE request but executes nothing; commands come after the dialog,
    // in the update itself.
    EXPECT_TRUE(progman.commands().empty());
}

class RuvexCommand1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server comes first because the installation is given its address. The title is set
        // after the state is cleared, or it would be lost.
        ASSERT_TRUE(server_.running());
        gwinit(GetModuleHandleW(nullptr));
        ruvex_state_clear();
        lstrcpyA(ruvex_state()->title, "Arvela Update Manager");
        gwst.caption = ruvex_state()->title;
        install_ = std::make_unique<ruvextest::Installation>(server_.url("/Srv").c_str());
        ASSERT_EQ(ruvex_register_class(), 0);
        ASSERT_NE(ruvex_create_mainwindow(), nullptr);
        // The tool list names two tools. CALC has what command 1 needs for a new tool: a prefix
        // for the composition list, a folder, a program and a program group.
        server_.addFile("/srv/internet/version/tools.txt",
                        "[TOOLS]\r\ntools=TAV,CALC\r\n"
                        "[TAV]\r\nPublicName=TAV\r\ncurrentVersion=2026.12.01\r\ndifferenceList=tavdiff\r\n"
                        "compositionListPrefix=tavcomp\r\nPath0=tav\r\n"
                        "[CALC]\r\nPublicName=Calc Tool\r\ncurrentVersion=2026.12.01\r\ndifferenceList=calcdiff\r\n"
                        "compositionListPrefix=calccomp\r\nPath0=calc\r\nexecutable=calc.exe\r\nProgramGroup=arvela\r\n");
        // The name is the prefix and the version with its dots turned into underscores. After four
        // leading lines come two entries, one for every language (*) and one for Finnish (FI).
        server_.addFile("/srv/internet/version/calccomp2026_12_01.txt",
                        "h\r\nh\r\nh\r\nh\r\n2020.01.01,0,calc.exe,1,5000,0,*,0\r\n2020.01.01,0,fi.dat,1,5,0,FI,0\r\n");
        // On the server a file lies in its Path0 folder under a cabinet name with the dot
        // replaced: calc.exe becomes calc_exe.cab.
        server_.addFile("/srv/calc/calc_exe.cab", ruvextest::cabinet("calc.exe", "calculator"));
    }
    // The window goes before the state, which holds its handle.
    void TearDown() override
    {
        ruvextest::closeMainWindow();
        ruvex_state_clear();
    }
    tavtest::HttpStandin server_;
    std::unique_ptr<ruvextest::Installation> install_;
};

TEST_F(RuvexCommand1, ANewToolComesWholeWithItsProgramGroup)
{
    // The same group is reported in two spellings; the dialog must list it once.
    ProgmanStandin progman("Arvela\r\nTools\r\narvela\r\n");
    ASSERT_TRUE(progman.running());
    // The user's programs folder lacks the shortcut: the common folders are used.
    const std::string commonPrograms = shellFolder(CSIDL_COMMON_PROGRAMS);
    const std::string commonDesktop = shellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    CreateDirectoryA((commonPrograms + "\\Arvela").c_str(), nullptr);
    ASSERT_TRUE(ruvextest::writeText(commonPrograms + "\\Arvela\\Calc Tool.lnk", "link"));
    // These are the machine's real common folders, so a link left by an earlier run could pass for
    // a fresh copy. For the same reason both links are deleted at the end.
    DeleteFileA((commonDesktop + "\\Calc Tool.lnk").c_str());
    std::vector<std::string> groupList;
    std::string news;
    // Four windows are answered with OK: the tool list, the information, the group list and, last,
    // the closing message.
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK, IDOK});
    // Called for every window shown; the controls it holds tell which dialog it is.
    harness.setOnShow([&](HWND dlg) {
        if (GetDlgItem(dlg, RUVEX_IDC_INFO_NEWS)) {
            char text[64];
            GetDlgItemTextA(dlg, RUVEX_IDC_INFO_NEWS, text, sizeof text);
            news = text;
        }
        // Dialogs 105 and 106 both have list 200; only 106 has edit 100.
        const bool groups = GetDlgItem(dlg, RUVEX_IDC_GROUP_EDIT) != nullptr;
        // Row 0 is Calc Tool, as the closing message confirms, although the server's list names
        // TAV first.
        if (GetDlgItem(dlg, RUVEX_IDC_TOOLS_LIST) && !groups)
            SendDlgItemMessageA(dlg, RUVEX_IDC_TOOLS_LIST, LB_SETCURSEL, 0, 0);
        if (GetDlgItem(dlg, RUVEX_IDC_GROUP_LIST) && groups) {
            HWND list = GetDlgItem(dlg, RUVEX_IDC_GROUP_LIST);
            for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
                char text[256];
                SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                groupList.push_back(text);
            }
        }
    });
    // The call returns when the whole update is over, so everything below looks at its final
    // result.
    ruvex_update(ruvex_state()->mainwnd, 1);
    ASSERT_EQ(harness.seen().size(), 4u);
    EXPECT_EQ(harness.seen()[3].text, L"Calc Tool is up-to-date.");
    EXPECT_EQ(groupList, (std::vector<std::string>{"Arvela", "Tools"}));
    EXPECT_EQ(news, "Not available");
    EXPECT_EQ(ruvextest::readShared(install_->path("calc\\calc.exe")), "calculator");
    // Without a language only the files for every language come.
    EXPECT_FALSE(ruvextest::fileExists(install_->path("calc\\fi.dat")));
    // The version file makes the next run find the tool up to date, as the following test shows
    // with one written by hand.
    EXPECT_TRUE(ruvextest::fileExists(install_->path("calc\\version.dat")));
    const std::string program = install_->path("calc\\calc.exe");
    // The program path goes to the program manager in lower case, while the item's name keeps its
    // capitals.
    std::string lower = program;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // The order matters: the group must exist before the item is added to it, and it is reloaded
    // before it is shown. The name is spelled as in ProgramGroup, not as in the program manager's
    // own list.
    EXPECT_EQ(progman.commands(), (std::vector<std::string>{"[CreateGroup(arvela)]",
                                                          "[AddItem(\"" + lower + "\",Calc Tool)]",
                                                          "[Reload(arvela)]", "[ShowGroup(arvela, 2)]"}));
    EXPECT_EQ(ruvextest::readShared(commonDesktop + "\\Calc Tool.lnk"), "link");
    DeleteFileA((commonDesktop + "\\Calc Tool.lnk").c_str());
    DeleteFileA((commonPrograms + "\\Arvela\\Calc Tool.lnk").c_str());
    // The download folder is gone after a completed run.
    EXPECT_FALSE(ruvextest::fileExists(install_->path("internet\\update")));
}

TEST_F(RuvexCommand1, AnUpToDateToolEndsWithoutTheInformation)
{
    // The same version as currentVersion on the server, so there is nothing to transfer.
    ASSERT_TRUE(install_->write("calc\\version.dat", "[VERSION]\r\ncurrentVersion=2026.12.01\r\n"));
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    harness.setOnShow([](HWND dlg) {
        if (GetDlgItem(dlg, RUVEX_IDC_TOOLS_LIST))
            SendDlgItemMessageA(dlg, RUVEX_IDC_TOOLS_LIST, LB_SETCURSEL, 0, 0);
    });
    ruvex_update(ruvex_state()->mainwnd, 1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[1].text, L"Calc Tool is up-to-date.");
    // The one request is for the tool list; neither the composition list nor a cabinet is fetched.
    EXPECT_EQ(server_.requests().size(), 1u);
}

} // namespace
