// Settings file and folder checks of the start-up.
#include "ruvex_checks.h"

#include <windows.h>

#include <string>
#include <vector>

#include "ruvex_state.h"

// Answers each start-up question by trying the operation itself: the settings file is opened
// before its value is read, and the folder tests create a file and delete it again. The functions
// share no state and can be called in any order.
int ruvex_read_urlpath(const char* inifile, char* out)
{
    out[0] = '\0';
    HANDLE h = CreateFileA(inifile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    CloseHandle(h);
    // A larger buffer than the field shows a value that would not fit.
    std::vector<char> value(RUVEX_URLPATH_SIZE * 2);
    const DWORD n = GetPrivateProfileStringA("SETTINGS", "UrlPath", "", value.data(),
                                             static_cast<DWORD>(value.size()), inifile);
    if (n == 0 || n >= RUVEX_URLPATH_SIZE)
        return -1;
    lstrcpynA(out, value.data(), RUVEX_URLPATH_SIZE);
    return 0;
}

int ruvex_folder_writable(const char* folder)
{
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    const std::string probe = std::string(folder) + "\\is_folder_writable.tmp";
    // A probe left behind by an earlier run is removed first, so the test depends on creating a
    // new file.
    DeleteFileA(probe.c_str());
    HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    CloseHandle(h);
    DeleteFileA(probe.c_str());
    return 0;
}

int ruvex_tempfile_possible(const char* folder)
{
    char name[MAX_PATH];
    // With 0 as the unique number the call creates the file as well as naming it, so success
    // proves the folder takes new files.
    if (GetTempFileNameA(folder, "del", 0, name) == 0)
        return -1;
    DeleteFileA(name);
    return 0;
}
