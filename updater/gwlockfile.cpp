// The update lock file: exclusion between processes through share modes.
#include "gwlockfile.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "gwmsg.h"

namespace gwlockfile_detail {

// Content longer than the file, so a holder text of 100 characters or more
// leaves no "*" in it.
constexpr int kContentChars = 120;
// 100 characters of two bytes each make 200 bytes, so only the first 100 of the 120 prepared
// characters reach the file.
constexpr DWORD kWriteBytes = GW_LOCKFILE_CHARS * sizeof(wchar_t);
// What is read back of another holder's file.
constexpr DWORD kReadBytes = 196;

// Both fields must be set, so a record filled with zeros counts as holding nothing, although its
// null handle differs from INVALID_HANDLE_VALUE.
bool held(const gwlockfile* lock)
{
    return lock->name[0] != L'\0' && lock->handle != INVALID_HANDLE_VALUE;
}

void tell(HWND owner, const char* text, int messages)
{
    if (messages)
        gwmsg_info(owner, text);
}

// The holder's text of a lock file held by someone else: its characters
// before the first "*".
std::wstring readHolder(HANDLE file)
{
    wchar_t buffer[kReadBytes / sizeof(wchar_t) + 1] = {};
    DWORD got = 0;
    if (!ReadFile(file, buffer, kReadBytes, &got, nullptr))
        got = 0;
    // At most 196 bytes arrive, so the index is at most 98, the last of the 99 elements.
    buffer[got / sizeof(wchar_t)] = L'\0';
    std::wstring text(buffer);
    const size_t star = text.find(L'*');
    // Without a star the text fills everything that was read, and all 98 characters are the
    // holder.
    return star == std::wstring::npos ? text : text.substr(0, star);
}

} // namespace gwlockfile_detail

void gwlockfile_init(gwlockfile* lock)
{
    lock->handle = INVALID_HANDLE_VALUE;
    lock->name[0] = L'\0';
}

int gwlockfile_open(HWND owner, gwlockfile* lock, const wchar_t* file, const wchar_t* holder,
                    wchar_t* outholder, int messages)
{
    namespace d = gwlockfile_detail;
    if (outholder)
        outholder[0] = L'\0';
    // A record in use gives up and deletes its former file first, even if the new open then fails.
    // The test reads both fields, so the record must be initialised before the first call.
    if (d::held(lock))
        gwlockfile_close(lock);
    // A name that does not fit the record could not be deleted again.
    if (!file || std::wcslen(file) >= GW_LOCKFILE_NAME_SIZE) {
        d::tell(owner, "You have not permission\r\nto the specific directory (?)", messages);
        return -1;
    }
    wchar_t content[d::kContentChars];
    for (wchar_t& c : content)
        c = L'*';
    // The terminator is not copied: "Bob" becomes "Bob" and 97 stars in the file. A star inside
    // the holder text would end it early when read back.
    if (holder)
        for (size_t i = 0; i < d::kContentChars && holder[i]; ++i)
            content[i] = holder[i];

    HANDLE handle;
    if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) {
        handle = CreateFileW(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            d::tell(owner, "You have not permission\r\nto the specific directory (?)", messages);
            return -1;
        }
    } else {
        // The lock is the open handle, not the file's existence: a file left behind with no handle
        // on it opens here and is overwritten from its start. Sharing only reading makes this open
        // fail while another handle holds the file.
        handle = CreateFileW(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            // The holder's handle has write access, so this open must share writing or it would be
            // refused as well.
            HANDLE reader = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (reader == INVALID_HANDLE_VALUE) {
                d::tell(owner, "I/O - error", messages);
                return -3;
            }
            const std::wstring other = d::readHolder(reader);
            CloseHandle(reader);
            if (messages) {
                const std::wstring text =
                    other.empty() ? std::wstring(L"File is currently in use") : L"File is in use by\r\n" + other;
                MessageBoxW(owner, text.c_str(), L"", MB_OK | MB_TASKMODAL);
            }
            if (outholder) {
                const size_t n = other.size() < GW_LOCKFILE_HOLDER_SIZE ? other.size() : GW_LOCKFILE_HOLDER_SIZE - 1;
                std::wmemcpy(outholder, other.c_str(), n);
                outholder[n] = L'\0';
            }
            return -2;
        }
    }
    DWORD written = 0;
    // A short write counts as a failure too, since readers rely on the stars after the holder
    // text.
    if (!WriteFile(handle, content, d::kWriteBytes, &written, nullptr) || written != d::kWriteBytes) {
        CloseHandle(handle);
        d::tell(owner, "I/O - error", messages);
        return -3;
    }
    // The record is filled only after the write succeeded, so a failed call leaves it without a
    // lock. The length check above guarantees that the name fits.
    lock->handle = handle;
    std::wcscpy(lock->name, file);
    return 0;
}

int gwlockfile_open_ansi(HWND owner, gwlockfile* lock, const char* file, const char* holder, char* outholder,
                         int messages)
{
    if (outholder)
        outholder[0] = '\0';
    wchar_t wfile[MAX_PATH];
    // The length -1 converts the terminator too, so 259 characters and the terminator just fill
    // the buffer.
    if (!file || std::strlen(file) > MAX_PATH - 1 ||
        MultiByteToWideChar(CP_ACP, 0, file, -1, wfile, MAX_PATH) == 0) {
        if (messages)
            gwmsg_info(owner, "You have not permission\r\nto the specific directory (?)");
        return -1;
    }
    wchar_t wholder[110] = {};
    // An explicit length writes no terminator; the zeroed last element supplies it.
    if (holder && holder[0])
        MultiByteToWideChar(CP_ACP, 0, holder, static_cast<int>(strnlen(holder, 109)), wholder, 109);
    wchar_t other[GW_LOCKFILE_HOLDER_SIZE];
    const int result = gwlockfile_open(owner, lock, wfile, wholder, other, messages);
    // The wide text was emptied at the start of the call, so it is valid for each error code and
    // non-empty only for -2.
    if (result != 0 && outholder) {
        const int n = WideCharToMultiByte(CP_ACP, 0, other, -1, outholder, GW_LOCKFILE_HOLDER_SIZE, nullptr, nullptr);
        if (n == 0)
            outholder[0] = '\0';
        outholder[GW_LOCKFILE_HOLDER_SIZE - 1] = '\0';
    }
    return result;
}

void gwlockfile_close(gwlockfile* lock)
{
    if (!gwlockfile_detail::held(lock))
        return;
    // The handle does not share deletion, so it must be closed before the file can be deleted.
    CloseHandle(lock->handle);
    DeleteFileW(lock->name);
    gwlockfile_init(lock);
}
