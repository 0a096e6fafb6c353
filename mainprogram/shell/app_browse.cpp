/*
 * Runs the system's folder browser and hands back the chosen folder as an ANSI path. The callback
 * works while the dialog is open: it selects the start folder and keeps the status text in step
 * with the selection.
 */
#include "app_browse.h"

#include <shlobj.h>

#include <cstring>

namespace app_browse_detail {

int CALLBACK browse_callback(HWND wnd, UINT message, LPARAM param, LPARAM data)
{
    if (message == BFFM_INITIALIZED) {
        const char* start = reinterpret_cast<const char*>(data);
        // The data is the start buffer of app_browse_folder, alive as long as the modal browser
        // runs. TRUE tells the browser that it gets a path string and not an item list.
        if (start && start[0])
            SendMessageA(wnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start));
    } else if (message == BFFM_SELCHANGED) {
        char path[MAX_PATH] = "";
        SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(param), path);
        SendMessageA(wnd, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

} // namespace app_browse_detail

int app_browse_folder(HWND owner, char* path, int32_t size, const char* title)
{
    if (!path || size <= 0)
        return -1;
    // A copy of its own, so that path stays untouched until a folder is accepted.
    char start[MAX_PATH];
    std::snprintf(start, sizeof start, "%s", path);
    char display[MAX_PATH] = "";
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = app_browse_detail::browse_callback;
    info.lParam = reinterpret_cast<LPARAM>(start);
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (!chosen)
        return -1;
    char folder[MAX_PATH] = "";
    const BOOL read = SHGetPathFromIDListA(chosen, folder);
    // The item list belongs to the caller and is freed before the checks below can return.
    CoTaskMemFree(chosen);
    const size_t length = std::strlen(folder);
    if (!read || folder[0] == '\0' || length + 1 > static_cast<size_t>(size))
        return -1;
    std::memcpy(path, folder, length + 1);
    return 0;
}
