// The installation side of an update: closing programs, the settings line,
// installing transferred cabinets through Wine's setup decompression, and
// keeping an application whole when one of its files fails.
#include "ruvex_install.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gwstate.h"
#include "modal_ui_harness.h"
#include "ruvex_difflist.h"
#include "ruvex_paths.h"
#include "ruvex_state.h"
#include "ruvex_test_files.h"
#include "ruvex_transfer.h"

namespace {

TEST(RuvexIniLine, OnlyTheKeysLineChanges)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        // The key in another case, comments, blank lines and other keys kept.
        {"; settings\r\n\r\n[SETTINGS]\r\nUrl=x\r\nlanguageset=FI\r\n[OTHER]\r\nLanguageSet=keep\r\n",
         "; settings\r\n\r\n[SETTINGS]\r\nUrl=x\r\nLanguageSet=FI,SV\r\n[OTHER]\r\nLanguageSet=keep\r\n"},
        // A key only containing the name is another key.
        {"[SETTINGS]\nOldLanguageSet=EN\n", "[SETTINGS]\nOldLanguageSet=EN\nLanguageSet=FI,SV\r\n"},
        // A missing key goes to the end of its section, before a trailing comment of the next.
        {"[Settings]\r\nA=1\r\n\r\n[X]\r\nB=2", "[Settings]\r\nA=1\r\nLanguageSet=FI,SV\r\n\r\n[X]\r\nB=2"},
        // No section: it is added.
        {"[X]\r\nB=2", "[X]\r\nB=2\r\n[SETTINGS]\r\nLanguageSet=FI,SV\r\n"},
        {"", "[SETTINGS]\r\nLanguageSet=FI,SV\r\n"},
    };
    tavtest::TempDir dir;
    const std::string file = ruvextest::narrow(dir.path()) + "\\tav.ini";
    for (const auto& c : cases) {
        // The file is written afresh for each case, so no case builds on the result of another.
        ASSERT_TRUE(ruvextest::writeText(file, c.before));
        // The line written takes the spelling of the key given here and ends in CR LF, even in the
        // second case, where the other lines end in LF alone.
        EXPECT_EQ(ruvex_ini_replace_line(file.c_str(), "LanguageSet", "FI,SV"), 0) << c.before;
        EXPECT_EQ(ruvextest::readShared(file), c.after) << c.before;
        // No ".new" file may be left beside the settings once the line is in place.
        EXPECT_FALSE(ruvextest::fileExists(file + ".new"));
    }
    // A missing file is an error, unlike an empty one, which gets its section and key.
    EXPECT_EQ(ruvex_ini_replace_line((file + "x").c_str(), "LanguageSet", "FI"), -1);
}

// A window class whose windows count WM_CLOSE and end on it only when told.
struct CloseCounter {
    static int closes;
    static bool obey;
    // An open handle on the program file, playing the part of the running program that keeps its
    // file in use.
    static HANDLE held;
    // WM_CLOSE is answered here and not passed on, because DefWindowProcA would destroy the window
    // even when it is meant to refuse. When it obeys, the file is released before the window goes,
    // so the file is free once no window is found.
    static LRESULT CALLBACK proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_CLOSE) {
            ++closes;
            if (obey) {
                CloseHandle(held);
                held = INVALID_HANDLE_VALUE;
                DestroyWindow(wnd);
            }
            return 0;
        }
        return DefWindowProcA(wnd, msg, wp, lp);
    }
};
int CloseCounter::closes = 0;
bool CloseCounter::obey = false;
HANDLE CloseCounter::held = INVALID_HANDLE_VALUE;

