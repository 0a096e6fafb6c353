// Placement on the whole screen.
#include "gwscreenpos.h"

#include <gtest/gtest.h>

namespace {

class ScreenPosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A popup has no caption or frame, so its rectangle is exactly 300 by 200.
        wnd_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd_, nullptr);
    }
    void TearDown() override { DestroyWindow(wnd_); }

    RECT place() const
    {
        RECT r;
        GetWindowRect(wnd_, &r);
        return r;
    }

    HWND wnd_ = nullptr;
    const int screenw_ = GetSystemMetrics(SM_CXSCREEN);
    const int screenh_ = GetSystemMetrics(SM_CYSCREEN);
};

TEST_F(ScreenPosTest, CentreWithoutParentIsOnTheScreenLess20Pixels)
{
    gwwnd_center_screen(wnd_);
    const RECT r = place();
    // The 20 pixels come off the height alone. On 1,024 lines the top is (1024 - 20 - 200) / 2 =
    // 402 and the bottom 602, hence the centre at 502.
    EXPECT_EQ(r.left, (screenw_ - 300) / 2);
    EXPECT_EQ(r.top, (screenh_ - 20 - 200) / 2);
    // The test display is 1,024 pixels high: the centre is at 502.
    if (screenh_ == 1024) {
        EXPECT_EQ((r.top + r.bottom) / 2, 502);
    }
    SetWindowPos(wnd_, nullptr, 0, 0, screenw_ + 100, screenh_ + 100, SWP_NOMOVE | SWP_NOZORDER);
    gwwnd_center_screen(wnd_);
    // For a window taller than the screen the lower edge decides: it stays 10 pixels above the
    // screen's bottom, which puts the top at -110 whatever the height.
    EXPECT_EQ(place().top, screenh_ - 10 - (screenh_ + 100));
}

TEST_F(ScreenPosTest, CursorPlacementKeepsOffTheEdges)
{
    ASSERT_TRUE(SetCursorPos(2, 2));
    gwwnd_move_to_cursor_screen(wnd_, 0, 0);
    EXPECT_EQ(place().left, 10);
    EXPECT_EQ(place().top, 10);
    ASSERT_TRUE(SetCursorPos(screenw_ - 1, screenh_ - 1));
    gwwnd_move_to_cursor_screen(wnd_, 0, 0);
    EXPECT_EQ(place().left, screenw_ - 10 - 300);
    // The margin is 30 pixels at the bottom, but 10 at the other three edges.
    EXPECT_EQ(place().top, screenh_ - 30 - 200);
    ASSERT_TRUE(SetCursorPos(400, 500));
    gwwnd_center_at_cursor_screen(wnd_);
    // Half the window's size comes off the cursor position: 400 - 150 = 250 and 500 - 100 = 400.
    EXPECT_EQ(place().left, 250);
    EXPECT_EQ(place().top, 400);
}

} // namespace
