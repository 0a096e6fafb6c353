// version.dat and version numbers.
#include "ruvex_version.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "gwpacked_date.h"
#include "ruvex_paths.h"

// Keeps an application's installed version in version.dat through the Windows profile functions
// and turns version texts into comparable numbers. The server version that ruvex_write_version
// stores is what ruvex_read_version later returns as the installed one, and both find the file
// through ruvex_localpath. The placeholder "0000.00.00" converts to 0, so a missing installation
// never ranks above another version.
int ruvex_read_version(const ruvex_appsection* app, char* version, char* date)
{
    std::strcpy(version, "0000.00.00");
    std::strcpy(date, "00.00.0000");
    char path[RUVEX_PATH_SIZE];
    if (ruvex_localpath(0, app, "version.dat", path) != 0)
        return -1;
    // The profile functions give their default for a missing file as well as a missing key, so
    // only opening the file tells the two apart.
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    CloseHandle(h);
    GetPrivateProfileStringA("VERSION", "currentVersion", "", version, RUVEX_NAME_SIZE, path);
    GetPrivateProfileStringA("VERSION", "updateDate", "", date, RUVEX_DATE_SIZE, path);
    return 0;
}

int ruvex_write_version(const ruvex_appsection* app)
{
    char path[RUVEX_PATH_SIZE];
    if (ruvex_localpath(0, app, "version.dat", path) != 0)
        return -1;
    gwpacked_date today;
    gwpacked_date_today(&today);
    char date[RUVEX_DATE_SIZE];
    gwpacked_date_to_str(&today, date, sizeof date);
    if (!WritePrivateProfileStringA("VERSION", "currentVersion", app->serverversion, path) ||
        !WritePrivateProfileStringA("VERSION", "updateDate", date, path))
        return -1;
    return 0;
}

uint32_t ruvex_version_number(const char* text)
{
    std::string digits;
    for (const char* p = text; p && *p; ++p)
        if (*p != ' ' && *p != ',' && *p != '.')
            digits += *p;
    uint64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + static_cast<uint64_t>(c - '0');
        // n fits 32 bits before each step, so the 64-bit product cannot overflow before this
        // check; "4294967296" stops here.
        if (n > UINT32_MAX)
            return UINT32_MAX;
    }
    return static_cast<uint32_t>(n);
}
