// The preview control in a modal test dialog under the modal-UI harness: its picture of a fixture
// model against a golden screenshot, the empty control, pens out of range and failing models.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "geometry/tests_common/gm_test_model.h"
#include "modal_ui_harness.h"
#include "model/preview/qm_preview_wnd.h"
#include "model/tests_common/qm_test_model.h"
#include "window_image.h"

namespace qm_preview_wnd_test_detail {

// Tests the preview control inside a real modal dialog. Each test hands a callback to withPreview,
// which registers the class, opens a dialog built in memory and runs the callback once the dialog
// shows. The callback sets a picture through the exported functions, captures the client area and
// counts pixels or compares with a golden image. The dialog must be gone before the class is
// unregistered, which fixes the order of the scopes in withPreview.
constexpr int kControlId = 101;
constexpr int kWidth = 240, kHeight = 180;

// An in-memory dialog template with one preview control.
std::vector<WORD> dialogTemplate()
{
    // The words follow the DLGTEMPLATE layout and their order is fixed. The style lacks
    // DS_SETFONT, so no font fields may follow the title.
    std::vector<WORD> t;
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&](const wchar_t* s) {
        for (; *s; ++s) {
            t.push_back(static_cast<WORD>(*s));
        }
        t.push_back(0);
    };
    dword(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME);
    dword(0);
    // The number of controls; it must match the single item appended below.
    t.push_back(1);
    for (WORD v : {0, 0, 200, 150}) {
        t.push_back(v);
    }
    t.push_back(0);  // no menu
    t.push_back(0);  // standard class
    text(L"Preview");
    // An item must start on a DWORD boundary. The header takes 11 words and the title 8 with its
    // terminator, which makes 19, so one word of padding brings it to 20.
    if (t.size() % 2) {
        t.push_back(0);
    }
    dword(WS_CHILD | WS_VISIBLE);
    dword(0);
    for (WORD v : {0, 0, 100, 80}) {
        t.push_back(v);
    }
    t.push_back(kControlId);
    text(QM_PREVIEW_CLASS);
    text(L"");
    // Zero bytes of creation data end the item.
    t.push_back(0);
    return t;
}

// A named procedure: a lambda has no stdcall conversion in the 32-bit tree.
INT_PTR CALLBACK previewDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    // Ending the dialog on IDCANCEL is what lets DialogBoxIndirectParamW return in withPreview.
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

// Runs the dialog; onShow gets the dialog and the control, sized kWidth x kHeight at the origin.
void withPreview(const std::function<void(HWND, HWND)>& onShow)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    ASSERT_NE(qm_prwcontrol_register_class(instance), 0);
    {
        // The inner scope ends the harness and the dialog before the class is unregistered, which
        // would fail while a control still exists.
        tavtest::ModalUiHarness harness({IDCANCEL});
        harness.setOnShow([&](HWND dialog) {
            HWND control = GetDlgItem(dialog, kControlId);
            ASSERT_NE(control, nullptr);
            // The dialog gets 60 and 80 pixels more than the control, which leaves room for its
            // frame and caption. Setting the sizes in pixels makes the captures independent of the
            // dialog units in the template.
            SetWindowPos(dialog, nullptr, 0, 0, kWidth + 60, kHeight + 80, SWP_NOZORDER | SWP_NOMOVE);
            MoveWindow(control, 0, 0, kWidth, kHeight, TRUE);
            onShow(dialog, control);
        });
        const std::vector<WORD> t = dialogTemplate();
        DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr,
                                previewDialogProc, 0);
        // Confirms that one dialog was seen; without a dialog the checks in onShow would never run
        // and the test would pass for nothing.
        EXPECT_EQ(harness.seen().size(), 1u);
    }
    EXPECT_NE(qm_prwcontrol_unregister_class(instance), 0);
}

tavtest::Image shot(HWND control)
{
    // The setters only invalidate the control, so the pending WM_PAINT has to be carried out
    // before the capture.
    UpdateWindow(control);
    return tavtest::captureClient(control);
}

// The box, cylinder and torus of the preview fixture.
std::string fixture()
{
    const std::string z = "vec 1466 0 0 1\n";
    return qmdtest::qmdHeader(2019080) + "rec BX 1\n" + z + "f32 1301 300\nf32 1302 200\nf32 1303 150\n" +
           "rec CY 2\n" + z + "vec 1451 0 0 75\nf32 1308 80\nf32 1303 150\n" + "rec TR 3\n" + z +
           "vec 1451 0 0 225\nf32 1306 80\nf32 1307 15\n";
}

// Callers mostly pass the corner pixel as the colour. The control's margin keeps the drawing away
// from the corner, so that pixel shows the background.
long countNot(const tavtest::Image& img, uint32_t colour)
{
    long n = 0;
    for (uint32_t px : img.pixels) {
        n += px != colour;
    }
    return n;
}

