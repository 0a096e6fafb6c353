/*
 * Sizes, places and paints a small popup that shows a text near the mouse cursor. Measuring and
 * painting split the text through the same for_each_row, so the window size and the drawn rows
 * agree. The popup owns a heap copy of its text, kept in the window's extra bytes: qa_hint_show
 * stores it, painting reads it and WM_NCDESTROY frees it. The window class has to be registered
 * before qa_hint_show can create a window.
 */
#include "qa_hint.h"

#include <objidl.h>

#include <gdiplus.h>

#include <cwchar>
#include <memory>
#include <new>
#include <string>

#include "env/qa_appenv.h"
#include "fonts/qafont.h"
#include "gwstate.h"
#include "memo/qa_findfile.h"
#include "memo/qat_memo.h"

namespace qa_hint_detail {

constexpr wchar_t kHintClass[] = L"QTBHINT";
constexpr char kHintFont[] = "TOOLTIP";
// Length of kQaHintPenPrefix without its terminator. It is both compared and skipped, so it must
// change together with the prefix.
constexpr int32_t kPrefixLength = 5;
constexpr int32_t kRowChars = 50;
constexpr int32_t kMaxRows = 10;
constexpr int32_t kRowHeight = 16;
constexpr int32_t kPenSize = 14;
constexpr int32_t kScreenMargin = 10;

bool has_pen_prefix(const wchar_t* text)
{
    return std::wcsncmp(text, kQaHintPenPrefix, kPrefixLength) == 0;
}

// The rows of the text (without its pen prefix) as the hint shows them.
template <typename Visit>
int32_t for_each_row(const wchar_t* text, Visit visit)
{
    qat_memoinfo info{};
    qat_memoinfo_init_wc(&info, text, 0, kRowChars);
    wchar_t row[kRowChars + 1];
    int32_t rows = 0;
    // The limit is tested first, so no row past the tenth is fetched. The buffer has one element
    // more than kRowChars for the terminator.
    while (rows < kMaxRows && qat_getnextmemorow_wc(&info, row, kRowChars + 1))
        visit(rows++, row);
    return rows;
}

// Width of a row of n characters of the hint font.
int32_t row_width(int32_t n)
{
    // Ceilings of (0.81 - 0.02 n) 12 n and of 0.61 x 12 n, in whole hundredths.
    const int32_t hundredths = n <= 10 ? (81 - 2 * n) * 12 * n : 61 * 12 * n;
    // Adding 99 rounds up: 10 characters give 61 * 120 = 7320 hundredths and so 74 pixels, while 3
    // give 75 * 36 = 2700 and exactly 27. Both formulas meet at n = 10, where 81 - 20 is 61.
    return (hundredths + 99) / 100;
}

// Full path of the pen picture, looked up once per process; empty when it is missing.
const std::wstring& pen_picture_path()
{
    // An empty result is kept too, so a picture that appears later is not found until the process
    // restarts.
    static const std::wstring path = [] {
        wchar_t found[QA_PATH_SIZE] = {};
        return qa_findfilew(found, L"pen.png", 0) ? std::wstring(found) : std::wstring();
    }();
    return path;
}

// Null until qa_hint_show has stored the copy, because extra window bytes start as zero;
// paint_hint then draws the frame alone.
const wchar_t* window_text(HWND wnd)
{
    return reinterpret_cast<const wchar_t*>(GetWindowLongPtrW(wnd, 0));
}

void paint_frame(HDC dc, int32_t width, int32_t height, bool pen)
{
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path;
    // The arcs' boxes are 5 wide, so the outline ends on the last pixel column: width 79 gives
    // right = 73, and 73 + 5 = 78. The height works likewise.
    const int32_t right = width - 6;
    const int32_t bottom = height - 6;
    // The arcs run clockwise from the top left corner. GDI+ joins each to the one before with a
    // straight side, and CloseFigure adds the left side.
    path.AddArc(0, 0, 5, 5, 180.0f, 90.0f);
    path.AddArc(right, 0, 5, 5, 270.0f, 90.0f);
    path.AddArc(right, bottom, 5, 5, 0.0f, 90.0f);
    path.AddArc(0, bottom, 5, 5, 90.0f, 90.0f);
    path.CloseFigure();
    Gdiplus::LinearGradientBrush shade(Gdiplus::Point(0, 0), Gdiplus::Point(0, height),
                                       Gdiplus::Color(255, 255, 255, 255), Gdiplus::Color(255, 230, 230, 240));
    graphics.FillPath(&shade, &path);
    Gdiplus::Pen outline(Gdiplus::Color(255, 118, 118, 118), 1.0f);
    graphics.DrawPath(&outline, &path);
    if (pen && !pen_picture_path().empty()) {
        Gdiplus::Image picture(pen_picture_path().c_str());
        if (picture.GetLastStatus() == Gdiplus::Ok)
            graphics.DrawImage(&picture, 4, 2, kPenSize, kPenSize);
    }
}

void paint_hint(HWND wnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    RECT client{};
    GetClientRect(wnd, &client);
    const wchar_t* text = window_text(wnd);
    const bool pen = text && has_pen_prefix(text);
    paint_frame(dc, client.right, client.bottom, pen);
    if (text) {
        // Restoring the state afterwards takes the hint font out of the device context before
        // EndPaint gives it back.
        const int saved = SaveDC(dc);
        qafont_select(dc, kHintFont);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        // Text starts at 5, or at 19 behind the pen. The indent depends on the prefix alone, so it
        // stays when the picture cannot be loaded.
        const int32_t x = 5 + (pen ? kPenSize : 0);
        for_each_row(pen ? text + kPrefixLength : text, [&](int32_t index, const wchar_t* row) {
            TextOutW(dc, x, 1 + kRowHeight * index, row, static_cast<int>(std::wcslen(row)));
        });
        RestoreDC(dc, saved);
    }
    EndPaint(wnd, &ps);
}

LRESULT CALLBACK hint_proc(HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        paint_hint(wnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting covers the window
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCDESTROY:
        // The call returns the old pointer while clearing the slot, so the text is freed once.
        // Deleting null is harmless when the window goes before a text was stored.
        delete[] reinterpret_cast<wchar_t*>(SetWindowLongPtrW(wnd, 0, 0));
        break;
    default:
        break;
    }
    return DefWindowProcW(wnd, message, wp, lp);
}

// Instance under which the hint's class is found: the parent's module when
// it registered the class too, else this library's.
HINSTANCE hint_instance(HWND parent)
{
    HINSTANCE instance = parent ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)) : nullptr;
    WNDCLASSW wc{};
    return instance && GetClassInfoW(instance, kHintClass, &wc) ? instance : gwst.instance;
}

} // namespace qa_hint_detail

