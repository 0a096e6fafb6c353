// The AutoCAD link: window search and the commands sent to the window.
#include "acad_link.h"

#include <cstring>
#include <string>

#include "app_util.h"

namespace acad_link_detail {

// Picks the AutoCAD window out of the top-level windows by its title and passes it three texts as
// WM_COPYDATA messages. The window is searched again for each insertion, so no handle is kept
// between calls. Sending is synchronous: the window has dealt with one text before the next one
// goes out.
constexpr int kTitleChars = 1023;
constexpr DWORD kRetryWaitMs = 200;
constexpr ULONG_PTR kCommandId = 1;

BOOL CALLBACK takeAcadWindow(HWND window, LPARAM found)
{
    // GetParent also returns the owner of an owned popup, so such dialogs are passed over along
    // with hidden windows.
    if (GetParent(window) || !IsWindowVisible(window))
        return TRUE;
    char title[kTitleChars + 1] = "";
    GetWindowTextA(window, title, sizeof title);
    CharLowerBuffA(title, static_cast<DWORD>(std::strlen(title)));
    const std::string lower(title);
    if (lower.find("text window") != std::string::npos)
        return TRUE;
    static const char* const kMarks[] = {"autocad", "cad-duct", ".dwg", ".dxf", ".dwt", ".dwf", ".dws"};
    for (const char* mark : kMarks) {
        if (lower.find(mark) != std::string::npos) {
            *reinterpret_cast<HWND*>(found) = window;
            // FALSE ends the enumeration, so the first match stays in found.
            return FALSE;
        }
    }
    return TRUE;
}

// One command: the ANSI text as UTF-16 with its terminating zero; true when the window answered 1.
bool sendCommand(HWND acad, HWND from, const std::string& command)
{
    // The length -1 makes the count include the terminating zero: an empty text gives 1, and 0
    // means the conversion failed.
    const int chars = MultiByteToWideChar(CP_ACP, 0, command.c_str(), -1, nullptr, 0);
    if (chars < 1)
        return false;
    std::wstring wide(static_cast<size_t>(chars), L'\0');
    MultiByteToWideChar(CP_ACP, 0, command.c_str(), -1, &wide[0], chars);
    COPYDATASTRUCT data{};
    data.dwData = kCommandId;
    // The size is in bytes: ESC with its terminator is 2 characters, so 4 bytes.
    data.cbData = static_cast<DWORD>(chars * sizeof(wchar_t));
    data.lpData = &wide[0];
    return SendMessageW(acad, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data)) == 1;
}

} // namespace acad_link_detail

HWND acad_find_window()
{
    HWND found = nullptr;
    EnumWindows(acad_link_detail::takeAcadWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

int acad_insert_dxf(HWND window, const char* fileName)
{
    HWND acad = acad_find_window();
    if (!acad) {
        app_msgbox(window, 1943, "AutoCAD or LT must be running");
        return -1;
    }
    BringWindowToTop(acad);
    if (IsIconic(acad))
        ShowWindow(acad, SW_RESTORE);
    ShowWindow(acad, SW_SHOW);
    SetForegroundWindow(acad);
    const std::string commands[] = {"\x1b", "\x1b",
                                    std::string("_-insert \"") + (fileName ? fileName : "") + "\"\r\n_scale 1\r\n"};
    bool accepted = false;
    // Only the answer to the last text decides the result. A refused ESC costs a 200 ms pause and
    // the loop goes on.
    for (const std::string& command : commands) {
        accepted = acad_link_detail::sendCommand(acad, window, command);
        if (!accepted)
            Sleep(acad_link_detail::kRetryWaitMs);
    }
    return accepted ? 0 : -1;
}