TEST(QmPreviewWnd, ModelPictureAgainstGolden)
{
    qmdtest::TestModel model(fixture());
    ASSERT_NE(model.handle(), nullptr);
    withPreview([&](HWND dialog, HWND control) {
        // The pen is set before the picture, so the first paint already uses it.
        qm_prwcontrol_init_pen(dialog, kControlId, 1, PS_SOLID, 1, RGB(0, 0, 160));
        EXPECT_EQ(qm_prwcontrol_set_pyrrin(dialog, kControlId, model.handle(), 1), 0);
        const tavtest::Image img = shot(control);
        // Fails early with a clear cause when the control stayed blank, before the comparison with
        // the golden image.
        EXPECT_GT(countNot(img, img.at(0, 0)), 200);
        EXPECT_EQ(tavtest::compareWithGolden(img, L"core/model/preview/tests/data/preview_model.png", 24, 0.01), "");
    });
}

TEST(QmPreviewWnd, NeverSetPaintsOnlyTheBackground)
{
    withPreview([&](HWND, HWND control) {
        const tavtest::Image img = shot(control);
        // Pixel 0, 0 is read next, which needs a capture that is not empty.
        ASSERT_FALSE(img.empty());
        EXPECT_EQ(countNot(img, img.at(0, 0)), 0);
    });
}

TEST(QmPreviewWnd, PenTwentyOneChangesNothing)
{
    withPreview([&](HWND dialog, HWND control) {
        TestModel pic;
        const gm_point a{0, 0, 0}, b{100, 100, 0};
        // The two nodes form one diagonal line with pen number 1, for which no pen has been set
        // yet.
        gm_model_append_node3(&pic.m, GMNODE_PLINE_STARTPOINT, 1, &a);
        gm_model_append_node3(&pic.m, GMNODE_PLINE_ENDPOINT, 1, &b);
        EXPECT_NE(qm_prwcontrol_init_pen(dialog, kControlId, 21, PS_SOLID, 3, RGB(255, 0, 0)), nullptr);
        qm_prwcontrol_set_edgepic(dialog, kControlId, &pic.m);
        tavtest::Image img = shot(control);
        long red = 0, black = 0;
        for (uint32_t px : img.pixels) {
            // The captured pixels hold red in the high byte, unlike COLORREF, where RGB(255, 0, 0)
            // is 0x0000FF.
            red += px == 0xFF0000;
            black += px == 0x000000;
        }
        // No red shows that pen 21 reached no slot, and the black pixels show that the line was
        // drawn all the same.
        EXPECT_EQ(red, 0);
        EXPECT_GT(black, 50);
        // Then a pen of its own number takes over.
        EXPECT_NE(qm_prwcontrol_init_pen(dialog, kControlId, 1, PS_SOLID, 1, RGB(255, 0, 0)), nullptr);
        // Setting a pen does not repaint, so the test has to invalidate the control itself.
        InvalidateRect(control, nullptr, TRUE);
        img = shot(control);
        red = 0;
        for (uint32_t px : img.pixels) {
            red += px == 0xFF0000;
        }
        EXPECT_GT(red, 50);
        // The red line is on screen at this point, so a blank capture proves that the reset both
        // empties the picture and repaints.
        qm_prwcontrol_reset_pic(dialog, kControlId);
        img = shot(control);
        EXPECT_EQ(countNot(img, img.at(0, 0)), 0);
    });
}

TEST(QmPreviewWnd, FailingModelLeavesAnEmptyControl)
{
    // The formula of the box's width names an unknown symbol: the defaults cannot be calculated.
    qmdtest::TestModel bad(qmdtest::qmdHeader(2019080) + "rec BX 1\nvec 1466 0 0 1\ntext 1512 NOSUCH*2\n");
    qmdtest::TestModel good(fixture());
    withPreview([&](HWND dialog, HWND control) {
        // Puts a picture on the control first, so that the blank capture after the failing call
        // means something.
        ASSERT_EQ(qm_prwcontrol_set_pyrrin(dialog, kControlId, good.handle(), 1), 0);
        EXPECT_GT(countNot(shot(control), GetSysColor(COLOR_WINDOW)), 0);
        // With setDefaults at 0 the defaults are skipped, and the null handle fails when the
        // picture is created.
        EXPECT_EQ(qm_prwcontrol_set_pyrrin(dialog, kControlId, nullptr, 0), -1);
        tavtest::Image img = shot(control);
        EXPECT_EQ(countNot(img, img.at(0, 0)), 0);
        // The model with the bad formula must still load; only its calculation is meant to fail.
        ASSERT_NE(bad.handle(), nullptr);
        // Shows a picture again, so that the next failure also starts from a filled control.
        ASSERT_EQ(qm_prwcontrol_set_pyrrin(dialog, kControlId, good.handle(), 0), 0);
        EXPECT_EQ(qm_prwcontrol_set_pyrrin(dialog, kControlId, bad.handle(), 1), -1);
        img = shot(control);
        EXPECT_EQ(countNot(img, img.at(0, 0)), 0);
    });
    // A missing control or record does nothing.
    EXPECT_EQ(qm_prwcontrol_set_pyrrin(nullptr, kControlId, good.handle(), 0), -1);
    EXPECT_EQ(qm_prwcontrol_init_pen(nullptr, kControlId, 1, PS_SOLID, 1, 0), nullptr);
    EXPECT_FALSE(qm_prwcontrol_init_dimtextcolor(nullptr, kControlId, 0));
}

} // namespace qm_preview_wnd_test_detail
