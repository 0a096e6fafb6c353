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
#include "program_copy.h"
#include "program_process.h"
#include "shell_test_support.h"
#include "tav_test_support.h"

namespace {

TEST(AppCmdlineTest, CleanedArgument)
{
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
        const std::string want = c.argument ? c.argument : std::string(299, 'a');
        EXPECT_EQ(app_settings().cmdarg, want) << c.line;
        EXPECT_EQ(app_cmdline_refused(), c.refused) << c.line;
    }
}

TEST(AppInitTest, FailedClassRegistrationGivesItsMessage)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"TAVDESIGN";
    ASSERT_NE(RegisterClassW(&wc), 0) << "the class is taken before start-up";
    tavtest::ModalUiHarness harness({IDOK});
    char shared[APP_PATH_SIZE];
    EXPECT_EQ(app_init(instance, "", shared), -1);
    UnregisterClassW(L"TAVDESIGN", instance);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Cannot register windowclass!"), std::wstring::npos);
}

// A parent folder with the program folder "prog" and a folder "Shared"
// beside it holding two files and a sub-folder.
class SharedFolderTest : public ::testing::Test {
protected:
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
    static bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    tavtest::TempDir dir_;
    std::string program_;
    std::string shared_;
};

TEST_F(SharedFolderTest, OkDeletesThePlainFilesAndTheFolder)
{
    tavtest::ModalUiHarness harness({IDOK});
    app_shared_folder_cleanup(nullptr, shared_.c_str());
    ASSERT_EQ(harness.seen().size(), 1u);
    const std::wstring text = harness.seen()[0].text;
    EXPECT_NE(text.find(L"no longer need shared folder"), std::wstring::npos);
    EXPECT_NE(text.find(std::wstring(shared_.begin(), shared_.end())), std::wstring::npos) << "the full path is shown";
    EXPECT_FALSE(exists(shared_));
}

TEST_F(SharedFolderTest, CancelLeavesEverything)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    app_shared_folder_cleanup(nullptr, shared_.c_str());
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_TRUE(exists(shared_ + "\\a.qtd"));
}

TEST_F(SharedFolderTest, SubFoldersAreNotEnteredAndTheFolderStays)
{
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
    const std::string root = shelltest::narrow(dir_.path());
    const std::string elsewhere = root + "\\deeper\\SHARED";
    CreateDirectoryA((root + "\\deeper").c_str(), nullptr);
    CreateDirectoryA(elsewhere.c_str(), nullptr);
    shelltest::writeText(elsewhere + "\\x.txt", "x");
    const std::string other = root + "\\Common";
    CreateDirectoryA(other.c_str(), nullptr);
    tavtest::ModalUiHarness harness({IDOK});
    for (const std::string& path : {elsewhere, other, program_ + "\\..\\Shared", std::string(""),
                                    root + "\\missing\\SHARED"})
        app_shared_folder_cleanup(nullptr, path.c_str());
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_TRUE(exists(elsewhere + "\\x.txt"));
    EXPECT_TRUE(exists(shared_ + "\\a.qtd"));
}

using progrun::ProgramCopy;

// The program started on the copy, in its folder.
class RunningProgram : public progrun::RunningProgram {
public:
    RunningProgram(const ProgramCopy& copy, const std::wstring& arguments)
        : progrun::RunningProgram(copy.program(), arguments, copy.folder())
    {
    }
};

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
    HWND wnd = program.waitForWindow(L"TAVDESIGN", 30000);
    ASSERT_NE(wnd, nullptr) << "no main window";
    wchar_t title[128] = L"";
    GetWindowTextW(wnd, title, 128);
    EXPECT_STREQ(title, L"Arvela TAV Design");
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(20000), 0);
    const auto dirs = shelltest::regQuery("directories");
    ASSERT_EQ(dirs.count("exe"), 1u);
    EXPECT_EQ(_stricmp(dirs.at("exe").c_str(), shelltest::narrow(copy.file(L"TAVDESIGN.EXE")).c_str()), 0);
    EXPECT_EQ(dirs.count("prjPath"), 1u) << "shut-down stores the project folder";
    EXPECT_EQ(shelltest::regQuery("userProfile").at("language"), "ENGLISH_BR");
}

