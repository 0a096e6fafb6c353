// Start-up and shut-down: the command line, the shared-folder clean-up, and
// TavDesign.exe itself started from a copy of the program folder with its
// own TAV.INI and data.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "app_provisional.h"
#include "app_settings.h"
#include "app_startup.h"
#include "modal_ui_harness.h"
#include "shell_test_support.h"
#include "tav_test_support.h"

namespace {

TEST(AppCmdlineTest, CleanedArgument)
{
    // Blanks and quotes are stripped at both ends, but quotes inside stay: in beam 100 "x" only
    // the last one goes. The limit counts the cleaned text. 299 letters in quotes are 301
    // characters on the line and still pass, while 300 bare letters are refused and leave the
    // argument empty.
    struct {
        std::string line;
        const char* argument;
        bool refused;
    } cases[] = {
        {"", "", false},
        {"   ", "", false},
        {"\"C:\\My Files\\a b.tav\"", "C:\\My Files\\a b.tav", false},
        {"  \"\"C:\\x y.TAV\"  ", "C:\\x y.TAV", false},
        {"C:\\x y.tav", "C:\\x y.tav", false},
        {"beam 100 \"x\"", "beam 100 \"x", false},
        {"\"", "", false},
        {std::string(299, 'a'), nullptr, false},
        {"\"" + std::string(299, 'a') + "\"", nullptr, false},
        {std::string(300, 'a'), "", true},
    };
    for (const auto& c : cases) {
        app_parse_cmdline(c.line.c_str());
        // A null argument in the table stands for the text of 299 letters, which a plain literal
        // would make hard to read.
        const std::string want = c.argument ? c.argument : std::string(299, 'a');
        EXPECT_EQ(app_settings().cmdarg, want) << c.line;
        EXPECT_EQ(app_cmdline_refused(), c.refused) << c.line;
    }
}

TEST(AppInitTest, FailedClassRegistrationGivesItsMessage)
{
    // Window classes belong to a module, so the class has to be registered for the same instance
    // that app_init is given, or the two would not collide.
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"TAVDESIGN";
    ASSERT_NE(RegisterClassW(&wc), 0) << "the class is taken before start-up";
    tavtest::ModalUiHarness harness({IDOK});
    char shared[APP_PATH_SIZE];
    EXPECT_EQ(app_init(instance, "", shared), -1);
    // Taken away before the checks, so that the name is free again for a later app_init in this
    // process.
    UnregisterClassW(L"TAVDESIGN", instance);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Cannot register windowclass!"), std::wstring::npos);
}

// A parent folder with the program folder "prog" and a folder "Shared"
// beside it holding two files and a sub-folder.
class SharedFolderTest : public ::testing::Test {
protected:
    // Only the two folder fields are filled in, as the clean-up compares the path it is given with
    // the program's surroundings. The record is reset first to drop what other tests left there.
    void SetUp() override
    {
        const std::string root = shelltest::narrow(dir_.path());
        program_ = root + "\\prog";
        shared_ = root + "\\Shared";
        CreateDirectoryA(program_.c_str(), nullptr);
        CreateDirectoryA(shared_.c_str(), nullptr);
        shelltest::writeText(shared_ + "\\a.qtd", "a");
        shelltest::writeText(shared_ + "\\b.duv", "b");
        app_settingstype& s = app_settings();
        s = app_settingstype{};
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, program_.c_str());
        app_copy_text(s.parentfolder, APP_PROGRAM_FOLDER_SIZE, root.c_str());
    }
    // Works for files and folders alike, as both have attributes.
    static bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    tavtest::TempDir dir_;
    std::string program_;
    std::string shared_;
};

TEST_F(SharedFolderTest, OkDeletesThePlainFilesAndTheFolder)
{
    // One answer is enough: when the deletion succeeds, the question is the only box, and no
    // closing message follows.
    tavtest::ModalUiHarness harness({IDOK});
    app_shared_folder_cleanup(nullptr, shared_.c_str());
    ASSERT_EQ(harness.seen().size(), 1u);
    const std::wstring text = harness.seen()[0].text;
    EXPECT_NE(text.find(L"no longer need shared folder"), std::wstring::npos);
    // The path is widened byte by byte, which is right as long as the scratch path is plain ASCII.
    EXPECT_NE(text.find(std::wstring(shared_.begin(), shared_.end())), std::wstring::npos) << "the full path is shown";
    EXPECT_FALSE(exists(shared_));
}

TEST_F(SharedFolderTest, CancelLeavesEverything)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    app_shared_folder_cleanup(nullptr, shared_.c_str());
    // The question was asked once, and after the refusal no further message came.
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_TRUE(exists(shared_ + "\\a.qtd"));
}

