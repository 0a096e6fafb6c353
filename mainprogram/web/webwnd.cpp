// The web window over the browser control, and its clean-up of the
// temporary files the pages left behind.
#include "webwnd.h"

#include "app_settings.h"
#include "html_page.h"
#include "zorbrowser.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace webwnd_detail {

HWND g_window = nullptr;

void delete_if_there(const char* path)
{
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        DeleteFileA(path);
}

// Deletes the picture files the pages left: every group's (0 to 998, three
// pictures a group; a performance document leaves groups 1 and up beside
// group 0). The temporary folder is listed once: asking after each of the
// 2,997 names cost a search of the folder each.
void delete_pictures()
{
    char first[HTML_PATH_SIZE] = "";
    if (html_bitmap_file(first, 0, 0) != 0)
        return;
    std::string folder = first;
    folder.erase(folder.find_last_of("\\/") + 1);
    static const char kPrefix[] = "Tav_Method_";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + kPrefix + "*_*.bmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> pictures;
    do {
        int group = -1, picture = -1;
        char path[HTML_PATH_SIZE] = "";
        // Only the names the pages write: the name made again from its
        // numbers is the name found.
        const size_t prefix = sizeof kPrefix - 1;
        if (_strnicmp(found.cFileName, kPrefix, prefix) == 0 &&
            sscanf(found.cFileName + prefix, "%d_%d", &group, &picture) == 2 && group >= 0 && group < 999 &&
            picture >= 0 && picture < 3 && html_bitmap_file(path, group, picture) == 0 &&
            lstrcmpiA(path + folder.size(), found.cFileName) == 0)
            pictures.push_back(path);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    for (const std::string& path : pictures)
        DeleteFileA(path.c_str());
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
    d::delete_pictures();
    if (html_data_sheet_file(path) == 0)
        d::delete_if_there(path);
    app_settings().zoom = 100;
    return 100;
}
