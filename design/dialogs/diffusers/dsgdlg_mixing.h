// The mixing and slot diffuser design dialogs: 202 (mixing) and 205 (slot)
// of the first product generation and 206 (mixing) and 208 (slot) of the
// second, which adds a given total or static pressure, two adjustments with
// sliders, neck sizes, user limits and the ETO tools. The routines both
// pairs share (air power, optimisation, slot split, installation) and the
// design core's calls they make, reached through one record of routines so
// that a test can put its own answers behind the dialogs.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/dsgdlg_state.h"

enum {
    DSGDLG_MIX_KIND_AIRFLOW = 1,        // optimise the total airflow
    DSGDLG_MIX_KIND_SUPPLY_TEMP = 2,    // optimise the supply air temperature
    DSGDLG_MIX_POINT_OUT_OF_RANGE = -164,
    DSGDLG_NECK_SIZES = 10,
    DSGDLG_NECK_CODE_SIZE = 11,         // 10 characters and the zero
    DSGDLG_NECK_NAME_SIZE = 11,
    DSGDLG_MIX_DETAIL_SIZE = 40,
};

// The neck sizes a product offers: the parameter's name, its part index in
// the product code and its item index in the parameter text, the current
// size and the list.
typedef struct dsgdlg_necktype {
    char name[DSGDLG_NECK_NAME_SIZE];
    int16_t code_part;
    int16_t param_item;
    char current[DSGDLG_NECK_CODE_SIZE];
    char sizes[DSGDLG_NECK_SIZES][DSGDLG_NECK_CODE_SIZE];
    int16_t count;
} dsgdlg_necktype;

typedef struct dsgdlg_mixcallstype {
    // Loads the current product's flow data for the calculation mode at the
    // two adjustments (-999: none) with the user limits: 0 or -1.
    int (*load)(int16_t mode, float adjust1, float adjust2, const dsg_userlimitstype* limits);
    // The operating point on the loaded flow data for its mode, at the
    // adjustments they were loaded at: from the quantity the mode fixes
    // (airflow per device, total or static pressure drop) the other two.
    // 0 or -1.
    int (*point)(float* airflow, float* total, float* statik);
    // Sound pressure level LpA of one device at the airflow and total
    // pressure drop: 0 or -1.
    int (*sound)(float airflow, float total, float* lpa);
    // 1 when the airflow per device is over the loaded data's recommended
    // filter maximum, 0 when not, -1 without flow data.
    int (*over_filter)(float airflow);
    // The per-device airflow range of a product code and parameter text:
    // 0, or -1 (both 0) without flow data.
    int (*airflow_range)(const char* code, const char* params, float* lowest, float* highest);
    // The neck sizes of the design record's product (count 0: none).
    void (*neck_sizes)(dsgdlg_necktype* neck);
    // The supply air's power (W) of one device at the airflow (l/s) and
    // supply air temperature at the altitude (m) in the room, heating not 0
    // for the heating cases.
    double (*air_power)(const dsg_roomdatatype* room, float airflow, float supply, float altitude, int heating);
} dsgdlg_mixcallstype;

extern dsgdlg_mixcallstype dsgdlg_mix_calls;
// Puts the design core's routines back.
void dsgdlg_mix_calls_reset(void);

// What the optimisations search within: per-device airflow and supply air
// temperature limits.
typedef struct dsgdlg_mixlimitstype {
    float airflow_min, airflow_max;
    float supply_min, supply_max;
} dsgdlg_mixlimitstype;

// Kind 1: the airflow per device (rounded up) that carries the case's
// required power at the supply air temperature; kind 2: the supply air
// temperature (in 0.5 degC steps, down in cooling, up in heating) for the
// row's airflow. 0 with the airflow per device or the supply temperature
// of the values' copy written; -1 when the result lies outside the limits
// (detail: the refused temperature, else empty).
int dsgdlg_mix_optimize(const dsgdlg_statetype* state, int kind, int count, const dsgdlg_mixlimitstype* limits,
                        float* airflow, dsg_valuestype* values, wchar_t* detail);
// Runs optimisation kind 1 or 2 for the row of count devices with q per
// device and shows its result: the airflow (only when found) in 101 and
// 151/160, or the supply air temperature (the old one when not found) in
// 102 and 153. 0, or -1 with the status error when not found.
int dsgdlg_mix_apply_optimize(HWND dialog, dsgdlg_statetype* state, int kind, int count,
                              const dsgdlg_mixlimitstype* limits, float q);
