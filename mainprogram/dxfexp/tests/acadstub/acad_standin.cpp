// A stand-in for a running AutoCAD, for the tests of the AutoCAD link: a visible top-level window
// whose title holds a drawing name (".dwg") answers WM_COPYDATA with 1 and writes every command it
// receives to the log file named on the command line, one line each: "main" and the bytes in
// hexadecimal. A second visible window, titled like AutoCAD's text window and shown on top, logs
// "text" for anything it is sent, which the link must never do.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::wstring g_logPath;

void logCommand(const char* who, const COPYDATASTRUCT* data)
{
    FILE* f = _wfopen(g_logPath.c_str(), L"ab");
    if (!f)
        return;
    std::fprintf(f, "%s %lu", who, static_cast<unsigned long>(data->dwData));
    const unsigned char* bytes = static_cast<const unsigned char*>(data->lpData);
    std::fputc(' ', f);
    for (DWORD k = 0; k < data->cbData; ++k)
        std::fprintf(f, "%02x", bytes[k]);
    std::fputc('\n', f);
    std::fclose(f);
}

LRESULT CALLBACK standinProc(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_COPYDATA) {
        const bool text = GetWindowLongPtrW(window, GWLP_USERDATA) != 0;
        logCommand(text ? "text" : "main", reinterpret_cast<const COPYDATASTRUCT*>(lp));
        return 1;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2)
        return 2;
    g_logPath = argv[1];
    LocalFree(argv);
    WNDCLASSW wc{};
    wc.lpfnWndProc = standinProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"TavAcadStandIn";
    RegisterClassW(&wc);
    HWND main = CreateWindowW(wc.lpszClassName, L"Stand-in CAD - [Drawing1.dwg]", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              10, 10, 400, 300, nullptr, nullptr, instance, nullptr);
    HWND text = CreateWindowW(wc.lpszClassName, L"AutoCAD Text Window - Drawing1.dwg",
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr, instance, nullptr);
    if (!main || !text)
        return 1;
    SetWindowLongPtrW(text, GWLP_USERDATA, 1);
    SetWindowPos(text, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
