// The beam design dialog (201): active chilled beams with one air chamber.
// The user edits the room, the layout of the beams, the supply air and
// water data and one of five airflow inputs; each pause after a change
// recalculates the beams and shows capacities, airflows, pressures, water
// data, sound and warnings.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_beamcalls.h"
#include "dialogs/dsgdlg_state.h"
#include "entry/dsg_state.h"

// Calculation modes of the first chamber.
enum {
    DSGDLG_BEAM_MODE_AIRFLOW = 0,
    DSGDLG_BEAM_MODE_NOZZLE = 1,
    DSGDLG_BEAM_MODE_PRESSURE = 2,
    DSGDLG_BEAM_MODE_DROP = 3,
    DSGDLG_BEAM_MODE_CUSTOM = 6,
};

// The results of an airflow device (a damper, a unit, a module) in place of
// the beam's air and water power: its total pressure drop and its damper's
// opening.
enum {
    DSGDLG_BEAM_AIRFLOW_DROP_ID = 156,
    DSGDLG_BEAM_AIRFLOW_OPENING_ID = 157,
};

// The dialog's private block, cleared by the opener.
typedef struct dsgdlg_beamtype {
    dsgdlg_statetype* state;
    int busy;
    int16_t chamber_pressure;     // the product has chamber-pressure data
    int16_t airflow_off;
    int16_t has_aq;
    float aq_min, aq_max;
    float airflow_min, airflow_max;   // l/s per device
    int16_t opening_adjustable;
    int16_t scale;                // slider units per opening unit
    int16_t opening_decimals;
    int16_t electric;             // heating by an element
    int16_t no_coil;
    int16_t custom_nozzles;
    float nozzle_airflow;         // l/s, all devices
    float beam_data[5];           // mass flow per device min, max; inlet min, max; W/m
    int32_t preview_height;
    int32_t row_height, group_gap;
    int16_t blow_angle_row;
    int16_t min_airflow_option;
    int16_t boost;                // 1 available, 0 not, -1 no boost parameter
    char saved_code[DSG_CODE_SIZE];       // the product as at opening
    char saved_params[DSG_PARAMS_SIZE];
    dsg_pairstype saved_pairs;
    int16_t twin;                 // the two-chamber dialog (204) runs on the block
    float airflow2_min, airflow2_max; // l/s per device, second chamber
    int16_t ceiling_data;         // a passive beam whose product takes a perforated ceiling
    int16_t nozzle_check;         // the nozzle airflow is held to the nozzles' least (dialog 201)
    float optimum_power;          // W, the power the last optimisation ended at; 0 none
} dsgdlg_beamtype;

extern dsgdlg_beamtype dsgdlg_beam;

// The state the open beam dialog edits, and whether its case is a heating
// case.
inline dsgdlg_statetype& dsgdlg_beam_state()
{
    return *dsgdlg_beam.state;
}
inline bool dsgdlg_beam_heating()
{
    return dsg_st.opcase != 0;
}

// The position the dialog calculates the beam at: a beam with an AQ
// opening stands at the design's AQ position, where its airflow is split
// and which its AQ slider edits; other beams at their outer adjustment.
inline float& dsgdlg_beam_position(dsg_valuestype& values)
{
    return dsgdlg_beam.has_aq ? values.aq_split : values.outer_pos;
}

// The flow-data key of the design values: their modes, the boost state the
// dialog reads (-1 where the beam cannot boost), the second flow value, the
// related product and the user limits of the open dialog's state.
dsgdlg_flowkeytype dsgdlg_beam_flow_key(const dsg_valuestype& values);

