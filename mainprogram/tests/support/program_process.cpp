/*
 * Starts a program as a separate process and observes it from outside through its process handle
 * and window messages. Window searches enumerate the top-level windows and pass a WindowSearch
 * through the callback's LPARAM, repeating every 50 ms until a match, the time limit or the end of
 * the process. Text is read by messages with a time limit, so a hung program cannot block the
 * caller for good.
 */
#include "program_process.h"

#include "test_counts.h"

#include <cwchar>

namespace progrun {

namespace program_process_detail {

struct WindowSearch {
    DWORD pid;
    const wchar_t* cls;
    HWND other;
    HWND found;
};

BOOL CALLBACK find_process_window(HWND wnd, LPARAM lp)
{
    WindowSearch* s = reinterpret_cast<WindowSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    wchar_t cls[64] = L"";
    GetClassNameW(wnd, cls, 64);
    if (pid == s->pid && wnd != s->other && std::wcscmp(cls, s->cls) == 0 && IsWindowVisible(wnd)) {
        // Returning FALSE stops the enumeration at the first match; the caller reads found, which
        // stays null when no window fits.
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collect_static_text(HWND child, LPARAM lp)
{
    wchar_t cls[32] = L"";
    GetClassNameW(child, cls, 32);
    if (_wcsicmp(cls, L"Static") == 0) {
        std::wstring& out = *reinterpret_cast<std::wstring*>(lp);
        out += windowText(child);
        out += L'\n';
    }
    return TRUE;
}

} // namespace program_process_detail

RunningProgram::RunningProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder)
{
    // The path is quoted so that spaces in it do not split it. CreateProcessW may write into the
    // command line, hence the modifiable string.
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    std::wstring dir = folder;
    if (dir.empty()) {
        // Without a folder, "C:\p\a.exe" starts in "C:\p", and a bare "a.exe" in the current
        // folder.
        const size_t slash = exe.find_last_of(L"\\/");
        dir = slash == std::wstring::npos ? L"." : exe.substr(0, slash);
    }
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    started_ = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi_) != 0;
    tavtest::countEvent(tavtest::Counted::ProgramStart);
}

RunningProgram::~RunningProgram()
{
    if (!started_)
        return;
    if (!ended()) {
        // TerminateProcess returns before the process is gone, so the wait lets it release its
        // files before a caller deletes them.
        TerminateProcess(pi_.hProcess, 99);
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
}

int RunningProgram::exitCode(DWORD ms) const
{
    // A program that never started also reports kStillRunning.
    if (!started_ || WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0)
        return kStillRunning;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return static_cast<int>(code);
}

HWND RunningProgram::waitForWindow(const wchar_t* cls, DWORD ms) const
{
    return waitForOtherWindow(cls, nullptr, ms);
}

HWND RunningProgram::waitForOtherWindow(const wchar_t* cls, HWND other, DWORD ms) const
{
    namespace d = program_process_detail;
    if (!started_)
        return nullptr;
    for (DWORD waited = 0;; waited += 50) {
        d::WindowSearch s = {pi_.dwProcessId, cls, other, nullptr};
        EnumWindows(d::find_process_window, reinterpret_cast<LPARAM>(&s));
        if (s.found)
            return s.found;
        // The wait on the process doubles as the pause between searches and ends early when the
        // program exits. With ms = 120 the searches come at 0, 50, 100 and 150; with ms = 0 there
        // is still one.
        if (waited >= ms || WaitForSingleObject(pi_.hProcess, 50) == WAIT_OBJECT_0)
            return nullptr;
    }
}

bool waitIdle(HWND wnd, DWORD ms)
{
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_BLOCK, ms, &ignored) != 0;
}

HWND waitForChild(HWND parent, int id, DWORD ms)
{
    for (DWORD waited = 0;; waited += 50) {
        if (HWND child = GetDlgItem(parent, id))
            return child;
        // A destroyed parent can gain no child, so the wait ends at once.
        if (waited >= ms || !IsWindow(parent))
            return nullptr;
        Sleep(50);
    }
}

std::wstring staticTexts(HWND wnd)
{
    std::wstring text;
    EnumChildWindows(wnd, program_process_detail::collect_static_text, reinterpret_cast<LPARAM>(&text));
    return text;
}

std::wstring windowText(HWND wnd)
{
    // GetWindowText does not ask a window of another process, it returns
    // the text the window was made with: an edit control would look empty.
    wchar_t text[512] = L"";
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(wnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &ignored);
    return text;
}

std::string narrow(const std::wstring& text)
{
    std::string out(text.size() * 2 + 1, '\0');
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], static_cast<int>(out.size()), nullptr,
                                      nullptr);
    // The count n includes the terminating null, so L"abc" gives n = 4 and a length of 3. A failed
    // conversion gives an empty string.
    out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return out;
}

} // namespace progrun
