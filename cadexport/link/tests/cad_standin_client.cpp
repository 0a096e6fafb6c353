#include "cad_standin_client.h"

#include <cstdio>
#include <fstream>

#include "tavmagi_test_support.h"

namespace cadexptest {

namespace cad_standin_client_detail {
int serial = 0;
}

CadStandin::CadStandin(const std::string& script)
{
    const std::string folder = narrow(dir_.path());
    scriptPath_ = folder + "\\script.txt";
    logPath_ = folder + "\\calls.log";
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before the process starts.
    std::ofstream(scriptPath_, std::ios::binary) << script;
    char event[64];
    std::snprintf(event, sizeof event, "cad_standin_ready_%lu_%d", GetCurrentProcessId(),
                  ++cad_standin_client_detail::serial);
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event);
    std::string command = "\"" + narrow(tavtest::binPath()) + "\\cad_standin.exe\" \"" + scriptPath_ + "\" \"" +
                          logPath_ + "\" " + event;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process_)) {
        HANDLE waits[] = {ready, process_.hProcess};
        ready_ = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
        // Which of its steps the stand-in gave up at, for a start that fails.
        DWORD code = STILL_ACTIVE;
        if (!ready_ && GetExitCodeProcess(process_.hProcess, &code))
            std::fprintf(stderr, "cad_standin not ready: exit code %lu\n", static_cast<unsigned long>(code));
    }
    CloseHandle(ready);
}

CadStandin::~CadStandin()
{
    if (!process_.hProcess)
        return;
    HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process_.dwProcessId);
    if (p) {
        TerminateProcess(p, 0);
        WaitForSingleObject(p, 10000);
        CloseHandle(p);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

// Lines come back with their escapes still in place, which is what keeps a command containing a
// line end on one line.
std::vector<std::string> CadStandin::calls() const
{
    std::vector<std::string> lines;
    std::ifstream in(logPath_, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> CadStandin::callsOf(const char* member) const
{
    std::vector<std::string> out;
    // The tab belongs to the match, so that a member whose name merely begins with this one is not
    // taken.
    const std::string head = std::string(member) + "\t";
    for (const std::string& call : calls())
        if (call.compare(0, head.size(), head) == 0)
            out.push_back(loggedArguments(call, member));
    return out;
}

std::string loggedArguments(const std::string& call, const char* member)
{
    const std::string head = std::string(member) + "\t";
    if (call.compare(0, head.size(), head) != 0)
        return "";
    std::string out;
    for (size_t i = head.size(); i < call.size(); ++i) {
        // Taking both characters together keeps an escaped backslash followed by n as a backslash
        // and an n, not a line end. A single backslash at the very end is kept as it is.
        if (call[i] == '\\' && i + 1 < call.size()) {
            ++i;
            out += call[i] == 'r' ? '\r' : call[i] == 'n' ? '\n' : call[i];
        } else {
            out += call[i];
        }
    }
    return out;
}

void leaveForHostCheck(const char* name, const std::string& xml,
                       const std::vector<std::pair<std::string, std::string>>& expected)
{
    const std::string folder = narrow(tavtest::binPath()) + "\\magi-xml-out";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::ofstream(folder + "\\" + name + ".xml", std::ios::binary) << xml;
    std::ofstream expect(folder + "\\" + name + ".expect", std::ios::binary);
    for (const auto& e : expected)
        expect << e.first << "\t" << e.second << "\n";
}

std::string seenText(const tavtest::ModalUiHarness& harness)
{
    std::string out;
    for (const auto& box : harness.seen())
        for (wchar_t c : box.text)
            out += static_cast<char>(c);
    return out;
}

namespace cad_standin_client_detail {

DWORD WINAPI runWork(void* work)
{
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

} // namespace cad_standin_client_detail

bool finishesWithin(DWORD ms, const std::function<void()>& work)
{
    // The thread gets a pointer to the caller's function object, not a copy; this holds because
    // the caller stays blocked here while the work runs.
    HANDLE thread = CreateThread(nullptr, 0, cad_standin_client_detail::runWork,
                                 const_cast<std::function<void()>*>(&work), 0, nullptr);
    if (!thread)
        return false;
    const bool ended = WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
    // A thread still stuck in a call is ended with it, so that the work's
    // captures do not outlive the test.
    if (!ended)
        TerminateThread(thread, 1);
    CloseHandle(thread);
    return ended;
}

// Must run on the thread that created the message window, since only that thread can pump its
// messages and destroy it. Windows are collected first and destroyed after the loop, not from
// within the show callback.
void closeTimedMessage(tavtest::ModalUiHarness& harness)
{
    std::vector<HWND> shown;
    harness.setOnShow([&shown](HWND w) { shown.push_back(w); });
    const DWORD until = GetTickCount() + 1500;
    while (shown.empty() && GetTickCount() < until) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
    for (HWND w : shown)
        DestroyWindow(w);
}

} // namespace cadexptest
