// The progress bar class: its window words, brush and painting.
#include "gwpgbar.h"

#include "gwstate.h"

namespace gwpgbar_detail {

constexpr char kClassName[] = "GWPGBAR";
// Window words: the value, then the fill brush.
constexpr int kValueWord = 0;
// An offset in bytes, not an index; the class must reserve two LONG_PTR values for both words.
constexpr int kBrushWord = sizeof(LONG_PTR);

void paint(HWND bar)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    RECT client;
    GetClientRect(bar, &client);
    const int right = client.right, bottom = client.bottom;
    const int f = gwpgbar_fill_width(right, gwpgbar_value(bar));

    HGDIOBJ oldpen = SelectObject(dc, gwsyspen(COLOR_BTNHIGHLIGHT));
    // LineTo leaves out its end point, hence f + 1 to light the pixel at f. Light on the left and
    // top raises the filled part; light along the bottom sinks the rest.
    MoveToEx(dc, 0, bottom, nullptr);
    LineTo(dc, 0, 0);
    LineTo(dc, f + 1, 0);
    MoveToEx(dc, f, bottom - 1, nullptr);
    LineTo(dc, right, bottom - 1);

    SelectObject(dc, gwsyspen(COLOR_BTNSHADOW));
    MoveToEx(dc, 0, bottom - 1, nullptr);
    LineTo(dc, f, bottom - 1);
    LineTo(dc, f, 0);
    LineTo(dc, right - 1, 0);
    LineTo(dc, right - 1, bottom);

    // No filled part at all for a width that leaves nothing inside the edges.
    if (f > 1) {
        // Without a pen, Rectangle draws no outline over the edge lines.
        SelectObject(dc, GetStockObject(NULL_PEN));
        HGDIOBJ oldbrush = SelectObject(dc, reinterpret_cast<HBRUSH>(GetWindowLongPtrA(bar, kBrushWord)));
        Rectangle(dc, 1, 1, f, bottom);
        SelectObject(dc, oldbrush);
    }
    // The first pen goes back before EndPaint, so no pen selected here stays in the device
    // context.
    SelectObject(dc, oldpen);
    EndPaint(bar, &ps);
}

LRESULT CALLBACK wndproc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        SetWindowLongPtrA(bar, kValueWord, 0);
        // Each window owns its brush from here until WM_DESTROY deletes it.
        SetWindowLongPtrA(bar, kBrushWord, reinterpret_cast<LONG_PTR>(CreateSolidBrush(RGB(0, 174, 239))));
        return 0;
    case WM_DESTROY:
        DeleteObject(reinterpret_cast<HBRUSH>(GetWindowLongPtrA(bar, kBrushWord)));
        SetWindowLongPtrA(bar, kBrushWord, 0);
        return 0;
    case GWPGBAR_SETVALUE: {
        const LONG_PTR value = static_cast<LONG_PTR>(wp) > 1000 ? 1000 : static_cast<LONG_PTR>(wp);
        SetWindowLongPtrA(bar, kValueWord, value);
        // Erasing the whole bar removes the old fill when the value falls. UpdateWindow then
        // paints directly, so progress shows even while the caller handles no messages.
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
        return 0;
    }
    case WM_PAINT:
        paint(bar);
        return 0;
    default:
        return DefWindowProcA(bar, msg, wp, lp);
    }
}

} // namespace gwpgbar_detail

int gwpgbar_registerclass(void)
{
    WNDCLASSA existing;
    // Registering an existing class name again would fail, so a class found here counts as
    // success.
    if (GetClassInfoA(gwst.instance, gwpgbar_detail::kClassName, &existing))
        return 0;
    WNDCLASSA wc{};
    // The fill and edges depend on the client size, so a resize must repaint the whole bar.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = gwpgbar_detail::wndproc;
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.hInstance = gwst.instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = gwpgbar_detail::kClassName;
    return RegisterClassA(&wc) != 0 ? 0 : -1;
}

int gwpgbar_value(HWND bar)
{
    return static_cast<int>(GetWindowLongPtrA(bar, gwpgbar_detail::kValueWord));
}

int gwpgbar_fill_width(int clientwidth, int value)
{
    // The product is formed in 64 bits so it cannot overflow an int; width 333 at 500 gives 166.
    return static_cast<int>(static_cast<long long>(clientwidth) * value / 1000);
}
