// The web window over the browser control, and its clean-up of the
// temporary files the pages left behind.
#include "webwnd.h"

#include "app_settings.h"
#include "html_page.h"
#include "zorbrowser.h"

namespace webwnd_detail {

HWND g_window = nullptr;

void delete_if_there(const char* path)
{
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        DeleteFileA(path);
}

// Deletes the picture files of one group; whether the group had any.
bool delete_group(int group)
{
    bool found = false;
    for (int picture = 0; picture < 3; ++picture) {
        char path[HTML_PATH_SIZE] = "";
        if (html_bitmap_file(path, group, picture) != 0)
            return false;
        if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
            DeleteFileA(path);
            found = true;
        }
    }
    return found;
}

} // namespace webwnd_detail

int webwnd_register(HINSTANCE instance)
{
    WebBCtrl_register(instance);
    return 0;
}

HWND webwnd_create(HWND parent, int x, int y, int width, int height)
{
    namespace d = webwnd_detail;
    if (d::g_window && IsWindow(d::g_window)) {
        webwnd_setpos(x, y, width, height);
        return d::g_window;
    }
    d::g_window = CreateWindowExW(0, L"WEBCTRL", L"Web Window control", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x,
                                  y, width, height, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(WEBWND_ID)),
                                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    return d::g_window;
}

void webwnd_setpos(int x, int y, int width, int height)
{
    if (webwnd_detail::g_window)
        SetWindowPos(webwnd_detail::g_window, nullptr, x, y, width, height, SWP_NOZORDER);
}

int webwnd_exists()
{
    return webwnd_detail::g_window && IsWindow(webwnd_detail::g_window) ? 1 : 0;
}

HWND webwnd_handle()
{
    return webwnd_exists() ? webwnd_detail::g_window : nullptr;
}

int webwnd_open_url(const char* address)
{
    if (!webwnd_exists())
        return -1;
    return WebBCtrl_openUrl(webwnd_detail::g_window, address);
}

int webwnd_print(int flag)
{
    if (!webwnd_exists())
        return -1;
    WebBCtrl_print(webwnd_detail::g_window, flag);
    return 0;
}

int webwnd_copy()
{
    if (!webwnd_exists())
        return -1;
    WebBCtrl_copy(webwnd_detail::g_window);
    return 0;
}

int webwnd_select_all()
{
    if (!webwnd_exists())
        return -1;
    WebBCtrl_selectAll(webwnd_detail::g_window);
    return 0;
}

int webwnd_zoom(int percent)
{
    if (!webwnd_exists())
        return -1;
    WebBCtrl_zoom(webwnd_detail::g_window, percent);
    return 0;
}

int webwnd_close()
{
    namespace d = webwnd_detail;
    if (!d::g_window)
        return 0;
    if (IsWindow(d::g_window))
        DestroyWindow(d::g_window);
    d::g_window = nullptr;
    char path[HTML_PATH_SIZE] = "";
    if (html_method_file(path) == 0)
        d::delete_if_there(path);
    // Every group that has pictures goes: a performance document leaves
    // groups 1 and up beside group 0.
    for (int group = 0; group < 999; ++group)
        d::delete_group(group);
    if (html_data_sheet_file(path) == 0)
        d::delete_if_there(path);
    app_settings().zoom = 100;
    return 100;
}
