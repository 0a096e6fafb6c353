// CFileReplace: writes a file beside its target and replaces the target only
// when the new file was written whole, so a failed write keeps the old file.
#include "base/file_replace.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

std::atomic<unsigned> g_tempCounter{0};

wchar_t* copyText(const wchar_t* text)
{
    size_t n = std::wcslen(text) + 1;
    auto copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, n);
    return copy;
}

} // namespace

CFileReplace::CFileReplace(const wchar_t* targetPath)
    : m_file(INVALID_HANDLE_VALUE), m_target(nullptr), m_temp(nullptr), m_failed(true)
{
    if (!targetPath || !*targetPath)
        return;
    m_target = copyText(targetPath);
    size_t n = std::wcslen(targetPath) + 40;
    auto temp = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (!m_target || !temp) {
        std::free(temp);
        return;
    }
    // A name of our own beside the target, so the final move stays on one volume.
    for (int attempt = 0; attempt < 16 && m_file == INVALID_HANDLE_VALUE; ++attempt) {
        _snwprintf(temp, n, L"%ls.%lx-%x.tmp", targetPath, GetCurrentProcessId(), g_tempCounter++);
        temp[n - 1] = 0;
        m_file = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (m_file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (m_file == INVALID_HANDLE_VALUE) {
        // The name may belong to a file that is not ours: never delete it.
        std::free(temp);
        return;
    }
    // Only a file we created is named here, so only it is ever deleted.
    m_temp = temp;
    m_failed = false;
}

CFileReplace::~CFileReplace()
{
    discard();
    std::free(m_target);
    std::free(m_temp);
}

bool CFileReplace::ok() const
{
    return !m_failed;
}

bool CFileReplace::write(const void* bytes, unsigned long n)
{
    if (m_failed || m_file == INVALID_HANDLE_VALUE)
        return false;
    if (n == 0)
        return true;
    DWORD written = 0;
    if (!bytes || !WriteFile(m_file, bytes, n, &written, nullptr) || written != n)
        m_failed = true;
    return !m_failed;
}

bool CFileReplace::commit()
{
    if (m_failed || m_file == INVALID_HANDLE_VALUE) {
        discard();
        return false;
    }
    bool flushed = FlushFileBuffers(m_file) != 0;
    bool closed = CloseHandle(m_file) != 0;
    m_file = INVALID_HANDLE_VALUE;
    if (!flushed || !closed ||
        !MoveFileExW(m_temp, m_target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        m_failed = true;
        DeleteFileW(m_temp);
        return false;
    }
    m_failed = true; // the temporary file is gone: nothing more to write or discard
    std::free(m_temp);
    m_temp = nullptr;
    return true;
}

void CFileReplace::discard()
{
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    if (m_temp) {
        DeleteFileW(m_temp);
        std::free(m_temp);
        m_temp = nullptr;
    }
}
