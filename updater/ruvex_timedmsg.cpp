// The timed message dialog.
#include "ruvex_timedmsg.h"

#include "gwscreenpos.h"
#include "gwstate.h"
#include "ruvex_resource.h"

namespace ruvex_timedmsg_detail {

// Runs a modal dialog that ends on its timer or on a button command. The caller's text and seconds
// travel as a pointer in the dialog parameter to the initialisation message, which fills the text
// and starts the timer. Both ways out stop the timer before they end the dialog.
struct TimedText {
    const char* text;
    int seconds;
};

constexpr UINT_PTR kTimer = 1;

INT_PTR CALLBACK dlgproc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const TimedText* t = reinterpret_cast<const TimedText*>(lp);
        SetDlgItemTextA(dlg, RUVEX_IDC_TIMED_TEXT, t->text);
        gwwnd_center_at_cursor_screen(dlg);
        // SetTimer takes milliseconds: 2 seconds become 2000.
        SetTimer(dlg, kTimer, static_cast<UINT>(t->seconds) * 1000u, nullptr);
        return TRUE;
    }
    case WM_TIMER:
        if (wp == kTimer) {
            KillTimer(dlg, kTimer);
            EndDialog(dlg, 0);
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            KillTimer(dlg, kTimer);
            EndDialog(dlg, LOWORD(wp));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace ruvex_timedmsg_detail

void ruvex_timed_message(HWND owner, const char* text, int seconds)
{
    // May live on the stack, because DialogBoxParamA returns only after the dialog has ended.
    ruvex_timedmsg_detail::TimedText t{text, seconds};
    DialogBoxParamA(gwst.instance, MAKEINTRESOURCEA(RUVEX_IDD_TIMED), owner, ruvex_timedmsg_detail::dlgproc,
                    reinterpret_cast<LPARAM>(&t));
}
