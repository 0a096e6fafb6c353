// Opening engine files with retries: a blocked opening waits with the wait
// cursor and tries again; a missing file fails at once.
#include "database/qb_open.h"

namespace {

qb_retry_policy gPolicy = {10, 5, 500};

} // namespace

qb_retry_policy qb_get_retry_policy()
{
    return gPolicy;
}

void qb_set_retry_policy(const qb_retry_policy& policy)
{
    gPolicy = policy;
}

bool qb_file_exists(const wchar_t* fileName)
{
    DWORD attributes = GetFileAttributesW(fileName);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HANDLE qb_open_file_retry(const wchar_t* fileName, bool update, int tries)
{
    DWORD access = update ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    DWORD share = update ? 0 : FILE_SHARE_READ;
    HCURSOR before = nullptr;
    bool waited = false;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < tries; ++attempt) {
        h = CreateFileW(fileName, access, share, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            break;
        // Waiting cannot make a missing file appear; only a blocked one is retried.
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            break;
        if (!waited) {
            before = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            waited = true;
        }
        if (attempt + 1 < tries)
            Sleep(gPolicy.interval_ms);
    }
    if (waited)
        SetCursor(before);
    return h;
}
