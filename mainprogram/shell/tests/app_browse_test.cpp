// The folder browser, answered by the modal-UI harness.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app_browse.h"
#include "modal_ui_harness.h"
#include "shell_test_support.h"
#include "tav_test_support.h"

TEST(BrowseFolderTest, OkKeepsTheStartFolderAndCancelChangesNothing)
{
    // The Windows folder: under Wine, after some earlier tests of this
    // program, the browser did not select a fresh folder under the
    // temporary folder and started at the desktop.
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    const std::string start = windows;
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s", start.c_str());
    {
        tavtest::ModalUiHarness harness({IDOK});
        ASSERT_EQ(app_browse_folder(nullptr, path, sizeof path, "Project folder"), 0);
        ASSERT_EQ(harness.seen().size(), 1u);
    }
    EXPECT_EQ(_stricmp(path, start.c_str()), 0) << path;
    {
        tavtest::ModalUiHarness harness({IDCANCEL});
        EXPECT_EQ(app_browse_folder(nullptr, path, sizeof path, "Project folder"), -1);
    }
    EXPECT_EQ(_stricmp(path, start.c_str()), 0);
    // "C:" selects the drive's root, whose path "C:\\" needs one byte more.
    char tiny[3] = "C:";
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(app_browse_folder(nullptr, tiny, sizeof tiny, "Project folder"), -1) << "a path that does not fit";
    EXPECT_STREQ(tiny, "C:");
}
