/*
 * Builds captions, routes dialog messages to a dialog's own handlers and shifts controls upwards.
 * The busy flag belongs to the calling dialog and must outlive a single message, since it links
 * nested calls of the same procedure.
 */
#include "hoods/hood_dlgshared.h"

#include <cstdio>

#include "gwstate.h"
#include "language/qlg_texts.h"

void hood_dialog_caption(HWND dlg, int32_t number, const char* deftext)
{
    char title[201], caption[301];
    qlg_copy_def(title, number, sizeof title, deftext);
    std::snprintf(caption, sizeof caption, "%s - %s", gwst.caption ? gwst.caption : "", title);
    SetWindowTextA(dlg, caption);
}

INT_PTR hood_dialog_dispatch(HWND dlg, UINT message, WPARAM wparam, bool* busy, const hood_dialog_handlers& handlers)
{
    if (message == WM_INITDIALOG) {
        *busy = true;
        handlers.init(dlg);
        *busy = false;
        return TRUE;
    }
    if (message != WM_COMMAND || *busy) {
        return FALSE;
    }
    *busy = true;
    const int id = LOWORD(wparam);
    if (id == IDOK) {
        // A handler that returns false keeps the dialog open, for instance after a rejected entry.
        if (handlers.ok(dlg)) {
            EndDialog(dlg, IDOK);
        }
    } else if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
    } else {
        handlers.command(dlg, id, HIWORD(wparam));
    }
    *busy = false;
    return TRUE;
}

void hood_dialog_move_up(HWND dlg, std::initializer_list<int> ids, int dy)
{
    for (int id : ids) {
        HWND item = GetDlgItem(dlg, id);
        RECT r{};
        GetWindowRect(item, &r);
        // GetWindowRect answers in screen coordinates, while SetWindowPos places a child in those
        // of its parent. Both corners are converted.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(item, nullptr, r.left, r.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
