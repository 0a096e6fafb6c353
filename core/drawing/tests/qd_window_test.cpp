// The control as a child window under a real display: creation, size, scroll bars, the wheel,
// cursors, modes that touch the window, and the picture of the empty control.
#include "qd_test_support.h"

#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/view/qd_view_rotate.h"
#include "drawing/view/qd_view_scroll.h"
#include "drawing/view/qd_view_transform.h"
#include "import_slot.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The control's module's calls of SetScrollPos, counted on their way to
// user32 while a CountedScrollPos lives.
int g_scrollPosCalls = 0;

// Has the signature and calling convention of the function it stands in for, as callers reach it
// through the import slot. The call inside goes on to user32, since the patched slot is that of
// the control's module and not this one's.
int WINAPI countedScrollPos(HWND window, int bar, int position, BOOL redraw)
{
    ++g_scrollPosCalls;
    return SetScrollPos(window, bar, position, redraw);
}

// The slot is a member, so it is patched before the constructor's body runs and the patch ends
// with the object. The count is a global because the replaced function has no place for a context;
// two objects alive together would share it.
struct CountedScrollPos {
    tavtest::ImportSlot slot{GetModuleHandleW(L"Kestrum.dll"), "USER32.dll", "SetScrollPos",
                             reinterpret_cast<const void*>(&countedScrollPos)};
    CountedScrollPos() { g_scrollPosCalls = 0; }
    bool patched() const { return slot.patched(); }
    int calls() const { return g_scrollPosCalls; }
};

// Gives each test a fresh host window with a control of 400 x 300 at (20, 20) inside it. The
// control is a child, so Windows destroys it along with the host.
class QdWindow : public ::testing::Test {
protected:
    qdtest::HostWindow host{480, 360};
    HWND wnd = nullptr;
    qd_handle_type* h = nullptr;

    void SetUp() override
    {
        // The recorder is shared by the tests, so calls left by an earlier one are dropped before
        // creation can add its own.
        qdtest::calls().clear();
        h = qd_create_wnd(host.get(), &wnd, 20, 20, 400, 300, qdtest::recordingCallback);
        ASSERT_NE(h, nullptr);
        // Lets messages posted during creation run, so that the tests begin from a settled window.
        qdtest::pumpMessages();
    }

    RECT client() const
    {
        RECT r{};
        GetClientRect(wnd, &r);
        return r;
    }

    // The visible view rectangle's left and top edges.
    double visibleLeft() const
    {
        double bounds[4];
        qd_visible_rect(h, bounds);
        return bounds[0];
    }
    double visibleTop() const
    {
        double bounds[4];
        qd_visible_rect(h, bounds);
        // View y points upwards, so the top edge is the larger y and stands last in the array.
        return bounds[3];
    }
};

TEST_F(QdWindow, CreatedWithScrollBarsAndCursors)
{
    EXPECT_EQ(qd_hwnd(h), wnd);
    EXPECT_EQ(GetParent(wnd), host.get());
    const LONG style = GetWindowLongW(wnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_HSCROLL);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_EQ(h->noHorizontalScrollBar, 0);
    EXPECT_EQ(h->gridMode, 3);
    EXPECT_EQ(h->callback, qdtest::recordingCallback);
    const RECT r = client();
    // The vertical bar takes its width from the 400 pixels. The centre pixel and the viewport size
    // must go by what is left, not by the window's size.
    EXPECT_LT(r.right, 400);
    EXPECT_EQ(h->centrePixel[0], r.right / 2);
    EXPECT_EQ(h->centrePixel[1], r.bottom / 2);
    int width = 0, height = 0;
    qd_get_viewport_size(h, &width, &height);
    EXPECT_EQ(width, r.right);
    EXPECT_EQ(height, r.bottom);
    // The limits fill 80 % of the client area's smaller side.
    EXPECT_DOUBLE_EQ(h->scale[0], std::min(r.right * 0.8, r.bottom * 0.8) / 10000);
    for (HCURSOR cursor : h->cursors)
        EXPECT_NE(cursor, nullptr);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(wnd, SB_HORZ, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 1000);
    // The area is the drawing box's middle +- 1.5 box widths; the page is the part of it in view
    // (an even number of pixels about the middle).
    EXPECT_NEAR(si.nPage, (r.right / 2 * 2) / h->scale[0] / 30000.0 * 1000, 1.0);
}

