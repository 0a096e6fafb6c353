// Test helpers: source-tree paths from the environment ctest sets, scratch folders.
#include "tav_test_support.h"
#include "test_counts.h"

#include <windows.h>

#include <atomic>
#include <sstream>

namespace tavtest {
namespace {

std::wstring environment(const wchar_t* name)
{
    wchar_t buffer[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableW(name, buffer, MAX_PATH * 2);
    // 0 means the variable is missing or empty. A value too long for the buffer returns the size
    // it needs instead of its length, and is treated as missing rather than used cut short.
    if (n == 0 || n >= MAX_PATH * 2)
        return {};
    return buffer;
}

// ctest hands over Unix paths; under Wine the Unix root is drive Z:.
std::wstring toWindowsPath(std::wstring path)
{
    // Example: "/src/data" becomes "Z:\src\data". A path that already starts with a drive letter
    // only has its slashes turned.
    if (!path.empty() && path[0] == L'/')
        path = L"Z:" + path;
    for (auto& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            // Following these two entries would lead back into this folder or up into its parent,
            // and delete far more than the tree.
            if (name == L"." || name == L"..")
                continue;
            std::wstring full = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Contents go first, because RemoveDirectoryW removes only empty folders.
                removeTree(full);
            } else {
                // DeleteFileW refuses read-only files, so the attribute is cleared beforehand.
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(search, &found));
        // The search holds the folder open, so it must be closed before the folder can be removed.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

int entriesIn(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    int n = 0;
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            ++n;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return n;
}

std::wstring sourcePath(const std::wstring& relative)
{
    // The slash joins the two parts before the conversion, so callers may write relative paths
    // with forward slashes.
    return toWindowsPath(environment(L"TAV_SOURCE_DIR") + L"/" + relative);
}

std::wstring binPath()
{
    return toWindowsPath(environment(L"TAV_BIN_DIR"));
}

TempDir::TempDir()
{
    static std::atomic<unsigned> counter{0};
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstringstream name;
    // GetTempPathW ends its path with a backslash, so none is added. The process id keeps test
    // executables running side by side apart, the counter the folders of one process made within
    // the same tick.
    name << temp << L"tavtest_" << GetCurrentProcessId() << L"_" << GetTickCount() << L"_" << counter++;
    path_ = name.str();
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempDir::~TempDir()
{
    removeTree(path_);
}

std::string readFileBytes(const std::wstring& path)
{
    // Shared for writing too: a file the program under test appends to (its
    // record of shown texts) is read while the program may hold it open.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    char chunk[65536];
    DWORD n = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, so both conditions are needed to stop
    // there and on an error.
    while (ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n > 0)
        bytes.append(chunk, n);
    CloseHandle(file);
    return bytes;
}

bool writeFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A write that stores only part of the bytes counts as a failure. An empty string succeeds and
    // leaves an empty file.
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

int runProgram(const std::wstring& exe, const std::wstring& arguments, std::string* output)
{
    // The quotes keep a program path with spaces in one piece. The arguments are appended as they
    // are, so the caller quotes those that need it.
    std::wstring command = L"\"" + binPath() + L"\\" + exe + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // The output goes to a file of its own rather than a pipe: nothing has
    // to read while the program runs.
    TempDir folder;
    HANDLE log = INVALID_HANDLE_VALUE;
    if (output) {
        // The child can write to the log only if the handle is inheritable, and CreateProcessW is
        // told to pass handles on only when the log was opened.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        log = CreateFileW(folder.file(L"output.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                          0, nullptr);
        if (log != INVALID_HANDLE_VALUE) {
            si.dwFlags = STARTF_USESTDHANDLES;
            si.hStdOutput = log;
            si.hStdError = log;
        }
    }
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    const bool started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, log != INVALID_HANDLE_VALUE, 0,
                                        nullptr, nullptr, &si, &pi);
    countEvent(Counted::ProgramStart);
    const DWORD startError = started ? 0 : GetLastError();
    DWORD code = 0;
    if (started) {
        // The exit code is final only after the process has ended; asked earlier,
        // GetExitCodeProcess would report it as still active.
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // Closed before the folder's destructor runs, since the open handle does not share deletion
    // and output.txt would stay behind. The output is read before that, while the folder still
    // exists.
    if (log != INVALID_HANDLE_VALUE)
        CloseHandle(log);
    if (output)
        *output = started ? readFileBytes(folder.file(L"output.txt"))
                          : "could not be started, error " + std::to_string(startError);
    return started ? static_cast<int>(code) : -1;
}

} // namespace tavtest
