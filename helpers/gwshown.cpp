// Recording of shown texts for the window-walking tests: the file named by
// TAV_SHOWN_TEXTS is opened, appended to and closed for every text, so
// each module and thread adds whole lines in the order they are shown.
#include "gwshown.h"

#include "gwmsg.h"

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

HHOOK g_boxhook = nullptr;
HHOOK g_menuhook = nullptr;
HHOOK g_starthook = nullptr;
// The thread's dialogs inside their WM_INITDIALOG, each with whether it was
// activated meanwhile: a dialog that places itself as it starts, or a
// task-modal system box on some systems, is activated before it has set its
// texts, and is recorded when WM_INITDIALOG returns.
std::map<HWND, bool> g_starting;

// Read from the process's environment each time (the runtime's copy does
// not see a variable set after start-up).
std::wstring shownFile()
{
    wchar_t name[MAX_PATH] = L"";
    const DWORD n = GetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", name, MAX_PATH);
    return n > 0 && n < MAX_PATH ? name : L"";
}

std::string utf8(const std::wstring& text)
{
    std::string out;
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    }
    return out;
}

// The text on one line: CR LF and LF as \n, a tab as \t, a backslash as
// \\, other CRs left out.
std::wstring oneLine(const wchar_t* text)
{
    std::wstring out;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'\n')
            out += L"\\n";
        else if (*p == L'\t')
            out += L"\\t";
        else if (*p == L'\\')
            out += L"\\\\";
        else if (*p != L'\r')
            out += *p;
    }
    return out;
}

std::wstring windowText(HWND wnd)
{
    std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(wnd)) + 1);
    GetWindowTextW(wnd, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// The items of a list or drop-down that keeps their texts (an owner-drawn
// one without strings keeps only numbers).
void recordItems(HWND list, bool combo, LONG_PTR style)
{
    const LONG_PTR ownerDrawn = combo ? (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)
                                      : (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
    if ((style & ownerDrawn) && !(style & (combo ? CBS_HASSTRINGS : LBS_HASSTRINGS)))
        return;
    const LRESULT count = SendMessageW(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count && i < 500; ++i) {
        const LRESULT length = SendMessageW(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
        if (length <= 0)
            continue;
        std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
        SendMessageW(list, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        gwshown_record_w("dialog", text.data());
    }
}

// What one walk over a window's items records.
enum ChildWalk : LPARAM { kDialogItems, kBoxTexts, kBoxButtons };

// A text item of a dialog (kDialogItems: its statics, buttons and read-only
// edits, a dialog's lines of messages, and its lists' and drop-downs'
// items), or of a message box: its statics or its buttons, so that the text
// comes before the buttons whatever order the system made them in.
BOOL CALLBACK recordChild(HWND child, LPARAM lp)
{
    wchar_t cls[16] = L"";
    GetClassNameW(child, cls, 16);
    // The window is not shown yet when it is activated: its items' own style tells.
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    const bool box = lp != kDialogItems;
    const bool text =
        _wcsicmp(cls, L"Static") == 0 || (!box && _wcsicmp(cls, L"Edit") == 0 && (style & ES_READONLY));
    if (!(style & WS_VISIBLE))
        return TRUE;
    if (_wcsicmp(cls, L"Button") == 0 && lp != kBoxTexts)
        gwshown_record_w(box ? "button" : "dialog", windowText(child).c_str());
    else if (text && lp != kBoxButtons)
        gwshown_record_w(box ? "box" : "dialog", windowText(child).c_str());
    else if (!box && (_wcsicmp(cls, L"ListBox") == 0 || _wcsicmp(cls, L"ComboBox") == 0))
        recordItems(child, _wcsicmp(cls, L"ComboBox") == 0, style);
    return TRUE;
}

// A pop-up's items, and those of its sub-menus.
void recordMenu(HMENU menu, int depth)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count && depth < 8; ++i) {
        wchar_t text[256] = L"";
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        gwshown_record_w("menu", text);
        if (HMENU sub = GetSubMenu(menu, i))
            recordMenu(sub, depth + 1);
    }
}

// A dialog of a system library (the file dialogs), which speaks the
// system's language, not the program's.
bool isSystemDialog(HWND wnd)
{
    const HMODULE owner = reinterpret_cast<HMODULE>(GetWindowLongPtrW(wnd, GWLP_HINSTANCE));
    wchar_t module[MAX_PATH] = L"", system[MAX_PATH] = L"";
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    return owner && n > 0 && GetModuleFileNameW(owner, module, MAX_PATH) > 0 && _wcsnicmp(module, system, n) == 0;
}

void recordDialog(HWND wnd, bool box)
{
    gwshown_record_w(box ? "caption" : "dialog", windowText(wnd).c_str());
    EnumChildWindows(wnd, recordChild, box ? kBoxTexts : kDialogItems);
    if (box)
        EnumChildWindows(wnd, recordChild, kBoxButtons);
}

LRESULT CALLBACK boxHook(int code, WPARAM wp, LPARAM lp)
{
    // The buttons are named by the language's hook before the box comes.
    HWND wnd = reinterpret_cast<HWND>(wp);
    wchar_t cls[16] = L"";
    const bool dialog = code == HCBT_ACTIVATE && GetClassNameW(wnd, cls, 16) && std::wcscmp(cls, L"#32770") == 0;
    const bool box = dialog && gwmsgbox_is_system_box(wnd) != 0;
    if (dialog && (box || !isSystemDialog(wnd))) {
        const auto starting = g_starting.find(wnd);
        if (starting != g_starting.end())
            starting->second = true;
        else
            recordDialog(wnd, box);
    }
    return CallNextHookEx(g_boxhook, code, wp, lp);
}

LRESULT CALLBACK startHook(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lp)->message == WM_INITDIALOG)
        g_starting[reinterpret_cast<const CWPSTRUCT*>(lp)->hwnd] = false;
    return CallNextHookEx(g_starthook, code, wp, lp);
}