// Without scroll bars the client area is the window: 400 x 300 pixels, the same size a
// window-less instance of 400 x 300 reports.
TEST_F(QdWindow, ViewportSizeIsTheClientSize)
{
    HWND bare = nullptr;
    // The last argument chooses the bars: 0 gives none, and 2 further down gives the vertical one
    // alone. A null callback is replaced by the default one, so the handle has a function to call.
    qd_handle_type* plain = qd_create_wnd_ex(host.get(), &bare, 0, 0, 400, 300, nullptr, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->noHorizontalScrollBar, 1);
    EXPECT_EQ(plain->noVerticalScrollBar, 1);
    EXPECT_EQ(plain->callback, brenno_default_callback);
    int width = 0, height = 0;
    EXPECT_EQ(qd_get_viewport_size(plain, &width, &height), 0);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    EXPECT_DOUBLE_EQ(plain->scale[0], 0.024);
    HWND onlyVertical = nullptr;
    qd_handle_type* vertical = qd_create_wnd_ex(host.get(), &onlyVertical, 0, 0, 100, 100, nullptr, 2);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->noHorizontalScrollBar, 1);
    EXPECT_EQ(vertical->noVerticalScrollBar, 0);
    DestroyWindow(bare);
    DestroyWindow(onlyVertical);
}

// MoveWindow delivers the size message before it returns, so the new centre pixel can be read
// without pumping messages.
TEST_F(QdWindow, ResizeMovesTheCentrePixelAndThePage)
{
    SCROLLINFO before{};
    before.cbSize = sizeof before;
    before.fMask = SIF_PAGE;
    GetScrollInfo(wnd, SB_HORZ, &before);
    MoveWindow(wnd, 20, 20, 300, 200, TRUE);
    const RECT r = client();
    EXPECT_EQ(h->centrePixel[0], r.right / 2);
    EXPECT_EQ(h->centrePixel[1], r.bottom / 2);
    // Copies the structure to keep its size and mask, which GetScrollInfo needs to be filled in.
    SCROLLINFO after = before;
    GetScrollInfo(wnd, SB_HORZ, &after);
    EXPECT_LT(after.nPage, before.nPage);
    // The zoom centre stays; the view shrinks about it.
    EXPECT_DOUBLE_EQ(h->zoomCentre[0], 5000);
}

// A position is a share of the scroll area in thousandths and names the edge of the view, not its
// middle. The comparisons allow one pixel, 1 / scale, because positions are whole numbers.
TEST_F(QdWindow, ScrollingMovesTheView)
{
    const double areaLeft = h->scrollArea[0].x;
    const double areaWidth = h->scrollArea[1].x - h->scrollArea[0].x;
    const int start = GetScrollPos(wnd, SB_HORZ);
    SendMessageW(wnd, WM_HSCROLL, SB_LINEDOWN, 0);
    // A line step is 50 of 1000, a twentieth of the area's width.
    EXPECT_EQ(GetScrollPos(wnd, SB_HORZ), start + 50);
    EXPECT_NEAR(visibleLeft(), areaLeft + areaWidth * (start + 50) / 1000, 1 / h->scale[0]);
    SendMessageW(wnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(GetScrollPos(wnd, SB_HORZ), 0);
    EXPECT_NEAR(visibleLeft(), areaLeft, 1 / h->scale[0]);

    const double areaTop = h->scrollArea[1].y;
    const double areaHeight = h->scrollArea[1].y - h->scrollArea[0].y;
    SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 100), 0);
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), 100);
    // The vertical bar counts downwards from the top while view y grows upwards, so the share is
    // subtracted: position 100 lies a tenth of the height below the top edge.
    EXPECT_NEAR(visibleTop(), areaTop - areaHeight * 100 / 1000, 1 / h->scale[0]);
    SendMessageW(wnd, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), 50);
    // A page up from 50 would pass the beginning and stops at 0.
    SendMessageW(wnd, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), 0);
    EXPECT_EQ(GetFocus(), wnd);

    // While a zoom window waits for its second corner the bars do nothing.
    const double centre = h->zoomCentre[0];
    h->zoomWindow.state = 2;
    SendMessageW(wnd, WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(h->zoomCentre[0], centre);
    h->zoomWindow.state = 0;
}