TEST_F(ProgramRunTest, HeldUpdateLockEndsTheProgramWithMinusOne)
{
    ProgramCopy copy;
    HANDLE lock = CreateFileW(copy.file(L"version.lck").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    RunningProgram program(copy, L"");
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.exitCode(20000), -1);
    CloseHandle(lock);
    EXPECT_NE(GetFileAttributesW(copy.file(L"version.lck").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(shelltest::regQuery("directories").empty()) << "nothing was written";
}

TEST_F(ProgramRunTest, DeletableUpdateLockIsGoneAfterStart)
{
    ProgramCopy copy;
    shelltest::writeText(shelltest::narrow(copy.file(L"version.lck")), "old");
    RunningProgram program(copy, L"");
    HWND wnd = program.waitForWindow(L"TAVDESIGN", 30000);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(GetFileAttributesW(copy.file(L"version.lck").c_str()), INVALID_FILE_ATTRIBUTES);
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(20000), 0);
}

TEST_F(ProgramRunTest, MissingLanguageAndCodePageFilesEndStartUp)
{
    ProgramCopy copy({L"TAVQLG.DDQ", L"TAVQLG.QLG", L"TAVQCQ.DDQ", L"TAV_UK.ZUD"});
    const int before = tavtest::entriesIn(copy.folder());
    RunningProgram program(copy, L"");
    // Every message the start-up shows is answered; one of them says why it
    // ends.
    std::wstring texts;
    for (int boxes = 0; boxes < 5; ++boxes) {
        HWND box = program.waitForWindow(L"#32770", 30000);
        if (!box)
            break;
        texts += progrun::staticTexts(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        Sleep(300);
    }
    EXPECT_NE(texts.find(L"Important datafile missing"), std::wstring::npos) << shelltest::narrow(texts);
    EXPECT_EQ(program.exitCode(20000), -1);
    EXPECT_EQ(tavtest::entriesIn(copy.folder()), before);
}

TEST_F(ProgramRunTest, MissingCatalogueIsReportedAndTheProgramRunsOn)
{
    ProgramCopy copy({L"TAVQPC.DUV"});
    RunningProgram program(copy, L"");
    ASSERT_TRUE(program.started());
    HWND box = program.waitForWindow(L"#32770", 30000);
    ASSERT_NE(box, nullptr);
    const std::wstring text = progrun::staticTexts(box);
    EXPECT_NE(text.find(L"Duv initialization failed"), std::wstring::npos) << shelltest::narrow(text);
    EXPECT_EQ(progrun::windowText(box), L"Tav - Commerce");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    HWND wnd = program.waitForWindow(L"TAVDESIGN", 30000);
    ASSERT_NE(wnd, nullptr) << "start-up goes on";
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(20000), 0);
}

TEST_F(ProgramRunTest, TheProductSearchTabShowsTheGroupsAndTheirProducts)
{
    ProgramCopy copy;
    RunningProgram program(copy, L"");
    HWND wnd = program.waitForWindow(L"TAVDESIGN", 30000);
    ASSERT_NE(wnd, nullptr);
    // A click in the second top tab, which begins some 110 pixels in.
    PostMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(165, 40));
    // The view is made on the program's thread in one go: once its Find
    // button is there, a message answered after it sees the view whole.
    for (int waited = 0; waited < 10000 && !GetDlgItem(wnd, 510); waited += 50)
        Sleep(50);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &ignored);
    HWND tree = GetDlgItem(wnd, 501);
    ASSERT_NE(tree, nullptr) << "the group tree";
    EXPECT_NE(GetDlgItem(wnd, 510), nullptr) << "the Find button";
    EXPECT_GT(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 5);
    EXPECT_NE(GetDlgItem(wnd, 399), nullptr) << "the first group holds only sub-groups: its page";
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(20000), 0);
}

} // namespace