TEST_F(SharedFolderTest, SubFoldersAreNotEnteredAndTheFolderStays)
{
    // The sub-folder keeps Shared from being empty, so Windows will not remove it. The plain files
    // are deleted before that is found out, so this case ends with a partly emptied folder and a
    // second message.
    CreateDirectoryA((shared_ + "\\sub").c_str(), nullptr);
    shelltest::writeText(shared_ + "\\sub\\keep.txt", "k");
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    app_shared_folder_cleanup(nullptr, shared_.c_str());
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_NE(harness.seen()[1].text.find(L"couldn't be deleted"), std::wstring::npos);
    EXPECT_FALSE(exists(shared_ + "\\a.qtd"));
    EXPECT_TRUE(exists(shared_ + "\\sub\\keep.txt"));
}

TEST_F(SharedFolderTest, FoldersOutOfReachAreNeitherOfferedNorTouched)
{
    // Each path breaks one condition. The first has the right name but lies a level too deep, and
    // the second lies beside the program folder under another name. The third reaches the real
    // shared folder through "..", the fourth is empty, and the last does not exist.
    const std::string root = shelltest::narrow(dir_.path());
    const std::string elsewhere = root + "\\deeper\\SHARED";
    CreateDirectoryA((root + "\\deeper").c_str(), nullptr);
    CreateDirectoryA(elsewhere.c_str(), nullptr);
    shelltest::writeText(elsewhere + "\\x.txt", "x");
    const std::string other = root + "\\Common";
    CreateDirectoryA(other.c_str(), nullptr);
    // No box is expected. The answer is there so that an unexpected one is closed and counted and
    // does not block the run.
    tavtest::ModalUiHarness harness({IDOK});
    for (const std::string& path : {elsewhere, other, program_ + "\\..\\Shared", std::string(""),
                                    root + "\\missing\\SHARED"})
        app_shared_folder_cleanup(nullptr, path.c_str());
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_TRUE(exists(elsewhere + "\\x.txt"));
    EXPECT_TRUE(exists(shared_ + "\\a.qtd"));
}

