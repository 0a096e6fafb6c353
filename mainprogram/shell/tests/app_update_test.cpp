// The update profile and reminder, version comparison, Base64, the
// parameter string and the first step of the hand-over (with the signature
// verdict and the shell replaced by recorders), and one hand-over that
// really starts the update manager.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app_settings.h"
#include "app_update.h"
#include "app_updsettings.h"
#include "app_util.h"
#include "modal_ui_harness.h"
#include "shell_test_support.h"
#include "tav_test_support.h"

namespace {

using shelltest::makeDate;

// SetUp leaves this as the previous test set it, so a test that calls upd_copy_manager sets it
// first.
bool g_verdict = false;
// Ignores the path it is given, so the files in the tests need no real signature and a few bytes
// of text can pose as a manager.
bool verdict(const char*)
{
    return g_verdict;
}

const gwdate kToday = makeDate(14, 5, 2026);

// Gives each test a folder tree of its own under the temp folder, an empty registry branch and a
// fixed day. shell_ is built before SetUp and destroyed after TearDown, so launches go to the
// recorder for the whole test unless the test itself puts the real shell back.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before any setting changes, because TearDown writes this copy back over the global
        // settings.
        saved_ = app_settings();
        shelltest::clearProgramBranch();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        root_ = std::string(temp) + "app_update_test";
        // The empty name stands for the root itself and comes first, since CreateDirectoryA makes
        // one level only. A folder left by an earlier run just makes the call fail, which does no
        // harm.
        for (const char* sub : {"", "\\Program", "\\INTERNET", "\\Update"})
            CreateDirectoryA((root_ + sub).c_str(), nullptr);
        app_settingstype& s = app_settings();
        // The tests below expect INTERNET and Update beside the program folder, under this parent
        // folder.
        app_copy_text(s.parentfolder, APP_PROGRAM_FOLDER_SIZE, root_.c_str());
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, (root_ + "\\Program").c_str());
        app_copy_text(s.datafolder, APP_PATH_SIZE, "");
        app_copy_text(s.offlinefolder, APP_PATH_SIZE, "");
        app_copy_text(s.language, APP_NAME_SIZE, "ENGLISH_BR");
        wcscpy(s.classname, L"TAVDESIGN");
        s.runupdate = 0;
        upd_set_verifier(verdict);
        // One fixed day for the whole test: a run across midnight would
        // otherwise see two.
        upd_set_today(&kToday);
    }
    // Undoes SetUp also when an ASSERT left the test early, as gtest still calls it then.
    void TearDown() override
    {
        upd_set_verifier(nullptr);
        upd_set_today(nullptr);
        for (const char* file : {"\\INTERNET\\Ruvex.exe", "\\Update\\Ruvex.exe"})
            DeleteFileA((root_ + file).c_str());
        // The reverse of SetUp, with the root last. RemoveDirectoryA takes only empty folders, so
        // a test that writes files other than the two Ruvex.exe deletes them itself, or the tree
        // stays behind.
        for (const char* sub : {"\\Program", "\\INTERNET", "\\Update", ""})
            RemoveDirectoryA((root_ + sub).c_str());
        app_settings() = saved_;
        shelltest::clearProgramBranch();
    }
    std::string root_;
    app_settingstype saved_;
    shelltest::ShellRecorder shell_;
};

} // namespace

