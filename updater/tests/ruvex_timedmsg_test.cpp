// The timed message: its text, its place at the cursor and its early end.
#include "ruvex_timedmsg.h"

#include <gtest/gtest.h>

#include <chrono>

#include "gwstate.h"
#include "modal_ui_harness.h"

namespace {

TEST(RuvexTimedMessage, CentredAtTheCursorAndEndedByEscape)
{
    gwinit(GetModuleHandleW(nullptr));
    ASSERT_TRUE(SetCursorPos(600, 500));
    // Wine moves the X pointer asynchronously: the first move of a fresh
    // process can be overtaken by the pointer's old place, so wait until the
    // cursor is where the test put it.
    POINT cursor{};
    for (int i = 0; i < 50 && !(GetCursorPos(&cursor) && cursor.x == 600 && cursor.y == 500); ++i) {
        Sleep(20);
        SetCursorPos(600, 500);
    }
    ASSERT_EQ(cursor.x, 600);
    ASSERT_EQ(cursor.y, 500);
    tavtest::ModalUiHarness harness({tavtest::ModalUiHarness::kWatchOnly});
    RECT place{};
    harness.setOnShow([&](HWND dlg) {
        GetWindowRect(dlg, &place);
        PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    const auto start = std::chrono::steady_clock::now();
    ruvex_timed_message(nullptr, "Update Manager is already running. Please wait.", 30);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gwlib_release();
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Update Manager is already running. Please wait.");
    EXPECT_EQ(harness.seen()[0].caption, L"");
    EXPECT_LT(seconds, 10.0);
    EXPECT_NEAR((place.left + place.right) / 2, 600, 1);
    EXPECT_NEAR((place.top + place.bottom) / 2, 500, 1);
}

} // namespace
