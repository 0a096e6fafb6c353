// The shell's dialogs under the modal-UI harness: About, user information,
// the timed and progress messages, and the warning log with its clipboard
// copy and kept size.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app_dialogs.h"
#include "app_settings.h"
#include "app_warnlog.h"
#include "gwclip.h"
#include "modal_ui_harness.h"
#include "shell_test_support.h"
#include "window_image.h"

namespace {

// Puts up the shell's dialogs with a harness that answers each modal one with the next listed
// button and runs a callback while the window is up. The callback copies texts, pictures or sizes
// into locals of the test, since the window is gone once the dialog call returns. The fixture
// fills the global settings with known names and a scratch program folder before each test and
// puts the old record back afterwards. Results are then read from the settings, the registry, the
// clipboard or the harness's record of the dialogs seen.
std::wstring itemText(HWND dlg, int id)
{
    wchar_t text[300] = L"";
    GetDlgItemTextW(dlg, id, text, 300);
    return text;
}

std::string scratchProgramFolder()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its path with a backslash, so the folder name is joined on directly.
    std::string folder = std::string(temp) + "app_dialogs_test";
    // The result is ignored because a folder left by an earlier run serves just as well.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Lets the dialog paint itself before its picture is taken; the first
// window of a fresh display can take a while to show at all.
tavtest::Image paintedPicture(HWND dlg)
{
    tavtest::Image image;
    // At most 60 rounds of 50 ms, about three seconds and the drawing time. The first picture with
    // a pixel other than zero ends the wait; if none comes, the last picture is returned as it is,
    // so the caller's comparison decides and the test cannot hang here.
    for (int round = 0; round < 60; ++round) {
        SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        MSG msg;
        // Nothing else pumps this thread's messages while the loop runs, so they are dispatched
        // here for the dialog to go on working.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(50);
        image = tavtest::captureClient(dlg);
        for (uint32_t pixel : image.pixels)
            if (pixel != 0)
                return image;
    }
    return image;
}

class ShellDialogsTest : public ::testing::Test {
protected:
    // Under Wine the first dialog a test process shows stays black in
    // pictures; a short-lived one shown beforehand lets the others paint.
    static void SetUpTestSuite()
    {
        tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
        app_message_timed(nullptr, "", 0);
    }
    void SetUp() override
    {
        // The whole record is copied before any field is overwritten; TearDown depends on this
        // copy.
        saved_ = app_settings();
        // Cleared before the test as well as after it, so that a value left by an earlier run
        // cannot pass for one the test stored.
        shelltest::clearProgramBranch();
        app_settingstype& s = app_settings();
        app_copy_text(s.title, APP_TITLE_SIZE, "Arvela TAV Design");
        wcscpy(s.wtitle, L"Arvela TAV Design");
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, scratchProgramFolder().c_str());
        app_copy_text(s.person, APP_PERSON_SIZE, "Ann Example");
        app_copy_text(s.company, APP_PERSON_SIZE, "Example Ltd");
    }
    void TearDown() override
    {
        // The file goes first, as RemoveDirectoryA takes only an empty folder. Both calls read the
        // scratch path from the settings, so they must come before the saved record is put back.
        DeleteFileA((std::string(app_settings().programfolder) + "\\version.dat").c_str());
        RemoveDirectoryA(app_settings().programfolder);
        app_settings() = saved_;
        shelltest::clearProgramBranch();
    }
    app_settingstype saved_;
};

} // namespace

TEST_F(ShellDialogsTest, AboutWithoutVersionFile)
{
    tavtest::ModalUiHarness harness({IDOK});
    std::wstring updated, version;
    tavtest::Image image;
    harness.setOnShow([&](HWND dlg) {
        updated = itemText(dlg, 145);
        version = itemText(dlg, 141);
        image = paintedPicture(dlg);
    });
    app_about(nullptr);
    ASSERT_EQ(harness.seen().size(), 1u);
    // Without version.dat the date field shows this all-zero date instead of staying blank.
    EXPECT_EQ(updated, L"00.00.0000");
    EXPECT_EQ(version, L"Version 2020.12.b");
    EXPECT_EQ(harness.seen()[0].caption, L"About Arvela TAV Design");
    EXPECT_NE(harness.seen()[0].text.find(L"Ann Example"), std::wstring::npos);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/shell/tests/data/about_box.png", 48, 0.02), "");
}

