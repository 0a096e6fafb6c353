// Routines that several design dialog families share: the capacity
// warning, the supply device, installation-height and supply-temperature
// ranges, the default room, induction labels, the columns and rows of grid
// layouts, the recalculation that notifies the main window, the two preview
// updates with their divider lines, the movable flags and the total
// airflow. Each takes the dialog's shared state, so that the location
// window can call them from outside the dialog procedure.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"
#include "gwarray.h"

enum {
    DSGDLG_PREVIEW_ID = 202,          // the location window of a design dialog
    DSGDLG_OPTIMIZE_ID = 204,         // its Optimize button
    DSGDLG_RECALC_COMMAND = 31002,    // posted to the parent after a design recalculation
};

// Adds a warning when the capacity per metre of device is above the
// dialog's maximum (W/m): water power alone for passive beams, else water
// and air power. Nothing in heating.
void dsgdlg_capacity_warning(HWND dialog, dsgdlg_statetype* state, float max_per_metre, float water, float air);
// The message "Beam power cannot be calculated" with the reason of the
// capacity calculation's code (-1 illegal product data, -2 no solution for
// the water values, -3 and -4 out of the lower and upper limit; other codes
// name none), and the same as the dialog's error status, set before the box
// so that the dialog behind it no longer says "*OK*". Returns
// DSGDLG_CAPACITY_FAILED, which the recalculations pass on so that OK can
// refuse a design without results.
enum { DSGDLG_CAPACITY_FAILED = -2 };
int dsgdlg_capacity_failed(HWND dialog, int16_t code, dsgdlg_statetype* state);
// The room absorption dialog on the room's absorption class and
// coefficients, which take its answer after OK.
void dsgdlg_room_absorption(HWND dialog, dsg_roomdatatype* room);
// The shared supply device into the design record.
void dsgdlg_accessory_to_state(const dsgdlg_statetype* state);
// Installation height range (m) of the layout; a perforated ceiling
// (perforated not 0) of a passive beam lowers the highest.
void dsgdlg_install_height_range(const dsgdlg_statetype* state, int perforated, float* lowest, float* highest);
// Supply air temperature range; with flag 0x40 the user limits of the case.
void dsgdlg_supply_temp_range(const dsgdlg_statetype* state, int flags, float* lowest, float* highest);

// A dialog's room page: fill shows the state's room, read takes it back
// (0, or the id of the first refused control) and update_results
// recalculates with a check level.
typedef struct dsgdlg_roompagetype {
    void (*fill)(HWND dialog);
    int (*read)(HWND dialog, int level);
    int (*update_results)(HWND dialog, int level);
} dsgdlg_roompagetype;

// The stored default room's values into the room; its code and name stay,
// since they say which room it is, not how it is made.
void dsgdlg_default_room_values(dsg_roomdatatype* room);
// The stored default room's values into the state's room (its code and name
// stay), offsets cleared, the page filled and the results updated (level
// 2): their result.
int dsgdlg_restore_default_room(HWND dialog, dsgdlg_statetype* state, const dsgdlg_roompagetype* page);
// Reads the page (level 1) and stores the room as the default: a refused
// control beeps and gets the focus; a store that succeeds says "* Ok * ".
void dsgdlg_save_default_room(HWND dialog, dsgdlg_statetype* state, const dsgdlg_roompagetype* page);
// Labels 115 and 116 of the induction settings.
void dsgdlg_induction_labels(HWND dialog, const dsgdlg_statetype* state);
// The room page's group boxes 50, 51 and 60, with the templates' texts where
// the language lacks them.
void dsgdlg_room_group_texts(HWND dialog);
// Columns and rows combos of the grid categories for the selected pattern,
// keeping the layout's counts or proposing defaults: 0, or -1 (both
// disabled) without a pattern.
int dsgdlg_fill_rowcol_combos(HWND dialog, dsgdlg_statetype* state, int keep);
// The room data dialog and what its OK changes: the offsets (room length or
// width changed), the supply range, an installation height the room no
// longer allows, the columns and rows combos. 0 after OK, else -1.
int dsgdlg_room_command(HWND dialog, dsgdlg_statetype* state);
// The altitude dialog on the layout's altitude above sea level: 0 after OK
// with the altitude taken, else -1.
int dsgdlg_ask_altitude(HWND dialog, dsgdlg_statetype* state);
// Recalculates the design and posts WM_COMMAND 31002 to the dialog's
// parent: 0, or -1 (nothing posted) when the design core could not.
int dsgdlg_recalc_design(HWND dialog, dsgdlg_statetype* state);
// The same after the supply device went into the design record.
int dsgdlg_recalc_beam_design(HWND dialog, dsgdlg_statetype* state);
// Places the devices, sets the movable flags and the dividers and hands the
// state to the location window; the beam version also moves the supply
// device when asked to.
void dsgdlg_beam_update_preview(HWND preview, dsgdlg_statetype* state, int refresh_supply);
void dsgdlg_displ_update_preview(HWND preview, dsgdlg_statetype* state);
// The divider lines between columns and rows (m) from placements sorted by
// x, then y.
void dsgdlg_compute_dividers(dsgdlg_statetype* state, const gwarray* list, float row_fraction, float column_fraction);
// Enables Optimize by the case's required power and sets the movable flags
// from a trial placement.
void dsgdlg_movable_flags(HWND dialog, dsgdlg_statetype* state);
// Reads the total airflow of the field within the supply count times the
// per-device range: 0, or non-zero (with a level above 0 the range is the
// status error).
int dsgdlg_get_total_airflow(HWND dialog, dsgdlg_statetype* state, int field_id, float lowest_per_device,
                             float highest_per_device, float* out, int level);