TEST(RuvexCloseProgram, WindowsAreSentCloseUntilGoneThenTheFileDecides)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = CloseCounter::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = "RUVEXCLOSETEST";
    RegisterClassA(&wc);
    tavtest::TempDir dir;
    const std::string program = ruvextest::narrow(dir.path()) + "\\prog.exe";
    ASSERT_TRUE(ruvextest::writeText(program, "MZ"));
    // A program that does not exist counts as closed, and so does one with neither a window nor an
    // open file.
    EXPECT_EQ(ruvex_close_program((program + "x").c_str(), "RUVEXCLOSETEST"), 0);
    EXPECT_EQ(ruvex_file_in_use(program.c_str()), 0);
    EXPECT_EQ(ruvex_close_program(program.c_str(), "RUVEXCLOSETEST"), 0);
    for (bool obey : {false, true}) {
        CloseCounter::closes = 0;
        CloseCounter::obey = obey;
        // Share mode 0 keeps out every other open of the file, which is what the in-use test
        // detects.
        CloseCounter::held = CreateFileA(program.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(CloseCounter::held, INVALID_HANDLE_VALUE);
        // The window is created without WS_VISIBLE, so it must be found by its class although it
        // is hidden.
        HWND wnd = CreateWindowA("RUVEXCLOSETEST", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(ruvex_file_in_use(program.c_str()), -1);
        EXPECT_EQ(ruvex_close_program(program.c_str(), "RUVEXCLOSETEST"), obey ? 0 : -1);
        // A window that obeys gets one WM_CLOSE. One that refuses gets 101 before the attempt
        // ends, and the file still being held then makes the result -1.
        EXPECT_EQ(CloseCounter::closes, obey ? 1 : 101);
        // In the obeying case the window procedure has already destroyed the window and closed the
        // handle.
        if (!obey) {
            DestroyWindow(wnd);
            CloseHandle(CloseCounter::held);
        }
    }
}

// Sets up an installation with one application, TAV, whose entries go to "tav" (path index 0) or
// "tav\\fi" (index 1). Tests queue files with entry(), run the installer over entries_ and then
// look at the files and at status().
class RuvexInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gwinit(GetModuleHandleW(nullptr));
        ruvex_state_clear();
        install_ = std::make_unique<ruvextest::Installation>();
        app_ = std::make_unique<ruvex_appsection>();
        std::strcpy(app_->section, "TAV");
        std::strcpy(app_->PublicName, "TAV");
        std::strcpy(app_->Path[0], "tav");
        std::strcpy(app_->Path[1], "tav\\fi");
        std::strcpy(app_->iniFile, "tav.ini");
        gwarray_init(&entries_, sizeof(ruvex_difflist));
        // The folder must exist before entry() can put a cabinet into it.
        ASSERT_EQ(ruvex_make_download_folder(), 0);
    }
    void TearDown() override
    {
        gwarray_release(&entries_);
        ruvex_clear_download_folder();
        ruvex_state_clear();
    }
    // Does what a transfer would have done: appends the list entry and stores its bytes in the
    // download folder under the cabinet name. The bytes need not be a cabinet, as the damaged and
    // plain files below show.
    void entry(const char* file, int pathindex, const std::string& cabBytes)
    {
        ruvex_difflist e{};
        std::strcpy(e.file, file);
        e.pathindex = static_cast<int16_t>(pathindex);
        gwarray_append(&entries_, &e);
        char cab[RUVEX_ITEM_NAME_SIZE];
        ASSERT_EQ(ruvex_cab_name(file, cab), 0);
        ASSERT_TRUE(ruvextest::writeText(install_->path(std::string("internet\\update\\") + cab), cabBytes));
    }
    // The installer writes its outcome into the array's own entries, so the status is read back
    // from there.
    int16_t status(int i)
    {
        ruvex_difflist e;
        gwarray_get(&entries_, i, &e);
        return e.status;
    }
    std::unique_ptr<ruvextest::Installation> install_;
    std::unique_ptr<ruvex_appsection> app_;
    gwarray entries_;
};

