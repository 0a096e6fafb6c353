// A picture of a window is what the window paints once it has painted all it
// owes: a window whose thread has not yet come to the paint owed is painted
// before the picture is taken, so no picture holds what the screen showed
// before (another window's remains, the window's own earlier state).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

#include "window_image.h"

namespace {

std::atomic<COLORREF> g_fill{RGB(255, 0, 0)};

// Fills what it paints with the colour of the moment; it draws nothing
// outside its painting.
LRESULT CALLBACK fill_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ERASEBKGND)
        return 1;
    if (msg != WM_PAINT)
        return DefWindowProcW(wnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    HBRUSH brush = CreateSolidBrush(g_fill.load());
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(wnd, &ps);
    return 0;
}

// A window on a thread of its own that, once shown and painted, handles
// only the messages sent to it: the paints it owes wait until someone asks
// for them, as those of a busy program do.
class SlowPainter {
public:
    SlowPainter()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = fill_proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TavSlowPainter";
        RegisterClassW(&wc);
        thread_ = std::thread([this] { run(); });
        WaitForSingleObject(ready_, 30000);
    }
    ~SlowPainter()
    {
        SetEvent(stop_);
        thread_.join();
        CloseHandle(ready_);
        CloseHandle(stop_);
    }
    HWND window() const { return wnd_; }

private:
    void run()
    {
        wnd_ = CreateWindowExW(WS_EX_TOPMOST, L"TavSlowPainter", L"", WS_POPUP | WS_VISIBLE, 40, 40, 120, 80, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        MSG msg;
        UpdateWindow(wnd_);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        SetEvent(ready_);
        while (MsgWaitForMultipleObjects(1, &stop_, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0)
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        DestroyWindow(wnd_);
    }

    HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND wnd_ = nullptr;
    std::thread thread_;
};

// The share of the picture's pixels in the colour (0x00RRGGBB).
double share(const tavtest::Image& image, uint32_t colour)
{
    if (image.empty())
        return 0;
    long n = 0;
    for (uint32_t p : image.pixels)
        n += p == colour;
    return static_cast<double>(n) / static_cast<double>(image.pixels.size());
}

struct Capture {
    const char* name;
    tavtest::Image (*take)(HWND);
};

class WindowImageTest : public ::testing::TestWithParam<Capture> {};

TEST_P(WindowImageTest, ThePictureHoldsThePaintTheWindowOwed)
{
    g_fill = RGB(255, 0, 0);
    SlowPainter painter;
    ASSERT_NE(painter.window(), nullptr);
    ASSERT_GT(share(GetParam().take(painter.window()), 0xFF0000), 0.5) << "the window as first painted, red";

    g_fill = RGB(0, 0, 255);
    InvalidateRect(painter.window(), nullptr, FALSE);
    const tavtest::Image image = GetParam().take(painter.window());
    EXPECT_GT(share(image, 0x0000FF), 0.5) << "the paint owed, blue";
    EXPECT_EQ(share(image, 0xFF0000), 0.0) << "nothing of the earlier red";
}

INSTANTIATE_TEST_SUITE_P(Captures, WindowImageTest,
                         ::testing::Values(Capture{"client", tavtest::captureClient},
                                           Capture{"window", tavtest::captureWindow}),
                         [](const ::testing::TestParamInfo<Capture>& info) { return std::string(info.param.name); });

} // namespace
