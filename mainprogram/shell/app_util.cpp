/*
 * Gathers small Windows helpers for the shell: message boxes and popup menus with language texts,
 * fonts, clipboard, file probes, and the opening of help files and web addresses. Texts are looked
 * up by number and fall back to a default given by the caller. Message boxes pass through one
 * routine that sets the title and restores the focus, and the opening of documents passes through
 * one replaceable function pointer. Most helpers are independent of each other and report failure
 * by return value.
 */
#include "app_util.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app_settings.h"
#include "gwclip.h"
#include "language/qlg_texts.h"

namespace app_util_detail {

app_shell_execute_fn g_shellexec = nullptr;

INT_PTR system_shell_execute(HWND owner, const char* verb, const char* file, const char* params)
{
    return reinterpret_cast<INT_PTR>(ShellExecuteA(owner, verb, file, params, nullptr, SW_SHOWNORMAL));
}

bool folder_exists(const char* folder)
{
    const DWORD a = GetFileAttributesA(folder);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The text must be longer than the tail, so a bare ".chm" without a name before it does not match.
bool ends_with_nocase(const std::string& text, const char* tail)
{
    const size_t n = strlen(tail);
    return text.size() > n && _stricmp(text.c_str() + text.size() - n, tail) == 0;
}

// The character set of a code-page name of the language database.
BYTE charset_of(const char* name)
{
    static const struct {
        const char* name;
        BYTE charset;
    } table[] = {
        {"ANSI", ANSI_CHARSET},         {"BALTIC", BALTIC_CHARSET},   {"CHINESEBIG5", CHINESEBIG5_CHARSET},
        {"EASTEUROPE", EASTEUROPE_CHARSET}, {"GB2312", GB2312_CHARSET}, {"GREEK", GREEK_CHARSET},
        {"HANGUL", HANGUL_CHARSET},     {"RUSSIAN", RUSSIAN_CHARSET}, {"SHIFTJIS", SHIFTJIS_CHARSET},
        {"TURKISH", TURKISH_CHARSET},   {"HEBREW", HEBREW_CHARSET},   {"ARABIC", ARABIC_CHARSET},
        {"THAI", THAI_CHARSET},
    };
    // A null or unlisted name falls through to DEFAULT_CHARSET.
    for (const auto& e : table)
        if (name && _stricmp(name, e.name) == 0)
            return e.charset;
    return DEFAULT_CHARSET;
}

// For a submenu, item carries the submenu's handle instead of a command number, as AppendMenu
// expects with MF_POPUP.
void popup_append(HMENU menu, int text, UINT_PTR item, UINT kind, int enabled, const char* defaultText)
{
    wchar_t wide[200] = L"";
    if (text != 0)
        qlg_copy_wsz(wide, text, 200);
    const UINT flags = kind | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED);
    // Language texts are wide and defaults are ANSI, so each goes to the matching AppendMenu
    // variant.
    if (wide[0] != L'\0')
        AppendMenuW(menu, flags, item, wide);
    else
        AppendMenuA(menu, flags, item, defaultText ? defaultText : "");
}

// Language text `text`, or the default when the text is missing or 0. A
// default is shown whole: it may end in a long file name.
std::wstring box_text(int text, const char* defaultText)
{
    wchar_t language[400] = L"";
    if (text != 0)
        qlg_copy_wsz(language, text, 400);
    std::wstring wide = language;
    if (wide.empty()) {
        const char* given = defaultText ? defaultText : "";
        const int n = MultiByteToWideChar(CP_ACP, 0, given, -1, nullptr, 0);
        // The count includes the terminator, so 1 means an empty default. For "abc" n is 4: the
        // string grows to 4 for the conversion and shrinks to 3 so that no null character stays
        // inside it.
        if (n > 1) {
            wide.resize(static_cast<size_t>(n));
            MultiByteToWideChar(CP_ACP, 0, given, -1, &wide[0], n);
            wide.resize(static_cast<size_t>(n - 1));
        }
    }
    return wide;
}

int show_box(HWND owner, const wchar_t* text, UINT kind)
{
    HWND focus = GetFocus();
    // Without an owner no window would be disabled by the box; MB_TASKMODAL blocks the thread's
    // top-level windows instead.
    const UINT flags = kind | (owner ? 0 : MB_TASKMODAL);
    const int result = MessageBoxW(owner, text, app_settings().wtitle, flags);
    if (focus)
        SetFocus(focus);
    return result;
}

} // namespace app_util_detail