TEST_F(RuvexInstallTest, CabinetsExpandIntoTheirFoldersAndASettingsFileIsKept)
{
    ASSERT_TRUE(install_->write("tav\\tavdesign.exe", "old program"));
    ASSERT_TRUE(install_->write("tav\\tav.ini", "[SETTINGS]\r\nLanguageSet=FI\r\n"));
    entry("tavdesign.exe", 0, ruvextest::cabinet("tavdesign.exe", "new program"));
    // A cabinet data block holds at most 32,768 bytes, so 40,000 bytes need two blocks.
    entry("fi_texts.dat", 1, ruvextest::cabinet("fi_texts.dat", std::string(40000, 'f')));
    entry("tav.ini", 0, ruvextest::cabinet("tav.ini", "[SETTINGS]\r\nLanguageSet=EN\r\n"));
    entry("readme", 0, "a plain file is copied");
    ASSERT_EQ(ruvex_install_files(app_.get(), &entries_), 0);
    EXPECT_EQ(ruvextest::readShared(install_->path("tav\\tavdesign.exe")), "new program");
    EXPECT_EQ(ruvextest::readShared(install_->path("tav\\fi\\fi_texts.dat")), std::string(40000, 'f'));
    // The application's iniFile holds the user's settings, so the existing one wins over the
    // transferred one.
    EXPECT_EQ(ruvextest::readShared(install_->path("tav\\tav.ini")), "[SETTINGS]\r\nLanguageSet=FI\r\n");
    EXPECT_EQ(ruvextest::readShared(install_->path("tav\\readme")), "a plain file is copied");
    EXPECT_EQ(status(0), RUVEX_ENTRY_INSTALLED);
    // The settings file that was passed over keeps status 0 and is not marked as installed.
    EXPECT_EQ(status(2), 0);
    // Missing, the settings file is installed.
    DeleteFileA(install_->path("tav\\tav.ini").c_str());
    // The second run uses the same cabinets, so a successful installation must leave them in the
    // download folder.
    ASSERT_EQ(ruvex_install_files(app_.get(), &entries_), 0);
    EXPECT_EQ(ruvextest::readShared(install_->path("tav\\tav.ini")), "[SETTINGS]\r\nLanguageSet=EN\r\n");
}

TEST_F(RuvexInstallTest, ADamagedCabinetLeavesTheApplicationAsItWas)
{
    ASSERT_TRUE(install_->write("tav\\tavdesign.exe", "old program"));
    entry("tavdesign.exe", 0, ruvextest::cabinet("tavdesign.exe", "new program"));
    std::string damaged = ruvextest::cabinet("new.dll", std::string(5000, 'd'));
    // Cutting the cabinet in half leaves its start readable but its data incomplete.
    damaged.resize(damaged.size() / 2);
    entry("new.dll", 0, damaged);
    EXPECT_EQ(ruvex_install_files(app_.get(), &entries_), -1);
    // The first cabinet was sound, yet its file must not be installed either: one failure keeps
    // back the whole set.
    EXPECT_EQ(ruvextest::readShared(install_->path("tav\\tavdesign.exe")), "old program");
    EXPECT_FALSE(ruvextest::fileExists(install_->path("tav\\new.dll")));
    EXPECT_EQ(status(1), RUVEX_ENTRY_EXPAND_FAILED);
}

// The child side of the kill test: installs two files into the installation
// whose program file the environment names and ends its own process right
// after the first old file has been moved aside.
TEST_F(RuvexInstallTest, ChildKilledBetweenTheRenames)
{
    char program[MAX_PATH] = "";
    // In an ordinary run the variable is not set and the test skips itself; the parent test sets
    // it for the child process.
    if (GetEnvironmentVariableA("TAV_RUVEX_KILL_INSTALL", program, sizeof program) == 0)
        GTEST_SKIP() << "run by KilledBetweenTheRenamesTheNextStartPutsTheOldFilesBack";
    ruvex_state_clear();
    // The child's own fixture has made another installation, so the folders are turned to the one
    // the parent named.
    ASSERT_EQ(ruvex_state_set_folders(program), 0);
    ruvex_difflist e{};
    // No cabinets are written here: the parent has already put both into that installation's
    // download folder.
    std::strcpy(e.file, "tavdesign.exe");
    gwarray_append(&entries_, &e);
    std::strcpy(e.file, "new.dll");
    gwarray_append(&entries_, &e);
    // The hook runs when an old file has been moved aside. TerminateProcess runs no destructors or
    // clean-up, so the disk stays as a sudden end would leave it, and 77 tells the parent that it
    // ended here.
    ruvex_install_aside_hook = [](const char*) { TerminateProcess(GetCurrentProcess(), 77); };
    ruvex_install_files(app_.get(), &entries_);
    ruvex_install_aside_hook = nullptr;
    FAIL() << "the installer was not ended between the renames";
}

