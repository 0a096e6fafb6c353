// Tests of the bitmap control under Xvfb, measured from the control's
// pixels: natural size, fitting, the fit flag that stays set, clearing, and
// a dialog of this executable that holds the control.
#include "pictures/qa_bmpwnd.h"

#include "tav_test_support.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The child id that the gdi_bmpctrl_ calls take together with the parent window to reach the
// control.
constexpr int kControl = 100;
constexpr int kTestDialog = 6801;
constexpr int kTestDialogItem = 101;

// Name and path are converted one character at a time, without a code page, so both must be plain
// ASCII.
std::string picture(const char* name)
{
    const std::wstring path = tavtest::sourcePath(L"appsupport/pictures/tests/data/" +
                                                  std::wstring(name, name + std::strlen(name)));
    return std::string(path.begin(), path.end());
}

void pump()
{
    // PeekMessageW returns at once on an empty queue, so this drains what is waiting without
    // blocking the test.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A shown parent window with a bitmap control of the given size.
class BitmapHost {
public:
    explicit BitmapHost(int size)
    {
        // At 900 x 900 the parent has room for the control at 800 x 800, the largest size a test
        // gives it.
        parent_ = CreateWindowW(L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 900, 900, nullptr, nullptr, nullptr,
                                nullptr);
        control_ = CreateWindowW(L"QBMPWND", L"", WS_CHILD | WS_VISIBLE, 0, 0, size, size, parent_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControl)), nullptr, nullptr);
        // box() takes white for background, so the control has to paint a white one before
        // anything is measured.
        gdi_bmpctrl_set_white_bkg(parent_, kControl);
    }
    ~BitmapHost() { DestroyWindow(parent_); }
    HWND parent() const { return parent_; }
    HWND control() const { return control_; }
    void resize(int size) { SetWindowPos(control_, nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER); }
    tavtest::Image shown()
    {
        // RDW_UPDATENOW paints before the call returns, so the capture shows the latest picture
        // and size.
        RedrawWindow(control_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pump();
        return tavtest::captureClient(control_);
    }
    // Left, top, width and height of the pixels that are not white.
    std::vector<int> box()
    {
        const tavtest::Image image = shown();
        // The box starts inverted, so the first coloured pixel sets all four sides, and right
        // stays -1 when there is none. Columns 50 to 149 give a width of 149 - 50 + 1 = 100.
        int left = image.width, top = image.height, right = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if ((image.at(x, y) & 0xffffff) != 0xffffff) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            return {};
        return {left, top, right - left + 1, bottom - top + 1};
    }

private:
    HWND parent_ = nullptr;
    HWND control_ = nullptr;
};

void expectBox(const std::vector<int>& box, const std::vector<int>& expected)
{
    // An empty box ends the helper here, before it is indexed; the calling test still runs on.
    ASSERT_EQ(box.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(box[i], expected[i], 1) << i;
}

TEST(QaBmpwndTest, NaturalSizeCentredWhileItFits)
{
    BitmapHost host(200);
    ASSERT_NE(host.control(), nullptr);
    gdi_bmpctrl_setbmp(host.parent(), kControl, picture("wide100x50.png").c_str(), 0);
    // Left is (200 - 100) / 2 = 50 and top (200 - 50) / 2 = 75.
    expectBox(host.box(), {50, 75, 100, 50});
}

TEST(QaBmpwndTest, FitFlagStaysSetOnceThePictureDidNotFit)
{
    BitmapHost host(200);
    gdi_bmpctrl_setbmp(host.parent(), kControl, picture("wide400x200.png").c_str(), 0);
    // The picture is twice as wide as the control, so it is halved to 200 x 100 with (200 - 100) /
    // 2 = 50 above it.
    expectBox(host.box(), {0, 50, 200, 100});
    host.resize(800);
    // The 400 x 200 picture would now fit unscaled, yet it is doubled: the flag set when it did
    // not fit outlives the resize.
    expectBox(host.box(), {0, 200, 800, 400});
    // A new file with fit 0 shows at its natural size again.
    gdi_bmpctrl_setbmp(host.parent(), kControl, picture("small60x40.png").c_str(), 0);
    expectBox(host.box(), {370, 380, 60, 40});
    // Fit set: scaled to the control even when it fits.
    gdi_bmpctrl_setbmp(host.parent(), kControl, picture("small60x40.png").c_str(), 1);
    // The height is 800 * 40 / 60 = 533, which leaves (800 - 533) / 2 = 133 above.
    expectBox(host.box(), {0, 133, 800, 533});
}

TEST(QaBmpwndTest, EmptyOrUnreadableNamesShowNothing)
{
    BitmapHost host(200);
    // A picture is shown first, so that an empty box afterwards proves it was cleared.
    gdi_bmpctrl_setbmp(host.parent(), kControl, picture("wide100x50.png").c_str(), 0);
    ASSERT_FALSE(host.box().empty());
    gdi_bmpctrl_setbmp(host.parent(), kControl, "", 0);
    EXPECT_TRUE(host.box().empty());
    gdi_bmpctrl_setbmp(host.parent(), kControl, picture("wide100x50.png").c_str(), 0);
    gdi_bmpctrl_setbmp(host.parent(), kControl, picture("missing.png").c_str(), 0);
    EXPECT_TRUE(host.box().empty());
    // Longer than MAX_PATH, which is 260 characters.
    const std::string longName(400, 'a');
    gdi_bmpctrl_setbmp(host.parent(), kControl, longName.c_str(), 0);
    EXPECT_TRUE(host.box().empty());
    // An id without a control and a null parent only have to return; nothing is measured after
    // them.
    gdi_bmpctrl_setbmp(host.parent(), kControl + 1, picture("wide100x50.png").c_str(), 0);
    gdi_bmpctrl_setbmp(nullptr, kControl, picture("wide100x50.png").c_str(), 0);
    gdi_bmpctrl_set_white_bkg(nullptr, kControl);
}

TEST(QaBmpwndTest, RegisteredOnceAndFoundByDialogsOfOtherModules)
{
    WNDCLASSW before{};
    ASSERT_TRUE(GetClassInfoW(nullptr, L"QBMPWND", &before)); // registered when the library loaded
    // A second registration reports 0 and must leave the first one's window procedure and instance
    // in place, as compared below.
    EXPECT_EQ(gdi_bmpw_registerclass(GetModuleHandleW(nullptr)), 0);
    WNDCLASSW after{};
    ASSERT_TRUE(GetClassInfoW(nullptr, L"QBMPWND", &after));
    EXPECT_EQ(after.lpfnWndProc, before.lpfnWndProc);
    EXPECT_EQ(after.hInstance, before.hInstance);

    // The template belongs to this executable while the library registered the class, so the item
    // exists only if the class is found across modules.
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTestDialog), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    wchar_t name[32] = L"";
    GetClassNameW(GetDlgItem(dialog, kTestDialogItem), name, 32);
    EXPECT_STREQ(name, L"QBMPWND");
    DestroyWindow(dialog);
}

TEST(QaBmpwndTest, ControlLooksAsDesigned)
{
    BitmapHost host(200);
    gdi_bmpctrl_setbmp(host.parent(), kControl, picture("wide400x200.png").c_str(), 0);
    EXPECT_EQ(tavtest::compareWithGolden(host.shown(), L"appsupport/pictures/tests/data/qa_bmpwnd.png", 48, 0.01), "");
}

} // namespace
