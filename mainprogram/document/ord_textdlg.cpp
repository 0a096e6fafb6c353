/*
 * Edits a caller's wide text in a modal dialog. The entry point passes a structure through the
 * dialog's creation parameter, the procedure keeps it in DWLP_USER, and OK writes the field back
 * into the caller's buffer just before the dialog ends. Nothing is written earlier, so Cancel
 * leaves the text as it was. The project information call uses the same path and then marks the
 * document modified.
 */
#include "ord_textdlg.h"

#include <cwchar>
#include <string>

#include "app_dialogs.h"
#include "app_mainwnd.h"
#include "gwdlgpos.h"
#include "language/qlg_dialog.h"

namespace ord_textdlg_detail {

// Lives on the stack of ord_text_dlg, which suffices because DialogBoxParamW returns only after
// the dialog has closed. The size counts wchar_t elements including the terminator.
struct dialogtype {
    int title;
    const wchar_t* extra;
    wchar_t* text;
    int size;
};

gwdlgpos& place()
{
    static gwdlgpos pos;
    static bool registered = false;
    // The position object outlives each dialog, so its controls are registered on the first call
    // only.
    if (!registered) {
        gwdlgpos_init(&pos, 50, 500, 50, 500);
        gwdlgpos_init_ctl(&pos, IDOK, GW_DLGPOS_MOVE_X | GW_DLGPOS_MOVE_Y);
        gwdlgpos_init_ctl(&pos, IDCANCEL, GW_DLGPOS_MOVE_X | GW_DLGPOS_MOVE_Y);
        gwdlgpos_init_ctl(&pos, 191, GW_DLGPOS_GROW_X | GW_DLGPOS_GROW_Y);
        registered = true;
    }
    return pos;
}

void take_text(HWND dlg, dialogtype* d)
{
    std::wstring text(static_cast<size_t>(d->size) + 1, L'\0');
    GetDlgItemTextW(dlg, 191, &text[0], d->size);
    text.resize(std::wcslen(text.c_str()));
    while (!text.empty() && text.back() <= L' ')
        text.pop_back();
    // With size 1 the copy count is 0, and the next line alone terminates the buffer.
    std::wcsncpy(d->text, text.c_str(), static_cast<size_t>(d->size) - 1);
    d->text[d->size - 1] = L'\0';
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    gwdlgpos_msg(&place(), dlg, msg, lp);
    // Null until WM_INITDIALOG has stored the pointer, hence the test of d before OK uses it.
    auto* d = reinterpret_cast<dialogtype*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<dialogtype*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        qlg_setdlgname_wsz(dlg, d->title);
        if (d->extra && d->extra[0]) {
            wchar_t caption[300] = L"";
            GetWindowTextW(dlg, caption, 300);
            SetWindowTextW(dlg, (std::wstring(caption) + d->extra).c_str());
        }
        app_dlg_item_text(dlg, 192, 1722, "Project information:");
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        // Leaves room for the terminator: 3001 elements allow 3000 typed characters.
        SendDlgItemMessageW(dlg, 191, EM_LIMITTEXT, static_cast<WPARAM>(d->size - 1), 0);
        SetDlgItemTextW(dlg, 191, d->text);
        HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(10));
        if (icon)
            SendMessageW(dlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        gwdlgpos_initdialog(&place(), dlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK && d) {
            take_text(dlg, d);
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

} // namespace ord_textdlg_detail

int ord_text_dlg(HWND owner, int title, const wchar_t* extra, wchar_t* text, int size)
{
    if (!text || size < 1)
        return -1;
    ord_textdlg_detail::dialogtype d = {title, extra, text, size};
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(193), owner,
                                       ord_textdlg_detail::proc, reinterpret_cast<LPARAM>(&d));
    // DialogBoxParamW's own failure also ends as -1, like Cancel.
    return rc == IDOK ? 0 : -1;
}

int ord_project_info_dlg(HWND owner, ord_documenttype* doc)
{
    // Counted in elements, not bytes; this needs projectinfo to stay an array, as sizeof a pointer
    // would give a wrong limit.
    const int size = static_cast<int>(sizeof doc->header.projectinfo / sizeof(wchar_t));
    if (ord_text_dlg(owner, 1721, nullptr, doc->header.projectinfo, size) != 0)
        return -1;
    ord_set_modified();
    return 0;
}
