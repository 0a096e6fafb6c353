// The shared routines: message box, administrator test, pop-up items,
// clipboard text, file and folder tests, and the help and news launchers
// (through a recorder in place of the shell).
#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "app_settings.h"
#include "app_util.h"
#include "gwclip.h"
#include "gwmem.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "shell_test_support.h"

namespace {

// GetTempPathA returns the path with its final backslash, so the name is simply appended. An
// existing folder is reused with its contents, and the caller removes it.
std::string scratchFolder(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

} // namespace

// With 0 as the second argument the text passed in is what appears. The caption comes from the
// global wtitle, which must be set before the call.
TEST(AppUtilTest, MessageBoxShowsTheDefaultUnderTheProgramTitle)
{
    wcscpy(app_settings().wtitle, L"Arvela TAV Design");
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(app_msgbox(nullptr, 0, "Plain default"), IDOK);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Arvela TAV Design");
    EXPECT_NE(harness.seen()[0].text.find(L"Plain default"), std::wstring::npos);
}

// A message naming a file deep in folders is shown whole, the file's name
// at its end included.
TEST(AppUtilTest, MessageBoxShowsALongMessageWhole)
{
    std::string path = "C:";
    // Each round adds 24 characters, so the path grows from 2 to 602 after 25 rounds. With the
    // file name and the first line the message has 631 characters, well beyond MAX_PATH.
    while (path.size() < 600)
        path += "\\a folder of the project";
    path += "\\half.TAV";
    const std::string text = "Erroneous datafile\r\n" + path;
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(app_msgbox(nullptr, 0, text.c_str()), IDOK);
    ASSERT_EQ(harness.seen().size(), 1u);
    // Widening character by character is exact here because the text is plain ASCII.
    EXPECT_EQ(harness.seen()[0].text, std::wstring(text.begin(), text.end()));
}

TEST(AppUtilTest, AdministratorTestAgreesWithTheShell)
{
    // Starts with a value that is not 0, so the check below proves that the function writes the
    // error and does not merely leave it alone.
    DWORD error = 1234;
    const bool admin = app_is_admin_user(&error);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(admin, IsUserAnAdmin() != FALSE);
}

// The fourth argument decides between enabled and grey. A submenu has no command number to look it
// up by, so it is found by position; positions count from 0, which makes the third item 2.
TEST(AppUtilTest, PopupItemsTakeTheDefaultAndAreGreyedWhenNotEnabled)
{
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    app_popup_add(menu, 0, 301, 1, "First");
    app_popup_add(menu, 0, 302, 0, "Second");
    app_popup_add_submenu(menu, 0, sub, 1, "More");
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    char text[40];
    GetMenuStringA(menu, 301, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "First");
    EXPECT_EQ(GetMenuState(menu, 301, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(GetMenuState(menu, 302, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetSubMenu(menu, 2), sub);
    GetMenuStringA(menu, 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "More");
    // Destroys the attached submenu too, so sub must not be destroyed separately.
    DestroyMenu(menu);
}

TEST(AppUtilTest, PixelFontIsSelectedWithItsHeight)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = app_select_pixelfont(dc, 13, FW_BOLD, "Arial");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    LOGFONTA lf;
    GetObjectA(font, sizeof lf, &lf);
    // A negative height asks Windows for the character height without internal leading, a positive
    // one for the whole cell.
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // A font must not be deleted while it is selected into a device context, so a stock font takes
    // its place first. The caller owns the font that app_select_pixelfont returns.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
}

TEST(AppUtilTest, ClipboardTextReadsBack)
{
    // Replaces whatever the clipboard held before the test.
    ASSERT_EQ(app_clip_put_text(nullptr, "Row 1\r\nRow 2"), 0);
    char* back = gwclip_get_text(nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back, "Row 1\r\nRow 2");
    // The text read back is a separate block that the caller has to free.
    gwGfree(back);
}

// The folder test works by creating a probe file and removing it again, so each result is checked
// together with the absence of that file. A trailing backslash is accepted, and a missing folder
// gives -2. app_delete_if_exists aims at the state afterwards: 0 means the file is gone, whether
// or not it was there, and -1 means it remains.
TEST(AppUtilTest, FolderWritableAndDeleteIfExists)
{
    const std::string folder = scratchFolder("app_util_writable");
    EXPECT_EQ(app_folder_writable(folder.c_str()), 0);
    EXPECT_EQ(GetFileAttributesA((folder + "\\is_folder_writable.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    // A left-over probe file does not disturb the test.
    shelltest::writeText(folder + "\\is_folder_writable.tmp", "old");
    EXPECT_EQ(app_folder_writable((folder + "\\").c_str()), 0);
    EXPECT_EQ(GetFileAttributesA((folder + "\\is_folder_writable.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(app_folder_writable((folder + "\\missing").c_str()), -2);

    const std::string file = folder + "\\gone.txt";
    shelltest::writeText(file, "x");
    EXPECT_EQ(app_delete_if_exists(file.c_str()), 0);
    EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(app_delete_if_exists(file.c_str()), 0);
    // A file held open without delete sharing stays.
    shelltest::writeText(file, "x");
    HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(app_delete_if_exists(file.c_str()), -1);
    // Once the handle is closed the same call succeeds, so the open handle was the only obstacle.
    // The folder must also be empty before it can be removed.
    CloseHandle(held);
    EXPECT_EQ(app_delete_if_exists(file.c_str()), 0);
    RemoveDirectoryA(folder.c_str());
}

// Only http and https addresses reach the shell, with the scheme compared regardless of case. A
// program path, a file address and an empty string each show one message and return -1, so five
// calls make two launches and three boxes.
TEST(AppUtilTest, NewsOpensOnlyWebAddresses)
{
    shelltest::ShellRecorder shell;
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    EXPECT_EQ(app_open_news(nullptr, "https://news.example/tav"), 0);
    EXPECT_EQ(app_open_news(nullptr, "HTTP://news.example/"), 0);
    EXPECT_EQ(app_open_news(nullptr, "C:\\Windows\\notepad.exe"), -1);
    EXPECT_EQ(app_open_news(nullptr, "file:///c:/x.html"), -1);
    EXPECT_EQ(app_open_news(nullptr, ""), -1);
    ASSERT_EQ(shelltest::ShellRecorder::calls().size(), 2u);
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].verb, "open");
    EXPECT_EQ(shelltest::ShellRecorder::calls()[0].file, "https://news.example/tav");
    EXPECT_EQ(harness.seen().size(), 3u);
}

// A name needs something before the dot, no folder or drive part, and a chm, pdf, htm or html
// ending in either case. The last ending decides: help.chm.exe is an exe and is refused.
TEST(AppUtilTest, HelpFileNamesAreBareDocumentNames)
{
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"TavHelp.chm", true},   {"manual.PDF", true},      {"index.htm", true},    {"index.html", true},
        {"tav.exe", false},      {"..\\x.chm", false},     {"c:\\h.chm", false},   {"sub\\h.chm", false},
        {"sub/h.pdf", false},    {".chm", false},           {"", false},            {"help.chm.exe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app_help_name_acceptable(c.name), c.accepted) << c.name;
}