// One, two and three input bytes cover both paddings and none. The last check uses bytes above 127
// and a zero byte: FF FE 00 splits into the 6-bit values 63, 63, 56 and 0, giving "//4A". The
// explicit length 3 keeps the zero byte in the string.
TEST(UpdateBase64Test, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upd_base64(c.first), c.second) << c.first;
    EXPECT_EQ(upd_base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

// Newer means strictly newer, so equal versions give false. The letter suffix counts but its case
// does not: B is above a, while A equals a. An installed version of all zeros is below a dated
// one.
TEST(UpdateVersionTest, ComparisonTable)
{
    const struct {
        const char* server;
        const char* installed;
        bool newer;
    } cases[] = {
        {"2024.06.01", "2024.05.01", true}, {"2024.05.01", "2024.05.01", false}, {"2024.05.01", "2024.06.01", false},
        {"2024.05.01B", "2024.05.01a", true}, {"2024.05.01A", "2024.05.01a", false}, {"2020.01.01", "0000.00.00", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upd_version_newer(c.server, c.installed), c.newer) << c.server << " " << c.installed;
}

TEST_F(UpdateTest, ProfileDefaultsWriteAndReadBack)
{
    upd_profiletype p;
    // A read that fails still fills the structure with usable defaults: reminder on, 5 days, and a
    // nextDate 5 days after the fixed day, so 19.05.2026 here. Callers may therefore use the
    // profile after -1.
    EXPECT_EQ(upd_profile_read(&p), -1) << "nothing stored yet";
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.daysBetween, 5);
    EXPECT_EQ(gwdate_diff(&p.nextDate, &kToday), 5);
    p.status = 0;
    p.daysBetween = 30;
    p.nextDate = makeDate(7, 3, 2025);
    ASSERT_EQ(upd_profile_write(&p), 0);
    // Looks at the stored strings themselves, not just at the round trip, so a change of format is
    // noticed even if reader and writer change together. Day and month are padded to two digits.
    const auto values = shelltest::regQuery("updateProfile");
    EXPECT_EQ(values.at("status"), "0");
    EXPECT_EQ(values.at("daysBetween"), "30");
    EXPECT_EQ(values.at("nextDate"), "07.03.2025");
    upd_profiletype back;
    ASSERT_EQ(upd_profile_read(&back), 0);
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.daysBetween, 30);
    EXPECT_EQ(gwdate_cmp(&back.nextDate, &p.nextDate), 0);
}

TEST_F(UpdateTest, ProfileReadsBlanksAndOneDigitFieldsAndMissesIncompleteProfiles)
{
    shelltest::setRegistryValues("updateProfile", {{"status", " 1"}, {"daysBetween", "9"}, {"nextDate", " 7. 3.2025 "}});
    upd_profiletype p;
    ASSERT_EQ(upd_profile_read(&p), 0);
    EXPECT_EQ(p.daysBetween, 9);
    EXPECT_EQ(p.nextDate.day, 7);
    EXPECT_EQ(p.nextDate.month, 3);
    EXPECT_EQ(p.nextDate.year, 2025);
    // Only status is overwritten; daysBetween and nextDate stay from the first set, so the profile
    // is still complete and reads with 0. A status that is not a digit arrives as its character
    // code.
    shelltest::setRegistryValues("updateProfile", {{"status", "x"}});
    ASSERT_EQ(upd_profile_read(&p), 0);
    EXPECT_EQ(p.status, 'x');
    // The branch has to go first, or the old daysBetween would remain and the profile would not be
    // incomplete.
    shelltest::clearProgramBranch();
    shelltest::setRegistryValues("updateProfile", {{"status", "1"}, {"nextDate", "07.03.2025"}});
    EXPECT_EQ(upd_profile_read(&p), -1);
    // p still held 9 from the earlier reads, so 5 shows that a failed read overwrites the whole
    // set with defaults and keeps no stale values.
    EXPECT_EQ(p.daysBetween, 5) << "the defaults stand in";
}

// Passes today as an argument, so the fixed day of the fixture plays no part. The function may
// change the profile it is given and store it: 12.06. plus 5 days gives 17.06., later than the
// 01.06. in the profile, so nextDate moves and is written to the registry.
TEST_F(UpdateTest, ReminderDueTable)
{
    const gwdate today = makeDate(15, 6, 2025);
    const gwdate recent = makeDate(12, 6, 2025);
    const gwdate old = makeDate(1, 1, 2025);
    const gwdate moved = makeDate(17, 6, 2025);
    // daysBetween 5, updated 3 days ago: not due, nextDate moves to the update date + 5.
    upd_profiletype p = {1, 5, makeDate(1, 6, 2025)};
    EXPECT_FALSE(upd_reminder_due(&p, &recent, &today));
    EXPECT_EQ(gwdate_cmp(&p.nextDate, &moved), 0);
    EXPECT_EQ(shelltest::regQuery("updateProfile").at("nextDate"), "17.06.2025");
    // A later nextDate stays.
    p = {1, 5, makeDate(30, 6, 2025)};
    EXPECT_FALSE(upd_reminder_due(&p, &recent, &today));
    EXPECT_EQ(p.nextDate.day, 30);
    // Old update, nextDate reached: due; not yet reached, or the reminder off: not due.
    p = {1, 5, makeDate(15, 6, 2025)};
    EXPECT_TRUE(upd_reminder_due(&p, &old, &today));
    p = {1, 5, makeDate(16, 6, 2025)};
    EXPECT_FALSE(upd_reminder_due(&p, &old, &today));
    p = {0, 5, makeDate(1, 6, 2025)};
    EXPECT_FALSE(upd_reminder_due(&p, &old, &today));
}

