// Tests of the hint window QTBHINT and the platform tooltip helpers (real
// windows under the display).
#include "env/qa_appenv.h"
#include "fonts/qafont.h"
#include "hint/qa_hint.h"
#include "hint/qa_tooltip.h"

#include "tav_test_support.h"
#include "window_image.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

void pumpMessages()
{
    MSG msg;
    for (int round = 0; round < 5; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(20);
    }
}

// A plain white top-level window under the hints.
class Backdrop {
public:
    Backdrop()
    {
        wnd_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 0, 0, 600, 400, nullptr,
                               nullptr, nullptr, nullptr);
        pumpMessages();
    }
    ~Backdrop() { DestroyWindow(wnd_); }
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;
    HWND wnd() const { return wnd_; }

private:
    HWND wnd_ = nullptr;
};

RECT rectOf(HWND wnd)
{
    RECT r{};
    GetWindowRect(wnd, &r);
    return r;
}

TEST(QaHintTest, MeasureTable)
{
    std::wstring fifteenRows;
    for (int i = 0; i < 15; ++i)
        fifteenRows += L"row " + std::to_wstring(i) + L"\r\n";
    struct Case {
        std::wstring text;
        int32_t rows;
        int32_t width;
    };
    const Case cases[] = {
        // ceil((0.81 - 0.2) x 120) + 5
        {L"0123456789", 1, 79},
        // ceil(0.61 x 360) + 5
        {std::wstring(30, L'x'), 1, 225},
        {L"[PEN]", 1, 24},
        // ceil(0.75 x 36) + 16 + 5
        {L"[PEN]abc", 1, 48},
        // Rows of at most 50 characters: ceil(0.61 x 600) + 5.
        {std::wstring(60, L'y'), 2, 371},
        // Only rows 0 to 9 count: ceil((0.81 - 0.1) x 60) + 5.
        {fifteenRows, 10, 48},
        {L"", 0, 5},
        {L"  \r\n", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        int32_t rows = -1;
        int32_t width = -1;
        qa_hint_measure(c.text.c_str(), &rows, &width);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(width, c.width);
    }
}

TEST(QaHintTest, ShowsANonActivatingPopupBelowTheCursor)
{
    Backdrop backdrop;
    SetForegroundWindow(backdrop.wnd());
    EXPECT_EQ(qa_hint_show(backdrop.wnd(), L""), nullptr);
    EXPECT_EQ(qa_hint_show(backdrop.wnd(), nullptr), nullptr);

    ASSERT_TRUE(SetCursorPos(200, 150));
    HWND hint = qa_hint_show(backdrop.wnd(), L"0123456789");
    ASSERT_NE(hint, nullptr);
    pumpMessages();
    const RECT r = rectOf(hint);
    EXPECT_EQ(r.left, 202);
    EXPECT_EQ(r.top, 170);
    EXPECT_EQ(r.right - r.left, 79);
    EXPECT_EQ(r.bottom - r.top, 18);
    wchar_t className[32] = {};
    GetClassNameW(hint, className, 32);
    EXPECT_STREQ(className, L"QTBHINT");
    const LONG style = GetWindowLongW(hint, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_DISABLED);
    EXPECT_TRUE(IsWindowVisible(hint));
    EXPECT_EQ(GetWindow(hint, GW_OWNER), backdrop.wnd());
    EXPECT_NE(GetActiveWindow(), hint);
    DestroyWindow(hint);
}

TEST(QaHintTest, StaysInsideTheScreenEdges)
{
    const int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    struct Case {
        POINT cursor;
        int left;
        int top;
    };
    // A 79 x 18 hint.
    const Case cases[] = {
        {{screenWidth - 20, 300}, screenWidth - 79 - 10, 320},
        {{300, screenHeight - 5}, 302, screenHeight - 20 - 18 - 10},
        {{0, 0}, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor.x);
        ASSERT_TRUE(SetCursorPos(c.cursor.x, c.cursor.y));
        HWND hint = qa_hint_show(nullptr, L"0123456789");
        ASSERT_NE(hint, nullptr);
        const RECT r = rectOf(hint);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        DestroyWindow(hint);
    }
}

// The hint takes its width from the count of a row's characters in its
// fixed-width font ("Courier New" of height 12), as the lists' tooltips of
// whole cell texts ask it to: a row of 30 "W", the widest capital, then
// fits between the text's left margin of 5 and the frame. The product asks
// no platform tooltip for a width or a font here. Wine without that font
// draws a proportional substitute, whose W's run wider than the count
// allows, and the row is cut at the frame; the product keeps its width,
// and the fit is checked only where the font drawn is fixed-width.
TEST(QaHintTest, ARowOfWidestCapitalsFitsWhereTheHintFontIsFixedWidth)
{
    Backdrop backdrop;
    const std::wstring row(30, L'W');
    HWND hint = qa_hint_show(backdrop.wnd(), row.c_str());
    ASSERT_NE(hint, nullptr);
    RECT client{};
    GetClientRect(hint, &client);
    HDC dc = GetDC(hint);
    const int saved = SaveDC(dc);
    qafont_select(dc, "TOOLTIP");
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SIZE size{};
    GetTextExtentPoint32W(dc, row.c_str(), static_cast<int>(row.size()), &size);
    RestoreDC(dc, saved);
    ReleaseDC(hint, dc);
    DestroyWindow(hint);
    EXPECT_EQ(client.right, 225) << "30 characters of the fixed-width font";
    // The flag set marks a font of variable pitch.
    if (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH)
        GTEST_SKIP() << "the hint font drawn as " << ::testing::PrintToString(std::wstring(face))
                     << ", a proportional substitute: the row " << size.cx << " px wide";
    EXPECT_LE(5 + size.cx, client.right - 1) << "the row in the font drawn";
}

TEST(QaHintTest, HintWithThePenPictureLooksAsDesigned)
{
    qa_appenv saved = qa_env();
    // The pen picture lies beside the library.
    const std::wstring bin = tavtest::binPath();
    char folder[QA_PATH_SIZE] = {};
    WideCharToMultiByte(CP_ACP, 0, bin.c_str(), -1, folder, sizeof folder, nullptr, nullptr);
    qa_init_paths("Hint", folder, "", "", "");

    Backdrop backdrop;
    ASSERT_TRUE(SetCursorPos(60, 40));
    HWND hint = qa_hint_show(backdrop.wnd(), L"[PEN]Airflow 125 l/s\r\nPressure 40 Pa");
    ASSERT_NE(hint, nullptr);
    pumpMessages();
    RedrawWindow(hint, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const tavtest::Image image = tavtest::captureWindow(hint);
    DestroyWindow(hint);
    qa_env() = saved;
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.height, 34);
    const std::string difference =
        tavtest::compareWithGolden(image, L"appsupport/hint/tests/data/hint_pen.png", 40, 0.02);
    EXPECT_TRUE(difference.empty()) << difference;
}

// What the tooltip was told about its title; the control's own answer to
// TTM_GETTITLE is missing from the common controls version 5 that the test has.
struct TitleSeen {
    WNDPROC original = nullptr;
    std::wstring title;
    WPARAM icon = 0;
    int count = 0;
};
TitleSeen g_titleSeen;

LRESULT CALLBACK titleWatch(HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == TTM_SETTITLEW) {
        ++g_titleSeen.count;
        g_titleSeen.icon = wp;
        g_titleSeen.title = reinterpret_cast<const wchar_t*>(lp);
    }
    return CallWindowProcW(g_titleSeen.original, wnd, message, wp, lp);
}

