// The two-chamber beam design dialog (204): dialog 201 with a second air
// chamber that has its own airflow input, airflow and pressures, a room page
// that shows cooling and heating at once, and fewer options. It runs on the
// beam dialog's private block (cleared by its opener, with the two-chamber
// mark set), so that the routines it shares with 201 serve both.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"

// Calculation modes of the second chamber.
enum {
    DSGDLG_TWIN_MODE_AIRFLOW = 0,
    DSGDLG_TWIN_MODE_PRESSURE = 2,
    DSGDLG_TWIN_MODE_DROP = 3,
};

// Runs dialog 204 on the state: 0 after OK, -1 otherwise.
int dsgdlg_beam_aq_dlg_open(dsgdlg_statetype* state, HWND owner);
int16_t dsgdlg_beam_aq_opener(dsgdlg_statetype* state, HWND owner);
INT_PTR CALLBACK dsgdlg_beam_aq_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
void dsgdlg_beam_aq_enable_controls(HWND dialog);

// Recalculates as dsgdlg_beam_update_results, with both chambers.
int dsgdlg_beam_aq_update_results(HWND dialog, int variable, int level);
// Reads the inputs as dsgdlg_beam_read_inputs, with the second chamber's
// inputs and search after the first's: 0 or the first refused control.
int dsgdlg_beam_aq_read_inputs(HWND dialog, int argument);
int dsgdlg_beam_aq_read_room_page(HWND dialog, int level);
int dsgdlg_beam_aq_read_chamber2_inputs(HWND dialog, int level);
// The second chamber's airflow, pressure or opening that its mode asks
// for: 0 or the control to blame.
int dsgdlg_beam_aq_chamber2_search(HWND dialog);
// Clears the second chamber's outputs of its mode and the second dew point.
void dsgdlg_beam_aq_clear_chamber2(HWND dialog);
// The optimisation variables offered (bits of dsgdlg_optimize_dlg).
int dsgdlg_beam_aq_optimize_flags(void);
