// Dialog 120: the user name and password for a server that wants them.
#include "ruvex_conn.h"

#include <windows.h>

#include "gwstate.h"
#include "ruvex_cmdline.h"
#include "ruvex_resource.h"

namespace ruvex_authdlg_detail {

// Shows a modal prompt and writes the answers straight into the caller's two buffers.
// ruvex_auth_dialog puts both pointers in a stack record, which authProc keeps in DWLP_USER, shows
// as the initial texts and fills through readEdit on OK. The record outlives the dialog because
// DialogBoxParamA returns only after the dialog has ended. Cancel leaves both buffers as they
// were.
struct AuthTexts {
    char* user;
    char* password;
};

// At most 79 characters of the edit, trailing blanks cut.
void readEdit(HWND dlg, int id, char* out, int size)
{
    char text[80] = {};
    GetDlgItemTextA(dlg, id, text, sizeof text);
    int n = lstrlenA(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
    lstrcpynA(out, text, size);
    // This stack copy may hold the password, so it is wiped with a call that is not optimised away
    // as a dead store.
    SecureZeroMemory(text, sizeof text);
}

INT_PTR CALLBACK authProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        const AuthTexts* texts = reinterpret_cast<const AuthTexts*>(lp);
        SendDlgItemMessageA(dlg, RUVEX_IDC_AUTH_USER, EM_LIMITTEXT, 78, 0);
        SendDlgItemMessageA(dlg, RUVEX_IDC_AUTH_PASSWORD, EM_LIMITTEXT, 78, 0);
        SetDlgItemTextA(dlg, RUVEX_IDC_AUTH_USER, texts->user);
        SetDlgItemTextA(dlg, RUVEX_IDC_AUTH_PASSWORD, texts->password);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            const AuthTexts* texts = reinterpret_cast<const AuthTexts*>(GetWindowLongPtrA(dlg, DWLP_USER));
            readEdit(dlg, RUVEX_IDC_AUTH_USER, texts->user, RUVEX_USER_SIZE);
            readEdit(dlg, RUVEX_IDC_AUTH_PASSWORD, texts->password, RUVEX_PASSWORD_SIZE);
            EndDialog(dlg, 0);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, -1);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace ruvex_authdlg_detail

int ruvex_auth_dialog(HWND owner, char* user, char* password)
{
    ruvex_authdlg_detail::AuthTexts texts{user, password};
    const INT_PTR result = DialogBoxParamA(gwst.instance, MAKEINTRESOURCEA(RUVEX_IDD_AUTH), owner,
                                           ruvex_authdlg_detail::authProc, reinterpret_cast<LPARAM>(&texts));
    // DialogBoxParamA gives -1 when the dialog cannot be created, so that failure looks the same
    // as Cancel to the caller.
    return result == 0 ? 0 : -1;
}