// An installer killed after moving the old program aside, before its
// replacement is moved in: the next start puts the old files back before the
// download folder is cleared, so the program is never missing.
TEST_F(RuvexInstallTest, KilledBetweenTheRenamesTheNextStartPutsTheOldFilesBack)
{
    ASSERT_TRUE(install_->write("tav\\tavdesign.exe", "old program"));
    entry("tavdesign.exe", 0, ruvextest::cabinet("tavdesign.exe", "new program"));
    entry("new.dll", 0, ruvextest::cabinet("new.dll", "new library"));
    char self[MAX_PATH] = "";
    ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    // The path is quoted because it may contain blanks. The filter makes the child run that one
    // test and no other.
    std::string command = std::string("\"") + self + "\" --gtest_filter=RuvexInstallTest.ChildKilledBetweenTheRenames";
    // The child inherits this variable, since CreateProcessA gets no environment of its own. It is
    // removed right after the start so that it does not stay set for later tests in this process.
    SetEnvironmentVariableA("TAV_RUVEX_KILL_INSTALL", install_->programFile().c_str());
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("TAV_RUVEX_KILL_INSTALL", nullptr);
    ASSERT_TRUE(started);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // A test program that ran to its end would give 0 or 1, so 77 can come from the hook alone.
    ASSERT_EQ(code, 77u) << "the child ended at the hook";
    const std::string program = install_->path("tav\\tavdesign.exe");
    ASSERT_FALSE(ruvextest::fileExists(program)) << "killed with the old program aside";

    install_->apply();
    EXPECT_EQ(ruvex_install_recover(), 2);
    // Clearing comes after the recovery, as at a real start; what the recovery needs must still be
    // there when it runs.
    EXPECT_EQ(ruvex_clear_download_folder(), 0);
    EXPECT_EQ(ruvextest::readShared(program), "old program");
    // This file had no old version, so putting things back means that it is absent.
    EXPECT_FALSE(ruvextest::fileExists(install_->path("tav\\new.dll")));
    // The folder is made again so that the second recovery meets an existing but empty one.
    ASSERT_EQ(ruvex_make_download_folder(), 0);
    EXPECT_EQ(ruvex_install_recover(), 0) << "the journal is gone with the rollback";

    // The same installation run whole leaves no journal to roll it back.
    gwarray_delete(&entries_, 1);
    gwarray_delete(&entries_, 0);
    // Clearing the folder removed the cabinets, so both are written again along with their
    // entries.
    entry("tavdesign.exe", 0, ruvextest::cabinet("tavdesign.exe", "new program"));
    entry("new.dll", 0, ruvextest::cabinet("new.dll", "new library"));
    ASSERT_EQ(ruvex_install_files(app_.get(), &entries_), 0);
    // A journal left after a success would make the next start undo the update; the two checks
    // below show the new files still in place after the recovery.
    EXPECT_EQ(ruvex_install_recover(), 0);
    EXPECT_EQ(ruvextest::readShared(program), "new program");
    EXPECT_EQ(ruvextest::readShared(install_->path("tav\\new.dll")), "new library");
}

// Made by updater/tests/make_cabinets.py with another cabinet tool.
std::string compressedCabinets()
{
    // An empty result means that the folder with the prepared cabinets was not found, and the
    // tests using it skip themselves.
    return ruvextest::ctestFolder("ruvex-cabinets", "tav.ini.cab", "TAV_RUVEX_CABINETS");
}

