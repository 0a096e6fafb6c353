// The stand-in browser control: a window that paints the address it was
// given, and the call log.
#include "zorbrowser.h"

#include <string.h>

#include <string>

namespace zorbrowser_detail {

const wchar_t kClass[] = L"WEBCTRL";
std::string g_log;

// The address lives with the window, freed when the window goes.
std::string* address_of(HWND control)
{
    return reinterpret_cast<std::string*>(GetWindowLongPtrW(control, 0));
}

bool is_control(HWND control)
{
    wchar_t name[16] = L"";
    return control && IsWindow(control) && GetClassNameW(control, name, 16) && wcscmp(name, kClass) == 0 &&
           address_of(control);
}

int log_call(HWND control, const std::string& line)
{
    if (!is_control(control))
        return -1;
    g_log += line + "\n";
    return 0;
}

void paint(HWND control)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    RECT r;
    GetClientRect(control, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (const std::string* address = address_of(control)) {
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        RECT text = {r.left + 8, r.top + 8, r.right - 8, r.bottom - 8};
        DrawTextA(dc, address->c_str(), static_cast<int>(address->size()), &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    EndPaint(control, &ps);
}

LRESULT CALLBACK wndproc(HWND control, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(control, 0, reinterpret_cast<LONG_PTR>(new std::string()));
        break;
    case WM_NCDESTROY:
        delete address_of(control);
        SetWindowLongPtrW(control, 0, 0);
        break;
    case WM_PAINT:
        paint(control);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return DefWindowProcW(control, msg, wp, lp);
}

int copy_out(const std::string& text, char* out, int size)
{
    if (out && size > 0) {
        const size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
        memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return static_cast<int>(text.size());
}

} // namespace zorbrowser_detail

int WebBCtrl_register(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = zorbrowser_detail::wndproc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = zorbrowser_detail::kClass;
    return RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 0 : -1;
}

int WebBCtrl_openUrl(HWND control, const char* address)
{
    namespace d = zorbrowser_detail;
    const std::string text = address ? address : "";
    if (d::log_call(control, "openUrl " + text) != 0)
        return -1;
    *d::address_of(control) = text;
    InvalidateRect(control, nullptr, TRUE);
    return 0;
}

int WebBCtrl_print(HWND control, int flag)
{
    return zorbrowser_detail::log_call(control, "print " + std::to_string(flag));
}

int WebBCtrl_copy(HWND control)
{
    return zorbrowser_detail::log_call(control, "copy");
}

int WebBCtrl_selectAll(HWND control)
{
    return zorbrowser_detail::log_call(control, "selectAll");
}

int WebBCtrl_zoom(HWND control, int percent)
{
    return zorbrowser_detail::log_call(control, "zoom " + std::to_string(percent));
}

int WebBCtrl_address(HWND control, char* out, int size)
{
    namespace d = zorbrowser_detail;
    return d::copy_out(d::is_control(control) ? *d::address_of(control) : std::string(), out, size);
}

int WebBCtrl_log(char* out, int size)
{
    return zorbrowser_detail::copy_out(zorbrowser_detail::g_log, out, size);
}

void WebBCtrl_clearLog(void)
{
    zorbrowser_detail::g_log.clear();
}
