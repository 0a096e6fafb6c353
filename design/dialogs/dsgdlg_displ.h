// The displacement design dialog (203): total airflow, supply air
// temperature, location pattern with columns and rows, installation height
// and velocity level of displacement units in one room, with the airflow
// per device, the pressure drop and sound of one device, the optimal
// airflow for the cooling load and the heat gain of the occupied zone.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"

enum {
    DSGDLG_DISPL_CHOICE_AIRFLOW = 1,
    DSGDLG_DISPL_CHOICE_SUPPLY_TEMP = 2,
};

// Runs dialog 203 on the state: 0 after OK, -1 otherwise.
int dsgdlg_displ_open(dsgdlg_statetype* state, HWND owner);
// The dispatcher's opener of device class 2.
int16_t dsgdlg_displ_opener(dsgdlg_statetype* state, HWND owner);
INT_PTR CALLBACK dsgdlg_displ_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// Recalculates and shows the results; choice 0 plain, 1 or 2 the
// optimisation; report 1 at opening, 2 otherwise. 0, or -1 when a field
// was refused, there are no devices or the optimisation failed.
int dsgdlg_displ_update_results(HWND dialog, int choice, int report);
// Reads and checks the fields (flags: the report value, or the
// optimisation choice negated): 0 or the first refused field.
int dsgdlg_displ_check_fields(HWND dialog, int flags);
// The optimal airflow (l/s) for the heat load (W) at the supply air
// temperature, with the occupied zone's heat gain; -1 when there is none.
float dsgdlg_displ_optimal_airflow(float supply, float load, float* gain);
// Optimisation of choice 1 or 2 on the copy of the design values: 0 done,
// 1 failed; the airflow per device is passed back in either case.
int dsgdlg_displ_optimize(HWND dialog, float* per_device, dsg_valuestype* values, int choice, int count, float load);
void dsgdlg_displ_set_texts(HWND dialog);
// Without the ETO tools: removes their group and moves the buttons and the
// dialog's bottom edge up.
void dsgdlg_displ_eto_layout(HWND dialog);