// Clears the private block and fills it for the state (twin: for the
// two-chamber dialog); after the dialog ends with result, stores the layout
// accessories and the ETO mark: 0 after OK, -1 otherwise.
void dsgdlg_beam_prepare(dsgdlg_statetype* state, int twin);
int dsgdlg_beam_finish(dsgdlg_statetype* state, INT_PTR result);
// Runs dialog 201 on the state: 0 after OK, -1 otherwise.
int dsgdlg_beam_dlg_open(dsgdlg_statetype* state, HWND owner);
int16_t dsgdlg_beam_opener(dsgdlg_statetype* state, HWND owner);
INT_PTR CALLBACK dsgdlg_beam_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// The message handling the beam dialogs share (busy flag, timer 10,
// sliders, tab pages), with each dialog's initialisation, commands (id and
// notification code) and enabling.
// Dialog 207 gives its own busy flag, recalculation, trackbar and tab
// handlers and owner drawing; null ones are dialog 201's (no drawing).
typedef struct dsgdlg_beamhookstype {
    void (*init)(HWND dialog);
    void (*command)(HWND dialog, int id, int code);
    void (*enable)(HWND dialog);
    int* busy;
    void (*recalc)(HWND dialog);
    void (*slider)(HWND dialog, HWND slider);
    void (*tab)(HWND dialog, const NMHDR* header);
    void (*draw)(const DRAWITEMSTRUCT* item);
} dsgdlg_beamhookstype;
INT_PTR dsgdlg_beam_messages(const dsgdlg_beamhookstype* hooks, HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

// The commands the beam dialogs give alike: water input 321/322, view
// 331/332, the ETO tools 241, 242 and 245, and the room page's absorption
// 504 and default room 520/521, run on the dialog's state with its room page
// and its recalculation (view_recalc after a view change in ETO mode), and
// its water value conversion after the water input changed. 1 when the id
// is one of them, else 0.
struct dsgdlg_roompagetype;
typedef struct dsgdlg_beamcommontype {
    dsgdlg_statetype* state;
    const struct dsgdlg_roompagetype* room_page;
    void (*recalc)(HWND dialog);
    void (*view_recalc)(HWND dialog);
    void (*water_switch)(HWND dialog);
} dsgdlg_beamcommontype;
int dsgdlg_beam_common_command(HWND dialog, int id, const dsgdlg_beamcommontype* common);

// Recalculates: optimize variable 1 to 4 runs that optimisation, 0 a plain
// recalculation; level 1 at opening, 2 otherwise. 0, or -1.
int dsgdlg_beam_update_results(HWND dialog, int variable, int level);
// Reads the inputs (argument -v skips the input of optimize variable v):
// 0 or the id of the first refused control.
int dsgdlg_beam_read_inputs(HWND dialog, int argument);
int dsgdlg_beam_read_room_page(HWND dialog, int level);
int dsgdlg_beam_read_mode_inputs(HWND dialog, int level);
// The airflow or opening the mode asks for: 0 or the control to blame.
int dsgdlg_beam_airflow_search(HWND dialog);
void dsgdlg_beam_clear_results(HWND dialog);
void dsgdlg_beam_set_mode(HWND dialog, int mode);
void dsgdlg_beam_enable_controls(HWND dialog);
// The optimisation variables offered (bits of dsgdlg_optimize_dlg).
int dsgdlg_beam_optimize_flags(HWND dialog);
// Asks for the variable: 0 with it, or -1 when cancelled.
int dsgdlg_beam_optimize(HWND dialog, int* variable);
// Converts the water value after the water input radio changed.
void dsgdlg_beam_water_mode_switch(HWND dialog);
// The conversion for n devices with the per-device mass flow limits (kg/s):
// the outlet water temperature (107) into the total mass flow (105) when
// the mass flow becomes the input, else the mass flow, read within n times
// the limits, into the outlet temperature rounded to 0.1 degC. The shown
// value is 0 when the field cannot be read or the capacity fails other
// than at a limit (-3, -4). The capacity is calculated at the air
// temperature the dialog's results take at the device: the near-ceiling
// temperature (the room's and the case's offset) when near_ceiling is
// nonzero, else the room temperature.
void dsgdlg_beam_water_convert(HWND dialog, dsgdlg_statetype* state, int n, float lowest, float highest,
                               int near_ceiling);
// The outlet water temperature rounded to 0.1 degC: down when the mass
// flow per device is nearer its maximum in heating or nearer its minimum in
// cooling, up otherwise.
float dsgdlg_beam_round_outlet(float outlet, float massflow, float lowest, float highest, int heating);
void dsgdlg_beam_title(HWND dialog);
// An airflow device in dialog 201 (dsgdlg_beamairflow.cpp): the layout
// removes the beam's nozzle, pressure and water inputs and keeps of the
// results its airflows, the room temperature, its total pressure drop, its
// damper's opening (without a damper none) and its sound, one row under
// the other; the point shows them for the airflow per device at the
// damper's position of the values: 0, or -1 when the point or its sound
// cannot be found ("?").
void dsgdlg_beam_airflow_layout(HWND dialog, const dsg_valuestype* values, int row_height);
int dsgdlg_beam_airflow_point(HWND dialog, const dsg_valuestype* values, float per_device);
// Set limits (ETO): pre-fills the limits the user has not switched on from
// the product, runs the user limits dialog and recalculates after its OK
// (Reset included).
void dsgdlg_beam_set_limits(HWND dialog);
// Perforated ceiling (passive beams): the highest ceiling height below a
// beam installed at that height (m); the ceiling dialog with the beam's
// supply device, whose OK stores the ceiling, re-reads the airflow range and
// recalculates: 0, or -1 when cancelled.
float dsgdlg_beam_ceiling_highest(float install_height);
int dsgdlg_beam_perforated_ceiling(HWND dialog);
// 0 when a perforated ceiling of a passive beam keeps its distance below the
// beam at that installation height, else the height field's id (level above
// 0: the message in the status field).
int dsgdlg_beam_check_ceiling(HWND dialog, float install_height, int level);
// Parts of dialog 201 that the two-chamber dialog 204 shares: the texts,
// the main page, the combos, the tab pages, the preview, the commands
// (an id and notification code of WM_COMMAND) and the sliders.
void dsgdlg_beam_set_texts(HWND dialog);
// The room page's code, name, sizes and room type.
void dsgdlg_beam_fill_room_sizes(HWND dialog);
// With both cases' temperature, humidity and required power (dialogs 204
// and 207).
void dsgdlg_beam_fill_room_cases(HWND dialog);
void dsgdlg_beam_init_main_page(HWND dialog);
void dsgdlg_beam_init_combos(HWND dialog);
void dsgdlg_beam_select_tab(HWND dialog, int page);
void dsgdlg_beam_refresh_preview(HWND dialog, int supply);
// The commands of dialog 201; the default room commands fill and read the
// room page given (null: dialog 201's).
void dsgdlg_beam_command(HWND dialog, int id, int code, const struct dsgdlg_roompagetype* room_page);
void dsgdlg_beam_slider(HWND dialog, HWND slider);
// Hands the row moves of the preview to the open beam dialog.
void dsgdlg_beam_watch_row_moves(void);
// The row metrics and row moves of the compaction: the top of a control
// (-1 when it is not there); destroying a row of the left column and moving
// what lies below up by dy; the gap above the bottom band (status, tools,
// buttons), and moving that band up by whole rows to keep the gap, OK and
// Cancel by extra more.
int dsgdlg_beam_top_of(HWND dialog, int id);
void dsgdlg_beam_remove_rows(HWND dialog, const int* ids, int count, int dy);
int dsgdlg_beam_band_gap(HWND dialog);
void dsgdlg_beam_close_band(HWND dialog, int gap, int extra);
// The room page's size fields (code, name, length, width, height, occupied
// zone height and wall distance): 0 with the sizes, or the refused control.
int dsgdlg_beam_read_room_sizes(HWND dialog, int level, float sizes[5]);
void dsgdlg_beam_store_room_sizes(const float sizes[5]);
// The reading steps around the calculation-mode inputs: before them the
// room page (read by the dialog's room_page) and the layout, and after the
// supply air the velocity level, the induction, the water data (variable:
// the optimisation variable whose input is skipped) and the installation
// height. 0 or the refused control.
int dsgdlg_beam_read_layout(HWND dialog, int level, int (*room_page)(HWND dialog, int level));
int dsgdlg_beam_read_water_and_height(HWND dialog, int variable, int level);
// Dialogs 201 and 204 after the layout: a layout without devices is
// refused with the columns' (or rows') range. 0 or the refused combo.
int dsgdlg_beam_read_device_count(HWND dialog, int level);
// Combo routines shared with dialogs 204 and 207.
void dsgdlg_combo_add_item(HWND dialog, int id, int index, LPARAM data, int32_t text_number, const char* text);
LPARAM dsgdlg_combo_get_data(HWND dialog, int id);
void dsgdlg_combo_select_data(HWND dialog, int id, LPARAM value);
