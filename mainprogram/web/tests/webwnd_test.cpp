// The web window: created once and moved after, the commands that reach the
// browser control only while it exists, and the clean-up of the temporary
// pages and pictures when it closes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app_settings.h"
#include "html_page.h"
#include "tav_test_support.h"
#include "web_test_support.h"
#include "webwnd.h"
#include "webwnd_test_support.h"

namespace {

// Gives each test a hidden parent window and starts it with no web window and an empty call log.
// Both the window handle and the log are globals of the process, so they would otherwise carry
// over from one test to the next.
class WebWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webwnd_close();
        HINSTANCE instance = GetModuleHandleW(nullptr);
        ASSERT_EQ(webwnd_register(instance), 0);
        parent_ = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600,
                                  nullptr, nullptr, instance, nullptr);
        ASSERT_NE(parent_, nullptr);
        // Cleared last, so that nothing the set-up did can show in a test's log.
        webwnd_clear_calls();
    }
    void TearDown() override
    {
        // Goes before the parent, whose destruction would take the child window with it.
        webwnd_close();
        DestroyWindow(parent_);
    }
    // Widens character by character, the reverse of narrow, so it suits ASCII paths only.
    void touch(const std::string& path) { tavtest::writeFileBytes(std::wstring(path.begin(), path.end()), "x"); }
    HWND parent_ = nullptr;
};

TEST_F(WebWindowTest, CreatedAsChild399OfClassWebCtrlAndMovedWhenItExists)
{
    HWND w = webwnd_create(parent_, 10, 20, 300, 200);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(webwnd_handle(), w);
    EXPECT_EQ(webwnd_exists(), 1);
    EXPECT_EQ(GetDlgItem(parent_, WEBWND_ID), w);
    wchar_t text[64] = L"";
    GetClassNameW(w, text, 64);
    EXPECT_STREQ(text, L"WEBCTRL");
    GetWindowTextW(w, text, 64);
    EXPECT_STREQ(text, L"Web Window control");
    const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
    // Masked to the three bits asked for; other style bits may be set without failing the test.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    EXPECT_EQ(GetWindowLongPtrW(w, GWL_EXSTYLE), 0);

    // The new rectangle differs in all four values, so a move without a resize, or the reverse,
    // fails below: left 30, top 40, right 280, bottom 190.
    EXPECT_EQ(webwnd_create(parent_, 30, 40, 250, 150), w) << "a second create moves the same window";
    const RECT r = webwnd_rect();
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 250);
    EXPECT_EQ(r.bottom - r.top, 150);

    EXPECT_EQ(webwnd_open_url("C:\\temp\\page.html"), 0);
    EXPECT_EQ(webwnd_address(), "C:\\temp\\page.html");
}

TEST_F(WebWindowTest, CommandsReachTheControlOnlyWhileTheWindowExists)
{
    // SetUp left no window, so each command has to refuse with -1, and the empty log shows that
    // none got through to the control.
    EXPECT_EQ(webwnd_print(1), -1);
    EXPECT_EQ(webwnd_copy(), -1);
    EXPECT_EQ(webwnd_select_all(), -1);
    EXPECT_EQ(webwnd_zoom(150), -1);
    EXPECT_EQ(webwnd_open_url("x"), -1);
    EXPECT_EQ(webwnd_calls(), "");

    webwnd_create(parent_, 0, 0, 100, 100);
    EXPECT_EQ(webwnd_print(1), 0);
    EXPECT_EQ(webwnd_copy(), 0);
    EXPECT_EQ(webwnd_select_all(), 0);
    EXPECT_EQ(webwnd_zoom(150), 0);
    EXPECT_EQ(webwnd_calls(), "print 1\ncopy\nselectAll\nzoom 150\n");
}

// Close finds pictures by listing the folder, so the test needs both files that must go and near
// misses that must stay. Groups 0 and 998 with pictures 0 and 2 cover the ends of the allowed
// ranges.
TEST_F(WebWindowTest, CloseDeletesPagePicturesOfEveryGroupAndDataSheet)
{
    // Has to stand before the files are made and the window is closed, as both must see the same
    // TMP. It ends before TearDown, whose close then finds no window and deletes nothing.
    webtest::ScopedTemp temp;
    // Each kept name breaks one rule: picture 3 is past 2, group 999 is past 998, group -1 is
    // below 0, 01 reads as 1 but is written back as 1, and bmpx differs from the name made again.
    const std::string t = temp.folder();
    // Beside the pages' files, names only like theirs, which stay.
    const char* const kept[] = {"keep.txt",           "Tav_Method_0_3.bmp",  "Tav_Method_999_0.bmp",
                                "Tav_Method_01_0.bmp", "Tav_Method_2_1.bmpx", "Tav_Method_-1_0.bmp"};
    for (const char* name : {"Tav_Method.html", "Tav_Method_0_0.bmp", "Tav_Method_0_2.bmp", "Tav_Method_1_0.bmp",
                             "Tav_Method_3_1.bmp", "Tav_Method_998_2.bmp", "Tav_product_data_sheet.html"})
        touch(t + name);
    for (const char* name : kept)
        touch(t + name);
    webwnd_create(parent_, 0, 0, 100, 100);
    // Any value but 100 would do; it makes the reset by close visible.
    app_settings().zoom = 150;
    EXPECT_EQ(webwnd_close(), 100);
    EXPECT_EQ(app_settings().zoom, 100);
    EXPECT_EQ(webwnd_exists(), 0);
    EXPECT_EQ(webwnd_handle(), nullptr);
    for (const char* name : {"Tav_Method.html", "Tav_Method_0_0.bmp", "Tav_Method_0_2.bmp", "Tav_Method_1_0.bmp",
                             "Tav_Method_3_1.bmp", "Tav_Method_998_2.bmp", "Tav_product_data_sheet.html"})
        EXPECT_FALSE(webtest::fileExists(t + name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(webtest::fileExists(t + name)) << name;
}

// With no window, close returns before it touches the files or the zoom, so both must be found as
// they were left.
TEST_F(WebWindowTest, CloseWithoutWebWindowDeletesNothing)
{
    webtest::ScopedTemp temp;
    touch(temp.folder() + "Tav_Method.html");
    touch(temp.folder() + "Tav_Method_0_0.bmp");
    app_settings().zoom = 150;
    EXPECT_EQ(webwnd_close(), 0);
    EXPECT_EQ(app_settings().zoom, 150);
    EXPECT_TRUE(webtest::fileExists(temp.folder() + "Tav_Method.html"));
    EXPECT_TRUE(webtest::fileExists(temp.folder() + "Tav_Method_0_0.bmp"));
    // The settings are global and this close did not reset them, so the test does it for those
    // that follow.
    app_settings().zoom = 100;
}

} // namespace