// After the owner's handling, which may fill or grey a menu's items, and
// after a dialog's start, which sets its texts.
LRESULT CALLBACK menuHook(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION) {
        const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
        if (m->message == WM_INITMENUPOPUP || m->message == WM_INITMENU)
            recordMenu(reinterpret_cast<HMENU>(m->wParam), 0);
        const auto starting = m->message == WM_INITDIALOG ? g_starting.find(m->hwnd) : g_starting.end();
        if (starting != g_starting.end()) {
            const bool activated = starting->second;
            g_starting.erase(starting);
            if (activated)
                recordDialog(m->hwnd, gwmsgbox_is_system_box(m->hwnd) != 0);
        }
    }
    return CallNextHookEx(g_menuhook, code, wp, lp);
}

} // namespace

int gwshown_on(void)
{
    return shownFile().empty() ? 0 : 1;
}

void gwshown_record(const char* kind, const char* text)
{
    if (!text || !gwshown_on())
        return;
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return;
    std::vector<wchar_t> wide(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    gwshown_record_w(kind, wide.data());
}

void gwshown_record_w(const char* kind, const wchar_t* text)
{
    const std::wstring file = shownFile();
    if (file.empty() || !kind || !text || !*text)
        return;
    const std::string line = std::string(kind) + "\t" + utf8(oneLine(text)) + "\n";
    if (FILE* f = _wfopen(file.c_str(), L"ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
}

void gwshown_watch_thread(void)
{
    if (!gwshown_on())
        return;
    if (!g_boxhook)
        g_boxhook = SetWindowsHookExW(WH_CBT, boxHook, nullptr, GetCurrentThreadId());
    if (!g_menuhook)
        g_menuhook = SetWindowsHookExW(WH_CALLWNDPROCRET, menuHook, nullptr, GetCurrentThreadId());
    if (!g_starthook)
        g_starthook = SetWindowsHookExW(WH_CALLWNDPROC, startHook, nullptr, GetCurrentThreadId());
}

void gwshown_release(void)
{
    for (HHOOK* hook : {&g_boxhook, &g_menuhook, &g_starthook}) {
        if (*hook)
            UnhookWindowsHookEx(*hook);
        *hook = nullptr;
    }
    g_starting.clear();
}
