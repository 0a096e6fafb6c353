// What the hood group dialogs share: the caption after the application
// title, a dialog procedure body that ignores commands while a handler of
// the same dialog runs, and the modal run on a state record.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <initializer_list>

#include "gwdlg.h"

void hood_dialog_caption(HWND dlg, int32_t number, const char* deftext);
// The handlers of a dialog: init at opening, ok for OK (true ends the
// dialog with IDOK), command for the other commands (id, notification).
struct hood_dialog_handlers {
    void (*init)(HWND);
    bool (*ok)(HWND);
    void (*command)(HWND, int, int);
};
// WM_INITDIALOG runs init, WM_COMMAND the handler of the command, each with
// busy set; Cancel ends the dialog; commands that arrive while busy are
// ignored.
INT_PTR hood_dialog_dispatch(HWND dlg, UINT message, WPARAM wparam, bool* busy, const hood_dialog_handlers& handlers);
// Runs the dialog modally with current pointing at state, and the outer
// state back afterwards (the group dialog opens from within the modules
// dialog). True when it ended with OK.
template <class State>
bool hood_dialog_run(HWND parent, int resource, DLGPROC proc, State*& current, State* state)
{
    State* outer = current;
    current = state;
    const INT_PTR rc = gwdlg_modalw(parent, resource, proc);
    current = outer;
    return rc == IDOK;
}
// Moves the dialog items up by dy pixels.
void hood_dialog_move_up(HWND dlg, std::initializer_list<int> ids, int dy);