// Slash separates the fields of the string and the equals sign splits name from value, so a value
// holding either would be read as other fields. Such a value makes the whole string empty, and
// upd_launch_manager then shows one message and returns -1 without reaching the shell.
TEST_F(UpdateTest, ParameterStringAndItsRefusal)
{
    EXPECT_EQ(upd_parameter_string(0), "W=TAVDESIGN/N=TAV/U=Arvela Tav/C=0/L=ENGLISH_BR/E=" + root_ +
                                           "\\Program\\TAVDESIGN.EXE");
    app_copy_text(app_settings().language, APP_NAME_SIZE, "EN/X=1");
    EXPECT_EQ(upd_parameter_string(0), "");
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(upd_launch_manager(nullptr, 0), -1);
    EXPECT_TRUE(shelltest::ShellRecorder::calls().empty());
    EXPECT_EQ(harness.seen().size(), 1u);
    // The language is made valid again first, so that the refusal below can come only from the
    // equals sign in the folder.
    app_copy_text(app_settings().language, APP_NAME_SIZE, "ENGLISH_BR");
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, "C:\\a=b");
    EXPECT_EQ(upd_parameter_string(0), "");
}

// Follows the good path in two steps: the copy moves the file from Update to INTERNET over the old
// one, then the launch runs the installed file.
TEST_F(UpdateTest, VerifiedNewManagerReplacesTheInstalledOne)
{
    shelltest::writeText(root_ + "\\INTERNET\\Ruvex.exe", "old");
    shelltest::writeText(root_ + "\\Update\\Ruvex.exe", "new");
    g_verdict = true;
    EXPECT_EQ(upd_copy_manager(nullptr), 0);
    EXPECT_EQ(GetFileAttributesA((root_ + "\\Update\\Ruvex.exe").c_str()), INVALID_FILE_ATTRIBUTES);
    std::string content;
    // Share mode 0 asks for the file alone, so this also fails if the copy left a handle open.
    HANDLE h = CreateFileA((root_ + "\\INTERNET\\Ruvex.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[10] = "";
    DWORD got = 0;
    ReadFile(h, buf, sizeof buf - 1, &got, nullptr);
    CloseHandle(h);
    EXPECT_EQ(std::string(buf, got), "new");
    ASSERT_EQ(upd_launch_manager(nullptr, 0), 0);
    ASSERT_EQ(shelltest::ShellRecorder::calls().size(), 1u);
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].file, root_ + "\\INTERNET\\Ruvex.exe");
    // The recorder stores a null verb as an empty string, so this accepts either.
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].verb, "") << "folders are writable: no elevation";
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].params.substr(0, 12), "W=TAVDESIGN/");
}

