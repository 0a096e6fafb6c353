// The beam design dialog (207) for beams with a nozzle chamber for the
// normal airflow, a second nozzle chamber for the boost airflow, a WUK
// damper before them and a minimum-airflow opening. In Design mode the user
// sets the openings and reads the airflows or the static pressure that
// follow; in Search mode the dialog searches the normal nozzle, the min
// opening, the boost nozzle and the boost effective length for given
// airflows and a given duct static pressure.
//
// Roles of the design values in this dialog: mode1 the airflow mode (0 the
// normal airflow given, 8 the static pressure given) and mode2 its copy;
// qv1, qv2 and qv_min the total normal, boost and min airflow of the row;
// oppressure1 the duct static pressure (also the WUK pressure; the design
// keeps it in other2, its static-pressure field);
// oppressure2 the total pressure drop; chamber1, chamber2 and other1 the
// chamber pressures at the normal, boost and min airflow; second_position
// the min opening; zunt_setting the WUK adjustment; aq_split the opening;
// airflow_case the position shown (0 Min, 1 Normal, 2 Boost).
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"
#include "entry/dsg_state.h"
#include "valuelist/calc_valuelist.h"

enum {
    DSGDLG_NOZZLE_SEARCH = 0,
    DSGDLG_NOZZLE_DESIGN = 1,
    DSGDLG_NOZZLE_TOOLTIPS = 4,
    DSGDLG_NOZZLE_MAX_PASSES = 100,
    DSGDLG_NOZZLE_MIN_LENGTH = 1000,   // mm, shortest boost effective length
    DSGDLG_NOZZLE_LENGTH_STEP = 100,   // mm
    DSGDLG_NOZZLE_NO_BOOST_STATE = -1, // flow data loaded without a "$C" tag
};

// The product's code and parameters with the nozzles and length they hold.
typedef struct dsgdlg_nozzlecodetype {
    char code[DSG_CODE_SIZE];
    dsg_pairstype pairs;
    char params[DSG_PARAMS_SIZE];
    char normal_letter;
    char boost_letter;
    int16_t length;                    // boost effective length, mm
} dsgdlg_nozzlecodetype;

// The dialog's working record, zero-filled on every open.
typedef struct dsgdlg_nozzletype {
    dsgdlg_statetype* state;
    HWND view_tab, mode_tab, position_tab;
    int16_t mode;                      // DSGDLG_NOZZLE_SEARCH or _DESIGN
    float minpos_low, minpos_high;
    float boost_low, boost_high;
    float wuk_min;                     // WUK adjustment of the min position
    float saved_min_opening, saved_wuk; // the Design mode's, kept while Search is shown
    float normal_min, normal_max;      // l/s per device
    float boost_min, boost_max;
    float per_metre[3];                // the technical data last read: normal low, high, boost high
    int16_t param_s, param_p, param_d; // 1-based places of "S", "P", "D"; -1 absent
    calc_valuelisttype normal_nozzles, boost_nozzles;
    dsgdlg_nozzlecodetype current;     // nozzle letters and length now set
    dsgdlg_nozzlecodetype backup;      // taken before a search
    int16_t min_airflow_set;           // a min airflow follows from the min opening
    int16_t pressure_warned;           // the search told of its pressure change
    float water_min, water_max;        // kg/s per device
    float inlet_min, inlet_max;        // degC
    float capacity_max_per_m;          // W/m
    HWND tooltips[DSGDLG_NOZZLE_TOOLTIPS];
    int preview_height;
    int busy;
} dsgdlg_nozzletype;

extern dsgdlg_nozzletype dsgdlg_nozzle;

// Clears the working record for the state and fills it as the dialog
// opens (Design mode): parameter places and nozzle lists from the
// catalogue product, limits, airflow ranges and the beam data.
void dsgdlg_nozzle_prepare(dsgdlg_statetype* state);
// Device count of the shared state's layout (0 without a state).
int16_t dsgdlg_nozzle_devices(void);