TEST_F(ShellDialogsTest, AboutWithVersionFile)
{
    shelltest::writeText(std::string(app_settings().programfolder) + "\\version.dat",
                         "[VERSION]\r\ncurrentVersion=2024.05.01\r\nupdateDate=03.05.2024\r\n");
    tavtest::ModalUiHarness harness({IDOK});
    std::wstring updated;
    harness.setOnShow([&](HWND dlg) { updated = itemText(dlg, 145); });
    app_about(nullptr);
    EXPECT_EQ(updated, L"03.05.2024");
    // Room for 40 and 20 characters and their terminators.
    char version[41], date[21];
    ASSERT_EQ(app_read_version_file((std::string(app_settings().programfolder) + "\\version.dat").c_str(), version,
                                    date),
              0);
    EXPECT_STREQ(version, "2024.05.01");
}

TEST_F(ShellDialogsTest, UserInformationIsWrittenToTheRegistryAfterOk)
{
    tavtest::ModalUiHarness harness({IDOK});
    // Starts as true so that the check below fails if the callback never runs.
    bool okEnabledAtFirst = true;
    harness.setOnShow([&](HWND dlg) {
        // Read before the fields are filled, because it is the state at opening that is checked.
        okEnabledAtFirst = IsWindowEnabled(GetDlgItem(dlg, IDOK)) != FALSE;
        // The trailing blanks are there to be trimmed: both the settings and the registry must
        // hold "Bo Person".
        SetDlgItemTextW(dlg, 101, L"Bo Person   ");
        SetDlgItemTextW(dlg, 102, L"Firm Oy");
    });
    EXPECT_EQ(app_user_info_dialog(nullptr), 1);
    EXPECT_FALSE(okEnabledAtFirst);
    EXPECT_STREQ(app_settings().person, "Bo Person");
    const auto values = shelltest::regQuery("userProfile");
    // Stops the test here if the key is missing, since at() on a missing key throws.
    ASSERT_EQ(values.count("user"), 1u);
    EXPECT_EQ(values.at("user"), "Bo Person");
    EXPECT_EQ(values.at("company"), "Firm Oy");
}

TEST_F(ShellDialogsTest, UserInformationCancelStoresNothing)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    // The field really is edited, so unchanged settings show that Cancel drops the edit.
    harness.setOnShow([&](HWND dlg) { SetDlgItemTextW(dlg, 101, L"Changed"); });
    EXPECT_EQ(app_user_info_dialog(nullptr), 0);
    EXPECT_STREQ(app_settings().person, "Ann Example");
    EXPECT_TRUE(shelltest::regQuery("userProfile").empty());
}

TEST_F(ShellDialogsTest, TimedMessageClosesItself)
{
    tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
    const DWORD start = GetTickCount();
    EXPECT_EQ(app_message_timed(nullptr, "Updating running. Try again later, please", 1), IDOK);
    // The unsigned difference stays right even if the tick count wraps. The limit is 900 ms for a
    // one-second message, which leaves room for the coarse steps of the tick count.
    EXPECT_GE(GetTickCount() - start, 900u);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"Updating running"), std::wstring::npos);
}

TEST_F(ShellDialogsTest, LongMessagesAreCutAtACharacterBoundary)
{
    wchar_t out[APP_MESSAGE_TEXT_SIZE];
    std::wstring text(200, L'a');
    app_copy_wide_cut(out, APP_MESSAGE_TEXT_SIZE, text.c_str());
    // 200 characters are cut to 127, leaving the last place of the buffer for the terminator.
    EXPECT_EQ(std::wstring(out).size(), 127u);
    // A surrogate pair across the cut is dropped whole.
    text = std::wstring(126, L'a') + L"\xD83D\xDE00" + L"tail";
    // The first half of the pair would take place 127 and the second would not fit, so the text
    // ends after the 126 letters.
    app_copy_wide_cut(out, APP_MESSAGE_TEXT_SIZE, text.c_str());
    EXPECT_EQ(std::wstring(out), std::wstring(126, L'a'));
    app_copy_wide_cut(out, APP_MESSAGE_TEXT_SIZE, L"short");
    EXPECT_STREQ(out, L"short");
}

TEST_F(ShellDialogsTest, ProgressMessageIsModelessUntilClosed)
{
    app_progress_open(nullptr, L"Checking calculations. Please wait...");
    // The handle is kept so that the window itself can be checked after closing, when
    // app_progress_window() gives null.
    HWND dlg = app_progress_window();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_EQ(itemText(dlg, 100), L"Checking calculations. Please wait...");
    wchar_t caption[100];
    GetWindowTextW(dlg, caption, 100);
    EXPECT_STREQ(caption, L"Arvela TAV Design");
    app_progress_close();
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(app_progress_window(), nullptr);
    // Closing again with no message open must do no harm.
    app_progress_close();
}