// A bar is set (and drawn) again only when its thumb moves: in the steps of
// a rotation drag, for an unchanged view and for a view moved sideways; the
// thumbs still follow the view.
TEST_F(QdWindow, ABarIsSetAgainOnlyWhenItsThumbMoves)
{
    CountedScrollPos counted;
    // If the slot were not patched, the count would stay 0 and the comparisons would say nothing
    // about the control.
    ASSERT_TRUE(counted.patched());
    const gm_point centre = {300, 100, 0};
    ASSERT_EQ(qd_rotate_ex(h, &centre, QD_ROTATE_BY_DRAG), 0);
    qd_rotation_start(h, 100, 100);
    ASSERT_EQ(qd_rotation_move(h, 110, 100, 0), 1) << "a sideways drag turns about the world's Z axis";
    // The move that chooses the axis has turned the view already, so its settings are left out of
    // the count.
    const int first = counted.calls();
    int steps = 0, moved = 0;
    for (int x = 111; x <= 150; ++x, ++steps) {
        const int horizontal = GetScrollPos(wnd, SB_HORZ), vertical = GetScrollPos(wnd, SB_VERT);
        ASSERT_EQ(qd_rotation_move(h, x, 100, 0), 1);
        // Each comparison adds 0 or 1, so a step counts two when both thumbs moved. The positions
        // are read from the window, independently of the counter.
        moved += (GetScrollPos(wnd, SB_HORZ) != horizontal) + (GetScrollPos(wnd, SB_VERT) != vertical);
    }
    EXPECT_EQ(counted.calls() - first, moved) << "one setting for each thumb that moved in " << steps << " steps";
    qd_rotation_end(h);

    int calls = counted.calls();
    qd_scroll_positions(h);
    EXPECT_EQ(counted.calls(), calls) << "an unchanged view keeps both thumbs";
    const int before = GetScrollPos(wnd, SB_HORZ);
    calls = counted.calls();
    // Moves the view along x alone, so exactly one further setting is expected.
    h->zoomCentre[0] += 2000;
    qd_scroll_positions(h);
    EXPECT_GT(GetScrollPos(wnd, SB_HORZ), before) << "the view moved right";
    EXPECT_EQ(counted.calls(), calls + 1) << "the vertical thumb stays";
}

// Zooming with the wheel is off until the function is enabled, so the first message must leave the
// scale as it is.
TEST_F(QdWindow, WheelZoomsWhenEnabled)
{
    const RECT r = client();
    // A point a quarter of the way in is well off the middle, so a zoom about the view's centre
    // instead of the cursor would be noticed.
    POINT screen{r.right / 4, r.bottom / 4};
    double x0 = 0, y0 = 0;
    qd_pixel_to_view(h, screen.x, screen.y, &x0, &y0);
    // Wheel messages carry screen coordinates, unlike the conversion above, which takes client
    // pixels.
    ClientToScreen(wnd, &screen);
    const double scale = h->scale[0];
    SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(h->scale[0], scale);
    qd_enable_fnc(h, QD_FNC_WHEEL_ZOOM);
    SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
    EXPECT_NEAR(h->scale[0], scale * 1.1, 1e-15);
    double x1 = 0, y1 = 0;
    qd_pixel_to_view(h, r.right / 4, r.bottom / 4, &x1, &y1);
    EXPECT_NEAR(x1, x0, 1e-9);
    EXPECT_NEAR(y1, y0, 1e-9);
    // The delta travels in the upper 16 bits as a signed number, so the cast keeps the bits of
    // -240. Two notches back divide by 1.2 and do not undo the single notch of 1.1.
    SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(screen.x, screen.y));
    EXPECT_NEAR(h->scale[0], scale * 1.1 / 1.2, 1e-15);
}