int tooltip_registerclass(HINSTANCE instance)
{
    WNDCLASSW wc{};
    if (GetClassInfoW(instance, qa_hint_detail::kHintClass, &wc))
        return 0;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS;
    wc.lpfnWndProc = qa_hint_detail::hint_proc;
    // Room for the one pointer at offset 0 that holds the hint's text.
    wc.cbWndExtra = 8;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = qa_hint_detail::kHintClass;
    RegisterClassW(&wc);
    return 0;
}

void qa_hint_measure(const wchar_t* text, int32_t* rows, int32_t* width)
{
    int32_t r = 0;
    int32_t w = 0;
    if (text) {
        const bool pen = qa_hint_detail::has_pen_prefix(text);
        r = qa_hint_detail::for_each_row(pen ? text + qa_hint_detail::kPrefixLength : text,
                                         [&](int32_t, const wchar_t* row) {
                                             const int32_t rw =
                                                 qa_hint_detail::row_width(static_cast<int32_t>(std::wcslen(row)));
                                             if (rw > w)
                                                 w = rw;
                                         });
        if (pen) {
            // A prefix without text still needs a row for the picture: the width becomes 19 + 5 =
            // 24.
            if (r == 0) {
                r = 1;
                w += 19;
            } else {
                // For "[PEN]abc" this gives 27 + 16 + 5 = 48.
                w += 16;
            }
        }
    }
    if (rows)
        *rows = r;
    if (width)
        *width = w + 5;
}

HWND qa_hint_show(HWND parent, const wchar_t* text)
{
    if (!text || !*text)
        return nullptr;
    int32_t rows = 0;
    int32_t width = 0;
    qa_hint_measure(text, &rows, &width);
    qafont_check(qa_hint_detail::kHintFont, "Courier New", "", 12, 0, 0, 0, 0, 0);
    // One pixel stays free above the first row and one below the last: 2 rows take 34 pixels.
    const int32_t height = qa_hint_detail::kRowHeight * rows + 2;

    POINT cursor{};
    GetCursorPos(&cursor);
    int32_t x = cursor.x + 2;
    int32_t y = cursor.y + 20;
    const int32_t margin = qa_hint_detail::kScreenMargin;
    const int32_t left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int32_t top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int32_t screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int32_t screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (x < left + margin)
        x = left + margin;
    if (y < top + margin)
        y = top + margin;
    if (x + width > screenWidth - margin)
        x = screenWidth - width - margin;
    if (y + height > screenHeight - 30)
        y = screenHeight - 20 - height - margin;

    const size_t length = std::wcslen(text);
    // The hint outlives this call, so it cannot rely on the caller's buffer. Without memory the
    // result is null rather than an exception.
    std::unique_ptr<wchar_t[]> copy(new (std::nothrow) wchar_t[length + 1]);
    if (!copy)
        return nullptr;
    std::wmemcpy(copy.get(), text, length + 1);
    // Created without WS_VISIBLE, so that the text is in place before the first paint. If creation
    // fails, the unique_ptr still frees the copy.
    HWND hint = CreateWindowExW(0, qa_hint_detail::kHintClass, L"", WS_POPUP | WS_DISABLED, x, y, width, height,
                                parent, nullptr, qa_hint_detail::hint_instance(parent), nullptr);
    if (!hint)
        return nullptr;
    // Ownership passes to the window here; from now on hint_proc frees the text.
    SetWindowLongPtrW(hint, 0, reinterpret_cast<LONG_PTR>(copy.release()));
    ShowWindow(hint, SW_SHOWNOACTIVATE);
    return hint;
}
