// The control's web transfers against loopback servers: what a transfer
// given up leaves behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "http_standin.h"
#include "zorbrowser.h"

namespace {

// The window's messages, while a transfer ends on its own thread.
void pumpFor(DWORD ms)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Sleep(ms);
}

// True once the condition holds; false when it still does not after a
// generous time: what would otherwise last as long as a server sends fails
// the test instead of hanging it.
bool eventually(const std::function<bool()>& condition)
{
    for (int round = 0; round < 3000; ++round) {
        if (condition())
            return true;
        pumpFor(10);
    }
    return condition();
}

class WebTransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(WebBCtrl_register(GetModuleHandleW(nullptr)), 0); }

    void SetUp() override
    {
        top_ = CreateWindowExW(0, L"STATIC", L"web transfers", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(top_, nullptr);
        control_ = CreateWindowExW(0, L"WEBCTRL", L"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, top_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control_, nullptr);
    }
    void TearDown() override { DestroyWindow(top_); }

    HWND top_ = nullptr;
    HWND control_ = nullptr;
};

// A page, or a picture of a page, whose body never ends (chunked, or under
// a Content-Length of 10 GB) is refused at the control's limits, and its
// connection is closed then: nothing reads what the server still sends, on
// the window's thread or any other. (That the window goes on at once with
// the error text or the page: ABodyThatNeverEndsNeverHoldsTheWindow.)
TEST_F(WebTransferTest, ATransferGivenUpClosesItsConnection)
{
    struct Case {
        const char* path;
        const char* endless;
        unsigned long long statedBytes;
    };
    const Case cases[] = {
        {"/endless.html", "/endless.html", 0},
        {"/huge.html", "/huge.html", 10ULL << 30},
        {"/page.html", "/flood.png", 10ULL << 30},
        {"/page.html", "/flood.png", 0},
    };
    for (const Case& c : cases) {
        tavtest::HttpStandin server;
        ASSERT_TRUE(server.running());
        server.addFile("/page.html", "<p>page with a flooded picture</p><img src=\"flood.png\">", "text/html");
        server.addEndless(c.endless, 64 * 1024, 0, c.statedBytes);
        ASSERT_EQ(WebBCtrl_openUrl(control_, server.url(c.path).c_str()), 0) << c.endless;
        size_t asked = 0;
        for (const tavtest::HttpRequestSeen& r : server.requests())
            asked += r.target == c.endless;
        EXPECT_EQ(asked, 1u) << c.endless << ": asked for once";
        EXPECT_TRUE(eventually([&server] { return server.connectionsOpen() == 0; }))
            << c.endless << " " << c.statedBytes << ": the transfer given up still reads what the server sends";
    }
}

} // namespace
