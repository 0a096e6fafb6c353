// The wait and its box: a dialog made in memory, so the control needs no
// resources of its own, shown without a modal loop of its own so that it
// stays up over all the transfers of a page.
#include "transfer_progress.h"

#include <stdint.h>

#include <algorithm>
#include <vector>

#include "language_texts.h"

namespace zorbrowser_web {

namespace {

constexpr int kTextId = 100;
constexpr unsigned kPollMs = 100;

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

INT_PTR CALLBACK box_proc(HWND dialog, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL) {
            if (auto* wait = reinterpret_cast<TransferWait*>(GetWindowLongPtrW(dialog, DWLP_USER)))
                wait->cancel();
            EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        }
        return TRUE;
    }
    return FALSE;
}

} // namespace

TransferWait::TransferWait(HWND owner, unsigned ms) : owner_(owner && IsWindow(owner) ? owner : nullptr), ms_(ms) {}

TransferWait::~TransferWait()
{
    if (!box_)
        return;
    // The owner first, so that it is the window activated when the box goes.
    if (ownerEnabled_)
        EnableWindow(owner_, TRUE);
    DestroyWindow(box_);
}

bool TransferWait::over() const
{
    return cancelled_ || (start_ && GetTickCount64() >= deadline_);
}

unsigned long long TransferWait::deadline()
{
    if (!start_) {
        start_ = GetTickCount64();
        deadline_ = start_ + ms_;
    }
    return deadline_;
}

void TransferWait::showBox()
{
    namespace t = zorbrowser_texts;
    DialogTemplate dialog;
    dialog.header(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_VISIBLE, 2, 240, 86,
                  L"Zorbrowser");
    dialog.item(SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 8, 8, 224, 48, kTextId, 0x0082, L"");
    const std::wstring cancel = t::text(t::kTransferCancel, L"Cancel");
    dialog.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 95, 62, 50, 14, IDCANCEL, 0x0080, cancel.c_str());
    box_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner_, box_proc,
                                      reinterpret_cast<LPARAM>(this));
    // While the box shows, the window behind it takes no input, as under a
    // modal box.
    if (box_ && owner_)
        ownerEnabled_ = !EnableWindow(owner_, FALSE);
}

void TransferWait::showProgress(const std::wstring& address, const TransferProgress& progress)
{
    namespace t = zorbrowser_texts;
    const std::wstring text = t::text(t::kTransferLoading, L"Loading from the web:") + L"\r\n" + address +
                              L"\r\n\r\n" + std::to_wstring((done_ + progress.received.load()) / 1024) + L" " +
                              t::text(t::kTransferReceived, L"KB received");
    SetDlgItemTextW(box_, kTextId, text.c_str());
}

bool TransferWait::wait(HANDLE done, const std::wstring& address, TransferProgress& progress,
                        unsigned long long firstByteBy)
{
    deadline();
    unsigned long long shown = 0;
    while (true) {
        const unsigned long long now = GetTickCount64();
        if (cancelled_ || now >= deadline_ || (!progress.answered && now >= firstByteBy)) {
            progress.stop();
            return false;
        }
        const unsigned long long until = progress.answered ? deadline_ : std::min(deadline_, firstByteBy);
        if (!box_ && now >= start_ + kQuietWaitMs)
            showBox();
        if (!box_) {
            // Quiet: the window goes on only when the wait ends.
            const unsigned long long quietEnd = std::min(until, start_ + kQuietWaitMs);
            if (WaitForSingleObject(done, static_cast<DWORD>(quietEnd - now)) == WAIT_OBJECT_0)
                break;
            continue;
        }
        if (now >= shown + kPollMs) {
            showProgress(address, progress);
            shown = now;
        }
        const DWORD ms = static_cast<DWORD>(std::min<unsigned long long>(until - now, kPollMs));
        if (MsgWaitForMultipleObjects(1, &done, FALSE, ms, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The program ends: so does the page.
                PostQuitMessage(static_cast<int>(msg.wParam));
                cancelled_ = true;
                break;
            }
            if (!IsDialogMessageW(box_, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    done_ += progress.received;
    return true;
}

} // namespace zorbrowser_web