// A rejected file is not an error for the caller: the result is still 0, so the hand-over can go
// on with the installed manager. The one message and the file still lying in Update are the only
// signs of the refusal.
TEST_F(UpdateTest, UnverifiedNewManagerIsLeftAloneAndTheUserTold)
{
    shelltest::writeText(root_ + "\\INTERNET\\Ruvex.exe", "old");
    shelltest::writeText(root_ + "\\Update\\Ruvex.exe", "new");
    g_verdict = false;
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(upd_copy_manager(nullptr), 0);
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(GetFileAttributesA((root_ + "\\Update\\Ruvex.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(UpdateTest, WithoutANewManagerNothingIsCopied)
{
    g_verdict = true;
    EXPECT_EQ(upd_copy_manager(nullptr), 0);
    EXPECT_EQ(upd_folders_writable(), 0) << "folders that do not exist pass";
    EXPECT_TRUE(shelltest::ShellRecorder::calls().empty());
}

// The verdict is true, so the file would be copied if the copy came first. Its presence in Update
// afterwards shows that upd_start_manager checks the parameter string before it touches any file.
TEST_F(UpdateTest, RefusedParameterStringStopsTheHandOverBeforeAnyCopy)
{
    shelltest::writeText(root_ + "\\Update\\Ruvex.exe", "new");
    g_verdict = true;
    app_copy_text(app_settings().language, APP_NAME_SIZE, "L=X");
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(upd_start_manager(nullptr, 0), -1);
    EXPECT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(GetFileAttributesA((root_ + "\\Update\\Ruvex.exe").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(shelltest::ShellRecorder::calls().empty());
}

TEST_F(UpdateTest, DamagedVersionFileMakesTheReminderFailAndWritesNothing)
{
    const std::string file = root_ + "\\Program\\version.dat";
    // The count of 11 takes in the terminating null after the ten bytes of the literal.
    shelltest::writeText(file, std::string("\x01\x02garbage\xff", 11));
    EXPECT_EQ(upd_reminder_check(file.c_str()), -1);
    EXPECT_TRUE(shelltest::regQuery("updateProfile").empty());
    // A missing version file is not treated like a damaged one: the next check returns 0. Deleting
    // it also lets TearDown remove the Program folder.
    DeleteFileA(file.c_str());
    // Without a profile the defaults are written and nothing is asked.
    EXPECT_EQ(upd_reminder_check(file.c_str()), 0);
    EXPECT_EQ(shelltest::regQuery("updateProfile").at("daysBetween"), "5");
}

// The verb runas makes Windows ask for elevation. The program starts itself again, and the
// argument tells the new instance what it was started for.
TEST_F(UpdateTest, ElevatedRestartAsksForRunUpdate)
{
    EXPECT_EQ(upd_restart_elevated(nullptr), 0);
    ASSERT_EQ(shelltest::ShellRecorder::calls().size(), 1u);
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].verb, "runas");
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].file, root_ + "\\Program\\TAVDESIGN.EXE");
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].params, "RunUpdate");
}

TEST_F(UpdateTest, SettingsDialogGreysTheDaysWithTheCheckBoxAndRefusesOutOfRange)
{
    shelltest::setRegistryValues("updateProfile", {{"status", "1"}, {"daysBetween", "5"}, {"nextDate", "01.01.2020"}});
    // OK with 0 and 91 is refused (each with the range message), 30 taken.
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK, IDOK, IDOK});
    // Both start as true, the opposite of what is expected, so the test fails if the callback
    // never sees the dialog.
    bool okAtFirst = true, daysAfterClear = true;
    // Runs for every box the harness meets, the range messages included, hence the test for
    // controls 100 and 101. The harness presses OK on the dialog itself only after this returns.
    harness.setOnShow([&](HWND dlg) {
        if (!GetDlgItem(dlg, 100) || !GetDlgItem(dlg, 101))
            return; // the range message
        okAtFirst = IsWindowEnabled(GetDlgItem(dlg, IDOK)) != FALSE;
        // A wParam of 100 is control 100 with notification code 0, BN_CLICKED, so the dialog
        // handles it as a click. The first click clears the check box, the second sets it again so
        // that the days can be edited.
        SendMessageW(dlg, WM_COMMAND, 100, 0);
        daysAfterClear = IsWindowEnabled(GetDlgItem(dlg, 101)) != FALSE;
        SendMessageW(dlg, WM_COMMAND, 100, 0);
        for (const wchar_t* value : {L"0", L"91"}) {
            SetDlgItemTextW(dlg, 101, value);
            // SendMessageW returns only after the range message has been answered, so the window
            // test that follows sees the state after the refusal.
            SendMessageW(dlg, WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(IsWindow(dlg)) << "stays open";
        }
        SetDlgItemTextW(dlg, 101, L"30");
        // Leaves the reminder off for the final OK. The 30 is stored all the same, although its
        // field is grey by then.
        SendMessageW(dlg, WM_COMMAND, 100, 0);
    });
    EXPECT_EQ(upd_settings_dialog(nullptr), 1);
    EXPECT_EQ(harness.seen().size(), 3u) << "the dialog and two range messages";
    EXPECT_FALSE(okAtFirst);
    EXPECT_FALSE(daysAfterClear);
    const auto values = shelltest::regQuery("updateProfile");
    EXPECT_EQ(values.at("status"), "0");
    EXPECT_EQ(values.at("daysBetween"), "30");
    gwdate next;
    ASSERT_EQ(upd_parse_date(values.at("nextDate").c_str(), &next), 0);
    // Counted from the fixed day, not from the stored 01.01.2020: 14.05.2026 plus 30 days is
    // 13.06.2026.
    EXPECT_EQ(gwdate_diff(&next, &kToday), 30) << "OK moves nextDate";
}


