// Answers modal boxes of the test's thread: a thread-local CBT hook notes
// each new dialog window, and a thread timer, which fires only once the
// dialog's modal loop runs, reads the dialog and posts the chosen button.
#include "modal_ui_harness.h"

#include <algorithm>

namespace tavtest {
namespace {

// The hook and timer callbacks are static and get no pointer to their harness, so they find it
// here. Each thread has its own slot, as the hook too is confined to one thread.
thread_local ModalUiHarness* activeHarness = nullptr;

std::wstring windowText(HWND wnd)
{
    const int n = GetWindowTextLengthW(wnd);
    // The extra character takes the terminating null that GetWindowTextW writes. The second resize
    // cuts the string to the characters really copied, so a failed call (0) gives an empty text.
    std::wstring text(static_cast<size_t>(std::max(n, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(wnd, text.data(), n + 1)));
    return text;
}

std::wstring className(HWND wnd)
{
    wchar_t name[64] = {};
    GetClassNameW(wnd, name, 64);
    return name;
}

// Message-box flags that the set of buttons stands for.
UINT buttonFlags(const std::vector<int>& ids)
{
    auto has = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // The order matters because the sets overlap: Abort/Retry/Ignore also holds Retry, so IDABORT
    // is asked before IDRETRY. Example: {IDRETRY, IDCANCEL} passes the first two tests and gives
    // MB_RETRYCANCEL, not MB_OKCANCEL.
    if (has(IDYES) && has(IDNO))
        return has(IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
    if (has(IDABORT))
        return MB_ABORTRETRYIGNORE;
    if (has(IDRETRY))
        return MB_RETRYCANCEL;
    return has(IDCANCEL) ? MB_OKCANCEL : MB_OK;
}

// Icon flag of a static icon control, by the platform's shared icons.
UINT iconFlag(HWND control)
{
    const HICON icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    if (!icon)
        return 0;
    const struct {
        LPCWSTR id;
        UINT flag;
    } icons[] = {{IDI_QUESTION, MB_ICONQUESTION},
                 {IDI_INFORMATION, MB_ICONINFORMATION},
                 {IDI_WARNING, MB_ICONWARNING},
                 {IDI_ERROR, MB_ICONERROR}};
    // LoadIconW with a null instance returns shared handles, so comparing handles identifies the
    // icon and nothing has to be destroyed. An icon of the program's own matches none and gives 0.
    for (const auto& i : icons)
        if (LoadIconW(nullptr, i.id) == icon)
            return i.flag;
    return 0;
}

} // namespace

ModalUiHarness::ModalUiHarness(std::vector<int> answers) : answers_(std::move(answers))
{
    activeHarness = this;
    hook_ = SetWindowsHookExW(WH_CBT, cbtHook, nullptr, GetCurrentThreadId());
}

ModalUiHarness::~ModalUiHarness()
{
    if (hook_)
        UnhookWindowsHookEx(hook_);
    // Ticks not yet fired are cancelled. One already in the queue may still arrive, which is why
    // answerTimer checks activeHarness and pending_ before it does anything.
    for (const auto& p : pending_)
        KillTimer(nullptr, p.first);
    if (activeHarness == this)
        activeHarness = nullptr;
}

LRESULT CALLBACK ModalUiHarness::cbtHook(int code, WPARAM wp, LPARAM lp)
{
    ModalUiHarness* self = activeHarness;
    if (self && code == HCBT_CREATEWND) {
        HWND wnd = reinterpret_cast<HWND>(wp);
        const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs;
        // At this point the window has no controls yet, so only its handle is noted and the
        // reading is left to answerTimer. Dialogs created as children, such as pages, are passed
        // over.
        if (!(cs->style & WS_CHILD) && className(wnd) == L"#32770") {
            // With no window given, SetTimer chooses the id itself; that id is the key by which
            // answerTimer finds the dialog in pending_.
            if (const UINT_PTR id = SetTimer(nullptr, 0, 20, answerTimer))
                self->pending_.emplace_back(id, wnd);
        }
    }
    // The result must be passed on: a nonzero return from HCBT_CREATEWND would stop the window
    // from being created.
    return CallNextHookEx(self ? self->hook_ : nullptr, code, wp, lp);
}

void CALLBACK ModalUiHarness::answerTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer repeats until killed, so each is used for one tick; a dialog that needs longer gets
    // a new timer with a new id.
    KillTimer(nullptr, id);
    ModalUiHarness* self = activeHarness;
    if (!self)
        return;
    auto it = std::find_if(self->pending_.begin(), self->pending_.end(),
                           [id](const std::pair<UINT_PTR, HWND>& p) { return p.first == id; });
    if (it == self->pending_.end())
        return;
    HWND dialog = it->second;
    // Erased before answer() runs, because an on-show function that opens another dialog adds to
    // pending_ and could invalidate the iterator.
    self->pending_.erase(it);
    if (!IsWindow(dialog))
        return;
    // A modal dialog shows itself once its loop first idles, which a busy
    // machine may delay past the first tick: answer what the user would see.
    if (!IsWindowVisible(dialog)) {
        if (const UINT_PTR again = SetTimer(nullptr, 0, 20, answerTimer))
            self->pending_.emplace_back(again, dialog);
        return;
    }
    self->answer(dialog);
}

void ModalUiHarness::answer(HWND dialog)
{
    ModalSeen seen;
    seen.caption = windowText(dialog);
    seen.style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
    seen.owner = GetWindow(dialog, GW_OWNER);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring cls = className(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (_wcsicmp(cls.c_str(), L"Button") == 0) {
            // The button kind is a number in the low style bits, not a set of flags, so it is
            // masked out and compared whole. Check boxes, radio buttons and group boxes drop out
            // here.
            const LONG kind = style & BS_TYPEMASK;
            if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
                seen.buttonIds.push_back(GetDlgCtrlID(child));
                seen.buttonTexts.push_back(windowText(child));
            }
        } else if (_wcsicmp(cls.c_str(), L"Static") == 0) {
            if ((style & SS_TYPEMASK) == SS_ICON) {
                seen.flags |= iconFlag(child);
            } else {
                const std::wstring text = windowText(child);
                if (!text.empty())
                    seen.text += (seen.text.empty() ? L"" : L"\n") + text;
            }
        }
    }
    seen.flags |= buttonFlags(seen.buttonIds);
    // The record is complete but not yet in seen_, and the answer is not yet taken. A dialog
    // opened and answered within this call therefore uses the next answer and is recorded first.
    if (onShow_)
        onShow_(dialog);

    int wanted = IDCANCEL;
    if (!answers_.empty()) {
        wanted = answers_.front();
        answers_.erase(answers_.begin());
    }
    if (wanted == kWatchOnly) {
        // The watch-only entry is used up like any other answer, and pressed stays 0.
        seen_.push_back(std::move(seen));
        return;
    }
    auto has = [&](int id) { return std::find(seen.buttonIds.begin(), seen.buttonIds.end(), id) != seen.buttonIds.end(); };
    // Example: IDOK wanted from a box with Yes and No presses IDYES, the first button; with Yes,
    // No and Cancel it presses IDCANCEL. A dialog without push buttons is sent IDCANCEL as well.
    if (!has(wanted))
        wanted = has(IDCANCEL) || seen.buttonIds.empty() ? IDCANCEL : seen.buttonIds.front();
    seen.pressed = wanted;
    seen_.push_back(std::move(seen));
    // Posted rather than sent, so this timer callback returns first and the dialog's own loop
    // handles the click. The record is stored before that, so the test finds it once the modal
    // call returns.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(wanted, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, wanted)));
}

} // namespace tavtest