TEST(QaTooltipTest, AttachedControlIsCountedAndCarriesTheTitle)
{
    HWND dialog = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(101)), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    HWND tooltip = qa_create_control_tooltip_window();
    ASSERT_NE(tooltip, nullptr);
    wchar_t className[32] = {};
    GetClassNameW(tooltip, className, 32);
    EXPECT_STREQ(className, TOOLTIPS_CLASSW);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 800);
    const LONG style = GetWindowLongW(tooltip, GWL_STYLE);
    EXPECT_TRUE(style & TTS_ALWAYSTIP);
    EXPECT_TRUE(style & TTS_NOPREFIX);

    static const wchar_t kTip[] = L"Starts the calculation";
    EXPECT_NE(qa_attach_control_to_tooltip_window(tooltip, dialog, 101, kTip), 0);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    wchar_t text[80] = {};
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.uId, reinterpret_cast<UINT_PTR>(button));
    EXPECT_EQ(tool.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS));
    EXPECT_STREQ(text, kTip);

    g_titleSeen = TitleSeen{};
    g_titleSeen.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tooltip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&titleWatch)));
    qa_set_tooltip_header_and_icon(tooltip, L"Calculation", TTI_INFO);
    SetWindowLongPtrW(tooltip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_titleSeen.original));
    EXPECT_EQ(g_titleSeen.count, 1);
    EXPECT_EQ(g_titleSeen.title, L"Calculation");
    EXPECT_EQ(g_titleSeen.icon, static_cast<WPARAM>(TTI_INFO));
    DestroyWindow(tooltip);
    DestroyWindow(dialog);
    pumpMessages();
}

} // namespace
