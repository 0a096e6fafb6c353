// Choosing a folder with the system's folder browser.
#pragma once

#include <windows.h>

#include <stdint.h>

// Shows the browser (file-system folders only) with the title, the given
// path selected and the selected path in its status text. 0 with the chosen
// folder in path (size bytes); -1 when cancelled or the folder's path cannot
// be read or does not fit (path unchanged).
int app_browse_folder(HWND owner, char* path, int32_t size, const char* title);
