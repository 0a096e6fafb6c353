// Instances of the drawing control: defaults, handle checks, creation and release, the mode
// operations, binding controls made by class name, and what counts as a control window.
#include "qd_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using qdtest::Warnings;

namespace {

// The class name is written out as a literal, so ControlMadeByClassNameIsBoundLater fails if the
// control is ever registered under another name.
constexpr wchar_t kChildClassText[] = L"BRENNO_WND";

TEST(QdInstance, WindowlessDefaults)
{
    // Of the 400 by 300 pixels the smaller side is 300; 80 % of it is 240 pixels, and 240 over
    // 10000 drawing units gives the scale 0.024. The centre pixel is half of each side, 200 and
    // 150.
    qdtest::Instance h = qdtest::windowless(400, 300);
    ASSERT_TRUE(h);
    // The limits 0 to 10000 fill 80 % of the smaller side.
    EXPECT_DOUBLE_EQ(h->scale[0], 0.024);
    EXPECT_DOUBLE_EQ(h->scale[1], 0.024);
    EXPECT_DOUBLE_EQ(h->zoomCentre[0], 5000.0);
    EXPECT_DOUBLE_EQ(h->zoomCentre[1], 5000.0);
    EXPECT_EQ(h->centrePixel[0], 200);
    EXPECT_EQ(h->centrePixel[1], 150);
    // A reach of 5 pixels turned into drawing units by dividing by the scale, about 208.3 here, so
    // the value depends on the scale checked above.
    EXPECT_DOUBLE_EQ(h->searchUnits, 5.0 / 0.024);
    EXPECT_EQ(h->tag, QD_TAG);
    EXPECT_EQ(h->window, nullptr);
    EXPECT_EQ(h->gridMode, 0);
    EXPECT_EQ(h->callback, brenno_default_callback);
    // Bits 9 to 12 start on and the rest off. The loop runs over the whole flag array, so a new
    // flag that starts on has to be added to this condition.
    for (int bit = 0; bit < QD_ENABLE_BIT_COUNT; ++bit)
        EXPECT_EQ(h->enableFlags[bit], bit >= 9 && bit <= 12 ? 1 : 0) << "bit " << bit;
    EXPECT_EQ(h->dragDelay, 250);
    EXPECT_EQ(h->tooltipTimeout, 500);
    EXPECT_EQ(h->hiddenLineMarker, 98);
    EXPECT_EQ(h->planView, 1);
    EXPECT_EQ(h->viewIsWorld, 1);
    EXPECT_DOUBLE_EQ(h->curveStep, 11.25);
    EXPECT_EQ(h->hiddenLineOption, 16);
    // These starting values match no single row of the table in CurveResolutionLevels: the
    // hidden-line option 16 belongs to level 0, the surface flags 8 to level 1.
    EXPECT_EQ(h->surfaceFlags, 8);
    EXPECT_EQ(h->nextObjectId, 1u);
    EXPECT_DOUBLE_EQ(h->dimArrowLength, -8.0);
    EXPECT_EQ(h->dimensionFont.shown, 1);
    EXPECT_FLOAT_EQ(h->dimensionFont.height, 100.0f);
    EXPECT_DOUBLE_EQ(h->snapStep, 50.0);
    EXPECT_DOUBLE_EQ(h->gridStep, 1000.0);
    EXPECT_EQ(h->osnap.searchDistance, 20);
    EXPECT_EQ(h->osnap.halfSize, 3);
    EXPECT_EQ(h->snapMarkColour, RGB(255, 255, 0));
    EXPECT_EQ(h->eye.direction[2], -1.0);
    EXPECT_EQ(h->eye.up[1], 1.0);
    // The item size has to be set at creation, before any object is stored.
    for (qdarray& list : h->objectLists)
        EXPECT_EQ(list.itemSize, static_cast<int>(sizeof(qd_object)));
    // Fixed pens and brushes are made; the selection pen is green, the dash-dot pen style 3.
    for (const qd_pen& pen : h->fixedPens)
        EXPECT_NE(pen.gdiPen, nullptr);
    for (HBRUSH brush : h->brushes)
        EXPECT_NE(brush, nullptr);
    EXPECT_EQ(h->fixedPens[QD_PEN_SELECTION].green, 255);
    EXPECT_EQ(h->fixedPens[QD_PEN_DASHDOT].style, 3);
    EXPECT_FLOAT_EQ(h->fixedPens[QD_PEN_RENDERED_DRAG].width, -2.0f);
    EXPECT_EQ(h->lamps[0].enabled, 1);
    EXPECT_EQ(h->lamps[1].type, 2);
    EXPECT_FLOAT_EQ(h->lamps[1].position[0], -1.5f);
    EXPECT_EQ(h->lamps[2].enabled, 0);
    EXPECT_FLOAT_EQ(h->globalAmbient[0], 0.7f);
}

TEST(QdInstance, ForgedHandleIsRefusedWithoutBeingTrusted)
{
    // The tag alone must not make a handle valid: this record carries the right one and is still
    // refused.
    Warnings warnings;
    // A record that looks alive (the right tag) but was never made by the control.
    qd_handle_type forged;
    std::memset(&forged, 0, sizeof forged);
    forged.tag = QD_TAG;
    forged.scale[0] = 7.0;
    // Starts at 0 so that the 1.0 checked below proves the getter writes a fallback scale even
    // when it fails with -1. The forged record's own 7.0 must not come through.
    double scale = 0;
    EXPECT_EQ(qd_zoom_get(&forged, &scale), -1);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(qd_picmode_set(&forged, 0), -1);
    EXPECT_EQ(qd_release(&forged), -1);
    EXPECT_EQ(forged.scale[0], 7.0);
    // One warning for each of the three refused calls, in the order they were made.
    EXPECT_EQ(warnings.texts(), std::vector<std::string>(3, "Invalid interface handle"));
}

TEST(QdInstance, ReleasedHandleIsRefused)
{
    Warnings warnings;
    qd_handle_type* h = qd_create_without_wnd(0, 0, 200, 100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(qd_release(h), 0);
    // From here h points to a record that has been given up, so it may only be passed to calls
    // that check it; reading a field through it would be invalid.
    EXPECT_EQ(qd_instance_is_live(h), 0);
    EXPECT_EQ(qd_picmode_get(h), -1);
    EXPECT_EQ(qd_release(h), -1);
    // Two texts for the two refused calls, the mode getter and the second release. The liveness
    // query reports nothing, it just answers 0.
    EXPECT_EQ(warnings.texts(), std::vector<std::string>(2, "Invalid interface handle"));
}

TEST(QdInstance, NullHandleFailsQuietly)
{
    // Unlike a forged or released handle, a null one gives the failure value without a warning, so
    // the list must stay empty.
    Warnings warnings;
    EXPECT_EQ(qd_check_handle(nullptr), nullptr);
    EXPECT_EQ(qd_hidemode_get(nullptr), -1);
    EXPECT_EQ(qd_hwnd(nullptr), nullptr);
    EXPECT_TRUE(warnings.texts().empty());
}

TEST(QdInstance, OutOfMemoryForAWindowlessInstance)
{
    Warnings warnings;
    qdtest::FailingAllocations failing;
    EXPECT_EQ(qd_create_without_wnd(0, 0, 400, 300), nullptr);
    // The number in the text tells the two creation paths apart: 3 for a windowless instance, 4
    // for one with a window.
    EXPECT_EQ(warnings.texts(), std::vector<std::string>{"Out of memory (3)"});
}

TEST(QdInstance, OutOfMemoryForAWindowLeavesNoWindowBehind)
{
    qdtest::HostWindow host;
    Warnings warnings;
    // A non-null dummy, so that the null found afterwards proves the failed call wrote to the
    // output parameter.
    HWND wnd = reinterpret_cast<HWND>(1);
    {
        // The inner block limits the failing allocations to this one call; the checks after it run
        // outside.
        qdtest::FailingAllocations failing;
        EXPECT_EQ(qd_create_wnd(host.get(), &wnd, 0, 0, 200, 100, nullptr), nullptr);
    }
    EXPECT_EQ(wnd, nullptr);
    // The failed creation must also take its child window away again, or the parent would keep a
    // window without an instance.
    EXPECT_EQ(host.childCount(), 0);
    EXPECT_EQ(warnings.texts(), std::vector<std::string>{"Out of memory (4)"});
}

TEST(QdInstance, ReleaseOfAWindowedInstanceIsRefused)
{
    qdtest::HostWindow host;
    HWND wnd = nullptr;
    // The recorded calls are shared between tests, so they are emptied before the control can send
    // its first code.
    qdtest::calls().clear();
    qd_handle_type* h = qd_create_wnd(host.get(), &wnd, 10, 10, 300, 200, qdtest::recordingCallback);
    ASSERT_NE(h, nullptr);
    // An instance with a window ends with that window, so a direct release returns -1 and leaves
    // both usable, as the two lookups below show.
    EXPECT_EQ(qd_release(h), -1);
    EXPECT_EQ(qd_hwnd(h), wnd);
    EXPECT_EQ(qd_window_instance(wnd), h);
    // DestroyWindow delivers its messages before it returns, so the callback has already run and
    // no message loop is needed here.
    DestroyWindow(wnd);
    // The host hears of the end while the instance is still valid; then it is gone.
    ASSERT_EQ(qdtest::calls().size(), 1u);
    EXPECT_EQ(qdtest::calls()[0].code, 999);
    EXPECT_TRUE(qdtest::calls()[0].handleValid);
    EXPECT_EQ(qd_instance_is_live(h), 0);
}

TEST(QdInstance, ModeSettersKeepToTheirRanges)
{
    qdtest::Instance h = qdtest::windowless();
    struct Case {
        const char* name;
        int (*set)(qd_handle_type*, int);
        int (*get)(qd_handle_type*);
        // good is a value the setter takes, bad one just outside its range, and badResult what the
        // setter returns for it: -3 for the first three modes, -1 for detail and picture.
        int good, bad, badResult;
    };
    const Case cases[] = {
        {"hide", qd_hidemode_set, qd_hidemode_get, 1, 2, -3},
        {"hidden line", qd_hiddenlinemode_set, qd_hiddenlinemode_get, 2, 3, -3},
        {"self-hide", qd_selfhidelinemode_set, qd_selfhidelinemode_get, 1, -1, -3},
        {"detail", qd_detailmode_set, qd_detailmode_get, 1, 2, -1},
        {"picture", qd_picmode_set, qd_picmode_get, 2, 3, -1},
    };
    // The good value goes in first, so the final read proves that a refused one changes nothing.
    // For the hide mode: setting 1 gives 0, setting 2 gives -3, and the getter still returns 1.
    for (const Case& c : cases) {
        EXPECT_EQ(c.set(h.get(), c.good), 0) << c.name;
        EXPECT_EQ(c.set(h.get(), c.bad), c.badResult) << c.name;
        EXPECT_EQ(c.get(h.get()), c.good) << c.name;
    }
    // The lower limit lies between these values: 4 is refused and 5 is stored. A null handle gives
    // the same -1.
    EXPECT_EQ(qd_set_tooltip_timeout(h.get(), 4), -1);
    EXPECT_EQ(qd_set_tooltip_timeout(nullptr, 4), -1);
    EXPECT_EQ(qd_set_tooltip_timeout(h.get(), 5), 0);
    EXPECT_EQ(h->tooltipTimeout, 5);
}

TEST(QdInstance, HiddenLineMarkerFollowsModeAndView)
{
    qdtest::Instance h = qdtest::windowless();
    struct Case {
        int mode;
        bool plan;
        uint16_t marker;
    };
    // Mode 0 lets the view decide, 98 in plan and 99 otherwise. Mode 1 gives 98 and mode 2 gives
    // 99 in both views.
    const Case cases[] = {{0, true, 98}, {0, false, 99}, {1, true, 98}, {1, false, 98}, {2, true, 99}, {2, false, 99}};
    for (const Case& c : cases) {
        // Code 710 sets the plan view and 716 one that is not plan. The marker depends on view and
        // mode together, so it is read after both are set.
        ASSERT_EQ(qd_vpoint_set_code(h.get(), c.plan ? 710 : 716), 0);
        ASSERT_EQ(qd_hiddenlinemode_set(h.get(), c.mode), 0);
        EXPECT_EQ(h->hiddenLineMarker, c.marker) << c.mode << (c.plan ? " plan" : " 3-D");
    }
}

TEST(QdInstance, CurveResolutionLevels)
{
    qdtest::Instance h = qdtest::windowless();
    struct Case {
        int16_t level;
        double step;
        uint16_t hidden, edge, surface;
    };
    // Levels outside 0 to 2 are not refused but act as the nearest one: -5 gives the row of 0 and
    // 7 the row of 2. Each level doubles the hidden-line option, 16, 32, 64, while the step halves
    // only at level 2.
    const Case cases[] = {{-5, 11.25, 16, 0, 0}, {0, 11.25, 16, 0, 0}, {1, 11.25, 32, 8, 8}, {2, 5.625, 64, 0x20, 32},
                          {7, 5.625, 64, 0x20, 32}};
    for (const Case& c : cases) {
        ASSERT_EQ(qd_calcresolution_set(h.get(), c.level), 0);
        EXPECT_EQ(h->curveStep, c.step) << c.level;
        EXPECT_EQ(h->hiddenLineOption, c.hidden) << c.level;
        EXPECT_EQ(h->edgePicFlags, c.edge) << c.level;
        EXPECT_EQ(h->surfaceFlags, c.surface) << c.level;
    }
}

TEST(QdInstance, EnableFlagsTakeTheMaskBitsUpTo24)
{
    qdtest::Instance h = qdtest::windowless();
    uint8_t before[QD_ENABLE_BIT_COUNT];
    std::memcpy(before, h->enableFlags, sizeof before);
    // An empty mask succeeds and must leave each flag as it was, which the byte comparison with
    // the saved copy proves.
    EXPECT_EQ(qd_enable_fnc(h.get(), 0), 0);
    EXPECT_EQ(std::memcmp(before, h->enableFlags, sizeof before), 0);
    // 0xFE000000 sets bits 25 to 31, above the last flag. The call still returns 0 and takes the
    // two valid bits.
    EXPECT_EQ(qd_enable_fnc(h.get(), QD_FNC_WHEEL_ZOOM | QD_FNC_CTRL_MIDDLE_ROTATES | 0xFE000000u), 0);
    EXPECT_EQ(qd_fnc_enabled(h.get(), QD_FNC_WHEEL_ZOOM), 1);
    EXPECT_EQ(qd_fnc_enabled(h.get(), QD_FNC_CTRL_MIDDLE_ROTATES), 1);
    // Clears just the bits in the mask: one that was on from the start and one switched on above.
    // Click selection is not in the mask and stays on.
    EXPECT_EQ(qd_disable_fnc(h.get(), QD_FNC_RECT_SELECT | QD_FNC_WHEEL_ZOOM), 0);
    EXPECT_EQ(qd_fnc_enabled(h.get(), QD_FNC_RECT_SELECT), 0);
    EXPECT_EQ(qd_fnc_enabled(h.get(), QD_FNC_WHEEL_ZOOM), 0);
    EXPECT_EQ(qd_fnc_enabled(h.get(), QD_FNC_CLICK_SELECT), 1);
}

TEST(QdInstance, HostPointAndRenderedSettings)
{
    qdtest::Instance h = qdtest::windowless();
    // Each setting gets different numbers in its places, so a mixed-up order shows even though one
    // element is checked: background index 2 must hold 3, highlight index 0 must hold 4.
    const gm_point p{1.5, -2, 3};
    gm_point out{};
    EXPECT_EQ(qd_set_p_param(h.get(), &p), 0);
    EXPECT_EQ(qd_get_p_param(h.get(), &out), 0);
    EXPECT_EQ(out.y, -2.0);
    EXPECT_EQ(qd_facepicbkg_set(h.get(), 1, 2, 3), 0);
    EXPECT_EQ(h->renderedBackground[2], 3);
    EXPECT_EQ(qd_facepichilight_set(h.get(), 4, 5, 6), 0);
    EXPECT_EQ(h->renderedHighlight[0], 4);
    EXPECT_EQ(qd_facepicmousemode_set(h.get(), 9), 0);
    EXPECT_EQ(h->renderedMouseMode, 9);
    EXPECT_EQ(qd_set_text3Dmode(h.get(), 1), 0);
    EXPECT_EQ(h->text3DMode, 1);
}

// A control made by class name (as a dialog template makes it) is bound by qd_init_ctrl.
TEST(QdInstance, ControlMadeByClassNameIsBoundLater)
{
    qdtest::HostWindow host;
    // The class must be registered before a window can be made by its name.
    qd_register_wndclasses(nullptr);
    // For a child window the menu argument is its identifier, here 101, by which the lookups below
    // find it. The style has a vertical scroll bar but no horizontal one, and the two scroll bar
    // fields must follow that.
    HWND made = CreateWindowExW(0, kChildClassText, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 100,
                                host.get(), reinterpret_cast<HMENU>(101), qd_module()->instance, nullptr);
    ASSERT_NE(made, nullptr);
    qd_handle_type* h = qd_get_hqd(host.get(), 101);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->callback, nullptr);
    EXPECT_EQ(h->noHorizontalScrollBar, 1);
    EXPECT_EQ(h->noVerticalScrollBar, 0);
    EXPECT_EQ(qd_fnc_enabled(h, QD_FNC_RECT_SELECT), 1);
    EXPECT_EQ(qd_init_ctrl(host.get(), 101, qdtest::recordingCallback), h);
    EXPECT_EQ(h->callback, qdtest::recordingCallback);
    // Binding also changes flags: rectangle selection was on before qd_init_ctrl and is off after
    // it.
    EXPECT_EQ(qd_fnc_enabled(h, QD_FNC_RECT_SELECT), 0);
    // Binding again by window handle returns the same instance, and a null callback is replaced by
    // the default one.
    EXPECT_EQ(qd_init_qd_ctrl(made, nullptr), h);
    EXPECT_EQ(h->callback, brenno_default_callback);
    // Identifier 102 is a child of another class and 103 does not exist; both lookups give null.
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, host.get(), reinterpret_cast<HMENU>(102), nullptr,
                    nullptr);
    EXPECT_EQ(qd_get_hqd(host.get(), 102), nullptr);
    EXPECT_EQ(qd_init_ctrl(host.get(), 102, nullptr), nullptr);
    EXPECT_EQ(qd_get_hqd(host.get(), 103), nullptr);
}