TEST_F(ShellDialogsTest, RowsBreakAtLineEndsAndBetweenWords)
{
    // "one two" is exactly 7 characters and fits; the blank at the break belongs to neither row.
    EXPECT_EQ(app_split_rows(L"one two three", 7), (std::vector<std::wstring>{L"one two", L"three"}));
    // Each CR LF pair is one break, and the empty line between the two pairs stays as an empty
    // row.
    EXPECT_EQ(app_split_rows(L"a\r\n\r\nb", 10), (std::vector<std::wstring>{L"a", L"", L"b"}));
    // A word longer than the row is cut at the width: 10 letters give rows of 4, 4 and 2.
    EXPECT_EQ(app_split_rows(L"abcdefghij", 4), (std::vector<std::wstring>{L"abcd", L"efgh", L"ij"}));
}

TEST_F(ShellDialogsTest, WarningLogWithOkFlag)
{
    tavtest::ModalUiHarness harness({IDOK});
    std::vector<std::wstring> rows;
    tavtest::Image image;
    harness.setOnShow([&](HWND dlg) {
        HWND list = GetDlgItem(dlg, 101);
        for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
            // LB_GETTEXT is given no buffer size, so this must be longer than the longest row the
            // test puts in the list.
            wchar_t row[300];
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row));
            rows.push_back(row);
        }
        // Acts as a click on button 201, which copies the log. It is sent, not posted, so the
        // command has been handled before the picture is taken and the dialog is closed.
        SendMessageW(dlg, WM_COMMAND, 201, 0);
        image = paintedPicture(dlg);
    });
    EXPECT_EQ(app_warning_log(nullptr, {"Row 3: price missing", "Row 7: product not found\r\nin the catalogue"}, 1), 0);
    // Two warnings make four rows: an empty one between them, and one more from the line end
    // inside the second.
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"Row 3: price missing", L"", L"Row 7: product not found",
                                               L"in the catalogue"}));
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].buttonIds, (std::vector<int>{201, 1, 2}));
    EXPECT_EQ(harness.seen()[0].caption, L"Arvela TAV Design - Warning log");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    // The memory still belongs to the clipboard, so it is locked and unlocked here but not freed.
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(data)),
                 L"Row 3: price missing\r\n\r\nRow 7: product not found\r\nin the catalogue");
    GlobalUnlock(data);
    CloseClipboard();
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/shell/tests/data/warning_log.png", 48, 0.02), "");
}

TEST_F(ShellDialogsTest, WarningLogWithoutOkFlagHasOneButtonAndReturnsMinusOne)
{
    tavtest::ModalUiHarness harness({IDOK});
    // With the flag at 0 there is no OK button, and the result is -1 although the harness was told
    // to answer IDOK.
    EXPECT_EQ(app_warning_log_w(nullptr, {L"Only warning"}, 0), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].buttonIds, (std::vector<int>{201, 2}));
    EXPECT_EQ(harness.seen()[0].buttonTexts.back(), L"Close");
}

TEST_F(ShellDialogsTest, WarningLogReopensAtItsLastSize)
{
    // One answer for each of the two openings.
    tavtest::ModalUiHarness harness({IDCANCEL, IDCANCEL});
    RECT first = {}, second = {};
    int call = 0;
    harness.setOnShow([&](HWND dlg) {
        if (call++ == 0) {
            RECT r;
            GetWindowRect(dlg, &r);
            SetWindowPos(dlg, nullptr, 20, 30, r.right - r.left + 60, r.bottom - r.top + 40, SWP_NOZORDER);
            // Read back after the change instead of computed, so that the comparison uses the size
            // the window really took.
            GetWindowRect(dlg, &first);
        } else {
            GetWindowRect(dlg, &second);
        }
    });
    app_warning_log_w(nullptr, {L"a"}, 1);
    app_warning_log_w(nullptr, {L"b"}, 1);
    EXPECT_EQ(first.left, second.left);
    EXPECT_EQ(first.top, second.top);
    EXPECT_EQ(first.right - first.left, second.right - second.left);
    EXPECT_EQ(first.bottom - first.top, second.bottom - second.top);
}
