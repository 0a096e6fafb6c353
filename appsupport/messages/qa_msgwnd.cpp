/*
 * Runs small message windows from dialog templates, all through one dialog procedure. Each call
 * builds a state with its own copies of the texts and passes it as the creation parameter;
 * WM_INITDIALOG stores it in the window, and later messages read it from there. A modal call keeps
 * ownership and waits for the result, while a modeless window takes the state over and deletes it
 * in WM_NCDESTROY. With seconds above 0, one timer closes the window and another redraws the
 * countdown.
 */
#include "messages/qa_msgwnd.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "env/qa_appenv.h"
#include "gwshown.h"
#include "gwstate.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "messages/qa_msgwnd_ids.h"

namespace qa_msgwnd_detail {

// What one window shows; a modal window's lives on its caller's stack, a
// modeless one's belongs to the window.
struct WindowState {
    std::wstring message;
    std::wstring checkText;
    int seconds = 0;
    int elapsed = 0;
    bool modal = true;
    bool* adopted = nullptr; // set once a modeless window has taken the state over
};

// Null before WM_INITDIALOG has stored the state and again after WM_NCDESTROY has cleared it.
WindowState* state_of(HWND window)
{
    return reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, DWLP_USER));
}

void show_countdown(HWND window, WindowState& state)
{
    char lead[QA_COUNTDOWN_TEXT_SIZE];
    qlg_copy_def(lead, QA_COUNTDOWN_TEXT_NUMBER, QA_COUNTDOWN_TEXT_SIZE, "This window is automatically closing in");
    char line[QA_COUNTDOWN_TEXT_SIZE + 32];
    std::snprintf(line, sizeof line, "%s %d s", lead, state.seconds - state.elapsed);
    SetDlgItemTextA(window, QA_ITEM_COUNTDOWN, line);
    // Counted after drawing, so with 3 seconds the window shows 3 at once, 2 after the first tick
    // and 1 after the second.
    ++state.elapsed;
}

void stop_timers(HWND window)
{
    KillTimer(window, QA_TIMER_CLOSE);
    KillTimer(window, QA_TIMER_COUNTDOWN);
}

// For a modeless window DestroyWindow sends WM_NCDESTROY before it returns, and that deletes the
// state. Callers must not use the state after this call.
void end_window(HWND window, const WindowState& state, INT_PTR result)
{
    if (state.modal)
        EndDialog(window, result);
    else
        DestroyWindow(window);
}

void init_window(HWND window, WindowState& state)
{
    SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    if (state.adopted) {
        *state.adopted = true;
        // The flag is a local variable of the creating function, so the pointer is dropped before
        // that function can return.
        state.adopted = nullptr;
    }
    SetWindowTextA(window, qa_get_apptitle());
    SetDlgItemTextW(window, QA_ITEM_MESSAGE, state.message.c_str());
    qlg_setdlgitemname(window, IDOK, QA_OK_TEXT_NUMBER);
    if (!state.checkText.empty())
        SetDlgItemTextW(window, QA_ITEM_CHECK, state.checkText.c_str());
    if (state.seconds > 0) {
        state.elapsed = 0;
        show_countdown(window, state);
        SetTimer(window, QA_TIMER_CLOSE, static_cast<UINT>(state.seconds) * 1000u, nullptr);
        SetTimer(window, QA_TIMER_COUNTDOWN, 1000, nullptr);
    }
}

