// The control's window driven through the test host under a real display: clicks and selection,
// the codes each press and release sends, keys and commands, the Escape action, the rendered
// mouse-mode filter, window selection and the guard against re-entry during code 106.
#include "qd_pixel_control_test.h"
#include "qd_test_host.h"
#include "qd_test_support.h"

#include "drawing/control/qd_cursor.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/view/qd_view_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using qdhost::TestHost;
using Codes = std::vector<int32_t>;

int g_menusClosed = 0;

// A right press on an object opens the object popup menu, whose modal loop would wait for a
// user; a thread timer, dispatched inside that loop, closes it.
void CALLBACK closePopupMenu(HWND, UINT, UINT_PTR, DWORD)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE))) {
        ++g_menusClosed;
        EndMenu();
    }
}

class QdInput : public qdtest::PixelControlTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(setUpControl(false, true));
        g_menusClosed = 0;
        menuCloser = SetTimer(nullptr, 0, 50, closePopupMenu);
        ASSERT_NE(menuCloser, 0u);
    }

    void TearDown() override { KillTimer(nullptr, menuCloser); }

    UINT_PTR menuCloser = 0;

    std::vector<int32_t> selected() const { return qdtest::selectedIds(h); }
};

TEST_F(QdInput, ClickingAnObjectSelectsItOnce)
{
    host.leftClick(h, 150, 102);
    EXPECT_EQ(host.codes(), (Codes{105, 162, 171}));
    EXPECT_EQ(selected(), (std::vector<int32_t>{line}));
    host.clearCalls();
    host.leftClick(h, 150, 100);
    EXPECT_EQ(host.codes(), (Codes{105, 171}));
    EXPECT_EQ(selected(), (std::vector<int32_t>{line}));
    // A click on empty space clears the selection; with Shift it does nothing.
    host.leftClick(h, 150, 40);
    EXPECT_TRUE(selected().empty());
    host.leftClick(h, 150, 100);
    host.clearCalls();
    host.leftClick(h, 150, 40, MK_SHIFT);
    EXPECT_EQ(host.codes(), (Codes{105, 171}));
    EXPECT_EQ(selected(), (std::vector<int32_t>{line}));
}

TEST_F(QdInput, ShiftClicksAddAndRemove)
{
    const int32_t second = TestHost::addLine(h, 50, 200, 250, 200);
    host.leftClick(h, 100, 100);
    host.leftClick(h, 100, 200, MK_SHIFT);
    EXPECT_EQ(selected(), (std::vector<int32_t>{line, second}));
    host.leftClick(h, 100, 100, MK_SHIFT);
    EXPECT_EQ(selected(), (std::vector<int32_t>{second}));
    host.leftClick(h, 100, 100);
    EXPECT_EQ(selected(), (std::vector<int32_t>{line}));
}

TEST_F(QdInput, TheHostCanTakeThePressOrSwitchClickSelectionOff)
{
    host.answer(105, 1);
    host.leftClick(h, 150, 100);
    EXPECT_EQ(host.codes(), (Codes{105, 171}));
    EXPECT_TRUE(selected().empty());
    host.answer(105, 0);
    qd_disable_fnc(h, QD_FNC_CLICK_SELECT);
    host.clearCalls();
    host.leftDoubleClick(h, 150, 100);
    EXPECT_EQ(host.codes(), (Codes{105, 171, 103, 171}));
    EXPECT_TRUE(selected().empty());
}

TEST_F(QdInput, DoubleClickSelectsOnlyThatObjectThen162And103)
{
    const int32_t second = TestHost::addLine(h, 50, 200, 250, 200);
    host.leftClick(h, 100, 200);
    host.clearCalls();
    host.leftDoubleClick(h, 100, 100);
    EXPECT_EQ(host.codes(), (Codes{105, 162, 171, 162, 103, 171}));
    EXPECT_EQ(selected(), (std::vector<int32_t>{line}));
    (void)second;
    host.answer(162, 1);
    host.clearCalls();
    host.leftDoubleClick(h, 100, 100);
    EXPECT_EQ(host.codes(), (Codes{105, 171, 162, 171}));
}

TEST_F(QdInput, RightPressWhileTheLeftIsDownIsIgnored)
{
    PostMessageW(qd_hwnd(h), WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(150, 100));
    host.pump();
    EXPECT_TRUE(host.codes().empty());
    PostMessageW(qd_hwnd(h), WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, MAKELPARAM(150, 100));
    host.pump();
    EXPECT_TRUE(host.codes().empty());
    host.rightPress(h, 150, 100);
    host.rightRelease(h, 150, 100);
    EXPECT_EQ(host.codes(), (Codes{106, 172}));
    EXPECT_EQ(selected(), (std::vector<int32_t>{line})); // the object under the cursor is selected first
    EXPECT_EQ(g_menusClosed, 1);                          // and its popup menu opened
    host.clearCalls();
    host.middlePress(h, 150, 40);
    host.middleRelease(h, 150, 40);
    EXPECT_EQ(host.codes(), (Codes{102, 173}));
}