TEST_F(RuvexInstallTest, CompressedCabinetsExpandToTheirOwnBytes)
{
    const std::string root = compressedCabinets();
    if (root.empty())
        GTEST_SKIP() << "run updater/tests/make_cabinets.py make <bin>/ruvex-cabinets first";
    const struct {
        const char* file;
        int pathindex;
        const char* installed;
    } cases[] = {
        // Blocks that refer back into earlier blocks.
        {"tavdesign.exe", 0, "tav\\tavdesign.exe"},
        // Data that does not compress: stored blocks inside the compressed folder.
        {"fi_texts.dat", 1, "tav\\fi\\fi_texts.dat"},
        {"tav.ini", 0, "tav\\tav.ini"},
        {"empty.txt", 0, "tav\\empty.txt"},
    };
    // Everything is queued first and installed in a single run, so the cabinets are also expanded
    // one after another in the same call.
    for (const auto& c : cases)
        entry(c.file, c.pathindex, ruvextest::readShared(root + "\\" + c.file + ".cab"));
    ASSERT_EQ(ruvex_install_files(app_.get(), &entries_), 0);
    int index = 0;
    for (const auto& c : cases) {
        const std::string want = ruvextest::readShared(root + "\\files\\" + c.file);
        // empty.txt has no bytes to compare, so its presence is checked by itself.
        EXPECT_TRUE(ruvextest::fileExists(install_->path(c.installed))) << c.file;
        EXPECT_EQ(ruvextest::readShared(install_->path(c.installed)), want) << c.file;
        // The statuses stand in the order of the table, because entry() appended them in that
        // order.
        EXPECT_EQ(status(index++), RUVEX_ENTRY_INSTALLED) << c.file;
    }
    // The sizes are pinned so that the comparison above cannot pass on empty reference files. At
    // 32,768 bytes a block, 167,120 bytes take six blocks and 70,000 take three.
    EXPECT_EQ(ruvextest::readShared(root + "\\files\\tavdesign.exe").size(), 167120u);
    EXPECT_EQ(ruvextest::readShared(root + "\\files\\fi_texts.dat").size(), 70000u);
}

TEST_F(RuvexInstallTest, ADamagedCompressedCabinetLeavesTheApplicationAsItWas)
{
    const std::string root = compressedCabinets();
    if (root.empty())
        GTEST_SKIP() << "run updater/tests/make_cabinets.py make <bin>/ruvex-cabinets first";
    ASSERT_TRUE(install_->write("tav\\tavdesign.exe", "old program"));
    // The sound cabinet comes before the damaged one, and its file did not exist before. A set
    // that fails must therefore leave no tav.ini behind.
    entry("tav.ini", 0, ruvextest::readShared(root + "\\tav.ini.cab"));
    entry("tavdesign.exe", 0, ruvextest::readShared(root + "\\damaged.cab"));
    EXPECT_EQ(ruvex_install_files(app_.get(), &entries_), -1);
    EXPECT_EQ(ruvextest::readShared(install_->path("tav\\tavdesign.exe")), "old program");
    EXPECT_FALSE(ruvextest::fileExists(install_->path("tav\\tav.ini")));
    EXPECT_EQ(status(1), RUVEX_ENTRY_EXPAND_FAILED);
}

TEST_F(RuvexInstallTest, LanguageSetWrittenOtherLinesKept)
{
    ruvex_langsel sel{};
    // With no language selected there is nothing to write, so the missing settings file is no
    // error. With two selected the same missing file gives -1.
    EXPECT_EQ(ruvex_write_languageset(app_.get(), &sel), 0);
    sel.count = 2;
    std::strcpy(sel.items[0].name, "Finnish");
    std::strcpy(sel.items[1].name, "Swedish");
    EXPECT_EQ(ruvex_write_languageset(app_.get(), &sel), -1);
    ASSERT_TRUE(install_->write("tav\\tav.ini", "; mine\r\n[SETTINGS]\r\nlanguageset=FI\r\nColour=1\r\n"));
    EXPECT_EQ(ruvex_write_languageset(app_.get(), &sel), 0);
    // The names are written, not the marks, joined by a comma. The old line is replaced where it
    // stood, and the comment and the other key keep their places.
    EXPECT_EQ(ruvextest::readShared(install_->path("tav\\tav.ini")),
              "; mine\r\n[SETTINGS]\r\nLanguageSet=Finnish,Swedish\r\nColour=1\r\n");
}

