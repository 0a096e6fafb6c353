// Reading the windows a test meets: the dialog a window owns and the texts
// of a window's static controls.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>

namespace cadexptest {

struct OwnedSearch {
    HWND owner;
    HWND found;
};

// A named stdcall procedure: a lambda has no stdcall conversion in the 32-bit tree.
inline BOOL CALLBACK findOwnedDialog(HWND wnd, LPARAM lp)
{
    auto* s = reinterpret_cast<OwnedSearch*>(lp);
    wchar_t cls[16] = L"";
    GetClassNameW(wnd, cls, 16);
    if (GetWindow(wnd, GW_OWNER) != s->owner || !IsWindowVisible(wnd) || wcscmp(cls, L"#32770") != 0)
        return TRUE;
    s->found = wnd;
    return FALSE;
}

// The visible dialog window of this thread that the window owns.
inline HWND ownedDialog(HWND owner)
{
    OwnedSearch search{owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), findOwnedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The texts of a window's static controls, each followed by "|".
inline std::wstring staticTexts(HWND wnd)
{
    std::wstring all;
    for (HWND child = GetWindow(wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = L"";
        wchar_t text[256] = L"";
        GetClassNameW(child, cls, 16);
        if (_wcsicmp(cls, L"Static") == 0 && GetWindowTextW(child, text, 256) > 0)
            all += std::wstring(text) + L"|";
    }
    return all;
}

} // namespace cadexptest