TEST_F(QdInput, EscapeAndTheViewTools)
{
    // A key press is no mouse event, yet the system may send a move of its
    // own meanwhile (seen on a loaded machine): trailing moves are left out.
    host.keyDown(h, VK_ESCAPE);
    EXPECT_EQ(codesWithoutTrailingMoves(), (Codes{161}));
    host.clearCalls();
    qd_pan(h);
    host.keyDown(h, VK_ESCAPE);
    EXPECT_EQ(codesWithoutTrailingMoves(), (Codes{152}));
    EXPECT_EQ(h->pan.state, 0);
    host.clearCalls();
    qd_zoom_window(h);
    host.leftClick(h, 100, 50);
    EXPECT_EQ(h->zoomWindow.state, 2);
    EXPECT_EQ(qd_cancel(h), 0);
    EXPECT_EQ(host.codes(), (Codes{151}));
    EXPECT_EQ(h->zoomWindow.state, 0);
    // Command 765 is the Escape action too.
    host.clearCalls();
    host.command(h, 765);
    EXPECT_EQ(host.codes(), (Codes{101, 161}));
}

TEST_F(QdInput, ZoomWindowByTwoClicks)
{
    const double before = h->scale[0];
    qd_zoom_window(h);
    host.leftClick(h, 100, 50);
    host.move(h, 200, 120, 0);
    host.leftClick(h, 200, 120);
    EXPECT_EQ(h->zoomWindow.state, 0);
    EXPECT_GT(h->scale[0], before * 2);
    EXPECT_EQ(host.codes(), (Codes{107, 151}));
}

TEST_F(QdInput, PanningWithTheMiddleButton)
{
    qd_enable_fnc(h, QD_FNC_MIDDLE_PAN);
    const double centre = h->zoomCentre[0];
    host.middlePress(h, 100, 100);
    host.move(h, 140, 100, MK_MBUTTON);
    host.middleRelease(h, 140, 100);
    EXPECT_NEAR(h->zoomCentre[0], centre - 40, 1e-9);
    EXPECT_EQ(host.codes(), (Codes{107, 152}));
    EXPECT_EQ(h->pan.state, 0);
}

