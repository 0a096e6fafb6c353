// The message handling both panel dialogs share: the busy flag, timer 10,
// OK, Cancel and the commands that act alike in dialogs 209 and 210
// (location, columns and rows, parallel groups and splits, the water side,
// view, installation kind, default room). Each dialog gives its own parts.
#pragma once

#include <windows.h>

#include "capacity/dsg_capacity.h"

typedef struct dsgdlg_panelhookstype {
    void (*init)(HWND dialog);
    // The dialog's own commands, after the shared ones.
    void (*command)(HWND dialog, int id, int code);
    void (*enable)(HWND dialog);
    void (*notify)(HWND dialog, const NMHDR* header);
    // A trackbar moved (null: none).
    void (*slider)(HWND dialog, HWND bar);
    // The results recalculation with a report value.
    int (*update_results)(HWND dialog, int unused, int report);
    int (*check_fields)(HWND dialog, int report);
    // Empties the result fields (null: the commands leave them).
    void (*clear_results)(HWND dialog);
    // The panels the water groups are formed of.
    int (*water_panels)(void);
    int coefficient_id;
} dsgdlg_panelhookstype;

// The procedure body of a panel dialog.
INT_PTR dsgdlg_panel_messages(const dsgdlg_panelhookstype* hooks, HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// The preview refreshed from the dialog's state.
void dsgdlg_panel_refresh_preview(HWND dialog);
// The combos 176 and 177 refilled for the water panels.
void dsgdlg_panel_fill_group_combos(HWND dialog, int panels);
// The results both dialogs show alike: the total power (158, red below the
// required power of the case) and, with water panels, the water of the
// capacity result (164, 167, 166 and the computed water field).
void dsgdlg_panel_show_totals(HWND dialog, float total, const dsg_capacitytype* result, int water);
// The end of a recalculation: the area ratio (159), the warnings, the
// water pressure check with water panels and the ETO recalculation. 0, or
// the given water field after the pressure check.
int dsgdlg_panel_finish_results(HWND dialog, const dsg_capacitytype* result, int water);
// Runs the dialog modally and destroys the tooltip the dialog made: 0
// after OK, else -1.
int dsgdlg_panel_run(HWND owner, int resource, DLGPROC proc, HWND* tooltip);
// Shows a text in a static or GWSTATIC control; a value in the unit.
void dsgdlg_panel_show(HWND dialog, int id, const wchar_t* text);
void dsgdlg_panel_show_value(HWND dialog, int id, int property, float value);