TEST_F(QdWindow, CursorFollowsTheState)
{
    struct Case {
        const char* name;
        void (*set)(qd_handle_type*);
        int inside;
        int resource; // 0: no cursor, -1: the arrow
    };
    // The rows also fix which state wins when two are set. A rectangle selection and the callback
    // guard both override a waiting pan, and a tilt about the screen's axis gets its own cursor
    // among the rotations.
    const Case cases[] = {
        {"idle", [](qd_handle_type*) {}, 1, -1},
        {"zoom at cursor", [](qd_handle_type* i) { i->zoomCursor.on = 1; }, 1, 13},
        {"zoom window first", [](qd_handle_type* i) { i->zoomWindow.state = 1; }, 1, 17},
        {"zoom window second", [](qd_handle_type* i) { i->zoomWindow.state = 2; }, 1, 18},
        {"pan waiting", [](qd_handle_type* i) { i->pan.state = 1; }, 1, 15},
        {"panning", [](qd_handle_type* i) { i->pan.state = 2; }, 1, 16},
        {"zoom drag", [](qd_handle_type* i) { i->zoom.state = 1; }, 1, 21},
        {"rotation waiting", [](qd_handle_type* i) { i->rotate.state = 1; }, 1, 19},
        {"rotating", [](qd_handle_type* i) { i->rotate.state = 2; }, 1, 20},
        {"tilting", [](qd_handle_type* i) { i->rotate.state = 2; i->rotate.axis = QD_AXIS_SCREEN_X; }, 1, 26},
        {"snap drag", [](qd_handle_type* i) { i->interactionMode = 5; i->dragState = 2; }, 1, 27},
        {"point asking", [](qd_handle_type* i) { i->interactionMode = 5; }, 1, 11},
        {"polyline inside", [](qd_handle_type* i) { i->interactionMode = 4; }, 1, 0},
        {"polyline outside", [](qd_handle_type* i) { i->interactionMode = 4; }, 0, -1},
        {"move", [](qd_handle_type* i) { i->interactionMode = 1; }, 1, 22},
        {"rotate in plan", [](qd_handle_type* i) { i->interactionMode = 2; }, 1, 24},
        {"copy", [](qd_handle_type* i) { i->interactionMode = 3; }, 1, 23},
        {"vertical move", [](qd_handle_type* i) { i->interactionMode = 6; }, 1, 25},
        {"host code", [](qd_handle_type* i) { i->hostCursorCode = 5; }, 1, 15},
        {"rectangle selection", [](qd_handle_type* i) { i->rectSelection = 1; i->pan.state = 1; }, 1, 0},
        {"guard", [](qd_handle_type* i) { i->callbackGuard = 1; i->pan.state = 1; }, 1, -1},
    };
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    for (const Case& c : cases) {
        // The handle is copied before the row changes it and put back afterwards, so no row sees
        // the state of another. The setters touch plain fields only, which makes a
        // member-by-member copy enough.
        qd_handle_type saved = *h;
        c.set(h);
        // A value that is no real cursor tells a deliberate null answer, as for the polyline, from
        // an output that was not written.
        HCURSOR cursor = reinterpret_cast<HCURSOR>(1);
        EXPECT_EQ(qd_mode_cursor(h, c.inside, &cursor), 1) << c.name;
        const HCURSOR expected = c.resource > 0 ? qd_cursor_of_resource(h, c.resource) : c.resource == 0 ? nullptr : arrow;
        EXPECT_EQ(cursor, expected) << c.name;
        *h = saved;
    }
    // A host cursor wins over the host's cursor code; an unloaded cursor leaves the cursor alone.
    h->hostCursor = arrow;
    h->hostCursorCode = 3;
    HCURSOR cursor = nullptr;
    EXPECT_EQ(qd_mode_cursor(h, 1, &cursor), 1);
    EXPECT_EQ(cursor, arrow);
    h->hostCursor = nullptr;
    h->hostCursorCode = 0;
    // A waiting pan takes this cursor. With the slot empty the function returns 0, and the handle
    // goes back into its slot after the check.
    const HCURSOR hand = h->cursors[2];
    h->cursors[2] = nullptr;
    h->pan.state = 1;
    EXPECT_EQ(qd_mode_cursor(h, 1, &cursor), 0);
    h->cursors[2] = hand;
    h->pan.state = 0;
}

