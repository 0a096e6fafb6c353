/*
 * Runs the shell's small message boxes and forms on dialog templates of the program's resources.
 * Each opener fills a state record and passes its address as the dialog's creation parameter; the
 * dialog procedure takes it up in WM_INITDIALOG. The timed message and the progress message share
 * message_proc, which tells them apart by the modeless flag. The user form writes into the shared
 * settings itself, and its opener then stores them.
 */
#include "app_dialogs.h"

#include <string>

#include "app_settings.h"
#include "gwdlg.h"
#include "language/qlg_texts.h"

namespace app_dialogs_detail {

struct MessageState {
    wchar_t text[APP_MESSAGE_TEXT_SIZE];
    int seconds;
    bool modeless;
    HWND window;
};

// Both records are static because message_proc keeps their address: the progress window lives on
// after app_progress_open has returned. One record each means one message of each kind at a time.
MessageState g_message = {};
MessageState g_progress = {};

const UINT_PTR kTimer = 100;

void center_at(HWND dlg, POINT at)
{
    gwwnd_center_at(dlg, at);
}

void center_over(HWND dlg, HWND owner)
{
    RECT o;
    if (owner)
        GetWindowRect(owner, &o);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &o, 0);
    center_at(dlg, POINT{(o.left + o.right) / 2, (o.top + o.bottom) / 2});
}

INT_PTR CALLBACK message_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        MessageState* state = reinterpret_cast<MessageState*>(lp);
        // Stored with the window so that later messages, which do not carry the creation
        // parameter, can reach the state.
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        SetDlgItemTextW(dlg, 100, state->text);
        if (state->modeless) {
            center_over(dlg, GetWindow(dlg, GW_OWNER));
            SetWindowTextW(dlg, app_settings().wtitle);
        } else {
            POINT at;
            GetCursorPos(&at);
            center_at(dlg, at);
        }
        // The timer closes the dialog by itself; 300 seconds become 300000 milliseconds.
        SetTimer(dlg, kTimer, static_cast<UINT>(state->seconds) * 1000u, nullptr);
        return TRUE;
    }
    case WM_TIMER:
    case WM_COMMAND: {
        if (msg == WM_TIMER && wp != kTimer)
            break;
        if (msg == WM_COMMAND && LOWORD(wp) != IDOK && LOWORD(wp) != IDCANCEL)
            break;
        MessageState* state = reinterpret_cast<MessageState*>(GetWindowLongPtrW(dlg, DWLP_USER));
        KillTimer(dlg, kTimer);
        // A modeless dialog must be ended with DestroyWindow, a modal one with EndDialog. The
        // handle is cleared first so that app_progress_close cannot meet a window that is already
        // gone.
        if (state && state->modeless) {
            state->window = nullptr;
            DestroyWindow(dlg);
        } else {
            // Running out of time counts as OK, so the caller cannot tell it from the button.
            EndDialog(dlg, msg == WM_TIMER ? IDOK : LOWORD(wp));
        }
        return TRUE;
    }
    default:
        break;
    }
    return FALSE;
}

struct UserState {
    // Set while the procedure fills the edit fields itself, as setting their text also sends
    // EN_CHANGE.
    bool filling;
};

