// The update manager run in the test process: each start-up check with its
// text, the lock held by another process, a run to its end, and the restart
// of the main program only from inside the installation.
#include "ruvex_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "modal_ui_harness.h"
#include "ruvex_resource.h"
#include "ruvex_state.h"
#include "ruvex_test_files.h"

namespace {

using ruvextest::Installation;

// Calls ruvex_run in the test process and judges it by its result, the message boxes the harness
// saw, the shared state and the lock file in the INTERNET folder. Where the lock must belong to
// somebody else, a LockHolder process takes it before the run starts. RestartTest calls
// ruvex_restart_program with copies of a helper that leaves a marker file when started. The last
// test runs the built program as a process of its own and reads its exit code.
const wchar_t kNotComplete[] = L"Update Manager initialization\r\ninformation not complete";
const wchar_t kInvalid[] = L"Invalid update command parameters";
// A window class one character longer than its field holds.
const std::string kLongClass = "C=0/W=" + std::string(60, 'W');

int run(const std::string& programFile, const char* cmdline)
{
    // The program file is passed in, since this process's own path would name the test program and
    // not the test installation.
    return ruvex_run(GetModuleHandleW(nullptr), programFile.c_str(), cmdline, SW_SHOWNORMAL);
}

void expectOneBox(const tavtest::ModalUiHarness& harness, const std::wstring& text)
{
    // Stops this helper when the count is wrong, so that seen()[0] is not read from an empty list.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, text);
    EXPECT_EQ(harness.seen()[0].caption, L"Arvela Update Manager");
    // These failures come before the main window exists, so the box has no owner.
    EXPECT_EQ(harness.seen()[0].owner, nullptr);
}

TEST(RuvexStartup, EachFailureIsToldOnceAndLeavesNoLock)
{
    // Each case breaks one thing: the settings cases have a good command line and the command
    // cases a good address. "c=0" shows that the key letters are case-sensitive.
    const struct {
        const char* label;
        bool settings;
        const char* urlpath;
        const char* cmdline;
        const wchar_t* text;
    } cases[] = {
        {"no Ruvex.INI", false, "", "W=TAVDESIGN/N=TAV/C=0", kNotComplete},
        {"empty UrlPath", true, "", "W=TAVDESIGN/N=TAV/C=0", kNotComplete},
        {"no C", true, "http://updates.example", "W=TAVDESIGN/N=TAV", kInvalid},
        {"lower-case c", true, "http://updates.example", "c=0", kInvalid},
        {"W too long", true, "http://updates.example", kLongClass.c_str(), kInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Installation inst(c.urlpath, c.settings);
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(run(inst.programFile(), c.cmdline), -1);
        expectOneBox(harness, c.text);
        // Checked after the run has returned, so a lock file taken and then left behind would show
        // up here as well.
        EXPECT_FALSE(ruvextest::fileExists(inst.internet() + "\\version.lck"));
        EXPECT_EQ(ruvex_state()->mainwnd, nullptr);
    }
}

TEST(RuvexStartup, ReadOnlyFoldersAreRefused)
{
    // Made immutable by updater/tests/readonly_folder.sh.
    const std::string root =
        ruvextest::ctestFolder("ruvex-readonly", "install\\INTERNET\\Ruvex.INI", "TAV_RUVEX_READONLY");
    // Without the prepared folders the test is skipped, not failed.
    if (root.empty())
        GTEST_SKIP() << "run updater/tests/readonly_folder.sh make <bin>\\ruvex-readonly first";
    // The first folder already fails the permission check. The second gets past it and fails only
    // when the lock file is to be created, hence the other text.
    const struct {
        const char* installation;
        const wchar_t* text;
    } cases[] = {
        {"install", L"You don't have required writing permissions to TAV folders!\r\nPlease close TAV, restart it "
                    L"with command \"Run as admininstrator\" by right clicking the program and run the update "
                    L"again."},
        {"internet", L"Cannot create lock file"},
    };
    for (const auto& c : cases) {
        const std::string inst = root + "\\" + c.installation;
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(run(inst + "\\INTERNET\\Ruvex.exe", "C=0"), -1) << c.installation;
        expectOneBox(harness, c.text);
        EXPECT_FALSE(ruvextest::fileExists(inst + "\\INTERNET\\version.lck"));
        // The trial file for the permission check must not stay behind either.
        EXPECT_FALSE(ruvextest::fileExists(inst + "\\is_folder_writable.tmp"));
    }
}

TEST(RuvexStartup, LockHeldElsewhereShowsTheTimedMessageForTwoSeconds)
{
    Installation inst;
    const std::string lock = inst.internet() + "\\version.lck";
    ruvextest::LockHolder other(lock, "Update Manager");
    // The other process must have the lock before the run starts, or the run would take it itself.
    ASSERT_EQ(other.opened(), 0);
    // Nobody presses a button here, so the box has to close by itself for the run to return.
    tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run(inst.programFile(), "W=TAVDESIGN/N=TAV/C=0"), -1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Update Manager is already running. Please wait.");
    // The lower limit leaves a little room for timer rounding below two seconds, the upper one for
    // a slow machine.
    EXPECT_GE(seconds, 1.9);
    EXPECT_LT(seconds, 5.0);
    // The other process's lock is untouched.
    EXPECT_TRUE(ruvextest::fileExists(lock));
    EXPECT_EQ(other.release(), 0);
}

// Reads every file below the folder, for texts that must not be there.
bool anyFileHolds(const std::string& folder, const std::string& needle)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    // A folder that cannot be listed counts as holding nothing.
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool hit = false;
    do {
        const std::string name = found.cFileName;
        // Following these two would search the same folder again without end or climb out of it.
        // In a do loop, continue still goes through FindNextFileA, so the search moves on.
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Once something is found, the short circuit skips the remaining folders and files,
            // and the loop just runs to its end.
            hit = hit || anyFileHolds(path, needle);
        } else {
            std::ifstream in(path, std::ios::binary);
            // The extra parentheses are needed: without them this line would declare a function
            // instead of a string.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            hit = hit || bytes.find(needle) != std::string::npos;
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return hit;
}

TEST(RuvexStartup, RunShowsTheWindowHoldsTheLockAndEnds)
{
    Installation inst;
    const std::string lock = inst.internet() + "\\version.lck";
    tavtest::ModalUiHarness harness({IDOK});
    std::string phase, hint;
    bool lockHeld = false, staticClass = false;
    HWND owner = nullptr;
    // Runs while the message box is open, which is when the main window and the lock can be looked
    // at; both are gone when run returns.
    harness.setOnShow([&](HWND) {
        HWND wnd = ruvex_state()->mainwnd;
        owner = wnd;
        char text[200];
        GetDlgItemTextA(wnd, RUVEX_IDC_PHASE, text, sizeof text);
        phase = text;
        GetDlgItemTextA(wnd, RUVEX_IDC_HINT, text, sizeof text);
        hint = text;
        // The file must exist and refuse deletion. The failed delete shows that it is held open
        // and not merely lying there.
        lockHeld = ruvextest::fileExists(lock) && !DeleteFileA(lock.c_str());
        WNDCLASSA wc;
        staticClass = GetClassInfoA(GetModuleHandleW(nullptr), "GWSTATIC", &wc) != 0;
        // The frame's close and the end of the session do not end the run.
        SendMessageA(wnd, WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindow(wnd));
        // Answering 1 lets Windows go on ending the session; 0 would hold it up.
        EXPECT_EQ(SendMessageA(wnd, WM_QUERYENDSESSION, 0, 0), 1);
    });
    // C=2 passes the parameter check but is no known command, so the run gets as far as the window
    // and the lock and still ends with 0. User name and password both contain "secret", so one
    // search finds either.
    EXPECT_EQ(run(inst.programFile(), "W=TAVDESIGN/N=TAV/C=2/S=someone.secret/P=password.secret"), 0);
    // A command the update does not know is told, owned by the window.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Unknown update command.");
    EXPECT_NE(owner, nullptr);
    EXPECT_EQ(harness.seen()[0].owner, owner);
    EXPECT_EQ(phase, "Arvela Office update. Connecting to Arvela...");
    EXPECT_EQ(hint, "You can stop updating by pressing 'Cancel'.");
    EXPECT_TRUE(lockHeld);
    EXPECT_TRUE(staticClass);
    EXPECT_FALSE(ruvextest::fileExists(lock));
    EXPECT_EQ(ruvex_state()->mainwnd, nullptr);
    // The user name and password stay in memory: neither shown nor written,
    // and wiped when the run ends.
    for (const auto& box : harness.seen())
        EXPECT_EQ(box.text.find(L"secret"), std::wstring::npos);
    // Searched after the run has ended, so files written on the way out are covered too.
    EXPECT_FALSE(anyFileHolds(inst.root(), "secret"));
    EXPECT_STREQ(ruvex_state()->cmd.user, "");
    EXPECT_STREQ(ruvex_state()->cmd.password, "");
}

// Gives the restart tests an installation, a program that can be started, and a way to see whether
// it was.
class RestartTest : public ::testing::Test {
protected:
    // A copy of the helper program, which marks its start beside itself.
    static std::string placeProgram(const std::string& folder)
    {
        // The result is ignored because the folder may already be there; a folder that is really
        // missing makes the copy below fail.
        CreateDirectoryA(folder.c_str(), nullptr);
        const std::string exe = folder + "\\TAVDESIGN.EXE";
        EXPECT_TRUE(CopyFileA((ruvextest::narrow(tavtest::binPath()) + "\\ruvex_lockholder.exe").c_str(),
                              exe.c_str(), FALSE));
        return exe;
    }

    // Looks for the marker every 50 ms, and at least once however short the time. The unsigned
    // difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    static bool startedWithin(const std::string& folder, DWORD milliseconds)
    {
        const DWORD start = GetTickCount();
        do {
            if (ruvextest::fileExists(folder + "\\started.txt"))
                return true;
            Sleep(50);
        } while (GetTickCount() - start < milliseconds);
        return false;
    }

    int restart(const std::string& exe)
    {
        inst_.apply();
        // Copies at most RUVEX_EXE_SIZE - 1 characters and ends the text, so a long path cannot
        // run past the field.
        lstrcpynA(ruvex_state()->cmd.exe, exe.c_str(), RUVEX_EXE_SIZE);
        return ruvex_restart_program();
    }

    Installation inst_;
};

TEST_F(RestartTest, ProgramInsideTheInstallationIsStarted)
{
    const std::string exe = placeProgram(inst_.path("Program"));
    EXPECT_EQ(restart(exe), 0);
    // The result 0 alone does not show that the program ran. The helper writes its marker only
    // when it gets no arguments, so this also checks that none are passed.
    EXPECT_TRUE(startedWithin(inst_.path("Program"), 10000));
}

TEST_F(RestartTest, ProgramOutsideTheInstallationIsNot)
{
    // Beside the installation folder, reached directly or through "..".
    const std::string outside = inst_.root().substr(0, inst_.root().find_last_of('\\')) + "\\Other";
    // The folder is a sibling of the installation: for a root X\\inst it is X\\Other.
    const std::string exe = placeProgram(outside);
    // A good program inside as well, so that starting it in place of a refused one would be
    // noticed.
    placeProgram(inst_.path("Program"));
    // In order: the outside program directly, the same one through "..", a folder instead of a
    // file, a missing file and an empty name.
    for (const std::string& e : {exe, inst_.path("Program\\..\\..\\Other\\TAVDESIGN.EXE"), inst_.root(),
                                 inst_.path("Program\\MISSING.EXE"), std::string()}) {
        EXPECT_EQ(restart(e), -1) << e;
    }
    // The wait gives a program started by mistake time to write its marker. That time has passed
    // for the inside folder too, so 100 ms are enough there.
    EXPECT_FALSE(startedWithin(outside, 1500));
    EXPECT_FALSE(startedWithin(inst_.path("Program"), 100));
}

} // namespace

namespace {

// The program itself, started as TavDesign starts it: with the lock held by
// another process its timed message closes after two seconds and it ends
// with -1, so nobody has to answer anything.
TEST(RuvexProgram, EndsWithMinus1WhileAnotherHoldsTheLock)
{
    Installation inst;
    const std::string exe = inst.internet() + "\\Ruvex.exe";
    const std::string built = ruvextest::narrow(tavtest::binPath()) + "\\..\\INTERNET\\Ruvex.exe";
    // Copied into the test installation, so the program runs beside that installation's settings
    // and lock file.
    ASSERT_TRUE(CopyFileA(built.c_str(), exe.c_str(), FALSE));
    ruvextest::LockHolder other(inst.internet() + "\\version.lck", "Update Manager");
    ASSERT_EQ(other.opened(), 0);
    // The quotes keep a path with spaces together as the program name.
    std::string command = "\"" + exe + "\" W=TAVDESIGN/N=TAV/C=0";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessA takes the command line as a writable buffer, so the string's own characters
    // are passed and not c_str().
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    const DWORD waited = WaitForSingleObject(pi.hProcess, 20000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    // A program that hangs is ended before the checks, so it does not outlive the test and keep
    // its files in use. The wait result, kept above, still fails the test.
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    // The exit code is unsigned: -1 arrives as 0xFFFFFFFF and the cast turns it back.
    EXPECT_EQ(static_cast<int>(code), -1);
    EXPECT_EQ(other.release(), 0);
}

} // namespace