int app_msgbox(HWND owner, int text, const char* defaultText)
{
    return app_msgbox_kind(owner, text, defaultText, MB_OK | MB_ICONINFORMATION);
}

int app_msgbox_kind(HWND owner, int text, const char* defaultText, UINT kind)
{
    return app_util_detail::show_box(owner, app_util_detail::box_text(text, defaultText).c_str(), kind);
}

int app_msgbox_named(HWND owner, int text, const char* defaultText, const char* name)
{
    const std::wstring shown = app_util_detail::box_text(text, defaultText) + L"\r\n" +
                               app_util_detail::box_text(0, name);
    return app_util_detail::show_box(owner, shown.c_str(), MB_OK | MB_ICONINFORMATION);
}

void app_system_error_text(DWORD error, char* out, int size)
{
    if (size <= 0)
        return;
    out[0] = '\0';
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, out,
                                   static_cast<DWORD>(size), nullptr);
    // Zero means no system text for this code or one that does not fit in out; the number is shown
    // instead.
    if (n == 0) {
        std::snprintf(out, static_cast<size_t>(size), "Error %lu", static_cast<unsigned long>(error));
        return;
    }
    // System messages usually end in a line break, which would disturb a text they are inserted
    // into.
    for (size_t end = std::strlen(out); end > 0 && (out[end - 1] == '\r' || out[end - 1] == '\n' || out[end - 1] == ' ');)
        out[--end] = '\0';
}

bool app_is_admin_user(DWORD* error)
{
    if (error)
        *error = 0;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &admins)) {
        if (error)
            *error = GetLastError();
        return false;
    }
    BOOL member = FALSE;
    // A null token means the calling thread's own rights. Under UAC an administrator running
    // without elevation therefore gets false, with error left at 0; a failed query also gives
    // false but sets error.
    if (!CheckTokenMembership(nullptr, admins, &member)) {
        if (error)
            *error = GetLastError();
        member = FALSE;
    }
    FreeSid(admins);
    return member != FALSE;
}

void app_popup_add(HMENU menu, int text, UINT command, int enabled, const char* defaultText)
{
    app_util_detail::popup_append(menu, text, command, MF_STRING, enabled, defaultText);
}

void app_popup_add_submenu(HMENU menu, int text, HMENU submenu, int enabled, const char* defaultText)
{
    app_util_detail::popup_append(menu, text, reinterpret_cast<UINT_PTR>(submenu), MF_STRING | MF_POPUP, enabled,
                                  defaultText);
}

int app_popup_track(HWND owner, HMENU menu)
{
    if (!menu)
        return 0;
    POINT at = {};
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the chosen command rather than post it to the owner; 0
    // means nothing was chosen, so no item should use command 0.
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
    // Destroys attached submenus as well, so the caller must not use or destroy the menu handles
    // afterwards.
    DestroyMenu(menu);
    return chosen;
}

