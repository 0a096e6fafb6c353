/*
 * Stands in for the web window with one child window and one address string, both kept at
 * namespace level and shared by all the functions here. The class has to be registered before
 * webwnd_create can make the window. Opening an address only stores it and asks for a repaint; the
 * window procedure then draws the stored text, and nothing is loaded. Print, copy, select all and
 * zoom just pass their names to app_provisional_reached.
 */
#include "webwnd_provisional.h"

#include "app_provisional.h"

namespace webwnd_provisional_detail {

const wchar_t kClass[] = L"TAVWEBWND";
HWND g_window = nullptr;
std::string g_address;

LRESULT CALLBACK wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        RECT r;
        GetClientRect(wnd, &r);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        TextOutA(dc, 8, 8, g_address.c_str(), static_cast<int>(g_address.size()));
        SelectObject(dc, old);
        EndPaint(wnd, &ps);
        return 0;
    }
    // The window also goes when its parent is destroyed, without webwnd_close; clearing the handle
    // here lets webwnd_create make a new one. The address survives that path.
    if (msg == WM_DESTROY && wnd == g_window)
        g_window = nullptr;
    return DefWindowProcW(wnd, msg, wp, lp);
}

} // namespace webwnd_provisional_detail

int webwnd_register(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = webwnd_provisional_detail::wndproc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = webwnd_provisional_detail::kClass;
    // A class left from an earlier registration counts as success, so a repeated start in one
    // process returns 0.
    return RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 0 : -1;
}

void webwnd_create(HWND parent, int x, int y, int width, int height)
{
    namespace d = webwnd_provisional_detail;
    // A second call only moves the existing window; its parent argument is ignored.
    if (d::g_window) {
        webwnd_setpos(x, y, width, height);
        return;
    }
    d::g_window = CreateWindowExW(0, d::kClass, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, width, height, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(WEBWND_ID)),
                                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
}

void webwnd_open_url(const char* address)
{
    // Stored even without a window, so a window created later shows it; null becomes an empty
    // address.
    webwnd_provisional_detail::g_address = address ? address : "";
    if (webwnd_provisional_detail::g_window)
        InvalidateRect(webwnd_provisional_detail::g_window, nullptr, TRUE);
}

void webwnd_setpos(int x, int y, int width, int height)
{
    if (webwnd_provisional_detail::g_window)
        MoveWindow(webwnd_provisional_detail::g_window, x, y, width, height, TRUE);
}

bool webwnd_exists()
{
    return webwnd_provisional_detail::g_window != nullptr;
}

void webwnd_close()
{
    app_provisional_reached("webwnd_close");
    if (webwnd_provisional_detail::g_window)
        DestroyWindow(webwnd_provisional_detail::g_window);
    webwnd_provisional_detail::g_window = nullptr;
    webwnd_provisional_detail::g_address.clear();
}

void webwnd_print() { app_provisional_reached("webwnd_print"); }
void webwnd_copy() { app_provisional_reached("webwnd_copy"); }
void webwnd_select_all() { app_provisional_reached("webwnd_select_all"); }
void webwnd_zoom(int) { app_provisional_reached("webwnd_zoom"); }

std::string webwnd_address()
{
    return webwnd_provisional_detail::g_address;
}

RECT webwnd_rect()
{
    RECT r = {};
    HWND w = webwnd_provisional_detail::g_window;
    if (w) {
        GetWindowRect(w, &r);
        // Maps both corners from screen to parent client coordinates: with the parent's client
        // origin at (100, 50), a left top of (110, 70) becomes (10, 20). Without a window the
        // rectangle stays all zero.
        MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}
