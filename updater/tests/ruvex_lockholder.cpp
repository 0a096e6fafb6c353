// A second process for the update manager's tests.
//   ruvex_lockholder hold <lock file> <holder> <tag>: takes the lock, sets the
//     event <tag>_ready and holds the lock until <tag>_release is set, then
//     closes it and ends with 0. When the lock cannot be taken it ends at
//     once with the negated result (so the waiting test sees the process
//     end instead of the event).
//   ruvex_lockholder (no arguments): writes "started.txt" beside itself, so a
//     test sees that the program was started.
//   ruvex_lockholder window <class>: a stand-in main program: opens a window
//     of that class, holds its own file open without sharing, sets the event
//     <class>_ready and ends when the window is closed.
#include <windows.h>

#include <string>

#include "gwlockfile.h"

namespace {

LRESULT CALLBACK dummyProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

int dummyMain(const char* cls)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    // The running program's file is busy even where the platform would let
    // an exclusive open through.
    HANDLE own = CreateFileA(self, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = dummyProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = cls;
    if (!RegisterClassA(&wc) ||
        !CreateWindowA(cls, "dummy", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, wc.hInstance, nullptr))
        return 4;
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, (std::string(cls) + "_ready").c_str());
    if (ready)
        SetEvent(ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    if (own != INVALID_HANDLE_VALUE)
        CloseHandle(own);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "window")
        return dummyMain(argv[2]);
    if (argc < 2) {
        char self[MAX_PATH];
        const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
        std::string marker(self, n);
        marker = marker.substr(0, marker.find_last_of('\\') + 1) + "started.txt";
        HANDLE h = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return 1;
        CloseHandle(h);
        return 0;
    }
    if (argc < 5 || std::string(argv[1]) != "hold")
        return 2;
    gwlockfile lock;
    gwlockfile_init(&lock);
    const int result = gwlockfile_open_ansi(nullptr, &lock, argv[2], argv[3], nullptr, 0);
    if (result != 0)
        return -result;
    const std::string tag = argv[4];
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, (tag + "_ready").c_str());
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, (tag + "_release").c_str());
    if (!ready || !release)
        return 3;
    SetEvent(ready);
    WaitForSingleObject(release, INFINITE);
    gwlockfile_close(&lock);
    return 0;
}