// The status error of a failed optimisation: the optimum-not-found text
// with ", " and the detail when there is one.
void dsgdlg_mix_optimize_failed(HWND dialog, dsgdlg_statetype* state, const wchar_t* detail);
// Blowing sides of a slot split: 1 when either side has no slot, else 2.
int16_t dsgdlg_mix_slot_sides(int16_t front, int16_t back);
// Takes the selection of combo 301 (front) or 302 (back) into the split,
// sets the other side and its combo, the sides count as the search-code
// check value of the state and the design record, and refills the location
// combo and the columns and rows.
void dsgdlg_mix_slot_split(HWND dialog, dsgdlg_statetype* state, int combo_id);
// Fills the slot combos with 0 ... total and selects the split.
void dsgdlg_mix_slot_combos(HWND dialog, const dsgdlg_statetype* state);
// The installation radios: 341 ceiling (or floor), 342 wall.
void dsgdlg_mix_installation(HWND dialog, dsgdlg_statetype* state, int radio_id, int floor_group);
void dsgdlg_mix_check_installation(HWND dialog);
// The location page: velocity level, installation height, location combo,
// columns and rows, the state's selected columns and rows.
void dsgdlg_mix_fill_location(HWND dialog, dsgdlg_statetype* state, int floor_group);
// Reads the velocity level: 0 or control 335.
int dsgdlg_mix_read_velocity(HWND dialog, dsgdlg_statetype* state, int floor_group);
// With with_angle the blow angle (control 104) within the values' inner
// range, then the installation height: 0 or the first refused control.
int dsgdlg_mix_read_angle_height(HWND dialog, dsgdlg_statetype* state, int with_angle, int level);
// The room data dialog and what follows its OK (offsets, supply range,
// installation height, columns and rows, preview): 0 after OK, else -1.
int dsgdlg_mix_room(HWND dialog, dsgdlg_statetype* state);
// A new location pattern (173) or new columns or rows (174, 175).
void dsgdlg_mix_pattern_changed(HWND dialog, dsgdlg_statetype* state);
void dsgdlg_mix_counts_changed(HWND dialog, dsgdlg_statetype* state);
// What the commands both pairs handle alike call back in the pair.
typedef struct dsgdlg_mixpairtype {
    dsgdlg_statetype* state;
    int slot_resource;            // the pair's slot dialog; the slot combos only there
    int resource;
    int floor_group;
    int view_recalculates;        // the view radios recalculate
    void (*clear)(HWND dialog);
    int (*update_results)(HWND dialog, int kind, int level);
    int (*read)(HWND dialog, int skip_level);
} dsgdlg_mixpairtype;

// OK, Cancel, location, columns and rows, room, update, Optimize, slot
// split, view and installation radios: 1 when the command was one of them.
int dsgdlg_mix_command(HWND dialog, const dsgdlg_mixpairtype* pair, int id, int code);
// Texts both pairs share, the caption included.
void dsgdlg_mix_set_texts(HWND dialog);
// The shown columns and rows into the layout, the required power (155), the
// room temperature (152) and the supply air temperature (153) of the case.
void dsgdlg_mix_show_case(HWND dialog, dsgdlg_statetype* state);
// Total power 158 (red below the required power) and power per device 163.
void dsgdlg_mix_show_powers(HWND dialog, float total, float required, int count);
void dsgdlg_mix_update_preview(HWND dialog, dsgdlg_statetype* state);
// The row's part of a results update: the status OK, then with kind 1 or 2
// that optimisation within the limits (its answer), else the row's air power
// against the case's required power (0; an exhaust design shows no power).
// -1 without devices; q: the airflow per device.
int dsgdlg_mix_row_powers(HWND dialog, dsgdlg_statetype* state, int kind, const dsgdlg_mixlimitstype* limits,
                          float* q);
// The out-of-operating-range warning when the room and supply air
// temperatures of the case call for it (never for an exhaust design).
void dsgdlg_mix_check_operating_range(HWND dialog, dsgdlg_statetype* state);
// An exhaust design (the 300 methods): the design group says so and the
// supply air temperature is not offered.
void dsgdlg_mix_exhaust_texts(HWND dialog);

// Dialogs 202 and 205.
int16_t dsgdlg_mixing_dlg_open(dsgdlg_statetype* state, HWND owner);
INT_PTR CALLBACK dsgdlg_mixing_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// Kind 0 recalculates and shows everything, 1 or 2 runs that optimisation;
// level is the check level (the kind when one is given). 0 or -1.
int dsgdlg_mixing_update_results(HWND dialog, int kind, int level);
// skip_level: the level, or the optimisation kind negated. 0 or the first
// refused control.
int dsgdlg_mixing_read(HWND dialog, int skip_level);

// Dialogs 206 and 208.
int16_t dsgdlg_mixing2_dlg_open(dsgdlg_statetype* state, HWND owner);
INT_PTR CALLBACK dsgdlg_mixing2_dlgproc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
int dsgdlg_mixing2_update_results(HWND dialog, int kind, int level);
// 0, the first refused control, or the operating point's failure (-1 or
// DSGDLG_MIX_POINT_OUT_OF_RANGE).
int dsgdlg_mixing2_read(HWND dialog, int skip_level);
// The operating point of the calculation mode: 0, -1 (calculation failed)
// or DSGDLG_MIX_POINT_OUT_OF_RANGE.
int dsgdlg_mixing2_point(HWND dialog);

// Replaces item index (from 0, "|"-separated) of the parameter text by
// "name=value", and part index of the product code by value; the
// separators stay. 0, or -1 with both unchanged when either is missing or
// the result does not fit (code 31, params 600 bytes).
int dsgdlg_neck_rewrite(char* code, char* params, const dsgdlg_necktype* neck, const char* value);