HFONT app_select_pixelfont(HDC dc, int height, int weight, const char* face)
{
    // A negative height asks for the character height without internal leading, in the units of
    // the device context. The caller owns the returned font and must select it out of dc before
    // deleting it.
    HFONT font = CreateFontA(-height, 0, 0, 0, weight, 0, 0, 0, app_util_detail::charset_of(app_settings().fontcodepage),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    if (font && dc)
        SelectObject(dc, font);
    return font;
}

int app_clip_put_text(HWND owner, const char* text)
{
    const size_t length = text ? strlen(text) : 0;
    // Clipboard memory has to be a movable global block. The extra byte holds the terminator, so a
    // null text becomes an empty string.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    if (!block)
        return -1;
    char* data = static_cast<char*>(GlobalLock(block));
    if (!data) {
        GlobalFree(block);
        return -1;
    }
    memcpy(data, text ? text : "", length + 1);
    GlobalUnlock(block);
    return gwclip_put_block(owner, block) == 0 ? 0 : -1;
}

void app_destroy_item(HWND dialog, int control)
{
    if (HWND item = GetDlgItem(dialog, control))
        DestroyWindow(item);
}

// Finds out by really creating a file, since folder attributes say nothing about access rights.
// Returns 0 when writable, -1 when not, and -2 when the folder does not exist, so callers can tell
// the last two apart.
int app_folder_writable(const char* folder)
{
    if (!folder || !app_util_detail::folder_exists(folder))
        return -2;
    std::string probe = folder;
    if (!probe.empty() && probe.back() != '\\' && probe.back() != '/')
        probe += '\\';
    probe += "is_folder_writable.tmp";
    // Clears a probe left over from an interrupted run.
    DeleteFileA(probe.c_str());
    HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    CloseHandle(h);
    DeleteFileA(probe.c_str());
    return 0;
}

int app_delete_if_exists(const char* file)
{
    // A missing file already is the wanted state and counts as success.
    if (GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES)
        return 0;
    return DeleteFileA(file) ? 0 : -1;
}

// Replaces the first occurrence only. Returns 0 when done, 1 when there is nothing to replace, and
// -1 when the result would not fit; in the last two cases text stays as it was.
int app_str_replace(char* text, int32_t size, const char* pattern, const char* replacement)
{
    if (!text || !pattern || pattern[0] == '\0')
        return 1;
    char* at = strstr(text, pattern);
    if (!at)
        return 1;
    const size_t patternLength = strlen(pattern);
    const size_t replacementLength = replacement ? strlen(replacement) : 0;
    // Replacing "%1" by "xyz" in "a%1b" gives 4 - 2 + 3 = 5 characters, so size must be at least
    // 6.
    const size_t length = strlen(text) - patternLength + replacementLength;
    if (size <= 0 || length + 1 > static_cast<size_t>(size))
        return -1;
    // The tail moves first, terminator included, because a longer replacement would overwrite it;
    // memmove is needed as the two ranges can overlap.
    memmove(at + replacementLength, at + patternLength, strlen(at + patternLength) + 1);
    memcpy(at, replacement, replacementLength);
    return 0;
}

int app_open_help(HWND owner)
{
    char name[81] = "";
    qlg_copy(name, 4, sizeof name);
    const std::string file = name;
    if (file.empty())
        return -1;
    if (!app_help_name_acceptable(name)) {
        app_msgbox_named(owner, 1956, "Help file name not accepted:", file.c_str());
        return -1;
    }
    const std::string path = std::string(app_settings().programfolder) + "\\" + file;
    // ShellExecute reports success by a value above 32. When it fails, 1 tells the caller that the
    // file is there but could not be opened, without a message; a missing file is reported to the
    // user and gives -1.
    if (app_shell_execute(owner, "open", path.c_str(), nullptr) > 32)
        return 0;
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return 1;
    app_msgbox_named(owner, 1921, "The help file could not be opened:", path.c_str());
    return -1;
}

bool app_help_name_acceptable(const char* name)
{
    const std::string file = name ? name : "";
    // The name is appended to the program folder, so separators, a drive colon and ".." are
    // refused: "guide.chm" passes, "sub\guide.chm" does not.
    const bool bare = file.find_first_of("\\/:") == std::string::npos && file.find("..") == std::string::npos;
    return bare && (app_util_detail::ends_with_nocase(file, ".chm") || app_util_detail::ends_with_nocase(file, ".pdf") ||
                    app_util_detail::ends_with_nocase(file, ".htm") || app_util_detail::ends_with_nocase(file, ".html"));
}

int app_open_news(HWND owner, const char* target)
{
    const std::string address = target ? target : "";
    if (_strnicmp(address.c_str(), "http://", 7) != 0 && _strnicmp(address.c_str(), "https://", 8) != 0) {
        app_msgbox_named(owner, 1957, "News address not accepted:", address.c_str());
        return -1;
    }
    // The result is not looked at: 0 means that the address was accepted, not that a browser
    // opened.
    app_shell_execute(owner, "open", address.c_str(), nullptr);
    return 0;
}

void app_set_shell_execute(app_shell_execute_fn fn)
{
    app_util_detail::g_shellexec = fn;
}

INT_PTR app_shell_execute(HWND owner, const char* verb, const char* file, const char* params)
{
    // Passing null to app_set_shell_execute brings back the system call.
    if (app_util_detail::g_shellexec)
        return app_util_detail::g_shellexec(owner, verb, file, params);
    return app_util_detail::system_shell_execute(owner, verb, file, params);
}