INT_PTR CALLBACK window_procedure(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_INITDIALOG) {
        init_window(window, *reinterpret_cast<WindowState*>(lp));
        return TRUE;
    }
    WindowState* state = state_of(window);
    // Dialogs receive messages such as WM_SETFONT before WM_INITDIALOG; these go to the default
    // handling.
    if (!state)
        return FALSE;
    switch (message) {
    case WM_COMMAND: {
        const int item = LOWORD(wp);
        if (item != IDOK && item != IDCANCEL)
            return FALSE;
        if (state->seconds > 0)
            stop_timers(window);
        // The check box is read while the window still exists. 1 stands for ticked and 2 for not
        // ticked, which qa_chkmsgbox turns into 1 and 0.
        end_window(window, *state, IsDlgButtonChecked(window, QA_ITEM_CHECK) == BST_CHECKED ? 1 : 2);
        return TRUE;
    }
    case WM_TIMER:
        if (wp == QA_TIMER_CLOSE) {
            stop_timers(window);
            end_window(window, *state, 1);
        } else if (wp == QA_TIMER_COUNTDOWN) {
            show_countdown(window, *state);
        }
        return TRUE;
    case WM_NCDESTROY:
        // The last message a window gets, so nothing needs the state afterwards. A modal state is
        // left alone because its caller still owns it.
        SetWindowLongPtrW(window, DWLP_USER, 0);
        if (!state->modal)
            delete state;
        return FALSE;
    default:
        return FALSE;
    }
}

// A state holding copies of the texts; null when they cannot be made.
std::unique_ptr<WindowState> make_state(const wchar_t* message, const wchar_t* checkText, int seconds, bool modal)
{
    // Both a failed allocation here and a bad_alloc while copying the texts end as null, so no
    // exception from them reaches the exported functions.
    std::unique_ptr<WindowState> state(new (std::nothrow) WindowState);
    if (!state)
        return nullptr;
    try {
        state->message = message ? message : L"";
        // wcsnlen stops at the limit, so a longer text is cut to 299 characters.
        if (checkText)
            state->checkText.assign(checkText, wcsnlen(checkText, QA_CHECKTEXT_MAX));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    state->seconds = seconds;
    state->modal = modal;
    gwshown_record_w("box", state->message.c_str());
    gwshown_record_w("box", state->checkText.c_str());
    return state;
}

INT_PTR run_modal(int dialog, HWND owner, WindowState& state)
{
    // Returns only once the dialog has ended, so the caller's state outlives the window that
    // points to it.
    return DialogBoxParamW(gwst.instance, MAKEINTRESOURCEW(dialog), owner, window_procedure,
                           reinterpret_cast<LPARAM>(&state));
}

} // namespace qa_msgwnd_detail

int qa_chkmsgbox(HWND owner, const wchar_t* message, const wchar_t* checkText)
{
    const auto state = qa_msgwnd_detail::make_state(message, checkText, 0, true);
    if (!state)
        return -1;
    const INT_PTR result = qa_msgwnd_detail::run_modal(QA_DLG_CHECKMESSAGE, owner, *state);
    if (result == -1)
        return -1;
    return result == 1 ? 1 : 0;
}

int qa_timedmsgbox(HWND owner, const wchar_t* message, int seconds)
{
    const auto state = qa_msgwnd_detail::make_state(message, nullptr, seconds, true);
    if (!state)
        return -1;
    return qa_msgwnd_detail::run_modal(QA_DLG_TIMEDMESSAGE, owner, *state) == -1 ? -1 : 0;
}

HWND qa_modeless_timedmsgbox(HWND owner, const wchar_t* message, int seconds, int tall)
{
    auto state = qa_msgwnd_detail::make_state(message, nullptr, seconds, false);
    if (!state)
        return nullptr;
    bool adopted = false;
    state->adopted = &adopted;
    // Ownership is given up before the window is created, because a window destroyed during
    // creation would already have deleted the state. The local flag, not the state, tells
    // afterwards who has to free it.
    qa_msgwnd_detail::WindowState* handedOver = state.release();
    const HWND window = CreateDialogParamW(
        gwst.instance, MAKEINTRESOURCEW(tall ? QA_DLG_TIMEDMESSAGE_TALL : QA_DLG_TIMEDMESSAGE), owner,
        qa_msgwnd_detail::window_procedure, reinterpret_cast<LPARAM>(handedOver));
    // Once adopted, the window frees the state when it is destroyed.
    if (!adopted)
        delete handedOver;
    // If creation failed after the state was adopted, WM_NCDESTROY has freed it, so nothing is
    // left to release.
    if (!window)
        return nullptr;
    ShowWindow(window, SW_SHOW);
    return window;
}