// Setting a parameter of the design record's product: the code part at
// the parameter's place and, when the parameter list holds it, its value
// and the parameter text; the letter or length is remembered. 0, or -1
// with nothing changed (no such place, an empty value).
int dsgdlg_nozzle_set_param(const char* key, int16_t place, const char* value);
int dsgdlg_nozzle_set_normal(const char* nozzle_code);
int dsgdlg_nozzle_set_boost(const char* nozzle_code);
int dsgdlg_nozzle_set_length(int16_t length_mm);
// Taking and putting back the product's code, parameters, text, nozzle
// letters and effective length.
void dsgdlg_nozzle_save_code(dsgdlg_nozzlecodetype* saved);
void dsgdlg_nozzle_restore_code(const dsgdlg_nozzlecodetype* saved);

// The per-device airflow ranges of the current nozzles (length: the boost
// effective length, mm); a failed read of the technical data shows the
// message and uses the values held.
void dsgdlg_nozzle_ranges(int16_t beam_length, int16_t length);
// The same over all nozzles of the lists, the code put back afterwards.
void dsgdlg_nozzle_ranges_all(int16_t beam_length);
// The ranges of the mode shown.
void dsgdlg_nozzle_mode_ranges(void);

// A row total within n times the per-device range, each as the airflow
// field shows it: 0, or the status error (the language text with the
// range) and the control given.
int dsgdlg_nozzle_check_total(HWND dialog, float total, float low, float high, int32_t number, const char* text,
                              int control);
// The checks of the fields before the Design calculation and before the
// Search: 0 or the refused control, whose value is set to 0. They report
// in the status field whatever the check level.
int dsgdlg_nozzle_design_checks(HWND dialog);
int dsgdlg_nozzle_search_checks(HWND dialog);
// The largest min airflow per device (l/s, whole): the last normal nozzle
// at the highest min opening and the static pressure; 9999.9 when that
// cannot be computed.
float dsgdlg_nozzle_largest_min_airflow(void);
// The steps of the recalculation: 0, the refused control or -1.
int dsgdlg_nozzle_design_calc(HWND dialog);
int dsgdlg_nozzle_min_airflow(HWND dialog);
int dsgdlg_nozzle_search(HWND dialog);
int dsgdlg_nozzle_find_normal(HWND dialog);
int dsgdlg_nozzle_find_minopening(HWND dialog);
int dsgdlg_nozzle_find_boost(HWND dialog);
// After the water input radio changed (the new water mode stored): the
// other water field from the capacity, within the beam's per-device mass
// flow limits.
void dsgdlg_nozzle_water_mode_switch(HWND dialog);
// The WUK adjustment and the airflows per device (for the pressure and for
// the sound) of a position: 0 Min, 1 Normal, 2 Boost.
void dsgdlg_nozzle_position_point(int16_t position, float* wuk, float* pressure_airflow, float* sound_airflow);
// Whether a position has figures: the capacity rates the Min position only
// for a min airflow above 0.5 l/s; below it there is no air to rate.
bool dsgdlg_nozzle_position_rated(const dsg_valuestype& values, int16_t position);
// The chamber pressures, and the total pressure drop and sound of the
// position shown: 0 when they are shown ("-" for a position without
// figures), -1 when the pressure or the sound failed (the sound field then
// shows "?").
int dsgdlg_nozzle_pressure_sound(HWND dialog);
// The boost effective length for the boost airflow per device at the
// static pressure: the length in mm, or 0 when a calculation failed.
int16_t dsgdlg_nozzle_boost_length(float airflow);

// The dialog (resource 207): opened on the state, 0 after OK, -1 otherwise.
int dsgdlg_beam_nozzle_dlg_open(dsgdlg_statetype* state, HWND owner);
int16_t dsgdlg_beam_nozzle_opener(dsgdlg_statetype* state, HWND owner);
INT_PTR CALLBACK dsgdlg_beam_nozzle_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// Reads every field in order and runs the Design calculation or the Search
// of the mode shown: 0, the refused control, or -1 when a calculation failed.
int dsgdlg_beam_nozzle_read(HWND dialog, int level);
// Reads, recalculates and shows every result: 0, or -1.
int dsgdlg_beam_nozzle_update_results(HWND dialog, int level);
// Reads the room page: both cases' temperature, humidity and required power.
int dsgdlg_nozzle_read_room_page(HWND dialog, int level);
// The result fields, and the water field that follows from the other, show "-".
void dsgdlg_nozzle_clear_results(HWND dialog);
