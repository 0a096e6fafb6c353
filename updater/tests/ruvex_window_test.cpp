// The status window: its children's places, the progress bar's painting and
// the commands of its window procedure.
#include "ruvex_window.h"

#include <gtest/gtest.h>

#include "gwmsg.h"
#include "gwpgbar.h"
#include "gwstate.h"
#include "modal_ui_harness.h"
#include "ruvex_resource.h"
#include "ruvex_state.h"
#include "ruvex_test_files.h"
#include "window_image.h"

namespace {

TEST(RuvexLayout, ChildrenFromTheScrollBarUnit)
{
    ruvex_child c[RUVEX_CHILDREN];
    // a = 17: 1.2a is 20 pixels, 2.4a 40.
    ruvex_layout(17, 419, 236, c);
    // With a = 17 the button is 5a by 2a, its top 3a above the bottom edge. The other children are
    // 419 - 2a = 385 wide. The bar starts at (236 - 34) / 2 = 101 and ends at 135, and the files
    // line starts at 108 + 34 = 142, clear of it.
    const ruvex_child expected[RUVEX_CHILDREN] = {
        {RUVEX_CMD_CANCEL, (419 - 85) / 2, 236 - 51, 85, 34},
        {RUVEX_IDC_PHASE, 17, 17, 385, 20},
        {RUVEX_IDC_HINT, 17, 40, 385, 20},
        {RUVEX_IDC_FILES, 17, (236 - 20) / 2 + 34, 385, 20},
        {RUVEX_IDC_PROGRESS, 17, (236 - 34) / 2, 385, 34},
    };
    for (int i = 0; i < RUVEX_CHILDREN; ++i) {
        EXPECT_EQ(c[i].id, expected[i].id);
        EXPECT_EQ(c[i].x, expected[i].x) << c[i].id;
        EXPECT_EQ(c[i].y, expected[i].y) << c[i].id;
        EXPECT_EQ(c[i].width, expected[i].width) << c[i].id;
        EXPECT_EQ(c[i].height, expected[i].height) << c[i].id;
    }
    EXPECT_EQ(gwpgbar_fill_width(385, 0), 0);
    // Progress is in thousandths and the width is rounded down: 385 * 500 / 1000 = 192.5 gives
    // 192.
    EXPECT_EQ(gwpgbar_fill_width(385, 500), 192);
    EXPECT_EQ(gwpgbar_fill_width(385, 1000), 385);
}

// Runs each test on a real, visible status window. The window procedure works on the global
// ruvex_state(), so whatever a test leaves there has to be cleared before the next one.
class RuvexWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gwinit(GetModuleHandleW(nullptr));
        lstrcpyA(ruvex_state()->title, "Arvela Update Manager");
        // The caption points at the title in the state and is not a copy; message boxes show it,
        // as the cancel test checks.
        gwst.caption = ruvex_state()->title;
        // The class must be registered before the window can be created from it.
        ASSERT_EQ(ruvex_register_class(), 0);
        wnd_ = ruvex_create_mainwindow();
        ASSERT_NE(wnd_, nullptr);
        ShowWindow(wnd_, SW_SHOWNORMAL);
        UpdateWindow(wnd_);
    }
    void TearDown() override
    {
        // The command tests end with the window already destroyed.
        if (IsWindow(wnd_))
            DestroyWindow(wnd_);
        MSG msg;
        // Empties the queue so that no message reaches the next test. The window has to be gone by
        // now: PeekMessage does not remove a WM_PAINT while an area still needs painting, and the
        // loop would not end.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        // The lock lives in the state, so it is closed before the state is cleared and its handle
        // lost.
        gwlockfile_close(&ruvex_state()->lock);
        ruvex_state_clear();
        gwlib_release();
    }

    ruvextest::Installation inst_;
    HWND wnd_ = nullptr;
};