// A copy of the program with its modules, TAV.INI and the sample data.
class ProgramCopy {
public:
    // The names to leave out apply to the data folder alone and are compared without regard to
    // case. The program's modules and TAV.INI are copied every time.
    explicit ProgramCopy(const std::vector<std::wstring>& leaveOut = {})
    {
        folder_ = dir_.path() + L"\\prog";
        CreateDirectoryW(folder_.c_str(), nullptr);
        const std::wstring bin = tavtest::binPath();
        for (const wchar_t* name : {L"TavDesign.exe", L"Kestrum.dll", L"TavApi.dll", L"TavDuv.dll", L"TavQtd.dll", L"TAV.INI"})
            CopyFileW((bin + L"\\" + name).c_str(), (folder_ + L"\\" + name).c_str(), FALSE);
        CreateDirectoryW((folder_ + L"\\data").c_str(), nullptr);
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((bin + L"\\data\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return;
        // FindFirstFileW has already delivered the first entry, so the body runs before the next
        // one is asked for.
        do {
            std::wstring name = found.cFileName;
            // This also passes over "." and "..", so sub-folders of the data are not copied.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                continue;
            bool skip = false;
            for (const std::wstring& l : leaveOut)
                skip = skip || _wcsicmp(l.c_str(), name.c_str()) == 0;
            if (!skip)
                CopyFileW((bin + L"\\data\\" + name).c_str(), (folder_ + L"\\data\\" + name).c_str(), FALSE);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    const std::wstring& folder() const { return folder_; }
    std::wstring file(const std::wstring& name) const { return folder_ + L"\\" + name; }

private:
    tavtest::TempDir dir_;
    std::wstring folder_;
};

// Carries the question to the enumeration callback and the answer back: pid and cls go in, and
// found stays null when nothing matched.
struct WindowSearch {
    DWORD pid;
    const wchar_t* cls;
    HWND found;
};

BOOL CALLBACK findProcessWindow(HWND wnd, LPARAM lp)
{
    WindowSearch* s = reinterpret_cast<WindowSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    wchar_t cls[64] = L"";
    GetClassNameW(wnd, cls, 64);
    // The process is compared too, because another copy of the program or any dialog on the
    // desktop may have the same class. A window that is created but not yet shown does not count.
    if (pid == s->pid && wcscmp(cls, s->cls) == 0 && IsWindowVisible(wnd)) {
        s->found = wnd;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

// Waits up to the time for a visible top-level window of the class in the
// process; null when none came or the process ended.
HWND waitForWindow(const PROCESS_INFORMATION& pi, const wchar_t* cls, DWORD ms)
{
    // The time is counted in waits of 100 ms, so 30000 allows 300 searches; the searches
    // themselves are not counted.
    for (DWORD waited = 0; waited < ms; waited += 100) {
        WindowSearch s = {pi.dwProcessId, cls, nullptr};
        EnumWindows(findProcessWindow, reinterpret_cast<LPARAM>(&s));
        if (s.found)
            return s.found;
        // The wait on the process is also the pause between two searches. If the program ends, the
        // caller gets null at once and does not sit out the full time.
        if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

// Joins the texts of the static controls, which hold the words of a message box, and leaves out
// the button captions. One control gives at most 255 characters, and nothing separates the pieces.
BOOL CALLBACK collectStaticText(HWND child, LPARAM lp)
{
    wchar_t cls[32] = L"", text[256] = L"";
    GetClassNameW(child, cls, 32);
    if (_wcsicmp(cls, L"Static") == 0) {
        GetWindowTextW(child, text, 256);
        *reinterpret_cast<std::wstring*>(lp) += text;
    }
    return TRUE;
}

// Owns the started process and its two handles. Declare it after its ProgramCopy: objects are
// destroyed in reverse order, so the process has ended before the folder object holding its files
// goes away.
class RunningProgram {
public:
    RunningProgram(const ProgramCopy& copy, const std::wstring& arguments)
    {
        // The quotes keep a path with blanks together as one argument. The text has to be a
        // writable buffer, because CreateProcessW may change the command line it is given.
        std::wstring command = L"\"" + copy.file(L"TavDesign.exe") + L"\" " + arguments;
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        started_ = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, copy.folder().c_str(),
                                  &si, &pi_) != 0;
    }
    ~RunningProgram()
    {
        if (!started_)
            return;
        // A test that stopped at a failed assertion leaves the program running, so it is ended
        // here. Termination is only requested by the call, hence the wait before the handles are
        // closed.
        if (WaitForSingleObject(pi_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(pi_.hProcess, 99);
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    bool started() const { return started_; }
    const PROCESS_INFORMATION& info() const { return pi_; }
    // The exit code, or 12345 when the program still runs after the time.
    int exitCode(DWORD ms) const
    {
        // 12345 stands apart from the codes the tests expect, 0 and -1, so a program that hangs is
        // not mistaken for one that ended.
        if (WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0)
            return 12345;
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        // The system keeps the code unsigned; an exit with -1 arrives as 4294967295 and the cast
        // turns it back.
        return static_cast<int>(code);
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION pi_ = {};
};

// The started program works on the same registry branch as the test, which is how the cases can
// read what it stored.
class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override { shelltest::clearProgramBranch(); }
    void TearDown() override { shelltest::clearProgramBranch(); }
};

TEST_F(ProgramRunTest, StartsOnTheSampleDataAndClosesCleanly)
{
    ProgramCopy copy;
    RunningProgram program(copy, L"");
    ASSERT_TRUE(program.started());
    HWND wnd = waitForWindow(program.info(), L"TAVDESIGN", 30000);
    ASSERT_NE(wnd, nullptr) << "no main window";
    wchar_t title[128] = L"";
    GetWindowTextW(wnd, title, 128);
    EXPECT_STREQ(title, L"Arvela TAV Design");
    // Posted, not sent, so the test does not hang when the program is slow to close. The wait for
    // the exit code must come before the registry is read, because the project folder is stored at
    // shut-down.
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(20000), 0);
    const auto dirs = shelltest::regQuery("directories");
    ASSERT_EQ(dirs.count("exe"), 1u);
    // The stored name is made from the upper-case class name while the file is TavDesign.exe, so
    // case is ignored.
    EXPECT_EQ(_stricmp(dirs.at("exe").c_str(), shelltest::narrow(copy.file(L"TAVDESIGN.EXE")).c_str()), 0);
    EXPECT_EQ(dirs.count("prjPath"), 1u) << "shut-down stores the project folder";
    EXPECT_EQ(shelltest::regQuery("userProfile").at("language"), "ENGLISH_BR");
}

TEST_F(ProgramRunTest, HeldUpdateLockEndsTheProgramWithMinusOne)
{
    ProgramCopy copy;
    // The handle shares reading and writing but not deletion, so as long as it is open the program
    // cannot delete the lock file. That is what makes the lock count as held.
    HANDLE lock = CreateFileW(copy.file(L"version.lck").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    RunningProgram program(copy, L"");
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.exitCode(20000), -1);
    // Closed only after the program has ended; if it were released earlier, the start-up could
    // delete the file and run on.
    CloseHandle(lock);
    EXPECT_NE(GetFileAttributesW(copy.file(L"version.lck").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(shelltest::regQuery("directories").empty()) << "nothing was written";
}

TEST_F(ProgramRunTest, DeletableUpdateLockIsGoneAfterStart)
{
    ProgramCopy copy;
    // The same file, but with no handle left open on it: it can be deleted, and start-up goes on.
    shelltest::writeText(shelltest::narrow(copy.file(L"version.lck")), "old");
    RunningProgram program(copy, L"");
    HWND wnd = waitForWindow(program.info(), L"TAVDESIGN", 30000);
    ASSERT_NE(wnd, nullptr);
    // The main window is already up, so the lock file has to be gone before that point and not
    // only after closing.
    EXPECT_EQ(GetFileAttributesW(copy.file(L"version.lck").c_str()), INVALID_FILE_ATTRIBUTES);
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(20000), 0);
}

TEST_F(ProgramRunTest, MissingLanguageAndCodePageFilesEndStartUp)
{
    ProgramCopy copy({L"TAVQLG.DDQ", L"TAVQLG.QLG", L"TAVQCQ.DDQ", L"TAV_UK.ZUD"});
    // Counted before the start, so the last check can show that the failed start-up left no new
    // entry in the folder.
    const int before = tavtest::entriesIn(copy.folder());
    RunningProgram program(copy, L"");
    // Every message the start-up shows is answered; one of them says why it
    // ends.
    std::wstring texts;
    // Five is an upper limit. The loop normally ends when the program does, because waitForWindow
    // then returns null. #32770 is the system's class for dialogs, message boxes included.
    for (int boxes = 0; boxes < 5; ++boxes) {
        HWND box = waitForWindow(program.info(), L"#32770", 30000);
        if (!box)
            break;
        std::wstring text;
        EnumChildWindows(box, collectStaticText, reinterpret_cast<LPARAM>(&text));
        texts += text + L"\n";
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        // The posted OK is handled later by the other process. The pause lets the box disappear,
        // or the next search would find the same one again.
        Sleep(300);
    }
    EXPECT_NE(texts.find(L"Important datafile missing"), std::wstring::npos) << shelltest::narrow(texts);
    // The exit code also proves that start-up stopped by itself and was not still waiting at a
    // sixth box.
    EXPECT_EQ(program.exitCode(20000), -1);
    EXPECT_EQ(tavtest::entriesIn(copy.folder()), before);
}

TEST_F(ProgramRunTest, MissingCatalogueIsReportedAndTheProgramRunsOn)
{
    // Unlike the language files, the catalogue is not essential: its absence costs one message,
    // and the main window still has to come.
    ProgramCopy copy({L"TAVQPC.DUV"});
    RunningProgram program(copy, L"");
    ASSERT_TRUE(program.started());
    HWND box = waitForWindow(program.info(), L"#32770", 30000);
    ASSERT_NE(box, nullptr);
    std::wstring text;
    EnumChildWindows(box, collectStaticText, reinterpret_cast<LPARAM>(&text));
    wchar_t caption[64] = L"";
    GetWindowTextW(box, caption, 64);
    EXPECT_NE(text.find(L"Duv initialization failed"), std::wstring::npos) << shelltest::narrow(text);
    EXPECT_STREQ(caption, L"Tav - Commerce");
    // The box has to be answered before the main window is awaited, as start-up stands still
    // behind it.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    HWND wnd = waitForWindow(program.info(), L"TAVDESIGN", 30000);
    ASSERT_NE(wnd, nullptr) << "start-up goes on";
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(20000), 0);
}

TEST_F(ProgramRunTest, TheProductSearchTabShowsTheGroupsAndTheirProducts)
{
    ProgramCopy copy;
    RunningProgram program(copy, L"");
    HWND wnd = waitForWindow(program.info(), L"TAVDESIGN", 30000);
    ASSERT_NE(wnd, nullptr);
    // A click in the second top tab, which begins some 110 pixels in.
    PostMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(165, 40));
    // The view is made on the program's thread in one go: once its Find
    // button is there, a message answered after it sees the view whole.
    for (int waited = 0; waited < 10000 && !GetDlgItem(wnd, 510); waited += 50)
        Sleep(50);
    // WM_NULL does nothing, but its answer comes only when the program's thread takes messages
    // again. The time limit keeps a stuck program from blocking the test.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &ignored);
    HWND tree = GetDlgItem(wnd, 501);
    ASSERT_NE(tree, nullptr) << "the group tree";
    EXPECT_NE(GetDlgItem(wnd, 510), nullptr) << "the Find button";
    // The message carries no pointer, so it can be sent to a control of another process. Messages
    // that pass a structure would need memory in that process.
    EXPECT_GT(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 5);
    EXPECT_NE(GetDlgItem(wnd, 399), nullptr) << "the first group holds only sub-groups: its page";
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(20000), 0);
}

} // namespace
