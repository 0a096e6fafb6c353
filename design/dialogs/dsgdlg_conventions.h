// What every design dialog procedure does the same way: a busy flag that
// makes handlers return while another handler of the dialog runs, timer 10
// restarted by every edit and recalculating when it expires, and OK reading
// every field from a table with its range, focusing the first refused one.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"

// Holds a dialog's busy flag while a handler runs; a handler that finds the
// flag set answers at once.
class DsgDlgBusy {
public:
    explicit DsgDlgBusy(int& flag) : flag_(flag), entered_(flag == 0) { if (entered_) flag_ = 1; }
    ~DsgDlgBusy() { if (entered_) flag_ = 0; }
    DsgDlgBusy(const DsgDlgBusy&) = delete;
    DsgDlgBusy& operator=(const DsgDlgBusy&) = delete;
    // False when another handler holds the flag.
    explicit operator bool() const { return entered_; }

private:
    int& flag_;
    bool entered_;
};

// An edit changed: restarts timer 10 and empties the result controls (count
// ids).
void dsgdlg_edit_changed(HWND dialog, const int* result_ids, int count);
// WM_TIMER: 1 when it was timer 10 (killed; the caller recalculates), else 0.
int dsgdlg_timer_expired(HWND dialog, WPARAM timer_id);

// Kinds of value fields.
enum {
    DSGDLG_FIELD_FLOAT = 0,   // a plain number with the given decimals
    DSGDLG_FIELD_UNIT = 1,    // a value shown in the unit of a unit property
};

// One value field of a dialog's table.
typedef struct dsgdlg_fieldtype {
    int label_id;
    int field_id;
    int kind;                 // DSGDLG_FIELD_FLOAT or DSGDLG_FIELD_UNIT
    int decimals_or_unit;     // decimals (float) or unit property (unit)
    float lowest, highest;    // SI
    float* value;             // where an accepted value goes
} dsgdlg_fieldtype;

// Reads every field with level 2: 0 when all were taken; else -1 with the
// first refused field's text selected and focused (its range is the status
// error, its value unchanged).
int dsgdlg_read_fields(HWND dialog, dsgdlg_statetype* state, const dsgdlg_fieldtype* fields, int count);

// The caption: the program title, " - " and the language text; the
// resource caption stands when the language database lacks the text.
void dsgdlg_set_caption(HWND dialog, int32_t number);

// The title of a design dialog with the ETO tools: caption 20302, then, for
// an ETO design, " - " and "ETO Product", the nozzle text when there is one,
// and "User limits in use" when they are. Written anew each time: in a
// language without caption 20302 the title kept is cut where an earlier
// call's marks began.
void dsgdlg_set_eto_title(HWND dialog, bool eto, const wchar_t* nozzle, bool user_limits);

// The procedure body of a dialog with an opening and a command handler:
// each runs under the busy flag, a command that arrives while it is set is
// answered at once. TRUE for the two messages, FALSE for any other.
INT_PTR dsgdlg_handle(HWND dialog, UINT msg, WPARAM wp, int& busy, void (*init)(HWND dialog),
                      void (*command)(HWND dialog, int id, int code));
