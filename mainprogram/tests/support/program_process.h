// A program of the suite run as its own process, as a user starts it, and
// its windows found from outside: the harness of the whole-program tests
// and of the start-up timing.
#pragma once

#include <windows.h>

#include <string>

namespace progrun {

class RunningProgram {
public:
    // Starts the program with the command-line tail, in the folder given
    // (the program's own folder when empty).
    RunningProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder = L"");
    // Ends a program still running (exit code 99) and waits for it.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return started_; }
    DWORD processId() const { return pi_.dwProcessId; }
    // The exit code, or kStillRunning when the program runs on after the time.
    static constexpr int kStillRunning = 12345;
    int exitCode(DWORD ms) const;
    bool ended() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }
    // Waits up to the time for a visible top-level window of the class in
    // the process; null when none came or the process ended.
    HWND waitForWindow(const wchar_t* cls, DWORD ms) const;
    // The same for a window that is not the one given (a second dialog).
    HWND waitForOtherWindow(const wchar_t* cls, HWND other, DWORD ms) const;

private:
    bool started_ = false;
    PROCESS_INFORMATION pi_ = {};
};

// Waits until the window's thread has handled everything sent before:
// false when it did not answer within the time.
bool waitIdle(HWND wnd, DWORD ms = 10000);
// Polls the condition until it holds or the time is up; whether it held.
// Posted input is handled after any sent message, so a test waits for its
// effect rather than for an idle program.
template <typename Condition>
bool waitFor(Condition condition, DWORD ms)
{
    for (DWORD waited = 0;; waited += 25) {
        if (condition())
            return true;
        if (waited >= ms)
            return false;
        Sleep(25);
    }
}
// Waits for a child of the window with the control id; null after the time.
HWND waitForChild(HWND parent, int id, DWORD ms);
// The texts of the window's static controls, one a line.
std::wstring staticTexts(HWND wnd);
// The window's own text.
std::wstring windowText(HWND wnd);
// Narrow (ANSI) form of a text, for messages.
std::string narrow(const std::wstring& text);

} // namespace progrun