TEST_F(RuvexInstallTest, LocksAreTakenAndReleased)
{
    ASSERT_TRUE(install_->write("tav\\tavdesign.exe", "program"));
    std::strcpy(app_->executable, "tavdesign.exe");
    gwlockfile_init(&app_->lock);
    gwarray apps;
    gwarray_init(&apps, sizeof(ruvex_appsection));
    // The array holds its own copy of the application, so the lock taken below belongs to that
    // copy and app_ can act as the second taker.
    gwarray_append(&apps, app_.get());
    ruvex_conn conn;
    ruvex_conn_init(&conn, "", "");
    ASSERT_EQ(ruvex_close_apps(nullptr, &conn, &apps), 0);
    // Closing the applications also takes their locks, which shows as version.lck in the
    // application's folder.
    EXPECT_TRUE(ruvextest::fileExists(install_->path("tav\\version.lck")));
    // A second taker is refused with its message.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(ruvex_lock_app(nullptr, app_.get()), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Another updating process currently active\r\nAborting this update");
    // Unlocking goes through the array that holds the lock; the lock file disappears with it.
    ruvex_unlock_apps(&apps);
    EXPECT_FALSE(ruvextest::fileExists(install_->path("tav\\version.lck")));
    gwarray_release(&apps);
}

} // namespace

namespace {

TEST_F(RuvexInstallTest, ComServerRegisteredFromItsOwnFolder)
{
    std::strcpy(app_->comServerName, "calccom.dll");
    // Writing the placeholder creates the "tav" folder that the copy below needs.
    ASSERT_TRUE(install_->write("tav\\placeholder", ""));
    ASSERT_TRUE(CopyFileA((ruvextest::narrow(tavtest::binPath()) + "\\ruvex_comstandin.dll").c_str(),
                          install_->path("tav\\calccom.dll").c_str(), FALSE));
    char before[MAX_PATH], after[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    EXPECT_EQ(ruvex_register_com(app_.get()), 0);
    GetCurrentDirectoryA(sizeof after, after);
    // The current folder belongs to the whole process, so it must be put back after the
    // registration.
    EXPECT_STREQ(after, before);
    EXPECT_TRUE(ruvextest::fileExists(install_->path("tav\\registered.txt")));
    // A name leading out of the installation is never loaded.
    std::strcpy(app_->comServerName, "..\\calccom.dll");
    EXPECT_EQ(ruvex_register_com(app_.get()), -1);
    std::strcpy(app_->comServerName, "missing.dll");
    EXPECT_EQ(ruvex_register_com(app_.get()), -1);
}

} // namespace

namespace {

// The in-use test on a running program's file relies on the platform
// refusing its exclusive open while the program runs.
TEST(RuvexCloseProgram, ARunningProgramsFileIsInUse)
{
    tavtest::TempDir dir;
    const std::string lockfile = ruvextest::narrow(dir.path()) + "\\version.lck";
    const std::string program = ruvextest::narrow(tavtest::binPath()) + "\\ruvex_lockholder.exe";
    ruvextest::LockHolder holder(lockfile, "probe");
    // The holder must be up before its file is tested, or the file would rightly count as free.
    ASSERT_EQ(holder.opened(), 0);
    // The answer is taken while the holder runs and compared after its release, so the holder has
    // ended whatever the answer was.
    const int running = ruvex_file_in_use(program.c_str());
    EXPECT_EQ(holder.release(), 0);
    EXPECT_EQ(running, -1);
}

} // namespace
