/*
 * Lets the shell tests run the program in-process from a known state and look at its effects from
 * outside. A test brackets its work with startProgram and stopProgram, which both empty the
 * program's registry branch, so nothing stored passes from one test to the next. Registry values
 * are written through the API but read back through reg.exe, independently of the program's own
 * code. Launches are caught by ShellRecorder, whose instances share one list of calls.
 */
#include "shell_test_support.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "app_mainwnd.h"
#include "app_provisional.h"
#include "app_settings.h"
#include "app_startup.h"
#include "app_util.h"
#include "docs_source.h"

namespace shelltest {

// Three rounds with a 10 ms pause catch messages that arrive while earlier ones are handled.
// WM_QUIT is dropped, so closing a window does not end the pumping early.
void pumpMessages()
{
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// Settings are cleared before app_init and online mode is set before the window is created.
// Returns null if either step fails; stopProgram accepts that null and still cleans up.
HWND startProgram()
{
    clearProgramBranch();
    app_provisional_reset();
    char shared[APP_PATH_SIZE];
    if (app_init(GetModuleHandleW(nullptr), "", shared) != 0)
        return nullptr;
    startOnline();
    if (app_create_mainwindow(SW_SHOW) != 0)
        return nullptr;
    return app_mainwnd();
}

void startOnline()
{
    app_settings().offlinemode = 0;
    docs_set_web_service();
}

void stopProgram(HWND wnd)
{
    if (IsWindow(wnd))
        DestroyWindow(wnd);
    // Delivers what the destroyed window left in the queue before app_release runs.
    pumpMessages();
    app_release();
    app_mainwnd() = nullptr;
    // Works only when no window of the class is left, and lets the next app_init in this process
    // register it again.
    UnregisterClassW(L"TAVDESIGN", GetModuleHandleW(nullptr));
    MSG msg;
    // A WM_QUIT still in the queue would end the message loop of a later test at once.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    app_provisional_reset();
    clearProgramBranch();
}

void clearProgramBranch()
{
    // Removes the branch with all its subkeys for the user running the tests. A missing branch is
    // fine, as the result is ignored.
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Arvela\\Tav");
}

// Adds to or overwrites what is there; values not named stay. To test a missing value, call
// clearProgramBranch first.
void setRegistryValues(const char* group, const std::map<std::string, std::string>& values)
{
    std::string path = std::string("SOFTWARE\\Arvela\\Tav\\") + group;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    for (const auto& v : values)
        RegSetValueExA(key, v.first.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.second.c_str()),
                       static_cast<DWORD>(v.second.size() + 1));
    RegCloseKey(key);
}

std::map<std::string, std::string> regQuery(const std::string& group)
{
    std::map<std::string, std::string> out;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &sa, 0))
        return out;
    // Only the write end may pass to the child, while the read end stays private to this process.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = write;
    si.hStdError = write;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::string command = "reg.exe query \"HKCU\\SOFTWARE\\Arvela\\Tav\\" + group + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                  &si, &pi);
    // The parent's copy of the write end has to be closed, or ReadFile would never report the end
    // of the output and the loop would hang.
    CloseHandle(write);
    std::string text;
    if (started) {
        char buf[4096];
        DWORD n = 0;
        // Reads to the end before waiting for the process, because a child blocked on a full pipe
        // would not exit.
        while (ReadFile(read, buf, sizeof buf, &n, nullptr) && n > 0)
            text.append(buf, n);
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(read);
    std::istringstream lines(text);
    std::string l;
    const std::string marker = "REG_SZ";
    // A line such as "daysBetween REG_SZ 30" is cut at the type name into name and data. Other
    // lines, error messages included, are skipped, so a missing key gives an empty map. Blanks
    // around the data are lost.
    while (std::getline(lines, l)) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        size_t at = l.find(marker);
        if (at == std::string::npos)
            continue;
        std::string name = l.substr(0, at);
        std::string data = l.substr(at + marker.size());
        auto trim = [](std::string s) {
            size_t a = s.find_first_not_of(" \t");
            size_t b = s.find_last_not_of(" \t");
            return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        out[trim(name)] = trim(data);
    }
    return out;
}

std::string narrow(const std::wstring& text)
{
    char buf[1024];
    // The result includes the terminator. Text that needs more than 1024 bytes makes the call
    // return 0 and gives an empty string.
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buf, sizeof buf, nullptr, nullptr);
    return n > 0 ? std::string(buf) : std::string();
}

void writeText(const std::string& path, const std::string& text)
{
    // Binary mode keeps line ends and null bytes exactly as given.
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// Does no range check; the casts simply cut the numbers to the field sizes.
gwdate makeDate(int day, int month, int year)
{
    gwdate d;
    d.day = static_cast<uint8_t>(day);
    d.month = static_cast<uint8_t>(month);
    d.year = static_cast<uint16_t>(year);
    return d;
}

namespace {
std::vector<ShellRecorder::Call> g_shellCalls;
INT_PTR recordShellCall(HWND, const char* verb, const char* file, const char* params)
{
    g_shellCalls.push_back({verb ? verb : "", file ? file : "", params ? params : ""});
    // ShellExecute reports success with a value above 32, so callers take the recorded launch as
    // done.
    return 42;
}
} // namespace

// Starts with an empty list, so calls from an earlier test are not counted.
ShellRecorder::ShellRecorder()
{
    g_shellCalls.clear();
    app_set_shell_execute(recordShellCall);
}

ShellRecorder::~ShellRecorder()
{
    app_set_shell_execute(nullptr);
}

void ShellRecorder::clear()
{
    g_shellCalls.clear();
}

// Refers to the live shared list, so a later launch or clear changes what the caller sees.
const std::vector<ShellRecorder::Call>& ShellRecorder::calls()
{
    return g_shellCalls;
}

} // namespace shelltest