TEST_F(QdWindow, PictureModeChangesOnAWindow)
{
    qdtest::calls().clear();
    // A tool is started so that the call for the unchanged mode has something to end: the zoom
    // window reports 151.
    qd_zoom_window(h);
    EXPECT_EQ(qd_picmode_set(h, 0), 0); // the same mode: only the view tools end
    ASSERT_EQ(qdtest::calls().size(), 1u);
    EXPECT_EQ(qdtest::calls()[0].code, 151);
    // Set by hand so that the change of mode can be seen to clear it.
    h->pictureValid = 1;
    EXPECT_EQ(qd_picmode_set(h, 2), 0);
    EXPECT_EQ(h->picMode, 2);
    EXPECT_EQ(h->pictureValid, 0);
    EXPECT_EQ(qd_picmode_set(h, 1), 0); // the window gets its OpenGL context
    EXPECT_EQ(h->picMode, 1);
    EXPECT_EQ(qd_picmode_set(h, 2), 0);
    EXPECT_EQ(h->picMode, 2);
    h->interactionMode = 5;
    // A running interaction refuses the change, and the mode stays at 2.
    EXPECT_EQ(qd_picmode_set(h, 0), -1);
    EXPECT_EQ(h->picMode, 2);
    h->interactionMode = 0;
}

// A new view empties a window's selection and clears the objects' selected bytes.
TEST_F(QdWindow, NewViewClearsTheSelection)
{
    qd_object* o = qd_object_lookup(h, 1, 1, 8, 1);
    o->selected = 1;
    // The entry names object 8, and the object also carries its own selected byte. Both have to be
    // cleared together, or the object would still look selected with an empty list.
    const qd_selset_item item{8, 1, 0};
    qdarray_append(&h->selection, &item);
    EXPECT_EQ(qd_vpoint_set_code(h, 717), 0);
    EXPECT_EQ(h->selection.count, 0);
    EXPECT_EQ(qd_object_lookup(h, 1, 1, 8, 0)->selected, 0);

    qdtest::Instance windowless = qdtest::windowless();
    qdarray_append(&windowless->selection, &item);
    EXPECT_EQ(qd_vpoint_set_code(windowless.get(), 717), 0);
    // Without a window the new view leaves the selection alone.
    EXPECT_EQ(windowless->selection.count, 1);
    // An edit mode running keeps the view.
    h->interactionMode = 1;
    // Mode 1, the move in the cursor table above, holds the view, while mode 4, the polyline, lets
    // it change.
    EXPECT_EQ(qd_vpoint_set_code(h, 710), -1);
    h->interactionMode = 4;
    EXPECT_EQ(qd_vpoint_set_code(h, 710), 0);
    h->interactionMode = 0;
}

TEST_F(QdWindow, EmptyControlLooksRight)
{
    UpdateWindow(host.get());
    // Paints the host and its children before the call returns. Otherwise the capture could show a
    // window not yet drawn.
    RedrawWindow(host.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qdtest::pumpMessages();
    const tavtest::Image shot = tavtest::captureClient(host.get());
    ASSERT_FALSE(shot.empty());
    // The control paints its grid over the limits; beside them it shows the window colour.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // A COLORREF keeps red in its lowest byte and the image keeps it in the highest of the three,
    // so red and blue change places.
    const uint32_t expected = (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
    // The control begins at (20, 20) in the host, so this is its own pixel (4, 4), in the strip
    // outside the limits.
    EXPECT_EQ(shot.at(20 + 4, 20 + 4), expected);
    EXPECT_EQ(tavtest::compareWithGolden(shot, L"core/drawing/tests/data/qd_empty_control.png", 24, 0.002), "");
}

} // namespace
