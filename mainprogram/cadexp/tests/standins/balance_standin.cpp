// A stand-in for the balancing program TavBalance, for the tests of the
// balance hand-over: a visible top-level window of class "BALANCE" that, on
// WM_COMMAND 800, reads the clipboard block under the format "TavBalance"
// and writes it (16-bit name length, name, 32-bit data length, data) to the
// file named on the command line, replacing what was there. The tests end
// it by its process id.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::wstring g_outPath;

// The block's bytes as its lengths describe them; empty when there is none
// or it is shorter than they say.
std::string readBlock(HWND window)
{
    std::string block;
    const UINT format = RegisterClipboardFormatA("TavBalance");
    if (!format || !OpenClipboard(window))
        return block;
    if (HANDLE data = GetClipboardData(format)) {
        const SIZE_T size = GlobalSize(data);
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            uint16_t n = 0;
            int32_t length = 0;
            if (size >= 2) {
                std::memcpy(&n, bytes, 2);
                if (size >= 2u + n + 4u) {
                    std::memcpy(&length, bytes + 2 + n, 4);
                    if (length >= 0 && size >= 2u + n + 4u + static_cast<SIZE_T>(length))
                        block.assign(bytes, 2 + n + 4 + length);
                }
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return block;
}

LRESULT CALLBACK balanceProc(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_COMMAND && LOWORD(wp) == 800) {
        const std::string block = readBlock(window);
        if (FILE* f = _wfopen(g_outPath.c_str(), L"wb")) {
            std::fwrite(block.data(), 1, block.size(), f);
            std::fclose(f);
        }
        return 0;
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
    g_outPath = argv[1];
    LocalFree(argv);
    WNDCLASSW wc{};
    wc.lpfnWndProc = balanceProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"BALANCE";
    RegisterClassW(&wc);
    HWND main = CreateWindowW(wc.lpszClassName, L"Balance stand-in", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300,
                              200, nullptr, nullptr, instance, nullptr);
    if (!main)
        return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