TEST_F(RuvexWindowTest, WindowAndChildrenSizedFromTheUnit)
{
    // The system's scroll bar width is the unit of all sizes. At 17 pixels the window is 425 by
    // 255.
    const int a = GetSystemMetrics(SM_CXVSCROLL);
    RECT r, client;
    GetWindowRect(wnd_, &r);
    EXPECT_EQ(r.right - r.left, 25 * a);
    EXPECT_EQ(r.bottom - r.top, 15 * a);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 25 * a) / 2);
    EXPECT_TRUE(GetWindowLongA(wnd_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    GetClientRect(wnd_, &client);
    ruvex_child c[RUVEX_CHILDREN];
    // The layout is worked out from the client area, which is smaller than the 25a by 15a of the
    // whole window.
    ruvex_layout(a, client.right, client.bottom, c);
    for (const ruvex_child& child : c) {
        HWND item = GetDlgItem(wnd_, child.id);
        ASSERT_NE(item, nullptr) << child.id;
        RECT ir;
        GetWindowRect(item, &ir);
        // GetWindowRect gives screen coordinates, the layout client ones. The rectangle is
        // converted as two points, its top left and bottom right corners.
        MapWindowPoints(nullptr, wnd_, reinterpret_cast<POINT*>(&ir), 2);
        EXPECT_EQ(ir.left, child.x) << child.id;
        EXPECT_EQ(ir.top, child.y) << child.id;
        EXPECT_EQ(ir.right - ir.left, child.width) << child.id;
        EXPECT_EQ(ir.bottom - ir.top, child.height) << child.id;
    }
    EXPECT_EQ(ruvex_state()->progress, GetDlgItem(wnd_, RUVEX_IDC_PROGRESS));
}

// Pixels of the bar's fill colour in its middle row.
int filledPixels(const tavtest::Image& bar)
{
    int n = 0;
    for (int x = 0; x < bar.width; ++x)
        n += bar.at(x, bar.height / 2) == 0x0000AEEFu;
    return n;
}

TEST_F(RuvexWindowTest, StatusPictureAndProgressBar)
{
    HWND bar = GetDlgItem(wnd_, RUVEX_IDC_PROGRESS);
    RECT client;
    GetClientRect(bar, &client);
    ruvex_set_progress(wnd_, 0);
    EXPECT_EQ(filledPixels(tavtest::captureClient(bar)), 0);
    ruvex_set_progress(wnd_, 1000);
    // The fill runs from x = 1 up to the right edge's shadow line.
    EXPECT_EQ(filledPixels(tavtest::captureClient(bar)), client.right - 2);
    // Values above 1000 are held at 1000.
    ruvex_set_progress(wnd_, 5000);
    EXPECT_EQ(gwpgbar_value(bar), 1000);

    ruvex_set_item_text(wnd_, RUVEX_IDC_PHASE, "Checking Arvela Tav.");
    ruvex_set_item_text(wnd_, RUVEX_IDC_HINT, "You can stop updating by pressing 'Cancel'.");
    ruvex_set_item_text(wnd_, RUVEX_IDC_FILES, "Transferring file: 3/6");
    ruvex_set_progress(wnd_, 500);
    const tavtest::Image picture = tavtest::captureClient(wnd_);
    const tavtest::Image barPicture = tavtest::captureClient(bar);
    // A fill rectangle drawn without a pen ends one pixel short of its right
    // coordinate: columns 1 to f - 2, beside the shadow line at f.
    EXPECT_EQ(filledPixels(barPicture), gwpgbar_fill_width(client.right, 500) - 2);
    EXPECT_EQ(tavtest::compareWithGolden(picture, L"updater/tests/golden/ruvex_status.png", 40, 0.01), "");
}

TEST_F(RuvexWindowTest, CancelTellsClosesTheLockAndEnds)
{
    const std::string lock = inst_.internet() + "\\version.lck";
    ASSERT_EQ(gwlockfile_open_ansi(nullptr, &ruvex_state()->lock, lock.c_str(), "Update Manager", nullptr, 0), 0);
    // Must exist before the command is sent: the message box is modal, and SendMessage returns
    // only after the box has been answered.
    tavtest::ModalUiHarness harness({IDOK});
    SendMessageA(wnd_, WM_COMMAND, RUVEX_CMD_CANCEL, 0);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Updating aborted.");
    EXPECT_EQ(harness.seen()[0].caption, L"Arvela Update Manager");
    EXPECT_EQ(ruvex_state()->cancel, 1);
    EXPECT_FALSE(ruvextest::fileExists(lock));
    // The window is destroyed while the command is handled, so this holds without running a
    // message loop.
    EXPECT_FALSE(IsWindow(wnd_));
}

TEST_F(RuvexWindowTest, Command999EndsSilentlyAndCloseIsIgnored)
{
    const std::string lock = inst_.internet() + "\\version.lck";
    ASSERT_EQ(gwlockfile_open_ansi(nullptr, &ruvex_state()->lock, lock.c_str(), "Update Manager", nullptr, 0), 0);
    // An answer is ready in case a box appears, so that an unexpected one shows up in seen()
    // below.
    tavtest::ModalUiHarness harness({IDOK});
    // The default handling of WM_CLOSE would destroy the window, so the window procedure has to
    // keep both close messages from it. The lock stays held as well.
    SendMessageA(wnd_, WM_CLOSE, 0, 0);
    SendMessageA(wnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(wnd_));
    EXPECT_TRUE(ruvextest::fileExists(lock));
    SendMessageA(wnd_, WM_COMMAND, RUVEX_CMD_QUIT, 0);
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_FALSE(ruvextest::fileExists(lock));
    EXPECT_FALSE(IsWindow(wnd_));
    // The lock and the window go just as with Cancel, but the flag stays 0; it tells the user's
    // abort from this silent end.
    EXPECT_EQ(ruvex_state()->cancel, 0);
}

} // namespace