// Only its address matters, as it differs from the control's own procedure. Passing everything on
// lets windows that use it be created and destroyed normally.
LRESULT CALLBACK foreignProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcW(wnd, message, wparam, lparam);
}

// A window is a control by its class atom, its window procedure and a live instance in its data,
// never by a name that merely contains the control's class name.
TEST(QdInstance, ForeignWindowsAreNotControls)
{
    qdtest::HostWindow host;
    HWND control = nullptr;
    qd_handle_type* h = qd_create_wnd(host.get(), &control, 0, 0, 200, 100, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(qd_is_brenno_window(control), 1);

    // A window of another class whose name contains the control's and whose data holds a live instance.
    WNDCLASSW wc{};
    wc.lpfnWndProc = foreignProc;
    // Reserves room for one pointer at offset 0, which the SetWindowLongPtrW call on this window
    // needs.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"XBRENNO_WNDX";
    RegisterClassW(&wc);
    HWND foreign = CreateWindowExW(0, L"XBRENNO_WNDX", L"", WS_CHILD, 0, 0, 10, 10, host.get(), nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(foreign, nullptr);
    SetWindowLongPtrW(foreign, 0, reinterpret_cast<LONG_PTR>(h));
    EXPECT_EQ(qd_is_brenno_window(foreign), 0);
    EXPECT_EQ(qd_window_instance(foreign), nullptr);

    // The control's own window, subclassed by someone else.
    const LONG_PTR own = SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(foreignProc));
    EXPECT_EQ(qd_is_brenno_window(control), 0);
    // The original procedure goes back before the next case, so that the control handles its own
    // messages again and the later refusal can come from the data alone.
    SetWindowLongPtrW(control, GWLP_WNDPROC, own);
    EXPECT_EQ(qd_is_brenno_window(control), 1);

    // Its data replaced by a pointer that is not an instance.
    qd_handle_type forged;
    std::memset(&forged, 0, sizeof forged);
    forged.tag = QD_TAG;
    SetWindowLongPtrW(control, 0, reinterpret_cast<LONG_PTR>(&forged));
    EXPECT_EQ(qd_is_brenno_window(control), 0);
    // The real instance is put back so that the window's later messages, its destruction among
    // them, do not meet the forged record.
    SetWindowLongPtrW(control, 0, reinterpret_cast<LONG_PTR>(h));
    EXPECT_EQ(qd_is_brenno_window(nullptr), 0);
    // The window goes first, because Windows does not unregister a class while a window of it
    // exists.
    DestroyWindow(foreign);
    UnregisterClassW(L"XBRENNO_WNDX", GetModuleHandleW(nullptr));
}

} // namespace
