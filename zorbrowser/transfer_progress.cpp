// The transfer's box: a dialog made in memory, so the control needs no
// resources of its own.
#include "transfer_progress.h"

#include <stdint.h>

#include <vector>

#include "language_texts.h"

namespace zorbrowser_web {

namespace {

HWND g_owner = nullptr;

constexpr int kTextId = 100;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 100;

// A dialog template in memory: its words, each item on a DWORD boundary.
class DialogTemplate {
public:
    void header(DWORD style, WORD items, short cx, short cy, const wchar_t* title)
    {
        dword(style);
        dword(0);
        words_.push_back(items);
        for (short v : {short(0), short(0), cx, cy})
            words_.push_back(static_cast<WORD>(v));
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the dialog class
        text(title);
        words_.push_back(9);  // DS_SETFONT: points and face
        text(L"MS Shell Dlg");
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const wchar_t* title)
    {
        if (words_.size() % 2)
            words_.push_back(0);
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (short v : {x, y, cx, cy})
            words_.push_back(static_cast<WORD>(v));
        words_.push_back(id);
        words_.push_back(0xFFFF);
        words_.push_back(classAtom);
        text(title);
        words_.push_back(0);  // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void dword(DWORD v)
    {
        words_.push_back(LOWORD(v));
        words_.push_back(HIWORD(v));
    }
    void text(const wchar_t* s)
    {
        for (; *s; ++s)
            words_.push_back(static_cast<WORD>(*s));
        words_.push_back(0);
    }
    std::vector<WORD> words_;
};

struct Waiting {
    HANDLE thread;
    const std::wstring* address;
    TransferProgress* progress;
};

void show_progress(HWND dialog, const Waiting& w)
{
    namespace t = zorbrowser_texts;
    const std::wstring text = t::text(t::kTransferLoading, L"Loading from the web:") + L"\r\n" + *w.address +
                              L"\r\n\r\n" + std::to_wstring(w.progress->received.load() / 1024) + L" " +
                              t::text(t::kTransferReceived, L"KB received");
    SetDlgItemTextW(dialog, kTextId, text.c_str());
}

INT_PTR CALLBACK progress_proc(HWND dialog, UINT message, WPARAM wp, LPARAM lp)
{
    Waiting* w = reinterpret_cast<Waiting*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        show_progress(dialog, *reinterpret_cast<Waiting*>(lp));
        SetTimer(dialog, kPollTimer, kPollMs, nullptr);
        return TRUE;
    case WM_TIMER:
        if (w && wp == kPollTimer) {
            if (WaitForSingleObject(w->thread, 0) == WAIT_OBJECT_0)
                EndDialog(dialog, IDOK);
            else
                show_progress(dialog, *w);
        }
        return TRUE;
    case WM_COMMAND:
        if (w && LOWORD(wp) == IDCANCEL) {
            w->progress->cancelled = true;
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    case WM_DESTROY:
        KillTimer(dialog, kPollTimer);
        return FALSE;
    }
    return FALSE;
}

} // namespace

TransferOwner::TransferOwner(HWND owner) : previous_(g_owner)
{
    g_owner = owner;
}

TransferOwner::~TransferOwner()
{
    g_owner = previous_;
}

bool waitForTransfer(HANDLE thread, const std::wstring& address, TransferProgress& progress)
{
    if (WaitForSingleObject(thread, kQuietWaitMs) == WAIT_OBJECT_0)
        return true;
    namespace t = zorbrowser_texts;
    DialogTemplate dialog;
    dialog.header(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_VISIBLE, 2, 240, 86,
                  L"Zorbrowser");
    dialog.item(SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 8, 8, 224, 48, kTextId, 0x0082, L"");
    const std::wstring cancel = t::text(t::kTransferCancel, L"Cancel");
    dialog.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 95, 62, 50, 14, IDCANCEL, 0x0080, cancel.c_str());
    Waiting waiting = {thread, &address, &progress};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(),
                                                   g_owner && IsWindow(g_owner) ? g_owner : nullptr, progress_proc,
                                                   reinterpret_cast<LPARAM>(&waiting));
    if (result == IDCANCEL)
        return false;
    // Without a box (none could be made) the wait goes on to the end.
    if (result != IDOK)
        WaitForSingleObject(thread, INFINITE);
    return true;
}

} // namespace zorbrowser_web