TEST_F(QdInput, KeysReachTheHostWithBit8)
{
    host.keyDown(h, 'A');
    host.keyUp(h, 'A');
    EXPECT_TRUE(host.codes().empty());
    qd_enable_fnc(h, QD_FNC_HOST_KEYS);
    EXPECT_EQ(SendMessageW(qd_hwnd(h), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    host.keyDown(h, 'A'); // translated into the character too
    host.keyUp(h, 'A');
    host.character(h, L'z');
    host.character(h, L'Z');
    host.character(h, L'q');
    ASSERT_EQ(host.calls().size(), 4u);
    EXPECT_EQ(host.codes(), (Codes{164, 165, 163, 165}));
    EXPECT_EQ(host.calls()[0].p1, 'A');
    EXPECT_EQ(host.calls()[1].p1, 'a');
    EXPECT_EQ(host.calls()[3].p1, 'q');
    host.clearCalls();
    host.keyUp(h, VK_ESCAPE);
    EXPECT_TRUE(host.codes().empty());
}

TEST_F(QdInput, DeleteKeyAsksTheHostFirst)
{
    qd_enable_fnc(h, QD_FNC_DELETE_KEY | QD_FNC_HOST_KEYS);
    host.leftClick(h, 150, 100);
    host.answer(110, 1);
    host.clearCalls();
    host.keyDown(h, VK_DELETE);
    host.keyUp(h, VK_DELETE);
    EXPECT_EQ(host.codes(), (Codes{110}));
    EXPECT_EQ(qd_object_find_by_id(h, static_cast<uint32_t>(line), nullptr), 0);
    host.answer(110, 0);
    host.keyDown(h, VK_DELETE);
    EXPECT_EQ(qd_object_find_by_id(h, static_cast<uint32_t>(line), nullptr), -1);
    EXPECT_TRUE(selected().empty());
}

TEST_F(QdInput, CommandsGoToTheHostFirst)
{
    const int32_t second = TestHost::addLine(h, 50, 200, 250, 200);
    host.leftClick(h, 150, 100);
    host.clearCalls();
    host.command(h, 756);
    ASSERT_EQ(host.codes(), (Codes{101, 109}));
    EXPECT_EQ(host.calls()[0].p1, 756);
    EXPECT_EQ(host.calls()[1].p1, line);
    host.leftClick(h, 150, 200, MK_SHIFT);
    host.clearCalls();
    host.command(h, 756);
    EXPECT_EQ(host.codes(), (Codes{101, 108}));
    host.answer(101, 1);
    host.clearCalls();
    host.command(h, 755);
    EXPECT_EQ(host.codes(), (Codes{101}));
    EXPECT_EQ(selected().size(), 2u);
    host.answer(101, 0);
    host.clearCalls();
    host.command(h, 755);
    EXPECT_EQ(host.codes(), (Codes{101, 110}));
    EXPECT_EQ(qd_object_find_by_id(h, static_cast<uint32_t>(second), nullptr), -1);
    host.clearCalls();
    host.command(h, 4242);
    EXPECT_EQ(host.codes(), (Codes{101}));
}

TEST_F(QdInput, MouseMovesTellTheHostWhetherTheCursorLeft)
{
    host.move(h, 100, 100);
    host.move(h, 600, 100);
    ASSERT_EQ(host.codes(), (Codes{107, 107}));
    EXPECT_EQ(host.calls()[0].p1, 0);
    EXPECT_EQ(host.calls()[1].p1, 1);
    // The cursor point is the point under the pixel on the drawing plane, snapped to the grid.
    gm_point expected = TestHost::worldAt(h, 100, 100);
    qd_grid_snap(h, &expected);
    EXPECT_EQ(h->cursorPoint.x, expected.x);
    EXPECT_EQ(h->cursorPoint.y, expected.y);
}

// A pointer that comes to rest on the drawing starts the tooltip timer when tooltips are on (bit
// 13); when it runs out the host is asked for a text (167). Without the bit no timer runs.
TEST_F(QdInput, APointerAtRestAsksTheHostForATooltipTextWithTooltipsOn)
{
    ASSERT_EQ(qd_set_tooltip_timeout(h, 50), 0);
    for (const bool tooltips : {true, false}) {
        if (tooltips)
            ASSERT_EQ(qd_enable_fnc(h, QD_FNC_TOOLTIPS), 0);
        else
            ASSERT_EQ(qd_disable_fnc(h, QD_FNC_TOOLTIPS), 0);
        host.clearCalls();
        host.move(h, 120 + (tooltips ? 0 : 40), 150);
        EXPECT_EQ(h->tooltipTimerRunning, tooltips ? 1 : 0) << tooltips;
        bool asked = false;
        for (int i = 0; i < 50 && tooltips && !asked; ++i) {
            Sleep(10);
            host.pump();
            const Codes codes = host.codes();
            asked = std::find(codes.begin(), codes.end(), 167) != codes.end();
        }
        EXPECT_EQ(asked, tooltips) << "167 once the pointer rested";
        host.leftClick(h, 20, 20); // closes the tooltip
    }
}

// Window selection: left to right with bit 0x10 only what lies inside, right to left what crosses
// too; without the bit both directions cross.
TEST_F(QdInput, WindowSelection)
{
    const int32_t inside = TestHost::addLine(h, 120, 150, 180, 150);
    struct Case {
        uint32_t enable;
        int x1, y1, x2, y2;
        std::vector<int32_t> expected;
    } cases[] = {
        {QD_FNC_WINDOW_INSIDE, 100, 80, 200, 170, {inside}},
        {QD_FNC_WINDOW_INSIDE, 200, 80, 100, 170, {line, inside}},
        {0, 100, 80, 200, 170, {line, inside}},
        {QD_FNC_WINDOW_INSIDE, 20, 80, 300, 170, {line, inside}},
        {QD_FNC_WINDOW_INSIDE, 100, 20, 200, 60, {}},
    };
    for (const Case& c : cases) {
        qd_disable_fnc(h, QD_FNC_WINDOW_INSIDE);
        qd_enable_fnc(h, c.enable);
        host.leftClick(h, 350, 30); // empty space: clears the selection
        host.leftDrag(h, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(selected(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_EQ(h->rectSelection, 0);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // Without bit 9 a drag selects nothing.
    qd_disable_fnc(h, QD_FNC_RECT_SELECT);
    host.leftClick(h, 350, 30);
    host.leftDrag(h, 20, 80, 300, 170);
    EXPECT_TRUE(selected().empty());
}

TEST_F(QdInput, FindWithSelection)
{
    const gm_point on = TestHost::worldAt(h, 150, 100), off = TestHost::worldAt(h, 150, 30);
    uint32_t id = 0;
    EXPECT_EQ(qd_obj_find_ex(h, &on, 1, 0, 1, &id), 1);
    EXPECT_EQ(id, static_cast<uint32_t>(line));
    EXPECT_EQ(selected(), (std::vector<int32_t>{line}));
    EXPECT_EQ(qd_obj_find_ex(h, &on, 1, 0, 1, &id), 1); // already the only one: untouched
    EXPECT_EQ(selected(), (std::vector<int32_t>{line}));
    EXPECT_EQ(qd_obj_find_ex(h, &off, 1, 0, 0, &id), 0);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(selected(), (std::vector<int32_t>{line}));
    EXPECT_EQ(qd_obj_find_ex(h, &off, 1, 0, 1, &id), 0);
    EXPECT_TRUE(selected().empty());
}

// Picture mode 1 with rendered mouse mode 0: no mouse code reaches the host.
TEST_F(QdInput, RenderedMouseModeFilters)
{
    h->picMode = 1;
    h->renderedMouseMode = 0;
    host.leftDoubleClick(h, 150, 40);
    host.rightPress(h, 150, 40);
    host.rightRelease(h, 150, 40);
    host.middlePress(h, 150, 40);
    host.middleRelease(h, 150, 40);
    for (int32_t code : host.codes())
        EXPECT_TRUE(code != 102 && code != 103 && code != 105 && code != 106 && code != 171 && code != 172 &&
                    code != 173)
            << code;
    host.clearCalls();
    h->renderedMouseMode = QD_RMOUSE_LEFT | QD_RMOUSE_RIGHT | QD_RMOUSE_DOUBLE | QD_RMOUSE_MIDDLE;
    host.leftClick(h, 150, 40);
    host.rightPress(h, 150, 40);
    host.middlePress(h, 150, 40);
    EXPECT_EQ(host.codes(), (Codes{105, 171, 106, 102}));
    h->picMode = 0;
}

// During code 106 the guard is set: the Escape action is refused, mouse messages are dropped and
// the cursor is the arrow, but the wheel still zooms. Nothing is sent twice and nothing crashes.
TEST_F(QdInput, ReentryDuringTheRightPressIsRefused)
{
    qd_enable_fnc(h, QD_FNC_WHEEL_ZOOM);
    int cancelResult = 0;
    double scaleBefore = 0, scaleAfter = 0;
    HWND wnd = qd_hwnd(h);
    host.during(106, [&](qd_handle_type* sender) {
        cancelResult = qd_cancel(sender);
        SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 100));
        SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(150, 100));
        SendMessageW(wnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 100));
        SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(160, 100));
        HCURSOR cursor = nullptr;
        qd_mode_cursor(sender, 1, &cursor);
        EXPECT_EQ(cursor, LoadCursor(nullptr, IDC_ARROW));
        scaleBefore = sender->scale[0];
        POINT p{150, 100};
        ClientToScreen(wnd, &p);
        SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y));
        scaleAfter = sender->scale[0];
    });
    host.rightPress(h, 150, 100);
    EXPECT_EQ(cancelResult, -1);
    EXPECT_EQ(host.codes(), (Codes{106}));
    EXPECT_GT(scaleAfter, scaleBefore);
    EXPECT_EQ(h->callbackGuard, 0);
    EXPECT_EQ(qd_cancel(h), 0);
}

// A host that destroys nothing but answers 104 and cancels through the installed mode operations.
int g_cancelled = 0;
void cancelMode(qd_handle_type* h)
{
    ++g_cancelled;
    h->interactionMode = 0;
}

TEST_F(QdInput, EscapeCancelsARunningModeThroughItsOperations)
{
    const qd_mode_hooks installed = *qd_mode_get_hooks();
    qd_mode_hooks hooks{};
    hooks.cancel = cancelMode;
    qd_mode_set_hooks(&hooks);
    g_cancelled = 0;
    h->interactionMode = 5;
    host.keyDown(h, VK_ESCAPE);
    EXPECT_EQ(g_cancelled, 1);
    EXPECT_TRUE(host.codes().empty());
    h->interactionMode = 5;
    host.command(h, 764);
    EXPECT_EQ(g_cancelled, 2);
    qd_mode_set_hooks(nullptr);
    EXPECT_EQ(qd_mode_get_hooks()->cancel, nullptr);
    qd_mode_set_hooks(&installed);
}

TEST_F(QdInput, DestroyingTheWindowSends999)
{
    DestroyWindow(qd_hwnd(h));
    host.pump();
    EXPECT_EQ(host.codes(), (Codes{999}));
}

} // namespace