INT_PTR CALLBACK user_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    app_settingstype& s = app_settings();
    UserState* state = reinterpret_cast<UserState*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<UserState*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        state->filling = true;
        app_dlg_caption(dlg, 2442, "User information");
        app_dlg_item_text(dlg, 161, 2444, "Person:");
        app_dlg_item_text(dlg, 162, 2446, "Company:");
        app_dlg_item_text(dlg, 1, 2001, "OK");
        app_dlg_item_text(dlg, 2, 2002, "Cancel");
        SendDlgItemMessageW(dlg, 101, EM_LIMITTEXT, 40, 0);
        SendDlgItemMessageW(dlg, 102, EM_LIMITTEXT, 40, 0);
        SetDlgItemTextA(dlg, 101, s.person);
        SetDlgItemTextA(dlg, 102, s.company);
        // OK is enabled only by the first edit of the user, not by the filling above.
        EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
        state->filling = false;
        return TRUE;
    }
    case WM_COMMAND:
        if ((LOWORD(wp) == 101 || LOWORD(wp) == 102) && HIWORD(wp) == EN_CHANGE) {
            if (state && !state->filling)
                EnableWindow(GetDlgItem(dlg, IDOK), TRUE);
            return TRUE;
        }
        if (LOWORD(wp) == IDOK) {
            for (auto field : {std::make_pair(101, s.person), std::make_pair(102, s.company)}) {
                char text[41] = "";
                GetDlgItemTextA(dlg, field.first, text, sizeof text);
                std::string t = text;
                // Trailing blanks are dropped, so "Smith  " is stored as "Smith" and a field of
                // blanks only becomes empty.
                while (!t.empty() && t.back() == ' ')
                    t.pop_back();
                // The settings change here, before the dialog ends; Cancel leaves them as they
                // were.
                app_copy_text(field.second, APP_PERSON_SIZE, t.c_str());
            }
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

struct AboutState {
    char version[41];
    char updated[21];
};

INT_PTR CALLBACK about_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    const app_settingstype& s = app_settings();
    switch (msg) {
    case WM_INITDIALOG: {
        const AboutState* about = reinterpret_cast<const AboutState*>(lp);
        center_over(dlg, GetWindow(dlg, GW_OWNER));
        char text[200];
        qlg_copy_def(text, 2502, sizeof text, "About");
        SetWindowTextA(dlg, (std::string(text) + " " + s.title).c_str());
        qlg_copy_def(text, 2504, sizeof text, "Version");
        SetDlgItemTextA(dlg, 141, (std::string(text) + " 2020.12.b").c_str());
        app_dlg_item_text(dlg, 162, 2506, "User:");
        app_dlg_item_text(dlg, 163, 2508, "Last update date:");
        app_dlg_item_text(dlg, 1, 2001, "OK");
        SetDlgItemTextA(dlg, 143, s.person);
        SetDlgItemTextA(dlg, 144, s.company);
        SetDlgItemTextA(dlg, 145, about->updated);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, LOWORD(wp));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace app_dialogs_detail

void app_dlg_caption(HWND dlg, int text, const char* defaultText)
{
    wchar_t caption[200];
    qlg_copy_wsz_def(caption, text, sizeof caption, defaultText);
    SetWindowTextW(dlg, (std::wstring(app_settings().wtitle) + L" - " + caption).c_str());
}

void app_dlg_item_text(HWND dlg, int id, int text, const char* defaultText)
{
    wchar_t wide[200];
    qlg_copy_wsz_def(wide, text, 200, defaultText);
    SetDlgItemTextW(dlg, id, wide);
}

// Finds how many characters fit before the terminator, then steps back one if the cut would part a
// surrogate pair: with size 5, three letters and a pair give n = 4, then 3. A null text gives an
// empty string, and with a size of 0 or less nothing is written.
void app_copy_wide_cut(wchar_t* out, int size, const wchar_t* text)
{
    if (!out || size <= 0)
        return;
    int n = 0;
    if (text) {
        while (n < size - 1 && text[n] != L'\0')
            ++n;
        // A high surrogate at the cut would lose its partner.
        if (n > 0 && text[n] != L'\0' && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
            --n;
        wmemcpy(out, text, n);
    }
    out[n] = L'\0';
}

int app_read_version_file(const char* path, char* version, char* updateDate)
{
    // Tested apart from the opening below because a missing file is no error here, while one that
    // exists and cannot be opened is.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        app_copy_text(version, 41, "0000.00.00");
        app_copy_text(updateDate, 21, "00.00.0000");
        return 0;
    }
    // The handle is only a probe: GetPrivateProfileStringA opens the file by its path and, when
    // that fails, just returns the default, which would hide the cause.
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    CloseHandle(h);
    GetPrivateProfileStringA("VERSION", "currentVersion", "", version, 41, path);
    GetPrivateProfileStringA("VERSION", "updateDate", "", updateDate, 21, path);
    // A file without either value is damaged, not merely old.
    return version[0] == '\0' && updateDate[0] == '\0' ? -1 : 0;
}

void app_about(HWND owner)
{
    app_dialogs_detail::AboutState about = {};
    const std::string file = std::string(app_settings().programfolder) + "\\version.dat";
    // A missing file already brings this date with the result 0; here the damaged or unreadable
    // one gets the same.
    if (app_read_version_file(file.c_str(), about.version, about.updated) != 0)
        app_copy_text(about.updated, sizeof about.updated, "00.00.0000");
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100), owner, app_dialogs_detail::about_proc,
                    reinterpret_cast<LPARAM>(&about));
}

int app_user_info_dialog(HWND owner)
{
    app_dialogs_detail::UserState state = {};
    if (DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(109), owner, app_dialogs_detail::user_proc,
                        reinterpret_cast<LPARAM>(&state)) != IDOK)
        return 0;
    // user_proc has already put the new names into the settings; only storing them remains.
    app_write_user_profile();
    return 1;
}

int app_message_timed(HWND owner, const char* text, int seconds)
{
    wchar_t wide[1024];
    MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, wide, 1024);
    // Closes the buffer for a text too long for it, which comes without a terminator.
    wide[1023] = L'\0';
    return app_message_timed_w(owner, wide, seconds);
}

int app_message_timed_w(HWND owner, const wchar_t* text, int seconds)
{
    app_dialogs_detail::MessageState& state = app_dialogs_detail::g_message;
    app_copy_wide_cut(state.text, APP_MESSAGE_TEXT_SIZE, text);
    state.seconds = seconds;
    state.modeless = false;
    return static_cast<int>(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(111), owner,
                                            app_dialogs_detail::message_proc, reinterpret_cast<LPARAM>(&state)));
}

void app_progress_open(HWND owner, const wchar_t* text)
{
    app_dialogs_detail::MessageState& state = app_dialogs_detail::g_progress;
    // The old window must go before its record is filled again, since both use g_progress.
    app_progress_close();
    app_copy_wide_cut(state.text, APP_MESSAGE_TEXT_SIZE, text);
    state.seconds = 300;
    state.modeless = true;
    state.window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(114), owner,
                                      app_dialogs_detail::message_proc, reinterpret_cast<LPARAM>(&state));
    if (state.window) {
        ShowWindow(state.window, SW_SHOW);
        // Paints the text at once, as a caller such as app_check_connection goes straight on to
        // its network calls.
        UpdateWindow(state.window);
    }
}

void app_progress_close()
{
    app_dialogs_detail::MessageState& state = app_dialogs_detail::g_progress;
    // The window may have been destroyed with its owner, which leaves a stale handle here. Closing
    // twice or without a window does nothing.
    if (state.window && IsWindow(state.window))
        DestroyWindow(state.window);
    state.window = nullptr;
}

HWND app_progress_window()
{
    return app_dialogs_detail::g_progress.window;
}