// The real shell starts the real update manager from INTERNET with the
// parameter string: it accepts the string (an invalid one would end with
// "Invalid update command parameters" and no window), makes its status
// window and holds the lock as "Update Manager". It is then ended from here:
// its update run would go on to the (unreachable) server.
TEST_F(UpdateTest, TheHandOverStartsTheUpdateManagerWithAStringItAccepts)
{
    const std::string internet = root_ + "\\INTERNET";
    const std::string bin = [] {
        const std::wstring w = tavtest::binPath();
        return std::string(w.begin(), w.end());
    }();
    ASSERT_TRUE(CopyFileA((bin + "\\..\\INTERNET\\Ruvex.exe").c_str(), (internet + "\\Ruvex.exe").c_str(), FALSE));
    // A port on the local machine keeps the started manager away from any real server.
    shelltest::writeText(internet + "\\Ruvex.INI", "[SETTINGS]\r\nUrlPath=http://127.0.0.1:9/updates\r\n");
    // Takes out the recorder that the fixture installed, so the launch below reaches the real
    // shell.
    app_set_shell_execute(nullptr);

    ASSERT_EQ(upd_launch_manager(nullptr, 1), 0);
    HWND status = nullptr;
    // Waits up to about 30 seconds, 300 tries of 100 ms. The search covers all top-level windows,
    // so no other window of this class may be open during the test.
    for (int i = 0; i < 300 && !status; ++i) {
        status = FindWindowW(L"Ruvex", nullptr);
        if (!status)
            Sleep(100);
    }
    ASSERT_NE(status, nullptr) << "the update manager made no status window";
    DWORD pid = 0;
    GetWindowThreadProcessId(status, &pid);
    // Termination needs the first right and the wait for the end needs the second.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    ASSERT_NE(process, nullptr);

    // The lock it holds names the update manager.
    HANDLE lock = CreateFileA((internet + "\\version.lck").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    std::wstring holder;
    if (lock != INVALID_HANDLE_VALUE) {
        // "Update Manager" is exactly 14 characters and fills the array without a terminator, so
        // the length comes from the byte count: 28 bytes give 14 characters.
        wchar_t text[14] = L"";
        DWORD got = 0;
        ReadFile(lock, text, sizeof text, &got, nullptr);
        CloseHandle(lock);
        holder.assign(text, got / sizeof(wchar_t));
    }
    // The process is ended before the holder is compared, and the comparison is an EXPECT, so a
    // wrong name leaves no manager running. TerminateProcess returns before the process is gone,
    // hence the wait.
    TerminateProcess(process, 0);
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    CloseHandle(process);
    EXPECT_EQ(holder, L"Update Manager");
    // The image file can stay locked for a moment after the process ends, so deletion is retried
    // for up to about 5 seconds.
    for (int i = 0; i < 50 && !DeleteFileA((internet + "\\Ruvex.exe").c_str()); ++i)
        Sleep(100);
    // TearDown does not know these two files, and INTERNET can be removed only once they are gone.
    DeleteFileA((internet + "\\Ruvex.INI").c_str());
    DeleteFileA((internet + "\\version.lck").c_str());
}
